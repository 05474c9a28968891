// SPDX-License-Identifier: Zlib
// BMP decoding into exact 24-bit colours. Every read goes through a bounds-checked view of
// the file; anything the file does not hold, or holds inconsistently, refuses the picture.
#include "platform/bmp.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/dc.h"
#include "platform/files.h"
#include "platform/raster.h"

namespace plat {

// ---- limits and reading helpers

static constexpr int64_t kMaxSide = 32767;
static constexpr int64_t kMaxPixels = int64_t(1) << 24;  // 64 MB of colours at most
static constexpr long kMaxFileBytes = 1L << 28;

static uint32_t U16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
static uint32_t U32(const uint8_t* p) { return U16(p) | U16(p + 2) << 16; }

namespace {

enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

struct Header {
  int64_t width = 0, height = 0;  // height positive here; topDown tells the row order
  bool topDown = false;
  uint32_t bits = 0, compression = kRgb, colorsUsed = 0;
  uint32_t masks[3] = {0, 0, 0};
  bool core = false;       // OS/2 core header: three-byte palette entries
  size_t paletteAt = 0;    // offset of the colour table
  size_t pixelsAt = 0;     // bfOffBits
};

// A contiguous channel mask: where it starts and how many bits it has.
struct Channel {
  uint32_t mask = 0;
  int shift = 0, bits = 0;
};

bool MakeChannel(uint32_t mask, Channel* c) {
  c->mask = mask;
  if (mask == 0) return true;  // a missing channel reads as 0
  while (!((mask >> c->shift) & 1)) c->shift++;
  uint32_t m = mask >> c->shift;
  while (m & 1) {
    c->bits++;
    m >>= 1;
  }
  return m == 0;  // a gap in the mask is not a layout we can widen
}

// Bit replication to 8 bits: 5-bit 31 and 6-bit 63 both give 255; wider channels keep
// their top 8 bits.
uint32_t Widen(uint32_t pixel, const Channel& c) {
  if (c.bits == 0) return 0;
  uint32_t v = (pixel & c.mask) >> c.shift;
  if (c.bits >= 8) return v >> (c.bits - 8);
  uint32_t out = 0;
  for (int pos = 8 - c.bits; pos > -c.bits; pos -= c.bits) out |= pos >= 0 ? v << pos : v >> -pos;
  return out & 0xFF;
}

bool ReadHeader(const uint8_t* d, size_t size, Header* h) {
  if (size < 14 + 12 || d[0] != 'B' || d[1] != 'M') return false;
  h->pixelsAt = U32(d + 10);
  uint32_t hsize = U32(d + 14);
  const uint8_t* ih = d + 14;
  if (hsize == 12) {
    h->core = true;
    h->width = U16(ih + 4);
    h->height = U16(ih + 6);
    h->bits = U16(ih + 10);
  } else if (hsize == 16 || hsize == 40 || hsize == 52 || hsize == 56 || hsize == 64 ||
             hsize == 108 || hsize == 124) {
    if (size < 14 + size_t(hsize)) return false;
    h->width = int32_t(U32(ih + 4));
    int32_t height = int32_t(U32(ih + 8));
    if (height == INT32_MIN) return false;
    h->topDown = height < 0;
    h->height = height < 0 ? -int64_t(height) : height;
    h->bits = U16(ih + 14);
    if (hsize > 16) {
      h->compression = U32(ih + 16);
      h->colorsUsed = U32(ih + 32);
    }
    // OS/2 2.x headers (16 and 64 bytes) give 3 and 4 other meanings; neither is read here.
    if ((hsize == 16 || hsize == 64) && h->compression > kRle4) return false;
  } else {
    return false;
  }
  if (size < 14 + size_t(hsize)) return false;
  h->paletteAt = 14 + hsize;

  if (h->width <= 0 || h->height <= 0 || h->width > kMaxSide || h->height > kMaxSide ||
      h->width * h->height > kMaxPixels)
    return false;

  switch (h->compression) {
    case kRgb:
      if (h->bits != 1 && h->bits != 4 && h->bits != 8 && h->bits != 16 && h->bits != 24 &&
          h->bits != 32)
        return false;
      if (h->bits == 16) {
        h->masks[0] = 0x7C00, h->masks[1] = 0x03E0, h->masks[2] = 0x001F;
      } else if (h->bits == 32) {
        h->masks[0] = 0xFF0000, h->masks[1] = 0xFF00, h->masks[2] = 0xFF;
      }
      break;
    case kRle8:
    case kRle4:
      if (h->bits != (h->compression == kRle8 ? 8u : 4u) || h->topDown) return false;
      break;
    case kBitFields:
    case kAlphaBitFields:
      if (h->bits != 16 && h->bits != 32) return false;
      if (hsize >= 52) {
        for (int i = 0; i < 3; i++) h->masks[i] = U32(ih + 40 + 4 * i);
      } else {
        // A 40-byte header is followed by the masks (and the alpha mask for type 6).
        size_t n = h->compression == kAlphaBitFields ? 16 : 12;
        if (size < h->paletteAt + n) return false;
        for (int i = 0; i < 3; i++) h->masks[i] = U32(d + h->paletteAt + 4 * i);
        h->paletteAt += n;
      }
      if (h->bits == 16 && (h->masks[0] | h->masks[1] | h->masks[2]) > 0xFFFF) return false;
      break;
    default:
      return false;  // embedded JPEG or PNG, or unknown
  }
  return h->pixelsAt < size;
}

// The colour table of a palette picture: exactly 2^bits entries or biClrUsed of them.
bool ReadPalette(const uint8_t* d, size_t size, const Header& h, uint32_t* pal, uint32_t* count) {
  uint32_t full = 1u << h.bits;
  uint32_t n = h.colorsUsed == 0 || h.colorsUsed > full ? full : h.colorsUsed;
  size_t entry = h.core ? 3 : 4;
  if (h.core && h.pixelsAt > h.paletteAt) {
    // OS/2 files may carry a shorter table; its end is where the pixels start.
    size_t room = (h.pixelsAt - h.paletteAt) / 3;
    if (room < n) n = uint32_t(room);
  }
  if (n == 0 || h.paletteAt + size_t(n) * entry > size) return false;
  for (uint32_t i = 0; i < n; i++) {
    const uint8_t* p = d + h.paletteAt + i * entry;
    pal[i] = uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16;
  }
  *count = n;
  return true;
}

bool DecodeRows(const uint8_t* d, size_t size, const Header& h, const uint32_t* pal,
                uint32_t palCount, uint32_t* out) {
  int64_t w = h.width, rows = h.height;
  size_t stride = size_t(((w * h.bits + 31) / 32) * 4);
  if (h.pixelsAt + stride * size_t(rows) > size) return false;
  Channel ch[3];
  if (h.bits == 16 || h.bits == 32)
    for (int i = 0; i < 3; i++)
      if (!MakeChannel(h.masks[i], &ch[i])) return false;
  for (int64_t r = 0; r < rows; r++) {
    const uint8_t* src = d + h.pixelsAt + stride * size_t(r);
    int64_t y = h.topDown ? r : rows - 1 - r;
    uint32_t* dst = out + y * w;
    for (int64_t x = 0; x < w; x++) {
      uint32_t c;
      if (h.bits <= 8) {
        int64_t bit = x * h.bits;
        uint32_t idx = (src[bit >> 3] >> (8 - h.bits - (bit & 7))) & ((1u << h.bits) - 1);
        if (idx >= palCount) return false;
        c = pal[idx];
      } else if (h.bits == 24) {
        const uint8_t* p = src + x * 3;
        c = uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16;
      } else {
        uint32_t v = h.bits == 16 ? U16(src + x * 2) : U32(src + x * 4);
        c = Widen(v, ch[0]) | Widen(v, ch[1]) << 8 | Widen(v, ch[2]) << 16;
      }
      dst[x] = c;
    }
  }
  return true;
}

// RLE8 and RLE4. Pixels a delta or an early end of line skips keep palette entry 0, as
// they read in the decoded picture GDI would make. Every run must stay inside its row,
// the stream must stay inside the file, and it must end with the end-of-picture code.
bool DecodeRle(const uint8_t* d, size_t size, const Header& h, const uint32_t* pal,
               uint32_t palCount, uint32_t* out) {
  const bool four = h.compression == kRle4;
  const int64_t w = h.width, rows = h.height;
  for (int64_t i = 0; i < w * rows; i++) out[i] = pal[0];
  size_t pos = h.pixelsAt;
  int64_t x = 0, r = 0;  // r counts rows from the bottom
  auto put = [&](uint32_t idx) {
    if (idx >= palCount || x >= w || r >= rows) return false;
    out[(rows - 1 - r) * w + x] = pal[idx];
    x++;
    return true;
  };
  while (pos + 2 <= size) {
    uint32_t a = d[pos], b = d[pos + 1];
    pos += 2;
    if (a > 0) {
      for (uint32_t i = 0; i < a; i++) {
        uint32_t idx = four ? (i & 1 ? b & 15 : b >> 4) : b;
        if (!put(idx)) return false;
      }
    } else if (b == 0) {
      x = 0;
      r++;
    } else if (b == 1) {
      return true;
    } else if (b == 2) {
      if (pos + 2 > size) return false;
      x += d[pos];
      r += d[pos + 1];
      pos += 2;
      if (x > w || r > rows || (r == rows && x > 0)) return false;
    } else {
      size_t bytes = four ? (b + 1) / 2 : b;
      bytes += bytes & 1;  // absolute runs are padded to a 16-bit boundary
      if (pos + bytes > size) return false;
      for (uint32_t i = 0; i < b; i++) {
        uint32_t idx = four ? (i & 1 ? d[pos + i / 2] & 15 : d[pos + i / 2] >> 4) : d[pos + i];
        if (!put(idx)) return false;
      }
      pos += bytes;
    }
  }
  return false;  // ran off the end without the end-of-picture code
}

}  // namespace

// ---- decoding

bool DecodeBmp(const uint8_t* data, size_t size, Bitmap* out) {
  out->width = out->height = 0;
  out->colors.clear();
  Header h;
  if (!data || !ReadHeader(data, size, &h)) return false;
  uint32_t pal[256];
  uint32_t palCount = 0;
  if (h.bits <= 8 && !ReadPalette(data, size, h, pal, &palCount)) return false;
  std::vector<uint32_t> colors;
  try {
    colors.resize(size_t(h.width * h.height));
  } catch (const std::bad_alloc&) {
    return false;  // the load fails with its own box
  }
  bool ok = h.compression == kRle8 || h.compression == kRle4
                ? DecodeRle(data, size, h, pal, palCount, colors.data())
                : DecodeRows(data, size, h, pal, palCount, colors.data());
  if (!ok) return false;
  out->width = int32_t(h.width);
  out->height = int32_t(h.height);
  out->colors.swap(colors);
  return true;
}

bool ReadBmpFile(const char* path, Bitmap* out) {
  out->width = out->height = 0;
  out->colors.clear();
  if (!path) return false;
  FILE* f = OpenRegularFile(path, "rb");
  if (!f) return false;
  std::vector<uint8_t> bytes;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  long n = ok ? std::ftell(f) : -1;
  if (n < 0 || n > kMaxFileBytes || std::fseek(f, 0, SEEK_SET) != 0) ok = false;
  if (ok) {
    try {
      bytes.resize(size_t(n));
      ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  std::fclose(f);
  return ok && DecodeBmp(bytes.data(), bytes.size(), out);
}

int32_t CopyBitmapToSurface(Surface* s, const Bitmap& bmp) {
  Dc dc;
  if (!s) return DDERR_INVALIDPARAMS;
  if (!GetDC(s, &dc)) return DDERR_SURFACELOST;
  StretchBlt(&dc, 0, 0, s->width, s->height, bmp, 0, 0, bmp.width, bmp.height);
  ReleaseDC(&dc);
  return DD_OK;
}

}  // namespace plat
