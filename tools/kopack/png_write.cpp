// SPDX-License-Identifier: Zlib
// PNG writing for the pack tool's extract: opaque 8-bit RGB, one row at a time so that no
// picture is held whole. The function that calls setjmp holds only plain data; the row buffer
// is its caller's.
#include <png.h>

#include <cstdio>
#include <vector>

#include "png_file.h"

namespace kopack {

namespace {

// libpng requires that an error handler never return; the jump lands in WriteRows, and the message
// is dropped.
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

bool WriteRows(png_structp png, png_infop info, FILE* f, int width, int height, PngRow row,
               void* rows, png_bytep buffer) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; y++) {
    if (!row(rows, y, buffer)) return false;
    png_write_row(png, buffer);
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool WritePng(FILE* f, int width, int height, PngRow row, void* rows) {
  if (width <= 0 || height <= 0 || width > kPngMaxSide || height > kPngMaxSide) return false;
  std::vector<uint8_t> buffer(size_t(width) * 3);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = info && WriteRows(png, info, f, width, height, row, rows, buffer.data());
  png_destroy_write_struct(&png, &info);
  return ok && !std::ferror(f);
}

bool WritePngFile(const char* path, int width, int height, const uint32_t* colors) {
  struct Picture {
    const uint32_t* colors;
    int width;
  } picture{colors, width};
  PngRow row = [](void* p, int y, uint8_t* rgb) {
    const Picture* pic = static_cast<const Picture*>(p);
    const uint32_t* c = pic->colors + size_t(y) * pic->width;
    for (int x = 0; x < pic->width; x++) {
      rgb[3 * x] = uint8_t(c[x]);
      rgb[3 * x + 1] = uint8_t(c[x] >> 8);
      rgb[3 * x + 2] = uint8_t(c[x] >> 16);
    }
    return true;
  };
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  bool ok = WritePng(f, width, height, row, &picture);
  return (std::fclose(f) == 0) && ok;
}

}  // namespace kopack
