// Row effects made of one-row keyed fast blits: waves, drifting tiles, scrolling waves and
// row blocks. Each keeps a library-wide phase that advances by frameTime once per call.
#include "draw/rowblits.h"

#include <cmath>

#include "draw/blit.h"
#include "draw/screen.h"
#include "system/pacing.h"
#include "system/shell.h"

namespace koDraw {

float wavePhase = 0;
int32_t waveSign = 1;
float tileOffsetX = 0, tileOffsetY = 0;
float scrollPhase = 0, scrollRow = 0;
float bandPhase = 0, bandRow = 0;

// trunc(amplitude * cos((k + trunc(phase)) degrees)), in double precision.
static int32_t waveOffset(int32_t amplitude, int32_t row, int32_t period, float phase) {
  int32_t k = period == 0 ? row : row / period;
  double angle = (k + static_cast<int32_t>(phase)) * 2.0 * 3.141592653589793 / 360.0;
  return static_cast<int32_t>(amplitude * std::cos(angle));
}

static void advancePhase(float* phase, float speed) {
  *phase = *phase + koSystem::frameTime * speed;
  if (*phase >= 360) *phase = *phase - 360;
}

// Rows move up by scrollSpeed and stay within 0..h.
static void advanceRow(float* row, float scrollSpeed, int32_t h) {
  *row = *row - koSystem::frameTime * scrollSpeed;
  if (*row < 0) *row = *row + h;
  if (*row >= h) *row = *row - h;
}

void DrawWave(int32_t x, int32_t y, int32_t amplitude, int32_t period, float speed,
              int32_t object, int32_t left, int32_t top, int32_t right, int32_t bottom,
              int32_t alternate) {
  for (int32_t r = top; r < bottom; r++) {
    int32_t offset = waveOffset(amplitude, r, period, wavePhase);
    if (alternate) {
      offset *= waveSign;
      waveSign = -waveSign;
    }
    Draw(x + offset, y + r - top, object, left, r, right, r + 1);
  }
  advancePhase(&wavePhase, speed);
}

void DrawTiled(float speedX, float speedY, int32_t object, int32_t left, int32_t top,
               int32_t right, int32_t bottom) {
  const int32_t w = right - left, h = bottom - top;
  if (w <= 0 || h <= 0) return;  // no tile to repeat
  for (int32_t i = 0; i < screenHeight / h + 2; i++) {
    for (int32_t j = 0; j < screenWidth / w + 2; j++) {
      Draw(w * j + static_cast<int32_t>(tileOffsetX), h * i + static_cast<int32_t>(tileOffsetY),
           object, left, top, right, bottom);
    }
  }
  tileOffsetX += koSystem::frameTime * speedX;
  tileOffsetY += koSystem::frameTime * speedY;
  if (tileOffsetX < -w) tileOffsetX += w;
  if (tileOffsetX > 0) tileOffsetX -= w;
  if (tileOffsetY < -h) tileOffsetY += h;
  if (tileOffsetY > 0) tileOffsetY -= h;
}

void DrawWaveScroll(int32_t x, int32_t y, int32_t amplitude, int32_t period, float speed,
                    float scrollSpeed, int32_t object, int32_t left, int32_t top, int32_t right,
                    int32_t bottom) {
  const int32_t h = bottom - top;
  for (int32_t r = top; r < bottom; r++) {
    int32_t offset = waveOffset(amplitude, r, period, scrollPhase);
    int32_t s = r + static_cast<int32_t>(scrollRow);
    if (s >= bottom) s -= h;
    Draw(x + offset, y + r, object, left, s, right, s + 1);
  }
  advancePhase(&scrollPhase, speed);
  advanceRow(&scrollRow, scrollSpeed, h);
}

void DrawWaveTiled(int32_t bandTop, int32_t bandBottom, int32_t amplitude, int32_t period,
                   float speed, float scrollSpeed, int32_t object, int32_t left, int32_t top,
                   int32_t right, int32_t bottom) {
  const int32_t h = bottom - top, w = right - left;
  if (w <= 0 || h <= 0) return;  // no rows to repeat
  for (int32_t r = 0; r < bandBottom - bandTop; r++) {
    int32_t s = r % h + static_cast<int32_t>(bandRow);
    if (s > h - 1) s -= h;
    int32_t offset = waveOffset(amplitude, r, period, bandPhase);
    for (int32_t j = 0; j < screenWidth / w + 2; j++) {
      Draw(w * j + offset - amplitude, bandTop + r, object, left, top + s, right, top + s + 1);
    }
  }
  advancePhase(&bandPhase, speed);
  advanceRow(&bandRow, scrollSpeed, h);
}

void DrawRowBlocks(int32_t x, int32_t y, int32_t step, int32_t object, int32_t left,
                   int32_t top, int32_t right, int32_t bottom) {
  if (step <= 0) return;  // the blocks would never advance
  for (int32_t g = top; g < bottom; g += step) {
    for (int32_t r = g; r < g + step; r++) Draw(x, y + r - top, object, left, g, right, g + 1);
  }
}

}  // namespace koDraw
