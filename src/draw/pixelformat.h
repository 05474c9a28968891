// SPDX-License-Identifier: Zlib
// The back buffer's pixel layout as the blitters see it, and the lookup tables built from it
// once per screen set-up for the software effect blitters and the capture.
#pragma once
#include <cstdint>

#include "ko/draw.h"  // the public declarations; this header adds the internal ones

namespace koDraw {

// This file's variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct PixelFormatState {
  PixelFormat pixelFormat = {};
  // 1 when stretched blits go through the surface stretch (always so here).
  int32_t stretchSupported = 0;
  // Effect tables; channel index 0 red, 1 green, 2 blue; "placed" values sit in the top five
  // bits of their channel. All but sineTable stay zero unless the desktop reports 16 bits.
  int32_t sineTable[450] = {};                   // trunc(sin(i degrees) * 360)
  uint8_t pixelComponents[65536][3] = {};        // 5-bit r, g, b of a 16-bit pixel
  uint16_t crossFadeTable[3][32][32][32] = {};   // max(b-a,0) + max(c+a-31,0), placed
  uint16_t fadeAddTable[3][32][32][32] = {};     // min(max(b-a,0) + c, 31), placed
  uint16_t subtractTable[3][32][32] = {};        // max(b-c, 0), placed
  uint16_t greyTable[94] = {};                   // s / 3
  uint8_t noiseTable[10000] = {};                // rand() % 3, in index order
  bool operator==(const PixelFormatState&) const = default;
};
extern PixelFormatState pixelFormatState;

// Called by the screen set-up with the back buffer's channel masks.
void derivePixelFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);
// Called by the screen set-up after derivePixelFormat; draws 10000 numbers from rand().
void buildEffectTables(int32_t desktopBits);

}  // namespace koDraw
