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

}  // namespace koDraw
