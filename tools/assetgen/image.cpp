// SPDX-License-Identifier: Zlib
// Pictures as plain RGB pixel arrays, and the 24-bit BMP writer.
#include "image.h"

#include <algorithm>
#include <cstdio>

namespace assetgen {

// Stores pictures as row-by-row pixel arrays, copies and transforms them, and encodes them as BMP
// and PNG by hand. GetPixel and SetPixel do the bounds checks, so FillRect and Blit accept areas
// that hang over an edge. kEmpty is carried along by Scale and MirrorX, skipped by Blit, and ends
// at Flatten or in a writer. Both writers build the whole file in memory before opening it.
Image MakeImage(int w, int h, uint32_t fill) {
  Image im;
  im.w = w;
  im.h = h;
  im.px.assign(static_cast<size_t>(w) * h, fill);
  return im;
}

uint32_t GetPixel(const Image& im, int x, int y) {
  if (x < 0 || y < 0 || x >= im.w || y >= im.h) return kEmpty;
  return im.px[static_cast<size_t>(y) * im.w + x];
}

void SetPixel(Image& im, int x, int y, uint32_t c) {
  if (x < 0 || y < 0 || x >= im.w || y >= im.h) return;
  im.px[static_cast<size_t>(y) * im.w + x] = c;
}

void FillRect(Image& im, int x, int y, int w, int h, uint32_t c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) SetPixel(im, i, j, c);
}

void Blit(Image& dst, const Image& src, int x, int y) {
  for (int j = 0; j < src.h; ++j)
    for (int i = 0; i < src.w; ++i) {
      uint32_t c = src.px[static_cast<size_t>(j) * src.w + i];
      if (c != kEmpty) SetPixel(dst, x + i, y + j, c);
    }
}

// Dividing the target position by the factor repeats each source pixel: with factor 2, pixel (3,
// 1) fills the 2 x 2 block at (6, 2).
Image Scale(const Image& im, int factor) {
  Image out = MakeImage(im.w * factor, im.h * factor);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x)
      out.px[static_cast<size_t>(y) * out.w + x] = GetPixel(im, x / factor, y / factor);
  return out;
}

Image MirrorX(const Image& im) {
  Image out = MakeImage(im.w, im.h);
  for (int y = 0; y < im.h; ++y)
    for (int x = 0; x < im.w; ++x) SetPixel(out, im.w - 1 - x, y, GetPixel(im, x, y));
  return out;
}

void Flatten(Image& im, uint32_t c) {
  for (auto& p : im.px)
    if (p == kEmpty) p = c;
}

static void PutLe(std::vector<unsigned char>& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

int WriteBmp(const std::string& path, const Image& im) {
  // BMP rows are padded to a multiple of 4 bytes: a width of 27 gives 81 bytes, rounded up to 84.
  const uint32_t stride = (static_cast<uint32_t>(im.w) * 3 + 3) & ~3u;
  const uint32_t dataSize = stride * static_cast<uint32_t>(im.h);
  std::vector<unsigned char> b;
  b.reserve(54 + dataSize);
  // A 14-byte file header and a 40-byte info header put the pixels at offset 54; the field order
  // and widths are fixed by the format.
  b.push_back('B');
  b.push_back('M');
  PutLe(b, 54 + dataSize, 4);
  PutLe(b, 0, 4);
  PutLe(b, 54, 4);
  PutLe(b, 40, 4);
  PutLe(b, static_cast<uint32_t>(im.w), 4);
  PutLe(b, static_cast<uint32_t>(im.h), 4);  // positive: rows bottom-up
  PutLe(b, 1, 2);
  PutLe(b, 24, 2);
  PutLe(b, 0, 4);  // no compression
  PutLe(b, dataSize, 4);
  PutLe(b, 2835, 4);
  PutLe(b, 2835, 4);
  PutLe(b, 0, 4);
  PutLe(b, 0, 4);
  for (int y = im.h - 1; y >= 0; --y) {
    for (int x = 0; x < im.w; ++x) {
      uint32_t c = GetPixel(im, x, y);
      if (c == kEmpty) c = 0;
      // BMP stores blue first, then green, then red.
      b.push_back(static_cast<unsigned char>(c & 0xFF));
      b.push_back(static_cast<unsigned char>((c >> 8) & 0xFF));
      b.push_back(static_cast<unsigned char>((c >> 16) & 0xFF));
    }
    for (uint32_t pad = static_cast<uint32_t>(im.w) * 3; pad < stride; ++pad) b.push_back(0);
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  size_t n = std::fwrite(b.data(), 1, b.size(), f);
  // fclose comes first in the test so that the file is closed even after a short write; it also
  // reports errors from flushing buffered data.
  int ok = std::fclose(f) == 0 && n == b.size();
  return ok ? 1 : 0;
}

// Clamping here lets Mix and Scale overshoot without one channel spilling into the next: 200
// brightened by 1.5 gives 300, stored as 255.
uint32_t Rgb(int r, int g, int b) {
  auto cl = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
  return (static_cast<uint32_t>(cl(r)) << 16) | (static_cast<uint32_t>(cl(g)) << 8) |
         static_cast<uint32_t>(cl(b));
}

uint32_t Mix(uint32_t a, uint32_t b, double t) {
  auto ch = [&](int s) {
    double va = (a >> s) & 0xFF, vb = (b >> s) & 0xFF;
    return static_cast<int>(va + (vb - va) * t + 0.5);
  };
  return Rgb(ch(16), ch(8), ch(0));
}

uint32_t Scale(uint32_t c, double f) {
  return Rgb(static_cast<int>(((c >> 16) & 0xFF) * f + 0.5),
             static_cast<int>(((c >> 8) & 0xFF) * f + 0.5), static_cast<int>((c & 0xFF) * f + 0.5));
}

// ---- PNG ---------------------------------------------------------------------------

namespace {

// Bitwise CRC-32 as PNG uses it. It starts from all ones, and the caller must do the final
// inversion, as Chunk does.
uint32_t Crc(const uint8_t* p, size_t n, uint32_t c = 0xFFFFFFFFu) {
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // The subtraction makes a mask of all ones when the low bit is set and zero otherwise, so the
    // polynomial is applied without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return c;
}

void Be32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// The length counts the body alone, while the CRC covers the type and the body, hence the joined
// copy.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
  Be32(out, static_cast<uint32_t>(body.size()));
  std::vector<uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), body.begin(), body.end());
  out.insert(out.end(), typed.begin(), typed.end());
  Be32(out, Crc(typed.data(), typed.size()) ^ 0xFFFFFFFFu);
}

}  // namespace

int WritePng(const std::string& path, const Image& im) {
  std::vector<uint8_t> raw;  // filter byte 0, then RGBA per row
  for (int y = 0; y < im.h; ++y) {
    raw.push_back(0);
    for (int x = 0; x < im.w; ++x) {
      uint32_t c = GetPixel(im, x, y);
      bool empty = c == kEmpty;
      raw.push_back(empty ? 0 : static_cast<uint8_t>(c >> 16));
      raw.push_back(empty ? 0 : static_cast<uint8_t>(c >> 8));
      raw.push_back(empty ? 0 : static_cast<uint8_t>(c));
      raw.push_back(empty ? 0 : 255);
    }
  }
  std::vector<uint8_t> z = {0x78, 0x01};  // zlib stream of stored deflate blocks
  // A stored block holds at most 65535 bytes, so a 256 x 256 picture, 262400 raw bytes, takes five
  // blocks. The test for zero still emits one final block when there is no data.
  for (size_t at = 0; at < raw.size() || at == 0;) {
    size_t n = std::min<size_t>(65535, raw.size() - at);
    bool last = at + n >= raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n)), z.push_back(static_cast<uint8_t>(n >> 8));
    // The complement of the length must follow the length in a stored block.
    z.push_back(static_cast<uint8_t>(~n)), z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
    at += n;
    if (last) break;
  }
  uint32_t a = 1, b = 0;
  // Adler-32 over the uncompressed bytes, which ends the zlib stream. The order matters: b adds
  // the a just updated.
  for (uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
  Be32(z, b << 16 | a);

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, ihdr;
  Be32(ihdr, static_cast<uint32_t>(im.w));
  Be32(ihdr, static_cast<uint32_t>(im.h));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace assetgen
