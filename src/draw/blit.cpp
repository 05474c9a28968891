// SPDX-License-Identifier: Zlib
// Clipped fast blits, fills, the half-tone and the stretched blits onto the back buffer and
// into image objects. The platform copies the pixels; this file keeps the library's rules.
#include "draw/blit.h"

#include <algorithm>
#include <cstdint>

#include "draw/objects.h"
#include "draw/pixelformat.h"
#include "draw/screen.h"
#include "platform/dc.h"
#include "platform/raster.h"

namespace koDraw {

BlitState blitState;
// The names the public headers give its members.
decltype(blitState.clipRect)& clipRect = blitState.clipRect;

void SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  clipRect = {left, top, right, bottom};
}

// ---- fast blits

// The clip moves the source edges with the destination point, so the visible part of the
// picture stays where it would have been unclipped; it uses clipRect whatever the target.
static void fastBlit(plat::Surface* dst, int32_t x0, int32_t y0, int32_t object, int32_t l0,
                     int32_t t0, int32_t r0, int32_t b0, bool keyed) {
  // In 64 bits, so that extreme arguments cannot overflow; what then lies outside 32 bits
  // lies outside every surface too, and the platform would refuse it.
  int64_t x = x0, y = y0, l = l0, t = t0, r = r0, b = b0;
  if (clipRect.right < x + (r - l)) r = l + clipRect.right - x;
  if (clipRect.bottom < y + (b - t)) b = t + clipRect.bottom - y;
  if (x < clipRect.left) {
    l += clipRect.left - x;
    x = clipRect.left;
  }
  if (y < clipRect.top) {
    t += clipRect.top - y;
    y = clipRect.top;
  }
  if (r < l || b < t) return;
  for (int64_t v : {l, t, r, b})
    if (v < INT32_MIN || v > INT32_MAX) return;
  plat::Surface* src = ObjectSurface(object);
  if (!dst || !src) return;
  if (plat::BltFast(dst, static_cast<int32_t>(x), static_cast<int32_t>(y), src,
                    plat::Rect{static_cast<int32_t>(l), static_cast<int32_t>(t),
                               static_cast<int32_t>(r), static_cast<int32_t>(b)},
                    keyed) == plat::DDERR_SURFACELOST) {
    RestoreSurfaces();
  }
}

void Draw(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top, int32_t right,
          int32_t bottom) {
  fastBlit(backBuffer, x, y, object, left, top, right, bottom, true);
}

void DrawSolid(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top, int32_t right,
               int32_t bottom) {
  fastBlit(backBuffer, x, y, object, left, top, right, bottom, false);
}

void DrawTo(int32_t destination, int32_t x, int32_t y, int32_t object, int32_t left,
            int32_t top, int32_t right, int32_t bottom) {
  fastBlit(ObjectSurface(destination), x, y, object, left, top, right, bottom, true);
}

void DrawSolidTo(int32_t destination, int32_t x, int32_t y, int32_t object, int32_t left,
                 int32_t top, int32_t right, int32_t bottom) {
  fastBlit(ObjectSurface(destination), x, y, object, left, top, right, bottom, false);
}

void GrabScreen(int32_t object, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  plat::Surface* dst = ObjectSurface(object);
  if (!dst || !backBuffer) return;
  if (plat::BltFast(dst, 0, 0, backBuffer, plat::Rect{left, top, right, bottom}, false) ==
      plat::DDERR_SURFACELOST) {
    RestoreSurfaces();
  }
}

// ---- fills: the platform's answer goes back to the caller, without restore or retry

static int32_t fill(plat::Surface* s, int32_t l, int32_t t, int32_t r, int32_t b,
                    uint32_t value) {
  if (!s) return plat::DDERR_INVALIDPARAMS;
  plat::Rect rect{l, t, r, b};
  return plat::BltFill(s, &rect, static_cast<uint16_t>(value));
}

int32_t Clear() { return fill(backBuffer, 0, 0, screenWidth, screenHeight, 0); }

int32_t ClearObject(int32_t object) {
  plat::Surface* s = ObjectSurface(object);
  if (!s) return plat::DDERR_INVALIDPARAMS;
  return fill(s, 0, 0, imageObjects[object].width, imageObjects[object].height, 0);
}

int32_t FillBlack(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return fill(backBuffer, left, top, right, bottom, 0);
}

// edge + step held to the int range: a rectangle at the ends of the range stays one there.
static int32_t sum32(int32_t edge, int32_t step) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t(edge) + step, INT32_MIN, INT32_MAX));
}

int32_t FrameBlack(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  fill(backBuffer, left, top, right, sum32(top, 1), 0);
  fill(backBuffer, left, sum32(bottom, -1), right, bottom, 0);
  fill(backBuffer, left, top, sum32(left, 1), bottom, 0);
  return fill(backBuffer, sum32(right, -1), top, right, bottom, 0);
}

int32_t ClearWhite() {
  return fill(backBuffer, 0, 0, screenWidth, screenHeight, pixelFormat.whitePixel);
}

int32_t FillWhite(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return fill(backBuffer, left, top, right, bottom, pixelFormat.whitePixel);
}

int32_t FillColor(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t pixel) {
  return fill(backBuffer, left, top, right, bottom, pixel);
}

// ---- half-tone

int32_t HalfTone(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t pixel) {
  if (right > clipRect.right) right = clipRect.right;
  if (bottom > clipRect.bottom) bottom = clipRect.bottom;
  if (left < clipRect.left) left = clipRect.left;
  if (top < clipRect.top) top = clipRect.top;
  if (right < left || bottom < top) return 1;
  uint16_t* mem = nullptr;
  int32_t pitch = 0;
  if (!backBuffer || plat::Lock(backBuffer, &mem, &pitch) != plat::DD_OK) return 0;
  // Kept inside the back buffer whatever clipRect says.
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > backBuffer->width) right = backBuffer->width;
  if (bottom > backBuffer->height) bottom = backBuffer->height;
  const uint16_t mask = static_cast<uint16_t>(pixelFormat.halfMask);
  const uint16_t h = static_cast<uint16_t>((pixel >> 1) & mask);
  for (int32_t y = top; y < bottom; y++) {
    uint16_t* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(mem) + y * pitch);
    for (int32_t x = left; x < right; x++) {
      row[x] = static_cast<uint16_t>(((row[x] >> 1) & mask) + h);
    }
  }
  plat::Unlock(backBuffer);
  return 1;
}

// ---- stretched blits

// The surface stretch: source key, no clipRect (the platform refuses rectangles outside
// the back buffer).
static void stretch(int32_t x, int32_t y, int32_t object, int32_t l, int32_t t, int32_t r,
                    int32_t b, int32_t w, int32_t h, bool keyed) {
  plat::Surface* src = ObjectSurface(object);
  if (!src || !backBuffer) return;
  if (stretchSupported) {
    if (plat::BltStretch(backBuffer, plat::Rect{x, y, sum32(x, w), sum32(y, h)}, src, plat::Rect{l, t, r, b},
                         keyed) == plat::DDERR_SURFACELOST) {
      RestoreSurfaces();
    }
    return;
  }
  // Through the Buffer object: transparent on its black key, clipped like a fast blit.
  plat::Surface* buf = ObjectSurface(kBufferObject);
  if (!buf) return;
  plat::Dc dstDc, srcDc;
  if (plat::GetDC(buf, &dstDc)) {
    if (plat::GetDC(src, &srcDc)) {
      plat::StretchBlt(&dstDc, 0, 0, w, h, &srcDc, l, t, r - l, b - t);
      plat::ReleaseDC(&srcDc);
    }
    plat::ReleaseDC(&dstDc);
  }
  fastBlit(backBuffer, x, y, kBufferObject, 0, 0, w, h, keyed);
}

void DrawStretch(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top, int32_t right,
                 int32_t bottom, int32_t width, int32_t height) {
  stretch(x, y, object, left, top, right, bottom, width, height, true);
}

void DrawStretchSolid(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top,
                      int32_t right, int32_t bottom, int32_t width, int32_t height) {
  stretch(x, y, object, left, top, right, bottom, width, height, false);
}

}  // namespace koDraw
