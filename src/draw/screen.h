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

// 1 on success, 0 after an error box; width -1 takes the window's size.
int32_t Screen(int32_t width, int32_t height, int32_t mode);
// Called once by the shutdown.
void Release();
int32_t CheckDepth(const char* settingsName);
void SetDepth(int32_t depth, int32_t fallback1, int32_t fallback2);
int32_t DesktopBits();
int32_t IsWindowed();
// A drawing context on the back buffer kept open between the two calls; each returns 0 on
// success, CloseBackDC a failure value (DDERR_INVALIDPARAMS) when no context is open.
int32_t OpenBackDC();
int32_t CloseBackDC();
// The context OpenBackDC holds (nullptr when none is open).
plat::Dc* BackDc();

// Whole back-buffer lock for the software blitters: 1 with memory and pitch, else 0.
int32_t LockBackBuffer(uint16_t** memory, int32_t* pitch);
void UnlockBackBuffer();

}  // namespace koDraw
