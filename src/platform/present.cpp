// The present: the finished frame goes into a streaming texture in the surface's own 16-bit
// layout and is drawn with nearest-neighbour scaling by the largest whole factor that fits
// the window (letterboxed in black). SDL's logical size keeps mouse coordinates in frame
// pixels, so resizing and F11 change only the scale the library never sees.
#include "platform/present.h"

#include <SDL.h>

#include <algorithm>

#include "platform/window.h"

namespace plat {

// ---- state

static SDL_Renderer* renderer = nullptr;
static SDL_Texture* texture = nullptr;
static int32_t frameW = 0, frameH = 0;
static PixelLayout textureLayout = PixelLayout::RGB565;
static bool textureStale = false;     // set when SDL reports a render-device reset
static bool vsyncOn = false;
static bool vsyncMissingLogged = false;
static bool fullScreenShown = false;
static uint32_t framesShown = 0;
static uint32_t vsyncSleeps = 0;
static uint32_t texturesMade = 0;     // presents that slept in place of a vsync
static uint64_t nextRefresh = 0;      // performance-counter time of the next refresh

// ---- scaling rule

Viewport FitViewport(int32_t winW, int32_t winH, int32_t logicalW, int32_t logicalH) {
  if (winW <= 0 || winH <= 0 || logicalW <= 0 || logicalH <= 0) return {0, 0, 0, 0};
  int32_t factor = std::min(winW / logicalW, winH / logicalH);
  int64_t w, h;
  if (factor >= 1) {
    w = int64_t{logicalW} * factor;
    h = int64_t{logicalH} * factor;
  } else if (int64_t{winW} * logicalH <= int64_t{winH} * logicalW) {
    // Narrower than the frame: full width, bars above and below.
    w = winW;
    h = int64_t{logicalH} * winW / logicalW;
  } else {
    h = winH;
    w = int64_t{logicalW} * winH / logicalH;
  }
  return {static_cast<int32_t>((winW - w) / 2), static_cast<int32_t>((winH - h) / 2),
          static_cast<int32_t>(w), static_cast<int32_t>(h)};
}

// Whole factors while the window holds at least one frame; below that SDL's plain logical
// scaling, which keeps the aspect and letterboxes the same way.
static void updateScaleMode() {
  if (!renderer) return;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  bool whole = w >= frameW && h >= frameH;
  SDL_RenderSetIntegerScale(renderer, whole ? SDL_TRUE : SDL_FALSE);
  SDL_RenderSetLogicalSize(renderer, frameW, frameH);
}

static int SDLCALL watchEvents(void*, SDL_Event* e) {
  if (e->type == SDL_RENDER_DEVICE_RESET || e->type == SDL_RENDER_TARGETS_RESET) {
    textureStale = true;
  } else if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    updateScaleMode();
  }
  return 1;
}

static bool createTexture(PixelLayout layout) {
  if (texture) SDL_DestroyTexture(texture);
  Uint32 format = layout == PixelLayout::RGB555 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
  texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, frameW, frameH);
  if (!texture) return false;
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  texturesMade++;
  textureLayout = layout;
  textureStale = false;
  return true;
}

// ---- operations

bool PresentOpen(int32_t w, int32_t h) {
  SDL_Window* window = SdlWindow();
  if (!window) return false;
  PresentClose();
  frameW = w;
  frameH = h;
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) {
    SDL_Log("present: no renderer (%s)", SDL_GetError());
    return false;
  }
  vsyncOn = false;
  SDL_SetWindowResizable(window, SDL_TRUE);
  updateScaleMode();
  if (!createTexture(DisplayLayout())) {
    SDL_Log("present: no texture (%s)", SDL_GetError());
    PresentClose();
    return false;
  }
  SDL_AddEventWatch(watchEvents, nullptr);
  return true;
}

void PresentClose() {
  if (texture) SDL_DestroyTexture(texture);
  texture = nullptr;
  if (renderer) {
    SDL_DelEventWatch(watchEvents, nullptr);
    SDL_DestroyRenderer(renderer);
  }
  renderer = nullptr;
}

// The renderer's vsync where it has one (an accelerated renderer); otherwise a sleep to the
// next refresh of the display, and one line in the log saying so.
static void waitForRefresh() {
  if (vsyncOn) return;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) &&
      SDL_RenderSetVSync(renderer, 1) == 0) {
    vsyncOn = true;
    return;
  }
  if (!vsyncMissingLogged) {
    SDL_Log("present: the renderer has no vsync; the vertical-blank wait sleeps to the "
            "display's refresh instead");
    vsyncMissingLogged = true;
  }
  SDL_DisplayMode mode;
  int rate = 60;
  if (SDL_GetWindowDisplayMode(SdlWindow(), &mode) == 0 && mode.refresh_rate > 0) {
    rate = mode.refresh_rate;
  }
  const uint64_t freq = SDL_GetPerformanceFrequency();
  const uint64_t period = freq / static_cast<uint64_t>(rate);
  uint64_t now = SDL_GetPerformanceCounter();
  if (nextRefresh <= now || nextRefresh > now + 2 * period) nextRefresh = now + period;
  while ((now = SDL_GetPerformanceCounter()) < nextRefresh) {
    uint64_t ms = (nextRefresh - now) * 1000 / freq;
    SDL_Delay(ms > 1 ? static_cast<Uint32>(ms - 1) : 0);
  }
  nextRefresh += period;
  vsyncSleeps++;
}

void PresentFrame(const Surface* frame, bool waitVBlank) {
  if (!renderer || !frame || !Pixels(frame)) return;
  if (frame->width != frameW || frame->height != frameH) return;
  if (textureStale || frame->layout != textureLayout || !texture) {
    if (!createTexture(frame->layout)) return;
  }
  if (!waitVBlank && vsyncOn) {
    SDL_RenderSetVSync(renderer, 0);
    vsyncOn = false;
  }
  SDL_UpdateTexture(texture, nullptr, Pixels(frame), frame->pitch);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  if (waitVBlank) waitForRefresh();
  SDL_RenderPresent(renderer);
  framesShown++;
}

bool SetDisplayMode(int32_t w, int32_t h, int32_t bits) {
  // No mode has a size that no surface could have.
  if (bits != 16 || !SurfaceSizeOk(w, h)) return false;
  SDL_Window* window = SdlWindow();
  if (window && SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    return false;
  }
  fullScreenShown = true;
  updateScaleMode();
  return true;
}

void RestoreDisplayMode() {
  SDL_Window* window = SdlWindow();
  if (window) SDL_SetWindowFullscreen(window, 0);
  fullScreenShown = false;
  updateScaleMode();
}

void ToggleFullScreen() {
  SDL_Window* window = SdlWindow();
  if (!window) return;
  bool want = !fullScreenShown;
  if (SDL_SetWindowFullscreen(window, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    fullScreenShown = want;
  }
  updateScaleMode();
}

void WindowResized() { updateScaleMode(); }

bool PresentFullScreen() { return fullScreenShown; }

void MinimizeForExit() {
  if (SDL_Window* window = SdlWindow()) SDL_MinimizeWindow(window);
}

int32_t DisplayBits() { return 16; }

uint32_t PresentedFrames() { return framesShown; }

bool PresentVSync() { return vsyncOn; }

uint32_t PresentRefreshSleeps() { return vsyncSleeps; }

uint32_t PresentTexturesMade() { return texturesMade; }

Viewport CurrentViewport() {
  if (!renderer) return {0, 0, 0, 0};
  SDL_Rect vp;
  float sx = 1, sy = 1;
  SDL_RenderGetViewport(renderer, &vp);
  SDL_RenderGetScale(renderer, &sx, &sy);
  return {static_cast<int32_t>(vp.x * sx), static_cast<int32_t>(vp.y * sy),
          static_cast<int32_t>(vp.w * sx + 0.5f), static_cast<int32_t>(vp.h * sy + 0.5f)};
}

}  // namespace plat
