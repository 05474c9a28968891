// SPDX-License-Identifier: Zlib
// PNG reading for the pack tool, through libpng's progressive reader: it stops inflating once the
// image rows are complete, so compressed data past them costs nothing. libpng reports errors by
// longjmp, so the function that calls setjmp and the callbacks hold only plain data; the one
// buffer they fill is taken with calloc and freed by DecodePng.
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "png_file.h"

namespace kopack {

namespace {

constexpr long kMaxFileBytes = 1L << 28;
// Largest chunk other than IDAT that libpng may buffer; far above any real palette or tRNS.
constexpr png_alloc_size_t kMaxChunkBytes = 4u << 20;
// Fed to libpng this much at a time, so that nothing past the end chunk is looked at.
constexpr size_t kFeedBytes = 1 << 16;

// Ancillary chunks libpng knows but this reader has no use for: passed over unread. tRNS alone
// is kept, as it counts as alpha; unknown chunks are passed over too.
const png_byte kUnusedChunks[] =
    "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0"
    "tIME\0zTXt";

// What libpng's callbacks fill; plain data only.
struct PngDecode {
  png_uint_32 width, height;
  size_t rowBytes;
  uint8_t* pixels;  // rowBytes x height, RGBA
  bool ended;       // the end chunk was read
  char message[160];
};

void OnError(png_structp png, png_const_charp msg) {
  auto* d = static_cast<PngDecode*>(png_get_error_ptr(png));
  std::snprintf(d->message, sizeof d->message, "%s", msg);
  png_longjmp(png, 1);
}

// Gamma, colour profiles and damaged ancillary chunks are ignored, as the colours are taken
// as they stand.
void OnWarning(png_structp, png_const_charp) {}

// After the chunks before the pixels: asks for 8-bit RGBA rows whatever the file holds and
// takes the buffer they go to.
void OnInfo(png_structp png, png_infop info) {
  auto* d = static_cast<PngDecode*>(png_get_progressive_ptr(png));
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
  d->width = png_get_image_width(png, info);
  d->height = png_get_image_height(png, info);
  d->rowBytes = png_get_rowbytes(png, info);
  if (int64_t(d->width) * d->height > kPngMaxPixels || d->rowBytes != size_t(d->width) * 4) {
    char why[sizeof d->message];
    std::snprintf(why, sizeof why, "%ux%u is larger than %lld pixels", d->width, d->height,
                  static_cast<long long>(kPngMaxPixels));
    png_error(png, why);
  }
  d->pixels = static_cast<uint8_t*>(std::calloc(d->height, d->rowBytes));
  if (!d->pixels) png_error(png, "out of memory");
}

void OnRow(png_structp png, png_bytep row, png_uint_32 y, int) {
  auto* d = static_cast<PngDecode*>(png_get_progressive_ptr(png));
  if (row && d->pixels && y < d->height)
    png_progressive_combine_row(png, d->pixels + d->rowBytes * y, row);
}

void OnEnd(png_structp png, png_infop) {
  static_cast<PngDecode*>(png_get_progressive_ptr(png))->ended = true;
}

bool Feed(png_structp png, png_infop info, const uint8_t* data, size_t size, PngDecode* d) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_user_limits(png, kPngMaxSide, kPngMaxSide);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kUnusedChunks,
                              int(sizeof kUnusedChunks / 5));
  png_set_progressive_read_fn(png, d, OnInfo, OnRow, OnEnd);
  for (size_t at = 0; at < size && !d->ended; at += kFeedBytes)
    png_process_data(png, info, const_cast<png_bytep>(data + at),
                     size - at < kFeedBytes ? size - at : kFeedBytes);
  if (!d->ended) png_error(png, "the file ends early");
  return true;
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, plat::Bitmap* out, std::string* why) {
  out->width = out->height = 0;
  out->colors.clear();
  PngDecode d{0, 0, 0, nullptr, false, {}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    *why = "out of memory";
    return false;
  }
  bool ok = Feed(png, info, data, size, &d) && d.pixels;
  png_destroy_read_struct(&png, &info, nullptr);
  std::unique_ptr<uint8_t, void (*)(void*)> pixels(d.pixels, std::free);
  if (!ok) {
    *why = d.message[0] ? d.message : "not a readable PNG file";
    return false;
  }
  out->colors.resize(size_t(d.width) * d.height);
  out->width = static_cast<int32_t>(d.width);
  out->height = static_cast<int32_t>(d.height);
  for (size_t i = 0; i < out->colors.size(); i++) {
    const uint8_t* p = &pixels.get()[4 * i];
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
