// SPDX-License-Identifier: Zlib
// Screen set-up and release: the back buffer, the four internal objects, the pixel format
// and tables, and the initialisation of the other library modules; depth queries.
#pragma once
#include <cstdint>

#include "ko/draw.h"  // the public declarations; this header adds the internal ones

#include "platform/dc.h"
#include "platform/surface.h"

namespace koDraw {

extern int32_t directDraw;               // 1 while the display device is set up
extern plat::Surface* primarySurface;    // what the window shows; written only by Present
extern plat::Surface* backBuffer;        // every blit draws here
extern int32_t clipper;                  // 1 while the window-mode clipper exists
extern int32_t screenWidth, screenHeight;
extern int32_t requestedDepth;           // 16 at start; window mode takes the desktop's
extern int32_t fallbackDepth1, fallbackDepth2;
extern int32_t hardwareDevice;
extern plat::Rect presentSourceRect;
extern int32_t backBufferDC;             // 1 between OpenBackDC and CloseBackDC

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
