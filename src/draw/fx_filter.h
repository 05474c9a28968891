// SPDX-License-Identifier: Zlib
// In-place screen filters on a back-buffer rectangle (a rising smear, blurs, 2x and 4x
// magnifiers, a circular mosaic, colour noise) and a glow blit throwing fading light rays.
// The filter rectangles are not clipped; callers keep them inside the back buffer.
#pragma once
#include <cstdint>

#include "ko/draw.h"  // the public declarations; this header adds the internal ones

namespace koDraw {

// This file's variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct FilterState {
  // Noise cursors into noiseTable and run counters, kept between calls for the whole run.
  int32_t glowNoiseCursor = 0;
  int32_t riseNoiseCursor = 0, riseFadeNoiseCursor = 0;
  int32_t noiseNoiseCursor = 0, noiseRGBNoiseCursor = 0;
  int32_t riseRunCounter = 0, riseFadeRunCounter = 0;
  bool operator==(const FilterState&) const = default;
};
extern FilterState filterState;

// Each returns 1, or 0 when a surface could not be locked.
int32_t RiseFilter(int32_t x, int32_t y, int32_t w, int32_t h);
int32_t RiseFadeFilter(int32_t fadeR, int32_t fadeG, int32_t fadeB, int32_t x, int32_t y,
                       int32_t w, int32_t h);
int32_t BlurFilter(int32_t x, int32_t y, int32_t w, int32_t h);
int32_t BlurFadeFilter(int32_t fadeR, int32_t fadeG, int32_t fadeB, int32_t x, int32_t y,
                       int32_t w, int32_t h);
// Magnified through the Buffer object; mode 0 fills whole blocks, others only their corner.
int32_t Zoom2Filter(int32_t x, int32_t y, int32_t w, int32_t h, int32_t mode);
int32_t Zoom4Filter(int32_t x, int32_t y, int32_t w, int32_t h, int32_t mode);
int32_t MosaicCircleFilter(int32_t centreX, int32_t centreY, int32_t radius, int32_t cell);
int32_t NoiseFilter(int32_t shift, int32_t x, int32_t y, int32_t w, int32_t h);
int32_t NoiseFilterRGB(int32_t addR, int32_t addG, int32_t addB, int32_t shift, int32_t x,
                       int32_t y, int32_t w, int32_t h);
// directions: bits 0x40 up, 0x20 up-left, 0x80 up-right, 0x02 down, 0x01 down-left,
// 0x04 down-right, 0x08 left, 0x10 right.
int32_t GlowBlit(int32_t x, int32_t y, int32_t shiftR, int32_t shiftG, int32_t shiftB,
                 int32_t directions, int32_t copy, int32_t object, int32_t left, int32_t top,
                 int32_t right, int32_t bottom);

}  // namespace koDraw
