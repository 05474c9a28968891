// SPDX-License-Identifier: Zlib
// PNG reading for the pack tool. libpng reports errors by longjmp, so the two functions that
// call setjmp hold only plain data, and every buffer lives in their caller.
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "png_file.h"

namespace kopack {

namespace {

constexpr long kMaxFileBytes = 1L << 28;

// Where libpng's callbacks read from and leave their message; plain data only.
struct PngSource {
  const uint8_t* data;
  size_t size, at;
  char message[160];
};

void OnError(png_structp png, png_const_charp msg) {
  auto* s = static_cast<PngSource*>(png_get_error_ptr(png));
  std::snprintf(s->message, sizeof s->message, "%s", msg);
  png_longjmp(png, 1);
}

// Gamma, colour profiles and damaged ancillary chunks are ignored, as the colours are taken
// as they stand.
void OnWarning(png_structp, png_const_charp) {}

void ReadBytes(png_structp png, png_bytep out, size_t n) {
  auto* s = static_cast<PngSource*>(png_get_io_ptr(png));
  if (n > s->size - s->at) png_error(png, "the file ends early");
  std::memcpy(out, s->data + s->at, n);
  s->at += n;
}

// Reads the chunks before the pixels and asks for 8-bit RGBA rows whatever the file holds.
bool ReadHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height,
                size_t* rowBytes) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, kPngMaxSide, kPngMaxSide);
  png_read_info(png, info);
  const int type = png_get_color_type(png, info);
  // Palette to RGB, grey below 8 bits to 8, tRNS to an alpha channel.
  png_set_expand(png);
  // Chops the low byte, so a 16-bit sample keeps its high byte.
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  *width = png_get_image_width(png, info);
  *height = png_get_image_height(png, info);
  *rowBytes = png_get_rowbytes(png, info);
  return true;
}

bool ReadPixels(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, plat::Bitmap* out, std::string* why) {
  out->width = out->height = 0;
  out->colors.clear();
  PngSource src{data, size, 0, {}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    *why = "out of memory";
    return false;
  }
  png_set_read_fn(png, &src, ReadBytes);
  png_uint_32 w = 0, h = 0;
  size_t rowBytes = 0;
  std::vector<uint8_t> pixels;
  std::vector<png_bytep> rows;
  bool ok = ReadHeader(png, info, &w, &h, &rowBytes);
  if (ok && (int64_t(w) * h > kPngMaxPixels || rowBytes != size_t(w) * 4)) {
    std::snprintf(src.message, sizeof src.message, "%ux%u is larger than %lld pixels", w, h,
                  static_cast<long long>(kPngMaxPixels));
    ok = false;
  }
  if (ok) {
    pixels.resize(rowBytes * h);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; y++) rows[y] = pixels.data() + rowBytes * y;
    ok = ReadPixels(png, rows.data());
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) {
    *why = src.message[0] ? src.message : "not a readable PNG file";
    return false;
  }
  out->width = static_cast<int32_t>(w);
  out->height = static_cast<int32_t>(h);
  out->colors.resize(size_t(w) * h);
  for (size_t i = 0; i < out->colors.size(); i++) {
    const uint8_t* p = &pixels[4 * i];
    // Half-transparent or less is the key colour; the rest is taken as opaque.
    out->colors[i] = p[3] < 128 ? 0u : p[0] | p[1] << 8 | uint32_t(p[2]) << 16;
  }
  return true;
}

bool ReadPngFile(const char* path, plat::Bitmap* out, std::string* why) {
  out->width = out->height = 0;
  out->colors.clear();
  FILE* f = std::fopen(path, "rb");
  if (!f) {
    *why = std::strerror(errno);
    return false;
  }
  std::vector<uint8_t> bytes;
  uint8_t buf[1 << 16];
  const char* fault = nullptr;
  while (size_t n = std::fread(buf, 1, sizeof buf, f)) {
    if (bytes.size() + n > size_t(kMaxFileBytes)) {
      fault = "larger than 256 MiB";
      break;
    }
    bytes.insert(bytes.end(), buf, buf + n);
  }
  if (!fault && std::ferror(f)) fault = std::strerror(errno);
  std::fclose(f);
  if (fault) {
    *why = fault;
    return false;
  }
  return DecodePng(bytes.data(), bytes.size(), out, why);
}

}  // namespace kopack
