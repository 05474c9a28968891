// SPDX-License-Identifier: Zlib
// Showing the back buffer once per frame, the screen transitions laid over it, and the
// scroll view (a tall panel over drifting tiles, steered with the arrow keys).
#pragma once
#include <cstdint>

#include "ko/draw.h"  // the public declarations; this header adds the internal ones

namespace koDraw {

// This file's variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct PresentState {
  int32_t transitionStep = 0;       // 0 none, else the step the next present draws (1..10)
  int32_t transitionDirection = 0;  // +1 closing, -1 opening, 0 none; read by the main loop
  int32_t transitionType = 0;       // 0 tile wipe, 1..12 effects from the Screen object
  int32_t transitionSteps = 0;      // divisor of effects 2 to 12
  int32_t wipeImage = 0;            // object of the 640 x 48 wipe strip
  int32_t scrollViewActive = 0;     // while 1 the window procedure fills scrollViewKey
  int32_t scrollViewKey = 0;
  int32_t scrollPanelImage = 0, scrollTileImage = 0;
  int32_t scrollPanelHeight = 0;
  float scrollPosition = 0;
  float scrollTileOffsetX = 0, scrollTileOffsetY = 0;
  bool operator==(const PresentState&) const = default;
};
extern PresentState presentState;

}  // namespace koDraw
