// SPDX-License-Identifier: Zlib
// The window-surface present's scaler. A 16-bit pixel widens to the window's format with
// its channels' top bits repeated below (white shows white), as the renderer's texture
// sampling does, so both paths show the same colours. That widening only moves bits, so it
// is done through two 256-entry tables, one per byte, whose results OR together. The common
// XRGB8888 window takes the vector row kernels of present_rows.cpp instead, as the compiler
// keeps that loop scalar. Rows repeat by memcpy.
#include "platform/present_scale.h"

#include "platform/present_rows.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

namespace plat {

// ---- state: tables for the last layout and format, rebuilt only when either changes

static uint32_t loTable[256], hiTable[256];
static bool tablesReady = false;
static PixelLayout tableLayout = PixelLayout::RGB565;
static uint32_t tableMasks[4] = {0, 0, 0, 0};
static std::vector<uint32_t> scratch;   // one source row in the window's format
static std::vector<int32_t> columnOf;   // destination column -> source column

// An 8-bit channel value moved into a mask of any width, repeating its top bits when wider.
static uint32_t place(uint32_t c8, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  int bits = std::popcount(mask);
  uint32_t v = bits >= 8 ? c8 << (bits - 8) | c8 >> (16 - std::min(bits, 16)) : c8 >> (8 - bits);
  return (v << shift) & mask;
}

static void buildTables(PixelLayout layout, const ScaleTarget& t) {
  const int gBits = layout == PixelLayout::RGB565 ? 6 : 5;
  const int rShift = layout == PixelLayout::RGB565 ? 11 : 10;
  for (uint32_t b = 0; b < 256; ++b) {
    for (int half = 0; half < 2; ++half) {
      uint32_t v = half ? b << 8 : b;
      uint32_t r5 = (v >> rShift) & 31, g = (v >> 5) & ((1u << gBits) - 1), b5 = v & 31;
      uint32_t r8 = r5 << 3 | r5 >> 2;
      uint32_t g8 = g << (8 - gBits) | g >> (2 * gBits - 8);
      uint32_t b8 = b5 << 3 | b5 >> 2;
      uint32_t out = place(r8, t.rMask) | place(g8, t.gMask) | place(b8, t.bMask);
      (half ? hiTable : loTable)[b] = half ? out : out | t.aMask;
    }
  }
  tableLayout = layout;
  tableMasks[0] = t.rMask;
  tableMasks[1] = t.gMask;
  tableMasks[2] = t.bMask;
  tableMasks[3] = t.aMask;
  tablesReady = true;
}

static bool isXrgb8888(const ScaleTarget& t) {
  return t.bytesPerPixel == 4 && t.rMask == 0xFF0000 && t.gMask == 0xFF00 && t.bMask == 0xFF;
}

// One source row of n pixels into the window's format.
static void convertRow32(const uint16_t* src, uint32_t* dst, int32_t n, PixelLayout layout,
                         uint32_t alpha, bool xrgb) {
  if (xrgb) {
    WidenRowToXrgb(src, dst, n, layout, alpha);
  } else {
    for (int32_t i = 0; i < n; ++i) dst[i] = loTable[src[i] & 0xFF] | hiTable[src[i] >> 8];
  }
}

static void convertRow16(const uint16_t* src, uint16_t* dst, int32_t n) {
  for (int32_t i = 0; i < n; ++i) dst[i] = static_cast<uint16_t>(loTable[src[i] & 0xFF] | hiTable[src[i] >> 8]);
}

static void fillRow(uint8_t* row, int32_t from, int32_t to, int32_t bpp, uint32_t value) {
  if (from >= to) return;
  if (value == 0) {  // the usual black: the library's fill is several times faster than the loop
    std::memset(row + int64_t{from} * bpp, 0, size_t(to - from) * bpp);
  } else if (bpp == 4) {
    std::fill_n(reinterpret_cast<uint32_t*>(row) + from, to - from, value);
  } else {
    std::fill_n(reinterpret_cast<uint16_t*>(row) + from, to - from, static_cast<uint16_t>(value));
  }
}

bool ScaleFrame(const Surface& frame, const ScaleTarget& t, Viewport vp) {
  if (t.bytesPerPixel != 2 && t.bytesPerPixel != 4) return false;
  if (!t.pixels || t.width <= 0 || t.height <= 0 || t.pitch < int64_t{t.width} * t.bytesPerPixel) return true;
  const int32_t bpp = t.bytesPerPixel;
  const uint32_t black = t.aMask;
  uint8_t* const base = static_cast<uint8_t*>(t.pixels);

  // The part of the viewport that lies on the target; 64 bits, as a caller's viewport may be huge.
  bool drawable = Pixels(&frame) && frame.width > 0 && frame.height > 0 && vp.w > 0 && vp.h > 0;
  int64_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  if (drawable) {
    x0 = std::max<int64_t>(vp.x, 0);
    y0 = std::max<int64_t>(vp.y, 0);
    x1 = std::min<int64_t>(int64_t{vp.x} + vp.w, t.width);
    y1 = std::min<int64_t>(int64_t{vp.y} + vp.h, t.height);
    drawable = x0 < x1 && y0 < y1;
  }
  if (!drawable) {
    for (int32_t y = 0; y < t.height; ++y) fillRow(base + int64_t{y} * t.pitch, 0, t.width, bpp, black);
    return true;
  }

  uint32_t masks[4] = {t.rMask, t.gMask, t.bMask, t.aMask};
  if (!tablesReady || tableLayout != frame.layout || std::memcmp(masks, tableMasks, sizeof masks) != 0) {
    buildTables(frame.layout, t);
  }
  const bool xrgb = isXrgb8888(t);
  const int32_t n = static_cast<int32_t>(x1 - x0);
  const bool direct = vp.w == frame.width && x0 == vp.x && n == frame.width;
  if (!direct) {
    // Sized when the window's size changes, not per frame; without memory for them this
    // present shows nothing new.
    try {
      if (scratch.size() < static_cast<size_t>(frame.width)) scratch.resize(frame.width);
      if (columnOf.size() != static_cast<size_t>(n)) columnOf.resize(n);
    } catch (const std::bad_alloc&) {
      return true;
    }
    for (int32_t i = 0; i < n; ++i) {
      columnOf[i] = static_cast<int32_t>((x0 + i - vp.x) * frame.width / vp.w);
    }
  }

  for (int64_t y = 0; y < y0; ++y) fillRow(base + y * t.pitch, 0, t.width, bpp, black);
  for (int64_t y = y1; y < t.height; ++y) fillRow(base + y * t.pitch, 0, t.width, bpp, black);
  const uint8_t* previous = nullptr;
  int64_t previousSource = -1;
  for (int64_t y = y0; y < y1; ++y) {
    uint8_t* row = base + y * t.pitch;
    fillRow(row, 0, static_cast<int32_t>(x0), bpp, black);
    fillRow(row, static_cast<int32_t>(x1), t.width, bpp, black);
    uint8_t* out = row + x0 * bpp;
    int64_t sy = (y - vp.y) * frame.height / vp.h;
    if (sy == previousSource) {
      std::memcpy(out, previous, static_cast<size_t>(n) * bpp);
      continue;
    }
    const uint16_t* src = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(Pixels(&frame)) +
                                                            sy * frame.pitch);
    if (bpp == 4) {
      uint32_t* d = reinterpret_cast<uint32_t*>(out);
      if (direct) {
        convertRow32(src, d, n, frame.layout, t.aMask, xrgb);
      } else {
        convertRow32(src, scratch.data(), frame.width, frame.layout, t.aMask, xrgb);
        for (int32_t i = 0; i < n; ++i) d[i] = scratch[columnOf[i]];
      }
    } else {
      uint16_t* d = reinterpret_cast<uint16_t*>(out);
      if (direct) {
        convertRow16(src, d, n);
      } else {
        uint16_t* s16 = reinterpret_cast<uint16_t*>(scratch.data());
        convertRow16(src, s16, frame.width);
        for (int32_t i = 0; i < n; ++i) d[i] = s16[columnOf[i]];
      }
    }
    previous = out;
    previousSource = sy;
  }
  return true;
}

}  // namespace plat
