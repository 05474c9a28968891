// SPDX-License-Identifier: Zlib
// Row effects made of one-row keyed fast blits: waves, drifting tiles, scrolling waves and
// row blocks. Each keeps a library-wide phase that advances by frameTime once per call.
#include "draw/rowblits.h"

#include <cmath>
#include <cstdint>

#include "draw/blit.h"
#include "draw/screen.h"
#include "ko/math.h"
#include "system/pacing.h"
#include "system/shell.h"

namespace koDraw {

RowBlitState rowBlitState;
// The names the public headers give its members.
decltype(rowBlitState.bandPhase)& bandPhase = rowBlitState.bandPhase;
decltype(rowBlitState.bandRow)& bandRow = rowBlitState.bandRow;
decltype(rowBlitState.scrollPhase)& scrollPhase = rowBlitState.scrollPhase;
decltype(rowBlitState.scrollRow)& scrollRow = rowBlitState.scrollRow;
decltype(rowBlitState.tileOffsetX)& tileOffsetX = rowBlitState.tileOffsetX;
decltype(rowBlitState.tileOffsetY)& tileOffsetY = rowBlitState.tileOffsetY;
decltype(rowBlitState.wavePhase)& wavePhase = rowBlitState.wavePhase;
decltype(rowBlitState.waveSign)& waveSign = rowBlitState.waveSign;

// trunc(v), held to the int range: the phases stay finite but a huge speed can leave them
// far outside it.
static int32_t trunc32(float v) {
  if (!(v > -2147483648.0f)) return v < 0 ? INT32_MIN : 0;
  if (!(v < 2147483648.0f)) return INT32_MAX;
  return static_cast<int32_t>(v);
}

static int32_t held32(int64_t v) {
  return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

// trunc(amplitude * cos((k + trunc(phase)) degrees)), in double precision.
static int32_t waveOffset(int32_t amplitude, int32_t row, int32_t period, float phase) {
  int64_t k = period == 0 ? row : (period == -1 ? -int64_t(row) : row / period);
  double angle = static_cast<double>(k + trunc32(phase)) * 2.0 * 3.141592653589793 / 360.0;
  // The lowest amplitude turned over reaches 2^31, one past the int range: held to it.
  const double offset = amplitude * koMath::Cos(angle);
  return offset < 2147483647.0 ? static_cast<int32_t>(offset) : INT32_MAX;
}

// The phases are shared by every caller: a step that gives no finite value is not taken.
static void advancePhase(float* phase, float speed) {
  float next = *phase + koSystem::frameTime * speed;
  if (!std::isfinite(next)) return;
  if (next >= 360) next = next - 360;
  *phase = next;
}

// Rows move up by scrollSpeed and stay within 0..h.
static void advanceRow(float* row, float scrollSpeed, int32_t h) {
  float next = *row - koSystem::frameTime * scrollSpeed;
  if (!std::isfinite(next)) return;
  if (next < 0) next = next + h;
  if (next >= h) next = next - h;
  *row = next;
}

static void advanceOffset(float* offset, float speed) {
  float next = *offset + koSystem::frameTime * speed;
  if (std::isfinite(next)) *offset = next;
}

void DrawWave(int32_t x, int32_t y, int32_t amplitude, int32_t period, float speed,
              int32_t object, int32_t left, int32_t top, int32_t right, int32_t bottom,
              int32_t alternate) {
  for (int32_t r = top; r < bottom; r++) {
    int32_t offset = waveOffset(amplitude, r, period, wavePhase);
    if (alternate) {
      offset = held32(int64_t(offset) * waveSign);
      waveSign = -waveSign;
    }
    Draw(held32(int64_t(x) + offset), held32(int64_t(y) + r - top), object, left, r, right, r + 1);
  }
  advancePhase(&wavePhase, speed);
}

void DrawTiled(float speedX, float speedY, int32_t object, int32_t left, int32_t top,
               int32_t right, int32_t bottom) {
  const int64_t w = int64_t(right) - left, h = int64_t(bottom) - top;
  if (w <= 0 || h <= 0) return;  // no tile to repeat
  for (int32_t i = 0; i < screenHeight / h + 2; i++) {
    for (int32_t j = 0; j < screenWidth / w + 2; j++) {
      Draw(held32(int64_t(w) * j + trunc32(tileOffsetX)),
           held32(int64_t(h) * i + trunc32(tileOffsetY)),
           object, left, top, right, bottom);
    }
  }
  advanceOffset(&tileOffsetX, speedX);
  advanceOffset(&tileOffsetY, speedY);
  if (tileOffsetX < -w) tileOffsetX += w;
  if (tileOffsetX > 0) tileOffsetX -= w;
  if (tileOffsetY < -h) tileOffsetY += h;
  if (tileOffsetY > 0) tileOffsetY -= h;
}

void DrawWaveScroll(int32_t x, int32_t y, int32_t amplitude, int32_t period, float speed,
                    float scrollSpeed, int32_t object, int32_t left, int32_t top, int32_t right,
                    int32_t bottom) {
  const int64_t h = int64_t(bottom) - top;
  for (int32_t r = top; r < bottom; r++) {
    int32_t offset = waveOffset(amplitude, r, period, scrollPhase);
    int64_t s = int64_t(r) + trunc32(scrollRow);
    if (s >= bottom) s -= h;
    Draw(held32(int64_t(x) + offset), held32(int64_t(y) + r), object, left, held32(s), right,
         held32(s + 1));
  }
  advancePhase(&scrollPhase, speed);
  advanceRow(&scrollRow, scrollSpeed, held32(h));
}

void DrawWaveTiled(int32_t bandTop, int32_t bandBottom, int32_t amplitude, int32_t period,
                   float speed, float scrollSpeed, int32_t object, int32_t left, int32_t top,
                   int32_t right, int32_t bottom) {
  const int64_t h = int64_t(bottom) - top, w = int64_t(right) - left;
  if (w <= 0 || h <= 0) return;  // no rows to repeat
  for (int32_t r = 0; r < int64_t(bandBottom) - bandTop; r++) {
    int64_t s = int64_t(r % h) + trunc32(bandRow);
    if (s > h - 1) s -= h;
    int32_t offset = waveOffset(amplitude, r, period, bandPhase);
    for (int32_t j = 0; j < screenWidth / w + 2; j++) {
      Draw(held32(int64_t(w) * j + offset - amplitude), held32(int64_t(bandTop) + r), object,
           left, held32(top + s), right, held32(top + s + 1));
    }
  }
  advancePhase(&bandPhase, speed);
  advanceRow(&bandRow, scrollSpeed, held32(h));
}

void DrawRowBlocks(int32_t x, int32_t y, int32_t step, int32_t object, int32_t left,
                   int32_t top, int32_t right, int32_t bottom) {
  if (step <= 0) return;  // the blocks would never advance
  for (int64_t g = top; g < bottom; g += step) {
    for (int64_t r = g; r < g + step; r++)
      Draw(x, held32(int64_t(y) + r - top), object, left, int32_t(g), right, held32(g + 1));
  }
}

}  // namespace koDraw
