// SPDX-License-Identifier: Zlib
// The clipping, locking and bounds shared by the software effect blitters.
#include "draw/fx_skeleton.h"

#include <algorithm>
#include <cstdlib>

#include "draw/blit.h"
#include "draw/objects.h"
#include "draw/screen.h"

namespace koDraw::fx {

bool ClipToRect(int64_t* x, int64_t* y, int64_t* left, int64_t* top, int64_t* w, int64_t* h) {
  if (*x + *w > clipRect.right) *w = clipRect.right - *x;
  if (*y + *h > clipRect.bottom) *h = clipRect.bottom - *y;
  if (*x < clipRect.left) {
    *left += clipRect.left - *x;
    *w -= clipRect.left - *x;
    *x = clipRect.left;
  }
  if (*y < clipRect.top) {
    *top += clipRect.top - *y;
    *h -= clipRect.top - *y;
    *y = clipRect.top;
  }
  return *w >= 0 && *h >= 0;
}

int32_t LockPair(int32_t object, Span* span) {
  uint16_t* src = nullptr;
  uint16_t* dst = nullptr;
  int32_t srcPitch = 0, dstPitch = 0;
  plat::Surface* surface = ObjectSurface(object);
  if (!surface || !backBuffer) return 0;
  if (!LockObject(object, &src, &srcPitch)) return 0;
  if (!LockBackBuffer(&dst, &dstPitch)) {
    UnlockObject(object);
    return 0;
  }
  span->srcBase = src;
  span->srcPitch = srcPitch / 2;
  span->srcWidth = surface->width;
  span->srcHeight = surface->height;
  span->dstBase = dst;
  span->dstPitch = dstPitch / 2;
  span->dstWidth = backBuffer->width;
  span->dstHeight = backBuffer->height;
  return 1;
}

void UnlockPair(int32_t object) {
  UnlockObject(object);
  UnlockBackBuffer();
}

int32_t BeginSkeleton(int32_t x0, int32_t y0, int32_t object, int32_t left0, int32_t top0,
                      int32_t right, int32_t bottom, Span* span, bool keepWidth,
                      bool keepHeight) {
  // In 64 bits: extreme arguments cannot overflow, and the trimming below brings every
  // value back inside the surfaces.
  int64_t x = x0, y = y0, left = left0, top = top0;
  int64_t w = int64_t(right) - left, h = int64_t(bottom) - top;
  if (!ClipToRect(&x, &y, &left, &top, &w, &h)) return 0;
  if (!LockPair(object, span)) return -1;
  // Keep the area inside both surfaces: trim whatever would fall outside either of them.
  int64_t cutL = std::max<int64_t>({0, -left, -x});
  int64_t cutT = std::max<int64_t>({0, -top, -y});
  x += cutL, left += cutL, w -= cutL;
  y += cutT, top += cutT, h -= cutT;
  w = std::min<int64_t>(w, span->dstWidth - x);
  h = std::min<int64_t>(h, span->dstHeight - y);
  if (!keepWidth) w = std::min<int64_t>(w, span->srcWidth - left);
  if (!keepHeight) h = std::min<int64_t>(h, span->srcHeight - top);
  if (w < 0) w = 0;
  if (h < 0) h = 0;
  // Past either surface the area is empty; the point is then held where it fits 32 bits.
  auto held = [](int64_t v) { return static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX)); };
  span->x = held(x), span->y = held(y), span->left = held(left), span->top = held(top);
  span->w = static_cast<int32_t>(w), span->h = static_cast<int32_t>(h);
  // With a side kept unlimited the source point may lie outside its surface; such members
  // index from srcBase themselves.
  bool srcInside = left < span->srcWidth && top < span->srcHeight;
  span->src = span->srcBase + (w && h && srcInside ? top * span->srcPitch + left : 0);
  span->dst = span->dstBase + (w && h ? y * span->dstPitch + x : 0);
  return 1;
}

bool Is565() {
  return pixelFormat.redMask == 0xF800 && pixelFormat.greenMask == 0x07E0 &&
         pixelFormat.blueMask == 0x001F;
}

uint8_t NextNoise(int32_t* cursor, bool restartAtZero) {
  if (*cursor < 0 || *cursor >= 10000) *cursor = 0;
  uint8_t n = noiseTable[*cursor];
  if (++*cursor >= 10000) *cursor = restartAtZero ? 0 : std::rand() % 1000;
  return n;
}

}  // namespace koDraw::fx
