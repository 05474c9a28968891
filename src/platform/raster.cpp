// SPDX-License-Identifier: Zlib
// Pixel reads and writes and the stretched copies of GDI on a drawing context. Pictures
// enter surfaces only through StretchBlt, which converts each colour with ColorToPixel,
// the same conversion SetPixel and the key colours use.
#include "platform/raster.h"

#include <new>
#include <vector>

namespace plat {

// For writing: counts the write.
static uint16_t* PixelAt(Surface* s, int32_t x, int32_t y) {
  return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(WritePixels(s)) +
                                     int64_t(y) * s->pitch) + x;
}

static bool Inside(const Surface* s, int64_t x, int64_t y) {
  return x >= 0 && y >= 0 && x < s->width && y < s->height;
}

// ---- single pixels

uint32_t GetPixel(const Dc* dc, int32_t x, int32_t y) {
  if (!dc || !dc->surface || !Inside(dc->surface, x, y)) return CLR_INVALID;
  const Surface* s = dc->surface;
  const uint16_t* row = reinterpret_cast<const uint16_t*>(
      reinterpret_cast<const uint8_t*>(Pixels(s)) + int64_t(y) * s->pitch);
  return PixelToColor(row[x], s->layout);
}

uint32_t SetPixel(Dc* dc, int32_t x, int32_t y, uint32_t color) {
  if (!dc || !dc->surface || !Inside(dc->surface, x, y)) return CLR_INVALID;
  Surface* s = dc->surface;
  uint16_t p = ColorToPixel(color, s->layout);
  *PixelAt(s, x, y) = p;
  return PixelToColor(p, s->layout);
}

// ---- stretched copies

// Walks the destination rectangle's visible part and hands each pixel its source column
// and row; pixel(sxIndex, syIndex) answers false where the source has nothing.
template <typename Sample>
static int32_t Stretch(Surface* s, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx,
                       int32_t sy, int32_t sw, int32_t sh, Sample sample) {
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return 0;
  int64_t x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
  int64_t x1 = int64_t(x) + w > s->width ? s->width : int64_t(x) + w;
  int64_t y1 = int64_t(y) + h > s->height ? s->height : int64_t(y) + h;
  for (int64_t py = y0; py < y1; py++) {
    int64_t srcY = sy + (py - y) * sh / h;
    uint16_t* row = PixelAt(s, 0, int32_t(py));
    for (int64_t px = x0; px < x1; px++) {
      int64_t srcX = sx + (px - x) * sw / w;
      uint16_t p;
      if (sample(srcX, srcY, &p)) row[px] = p;
    }
  }
  return 1;
}

int32_t StretchBlt(Dc* dc, int32_t x, int32_t y, int32_t w, int32_t h, const Bitmap& src,
                   int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
  if (!dc || !dc->surface) return 0;
  PixelLayout layout = dc->surface->layout;
  const int64_t bw = src.width, bh = src.height;
  if (bw <= 0 || bh <= 0 || src.colors.size() < size_t(bw * bh)) return 0;
  return Stretch(dc->surface, x, y, w, h, sx, sy, sw, sh,
                 [&](int64_t cx, int64_t cy, uint16_t* p) {
                   if (cx < 0 || cy < 0 || cx >= bw || cy >= bh) return false;
                   *p = ColorToPixel(src.colors[size_t(cy * bw + cx)], layout);
                   return true;
                 });
}

int32_t StretchBlt(Dc* dc, int32_t x, int32_t y, int32_t w, int32_t h, const Dc* src, int32_t sx,
                   int32_t sy, int32_t sw, int32_t sh) {
  if (!dc || !dc->surface || !src || !src->surface) return 0;
  Surface* from = src->surface;
  PixelLayout layout = dc->surface->layout;
  // The same surface on both sides reads a copy taken before the first write.
  static std::vector<uint16_t> copy;
  const uint16_t* base = Pixels(from);
  int64_t pitch = from->pitch / 2;
  if (from == dc->surface) {
    try {
      copy.assign(base, base + size_t(pitch) * from->height);
    } catch (const std::bad_alloc&) {
      return 0;  // no memory for the copy: nothing drawn
    }
    base = copy.data();
  }
  return Stretch(dc->surface, x, y, w, h, sx, sy, sw, sh,
                 [&](int64_t cx, int64_t cy, uint16_t* p) {
                   if (!Inside(from, cx, cy)) return false;
                   uint16_t v = base[cy * pitch + cx];
                   *p = from->layout == layout ? v
                                               : ColorToPixel(PixelToColor(v, from->layout), layout);
                   return true;
                 });
}

// ---- inversion

int32_t InvertRect(Dc* dc, const Rect& r) {
  if (!dc || !dc->surface) return 0;
  Surface* s = dc->surface;
  int64_t l = r.left < 0 ? 0 : r.left, t = r.top < 0 ? 0 : r.top;
  int64_t rr = r.right > s->width ? s->width : r.right;
  int64_t b = r.bottom > s->height ? s->height : r.bottom;
  for (int64_t y = t; y < b; y++) {
    uint16_t* row = PixelAt(s, 0, int32_t(y));
    for (int64_t x = l; x < rr; x++) row[x] = uint16_t(~row[x]);
  }
  return 1;
}

}  // namespace plat
