// SPDX-License-Identifier: Zlib
// What the software effect blitters share: the skeleton's clipping and lock order, the
// 5-bit component notation of the back buffer's layout, and the noise cursors.
#pragma once
#include <cstdint>

#include "draw/pixelformat.h"
#include "system/shell.h"

namespace koDraw::fx {

// A clipped, locked blit: the source and destination points of the drawn area's top-left,
// its size, and both surfaces' memory with their pitches in pixels.
struct Span {
  int32_t x, y;          // destination of the drawn area after clipping
  int32_t left, top;     // source of the drawn area after clipping
  int32_t w, h;          // drawn area (may be 0)
  const uint16_t* src;   // source pixel (left, top)
  uint16_t* dst;         // back-buffer pixel (x, y)
  int32_t srcPitch, dstPitch;  // pixels
  uint16_t* dstBase;     // back buffer (0, 0)
  int32_t dstWidth, dstHeight;
  const uint16_t* srcBase;  // source surface (0, 0)
  int32_t srcWidth, srcHeight;
};

// The skeleton's clipping against clipRect, moving the source with the destination.
// false when the area is empty (w or h below 0): the member returns 1 without locking.
// Computed in 64 bits, so extreme arguments cannot overflow.
bool ClipToRect(int64_t* x, int64_t* y, int64_t* left, int64_t* top, int64_t* w, int64_t* h);

// Locks the object, then the back buffer (unlocking the first if the second fails).
// Fills the memory fields of span; 0 when a lock failed.
int32_t LockPair(int32_t object, Span* span);
void UnlockPair(int32_t object);

// Clipping and locking of the skeleton for the rectangle (left, top, right, bottom) drawn
// at (x, y). Answers 1 with the span ready, 0 when nothing is to be touched (result 1 for the
// caller), -1 when a lock failed (result 0). The drawn area is then narrowed to what lies
// inside both surfaces, so no pixel outside them is ever read or written.
// keepWidth / keepHeight leave that side unlimited by the source surface, for members that
// read only part of the area's columns or rows and check those reads themselves.
int32_t BeginSkeleton(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top,
                      int32_t right, int32_t bottom, Span* span, bool keepWidth = false,
                      bool keepHeight = false);

// True when the back buffer has the fast RGB565 layout.
bool Is565();

// 5-bit components (0 to 31) of a pixel, and the placed form of three of them.
inline const uint8_t* Comp(uint16_t p) { return pixelComponents[p]; }
inline uint16_t Placed(uint32_t r, uint32_t g, uint32_t b) {
  return static_cast<uint16_t>((r << pixelFormat.red5Shift) | (g << pixelFormat.green5Shift) |
                               (b << pixelFormat.blue5Shift));
}
// Native channel values combined, kept to 16 bits.
inline uint16_t Native(uint32_t r, uint32_t g, uint32_t b) {
  return static_cast<uint16_t>((r << pixelFormat.redShift) | (g << pixelFormat.greenShift) |
                               (b << pixelFormat.blueShift));
}

// One read of a noise cursor: the value, then the cursor moves on; at the end of the table
// it restarts at rand() % 1000 (filters) or at 0 (the glow).
uint8_t NextNoise(int32_t* cursor, bool restartAtZero);

}  // namespace koDraw::fx
