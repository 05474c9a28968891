// SPDX-License-Identifier: Zlib
// The clip curtain: reveals or hides what the scene draws by animating clipRect frame by
// frame. Its state is shared with the main loop, which cancels a running curtain on a scene
// change (clipRect := savedClipRect, clipEffectState := 0) and leaves a hidden one alone.
#pragma once
#include <cstdint>
#include "draw/blit.h"

namespace koDraw {

// 0 none, 1 opening, 2 closing, -1 hidden (clipRect collapsed, the full one in savedClipRect).
extern int32_t clipEffectState;
// The full drawing rectangle the curtain works towards or away from.
extern plat::Rect savedClipRect;
extern int32_t curtainDirection;  // 0 opening, else closing
extern int32_t curtainPattern;    // 1 to 9
extern float curtainSpeed;        // pixels per second
extern int32_t curtainSize;       // slit size of patterns 8 and 9

// Starts a curtain; 0 (nothing changed) while one runs. pattern 0 picks 1 to 9 at random.
int32_t StartClipCurtain(int32_t direction, int32_t pattern, float speed, int32_t size);
// Moves a running curtain one step; called once per frame. 0 when none runs.
int32_t UpdateClipCurtain();
// Collapses clipRect at once (state -1), keeping the full rectangle in savedClipRect.
void HideClip();

}  // namespace koDraw
