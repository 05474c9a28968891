// SPDX-License-Identifier: Zlib
// Screen set-up and release: the back buffer, the four internal objects, the pixel format
// and tables, and the initialisation of the other library modules; depth queries.
#pragma once
#include <cstdint>

#include "ko/draw.h"  // the public declarations; this header adds the internal ones

#include "platform/dc.h"
#include "platform/surface.h"

namespace koDraw {

// This file's variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct ScreenState {
  int32_t directDraw = 0;                   // 1 while the display device is set up
  plat::Surface* primarySurface = nullptr;  // what the window shows; written only by Present
  plat::Surface* backBuffer = nullptr;      // every blit draws here
  int32_t clipper = 0;                      // 1 while the window-mode clipper exists
  int32_t screenWidth = 0, screenHeight = 0;
  int32_t requestedDepth = 16;              // 16 at start; window mode takes the desktop's
  int32_t fallbackDepth1 = 0, fallbackDepth2 = 0;
  int32_t hardwareDevice = 0;
  plat::Rect presentSourceRect = {0, 0, 0, 0};
  int32_t backBufferDC = 0;                 // 1 between OpenBackDC and CloseBackDC
  plat::Dc backDc;                          // BackDc's context, while backBufferDC
  bool operator==(const ScreenState&) const = default;
};
extern ScreenState screenState;
inline constexpr auto& primarySurface = screenState.primarySurface;
inline constexpr auto& backBuffer = screenState.backBuffer;

// The context OpenBackDC holds (nullptr when none is open).
plat::Dc* BackDc();

}  // namespace koDraw
