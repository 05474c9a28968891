// SPDX-License-Identifier: Zlib
// PNG writing for the pack tool's extract: opaque 8-bit RGB. The function that calls setjmp
// holds only plain data; the rows are built by its caller.
#include <png.h>

#include <cstdio>
#include <vector>

#include "png_file.h"

namespace kopack {

namespace {

void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

bool WriteRows(png_structp png, png_infop info, FILE* f, int width, int height,
               png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool WritePngFile(const char* path, int width, int height, const uint32_t* colors) {
  if (width <= 0 || height <= 0 || width > kPngMaxSide || height > kPngMaxSide) return false;
  std::vector<uint8_t> pixels(size_t(width) * height * 3);
  std::vector<png_bytep> rows(height);
  for (int y = 0; y < height; y++) {
    rows[y] = pixels.data() + size_t(y) * width * 3;
    for (int x = 0; x < width; x++) {
      uint32_t c = colors[size_t(y) * width + x];
      rows[y][3 * x] = uint8_t(c);
      rows[y][3 * x + 1] = uint8_t(c >> 8);
      rows[y][3 * x + 2] = uint8_t(c >> 16);
    }
  }
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = info && WriteRows(png, info, f, width, height, rows.data());
  png_destroy_write_struct(&png, &info);
  return (std::fclose(f) == 0) && ok;
}

}  // namespace kopack
