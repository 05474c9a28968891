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

int32_t ShrinkText(int32_t dx, int32_t dy, int32_t sl, int32_t st, int32_t sr, int32_t sb) {
  int32_t w = (sr - sl) >> 1, h = (sb - st) >> 1;
  if (dx + w > clipRect.right) w = clipRect.right - dx;
  if (dy + h > clipRect.bottom) h = clipRect.bottom - dy;
  if (dx < clipRect.left) {
    int32_t n = clipRect.left - dx;
    sl += 2 * n;
    w -= n;
    dx = clipRect.left;
  }
  if (dy < clipRect.top) {
    int32_t n = clipRect.top - dy;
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
  for (int32_t y = 0; y < h; ++y) {
    const int32_t oy = dy + y;
    if (oy < 0 || oy >= outH) continue;
    const int32_t cy = st + 2 * y;
    for (int32_t x = 0; x < w; ++x) {
      const int32_t ox = dx + x;
      if (ox < 0 || ox >= outW) continue;
      const int32_t cx = sl + 2 * x;
      int32_t n = 0, r = 0, g = 0, b = 0;
      for (int32_t sy = (y == 0 ? 0 : -1); sy <= 1; ++sy) {
        const int32_t py = cy + sy;
        if (py < 0 || py >= srcH) continue;
        const uint16_t* srow = row(src, srcPitch, py);
        for (int32_t sx = (x == 0 ? 0 : -1); sx <= 1; ++sx) {
          const int32_t px = cx + sx;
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
