// Showing finished frames in the window: an SDL renderer with a streaming RGB565 texture,
// drawn with crisp whole-number scaling and black letterbox bars; window resizing and the
// F11 full-screen switch live here only, the library always sees its fixed screen size.
#pragma once
#include <cstdint>

#include "platform/surface.h"

namespace plat {

struct Viewport {
  int32_t x, y, w, h;
};

// Where a logicalW x logicalH frame goes in a winW x winH window: the largest whole factor
// that fits, centred; a window smaller than the frame scales down with the aspect kept.
Viewport FitViewport(int32_t winW, int32_t winH, int32_t logicalW, int32_t logicalH);

// Called by the screen set-up: renderer and texture for a w x h frame on the SDL window.
// False when there is no window (headless runs keep drawing into memory only).
bool PresentOpen(int32_t w, int32_t h);
// Called by the library's release: texture and renderer go.
void PresentClose();
// Called once per present with the finished frame (the whole surface is shown).
// waitVBlank maps to the renderer's vsync; where there is none it is logged once.
void PresentFrame(const Surface* frame, bool waitVBlank);

// Full screen at the desktop's own mode; only 16 bits per pixel is offered, and only for a
// size a surface can have.
bool SetDisplayMode(int32_t w, int32_t h, int32_t bits);
void RestoreDisplayMode();
// Called by the event translation on F11 and by window resizes.
void ToggleFullScreen();
void WindowResized();
bool PresentFullScreen();
// The release in full screen minimises the window while the program ends.
void MinimizeForExit();
// Bits per pixel the display offers the library.
int32_t DisplayBits();
// Test view of the present: number of frames shown and whether vsync is on.
uint32_t PresentedFrames();
bool PresentVSync();
uint32_t PresentRefreshSleeps();
uint32_t PresentTexturesMade();
// Where SDL currently draws the frame, in window pixels.
Viewport CurrentViewport();

}  // namespace plat
