// SPDX-License-Identifier: Zlib
// Drawing a 16-bit frame into a window surface of another pixel format: nearest-neighbour
// scaling into a viewport, each destination row converted once and then repeated, black bars.
#pragma once
#include <cstdint>

#include "platform/surface.h"

namespace plat {

struct Viewport {
  int32_t x, y, w, h;
  bool operator==(const Viewport&) const = default;
};

// A window surface as the scaler sees it: 2 or 4 bytes per pixel and its channel masks.
struct ScaleTarget {
  void* pixels;
  int32_t pitch, width, height, bytesPerPixel;
  uint32_t rMask, gMask, bMask, aMask;
};

// Called once per present on the window-surface path: the frame goes into vp (clipped to
// the target), everything outside vp is filled black. False for a pixel size other than 2 or 4.
bool ScaleFrame(const Surface& frame, const ScaleTarget& target, Viewport vp);

}  // namespace plat
