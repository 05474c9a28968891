// SPDX-License-Identifier: Zlib
// The clip curtain: reveals or hides what the scene draws by animating clipRect frame by
// frame. Its state is shared with the main loop, which cancels a running curtain on a scene
// change (clipRect := savedClipRect, clipEffectState := 0) and leaves a hidden one alone.
#pragma once
#include <cstdint>

#include "ko/draw.h"  // the public declarations; this header adds the internal ones
#include "draw/blit.h"

namespace koDraw {

// This file's variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct CurtainState {
  // 0 none, 1 opening, 2 closing, -1 hidden (clipRect collapsed, the full one in savedClipRect).
  int32_t clipEffectState = 0;
  // The full drawing rectangle the curtain works towards or away from.
  plat::Rect savedClipRect = {0, 0, 0, 0};
  int32_t curtainDirection = 0;  // 0 opening, else closing
  int32_t curtainPattern = 1;    // 1 to 9
  float curtainSpeed = 0.0f;        // pixels per second
  int32_t curtainSize = 0;       // slit size of patterns 8 and 9
  bool operator==(const CurtainState&) const = default;
};
extern CurtainState curtainState;

// Starts a curtain; 0 (nothing changed) while one runs. pattern 0 picks 1 to 9 at random.
int32_t StartClipCurtain(int32_t direction, int32_t pattern, float speed, int32_t size);
// Moves a running curtain one step; called once per frame. 0 when none runs.
int32_t UpdateClipCurtain();
// Collapses clipRect at once (state -1), keeping the full rectangle in savedClipRect.
void HideClip();

}  // namespace koDraw
