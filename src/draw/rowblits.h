// SPDX-License-Identifier: Zlib
// Row-by-row effects built on the keyed fast blit: cosine waves, drifting tiles, scrolling
// waves and row blocks. Their phases are library-wide and advance by frameTime per call.
#pragma once
#include <cstdint>

namespace koDraw {

extern float wavePhase;
extern int32_t waveSign;
extern float tileOffsetX, tileOffsetY;
extern float scrollPhase, scrollRow;
extern float bandPhase, bandRow;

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
