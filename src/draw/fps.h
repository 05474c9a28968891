// SPDX-License-Identifier: Zlib
// The frames-per-second line: frames counted over two-second windows, halved.
#pragma once
#include <cstdint>

namespace koDraw {

extern int32_t fpsFrames;    // 0..999 in the current window
extern uint32_t fpsNextTime;  // clock reading that closes the window
extern float fps, fpsMax, fpsMin;
extern char fpsText[64];

// Counts one frame and draws the line at (0, 0) in the standard style; once per frame.
void ShowFps();

}  // namespace koDraw
