// SPDX-License-Identifier: Zlib
// The frames-per-second line: frames counted over two-second windows, halved.
#pragma once
#include <cstdint>

#include "ko/draw.h"  // the public declarations; this header adds the internal ones

namespace koDraw {

// This file's variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct FpsState {
  int32_t fpsFrames = 0;    // 0..999 in the current window
  uint32_t fpsNextTime = 0;  // clock reading that closes the window
  float fps = 0, fpsMax = 0, fpsMin = 999.9f;
  char fpsText[64] = {};
  bool operator==(const FpsState&) const = default;
};
extern FpsState fpsState;

// Counts one frame and draws the line at (0, 0) in the standard style; once per frame.
void ShowFps();

}  // namespace koDraw
