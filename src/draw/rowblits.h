// SPDX-License-Identifier: Zlib
// Row-by-row effects built on the keyed fast blit: cosine waves, drifting tiles, scrolling
// waves and row blocks. Their phases are library-wide and advance by frameTime per call.
#pragma once
#include <cstdint>

#include "ko/draw.h"  // the public declarations; this header adds the internal ones

namespace koDraw {

// This file's variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct RowBlitState {
  float wavePhase = 0;
  int32_t waveSign = 1;
  float tileOffsetX = 0, tileOffsetY = 0;
  float scrollPhase = 0, scrollRow = 0;
  float bandPhase = 0, bandRow = 0;
  bool operator==(const RowBlitState&) const = default;
};
extern RowBlitState rowBlitState;

void DrawWave(int32_t x, int32_t y, int32_t amplitude, int32_t period, float speed,
              int32_t object, int32_t left, int32_t top, int32_t right, int32_t bottom,
              int32_t alternate);
void DrawTiled(float speedX, float speedY, int32_t object, int32_t left, int32_t top,
               int32_t right, int32_t bottom);
void DrawWaveScroll(int32_t x, int32_t y, int32_t amplitude, int32_t period, float speed,
                    float scrollSpeed, int32_t object, int32_t left, int32_t top, int32_t right,
                    int32_t bottom);
void DrawWaveTiled(int32_t bandTop, int32_t bandBottom, int32_t amplitude, int32_t period,
                   float speed, float scrollSpeed, int32_t object, int32_t left, int32_t top,
                   int32_t right, int32_t bottom);
void DrawRowBlocks(int32_t x, int32_t y, int32_t step, int32_t object, int32_t left,
                   int32_t top, int32_t right, int32_t bottom);

}  // namespace koDraw
