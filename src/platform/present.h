// SPDX-License-Identifier: Zlib
// Showing finished frames in the window, with crisp whole-number scaling and black letterbox
// bars, through one of two paths chosen once per screen set-up: an SDL renderer with a
// streaming 16-bit texture on a graphics card, or the window surface with our own scaler
// where the renderer would be a software rasterizer. Window resizing and the F11 full-screen
// switch live here only; the library always sees its fixed screen size.
#pragma once
#include <cstdint>

#include "platform/present_scale.h"
#include "platform/surface.h"

namespace plat {

enum class PresentPath : uint8_t { None, Renderer, WindowSurface };

// Where a logicalW x logicalH frame goes in a winW x winH window: the largest whole factor
// that fits, centred; a window smaller than the frame scales down with the aspect kept.
Viewport FitViewport(int32_t winW, int32_t winH, int32_t logicalW, int32_t logicalH);

// Called by the window's creation before SDL's video starts: settles the path (KO_PRESENT,
// else a check in a child process, so a software rasterizer never loads into this one) and
// says whether the window is to be made ready for OpenGL.
bool PresentWantsOpenGLWindow();
// Called by the screen set-up: picks the path for a w x h frame on the SDL window (KO_PRESENT
// = surface or renderer forces one) and says on standard error which and why, once.
// False when there is no window (headless runs keep drawing into memory only).
bool PresentOpen(int32_t w, int32_t h);
// Called by the library's release: texture and renderer go.
void PresentClose();
// Back to the process start (tests): renderer and texture gone, every counter 0.
void ResetPresent();
// For the reset test: whether the present's variables are at their start values, and the
// renderer verdict ResetPresent keeps (-1 not asked yet, 1 no GPU renderer, 0 one).
bool PresentStateIsFresh();
int PresentRendererVerdict();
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
// Where the frame is placed, in window pixels: from the size the window really has.
Viewport CurrentViewport();
PresentPath CurrentPresentPath();

// The placement's mouse mapping, for the event translation and the cursor calls: window
// pixels to frame pixels (rounded down, so the bars map outside the frame) and back.
// The identity while nothing is shown.
void WindowToFrame(int32_t wx, int32_t wy, int32_t* fx, int32_t* fy);
void FrameToWindow(int32_t fx, int32_t fy, int32_t* wx, int32_t* wy);
// The frame's size while a present is open, else 0 x 0.
void PresentFrameSize(int32_t* w, int32_t* h);

}  // namespace plat
