// SPDX-License-Identifier: Zlib
// Reduction of the double-size Font buffer into the Font object: each output pixel is the
// mean over eight of the covered samples around its source centre, one full-valued sample
// and the back buffer's pixel for the uncovered rest.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "draw/blit.h"
#include "draw/layout_smooth.h"
#include "draw/objects.h"
#include "draw/pixelformat.h"
#include "draw/screen.h"

namespace koDraw {

int32_t ShrinkText(int32_t dx32, int32_t dy32, int32_t sl32, int32_t st32, int32_t sr, int32_t sb) {
  // 64 bits: rectangles anywhere in the number range clip without wrapping.
  int64_t w = (int64_t(sr) - sl32) >> 1, h = (int64_t(sb) - st32) >> 1;
  int64_t dx = dx32, dy = dy32, sl = sl32, st = st32;
  if (dx + w > clipRect.right) w = clipRect.right - dx;
  if (dy + h > clipRect.bottom) h = clipRect.bottom - dy;
  if (dx < clipRect.left) {
    int64_t n = clipRect.left - dx;
    sl += 2 * n;
    w -= n;
    dx = clipRect.left;
  }
  if (dy < clipRect.top) {
    int64_t n = clipRect.top - dy;
    st += 2 * n;
    h -= n;
    dy = clipRect.top;
  }
  if (w < 0 || h < 0) return 1;

  uint16_t *src, *font, *back;
  int32_t srcPitch, fontPitch, backPitch;
  if (!LockObject(kFontBufferObject, &src, &srcPitch)) return 0;
  if (!LockObject(kFontObject, &font, &fontPitch)) {
    UnlockObject(kFontBufferObject);
    return 0;
  }
  if (!LockBackBuffer(&back, &backPitch)) {
    UnlockObject(kFontObject);
    UnlockObject(kFontBufferObject);
    return 0;
  }
  const plat::Surface* srcSurface = ObjectSurface(kFontBufferObject);
  const plat::Surface* fontSurface = ObjectSurface(kFontObject);
  const int32_t srcW = srcSurface->width, srcH = srcSurface->height;
  // Writes stay inside both the Font object and the back buffer, reads inside the buffer.
  const int32_t outW = std::min(fontSurface->width, backBuffer->width);
  const int32_t outH = std::min(fontSurface->height, backBuffer->height);
  const uint32_t rs = pixelFormat.red5Shift, gs = pixelFormat.green5Shift, bs = pixelFormat.blue5Shift;
  auto row = [](uint16_t* base, int32_t pitch, int32_t y) {
    return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(base) + static_cast<ptrdiff_t>(y) * pitch);
  };
  // Only output pixels inside both surfaces are visited.
  const int64_t y0 = std::max<int64_t>(0, -dy), y1 = std::min<int64_t>(h, outH - dy);
  const int64_t x0 = std::max<int64_t>(0, -dx), x1 = std::min<int64_t>(w, outW - dx);
  for (int64_t y = y0; y < y1; ++y) {
    const int32_t oy = static_cast<int32_t>(dy + y);
    const int64_t cy = st + 2 * y;
    for (int64_t x = x0; x < x1; ++x) {
      const int32_t ox = static_cast<int32_t>(dx + x);
      const int64_t cx = sl + 2 * x;
      int32_t n = 0, r = 0, g = 0, b = 0;
      for (int32_t sy = (y == 0 ? 0 : -1); sy <= 1; ++sy) {
        const int64_t py = cy + sy;
        if (py < 0 || py >= srcH) continue;
        const uint16_t* srow = row(src, srcPitch, static_cast<int32_t>(py));
        for (int32_t sx = (x == 0 ? 0 : -1); sx <= 1; ++sx) {
          const int64_t px = cx + sx;
          if (px < 0 || px >= srcW) continue;
          const uint16_t p = srow[px];
          if (!p) continue;
          ++n;
          r += (p >> rs) & 31;
          g += (p >> gs) & 31;
          b += (p >> bs) & 31;
        }
      }
      if (n == 0) continue;
      r += 31;
      g += 31;
      b += 31;
      if (n < 8) {
        const uint16_t bg = row(back, backPitch, oy)[ox];
        const int32_t more = 8 - n;
        r += ((bg >> rs) & 31) * more;
        g += ((bg >> gs) & 31) * more;
        b += ((bg >> bs) & 31) * more;
      }
      r = std::min(r >> 3, 31);
      g = std::min(g >> 3, 31);
      b = std::min(b >> 3, 31);
      row(font, fontPitch, oy)[ox] = static_cast<uint16_t>(r << rs | g << gs | b << bs);
    }
  }
  UnlockBackBuffer();
  UnlockObject(kFontObject);
  UnlockObject(kFontBufferObject);
  return 1;
}

}  // namespace koDraw
