// SPDX-License-Identifier: Zlib
// The present: the finished frame is shown scaled by the largest whole factor that fits the
// window, letterboxed in black, either through an SDL renderer's streaming texture (on a
// graphics card) or through the window surface with our own scaler (where the accelerated
// renderer would be a software rasterizer, which costs far more CPU than the surface).
// The picture is placed from the size the window really has, and the mouse is mapped
// through the same placement, so both paths give callers the same coordinates.
#include "platform/present.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/fresh.h"
#include "platform/present_probe.h"
#include "platform/window.h"
#include "platform/window_geometry.h"

// For the reset test's comparison of the present's state.
static bool operator==(const SDL_Rect& a, const SDL_Rect& b) { return SDL_RectEquals(&a, &b); }

namespace plat {

// ---- state

// The present's variables with their start values; ResetPresent makes them afresh.
namespace {
struct PresentState {
  PresentPath path = PresentPath::None;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  // A frame shown smaller than it is: scaled here, as the window surface's present does, into
  // a texture of the shown size, because the texture's own sampling (at pixel centres) would
  // show other pixels than the mouse mapping (at pixel left edges) reports.
  SDL_Texture* shrunk = nullptr;
  int32_t shrunkW = 0, shrunkH = 0;
  PixelLayout shrunkLayout = PixelLayout::RGB565;
  bool shrunkStale = false;
  bool bottomUpRenderer = false;  // OpenGL renderers: y counts from the drawable's bottom
  int32_t frameW = 0, frameH = 0;
  PixelLayout textureLayout = PixelLayout::RGB565;
  bool textureStale = false;     // set when SDL reports a render-device reset
  Viewport placement = {0, 0, 0, 0};
  int32_t placedRealH = 0, placedSdlH = 0;
  int32_t areaW = 0, areaH = 0;  // the part of the window the placement fills
  SDL_Rect surfaceShown = {0, 0, 0, 0};
  bool placementStale = true;    // set by size changes; the next use asks the window again
  bool vsyncOn = false;
  bool vsyncMissingLogged = false;
  bool fullScreenShown = false;
  uint32_t framesShown = 0;
  uint32_t vsyncSleeps = 0;      // presents that slept in place of a vsync
  uint32_t texturesMade = 0;
  uint64_t nextRefresh = 0;      // performance-counter time of the next refresh
  std::string lastSaid = {};
  SDL_Surface* shadow = nullptr; // window formats the scaler has no fast path for
  std::string warned = {};       // the unknown KO_PRESENT value last said
  bool operator==(const PresentState&) const = default;
};
}  // namespace
static PresentState presentState;
static constexpr auto& path = presentState.path;
static constexpr auto& renderer = presentState.renderer;
static constexpr auto& texture = presentState.texture;
static constexpr auto& shrunk = presentState.shrunk;
static constexpr auto& shrunkW = presentState.shrunkW;
static constexpr auto& shrunkH = presentState.shrunkH;
static constexpr auto& shrunkLayout = presentState.shrunkLayout;
static constexpr auto& shrunkStale = presentState.shrunkStale;
static constexpr auto& bottomUpRenderer = presentState.bottomUpRenderer;
static constexpr auto& frameW = presentState.frameW;
static constexpr auto& frameH = presentState.frameH;
static constexpr auto& textureLayout = presentState.textureLayout;
static constexpr auto& textureStale = presentState.textureStale;
static constexpr auto& placement = presentState.placement;
static constexpr auto& placedRealH = presentState.placedRealH;
static constexpr auto& placedSdlH = presentState.placedSdlH;
static constexpr auto& areaW = presentState.areaW;
static constexpr auto& areaH = presentState.areaH;
static constexpr auto& surfaceShown = presentState.surfaceShown;
static constexpr auto& placementStale = presentState.placementStale;
static constexpr auto& vsyncOn = presentState.vsyncOn;
static constexpr auto& vsyncMissingLogged = presentState.vsyncMissingLogged;
static constexpr auto& fullScreenShown = presentState.fullScreenShown;
static constexpr auto& framesShown = presentState.framesShown;
static constexpr auto& vsyncSleeps = presentState.vsyncSleeps;
static constexpr auto& texturesMade = presentState.texturesMade;
static constexpr auto& nextRefresh = presentState.nextRefresh;
static constexpr auto& lastSaid = presentState.lastSaid;
static constexpr auto& shadow = presentState.shadow;
static constexpr auto& warned = presentState.warned;

// The machine's renderer verdict, asked once: the check costs a child process, and its
// answer is the machine's, not a test's, so ResetPresent keeps it.
namespace {
struct RendererVerdict {
  int probedSoftware = -1;  // 1 = no GPU renderer
  std::string probeWhy;
};
}  // namespace
static RendererVerdict rendererVerdict;
static constexpr auto& probedSoftware = rendererVerdict.probedSoftware;
static constexpr auto& probeWhy = rendererVerdict.probeWhy;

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

// The placement for the window's size now: the smaller of the server's real size and SDL's
// record (the surface or drawable SDL draws into has SDL's size).
static void updatePlacement() {
  SDL_Window* window = SdlWindow();
  placementStale = false;
  if (!window || path == PresentPath::None) {
    placement = {0, 0, 0, 0};
    return;
  }
  int32_t realW = 0, realH = 0;
  RealWindowSize(window, &realW, &realH);
  int sdlW = 0, sdlH = 0;
  if (renderer) {
    SDL_GetRendererOutputSize(renderer, &sdlW, &sdlH);
  } else {
    SDL_GetWindowSizeInPixels(window, &sdlW, &sdlH);
  }
  areaW = std::min<int32_t>(realW, sdlW);
  areaH = std::min<int32_t>(realH, sdlH);
  placement = FitViewport(areaW, areaH, frameW, frameH);
  placedRealH = realH;
  placedSdlH = sdlH;
}

static const Viewport& currentPlacement() {
  if (placementStale) updatePlacement();
  return placement;
}

static int SDLCALL watchEvents(void*, SDL_Event* e) {
  if (e->type == SDL_RENDER_DEVICE_RESET || e->type == SDL_RENDER_TARGETS_RESET) {
    textureStale = true;
    shrunkStale = true;
  } else if (e->type == SDL_WINDOWEVENT && (e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                            e->window.event == SDL_WINDOWEVENT_RESIZED)) {
    placementStale = true;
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

// ---- choosing the path

// The check on the real window, where the child's could not answer: keeps the accelerated
// renderer when it runs on a graphics card; otherwise records why not.
static void probeRenderer(SDL_Window* window) {
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) {
    probedSoftware = 1;
    probeWhy = std::string("there is no accelerated renderer (") + SDL_GetError() + ")";
    return;
  }
  probedSoftware = JudgeRenderer(renderer, &probeWhy) ? 0 : 1;
  if (probedSoftware == 1) {
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
  }
}

static void say(const std::string& line) {
  if (line == lastSaid) return;
  lastSaid = line;
  SDL_Log("%s", line.c_str());
}

// KO_PRESENT's choice: Renderer, WindowSurface, or None when it is unset or unknown.
static PresentPath forcedPath() {
  const char* forced = std::getenv("KO_PRESENT");
  if (!forced || !*forced) return PresentPath::None;
  if (std::strcmp(forced, "surface") == 0) return PresentPath::WindowSurface;
  if (std::strcmp(forced, "renderer") == 0) return PresentPath::Renderer;
  if (warned != forced) {
    warned = forced;
    SDL_Log("present: KO_PRESENT=%s is neither surface nor renderer; ignored", forced);
  }
  return PresentPath::None;
}

static bool driverWithoutRenderer() {
  const char* d = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : SDL_getenv("SDL_VIDEODRIVER");
  return d && (SDL_strcasecmp(d, "dummy") == 0 || SDL_strcasecmp(d, "offscreen") == 0);
}

bool PresentWantsOpenGLWindow() {
  PresentPath forced = forcedPath();
  if (forced != PresentPath::None) return forced == PresentPath::Renderer;
  if (probedSoftware < 0 && driverWithoutRenderer()) {
    probedSoftware = 1;
    probeWhy = "there is no accelerated renderer on SDL's dummy video driver";
  }
  if (probedSoftware < 0 && !SDL_WasInit(SDL_INIT_VIDEO)) {
    int gpu = ProbeAcceleratedRenderer(&probeWhy);
    if (gpu >= 0) probedSoftware = gpu ? 0 : 1;
  }
  // An unanswered check is asked again on the real window, which needs OpenGL for that.
  return probedSoftware != 1;
}

static PresentPath choosePath(SDL_Window* window) {
  PresentPath forced = forcedPath();
  if (forced == PresentPath::WindowSurface) {
    say("present: window surface, as KO_PRESENT=surface asks");
    return forced;
  }
  if (forced == PresentPath::Renderer) {
    say("present: renderer, as KO_PRESENT=renderer asks");
    return forced;
  }
  if (probedSoftware < 0) probeRenderer(window);
  if (probedSoftware == 1) {
    say("present: window surface, because " + probeWhy + "; KO_PRESENT=renderer forces the renderer");
    return PresentPath::WindowSurface;
  }
  say("present: renderer, because " + probeWhy + "; KO_PRESENT=surface forces the window surface");
  return PresentPath::Renderer;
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
  // The window surface is the display server's own memory (shared memory on X11), never a
  // hidden renderer of SDL's: that would bring the software rasterizer back.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  vsyncOn = false;
  path = choosePath(window);
  if (path == PresentPath::Renderer) {
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
      SDL_Log("present: no renderer (%s); the window surface is used", SDL_GetError());
      path = PresentPath::WindowSurface;
    }
  }
  if (path == PresentPath::Renderer) {
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    bottomUpRenderer = info.name && std::strncmp(info.name, "opengl", 6) == 0;
    if (!createTexture(DisplayLayout())) {
      SDL_Log("present: no texture (%s)", SDL_GetError());
      PresentClose();
      return false;
    }
  }
  SDL_SetWindowResizable(window, SDL_TRUE);
  SDL_AddEventWatch(watchEvents, nullptr);
  updatePlacement();
  return true;
}

void PresentClose() {
  if (path != PresentPath::None) SDL_DelEventWatch(watchEvents, nullptr);
  if (texture) SDL_DestroyTexture(texture);
  texture = nullptr;
  if (shrunk) SDL_DestroyTexture(shrunk);
  shrunk = nullptr;
  shrunkW = shrunkH = 0;
  shrunkStale = false;
  if (renderer) SDL_DestroyRenderer(renderer);
  renderer = nullptr;
  if (shadow) SDL_FreeSurface(shadow);
  shadow = nullptr;
  path = PresentPath::None;
  placement = {0, 0, 0, 0};
  placementStale = true;
}

void ResetPresent() {
  PresentClose();
  Renew(presentState);
}

bool PresentStateIsFresh() { return IsFresh(presentState); }

int PresentRendererVerdict() { return probedSoftware; }

// The renderer's vsync where it has one (an accelerated renderer); otherwise a sleep to the
// next refresh of the display, and one line in the log saying so.
static void waitForRefresh() {
  if (vsyncOn) return;
  SDL_RendererInfo info;
  if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) &&
      SDL_RenderSetVSync(renderer, 1) == 0) {
    vsyncOn = true;
    return;
  }
  if (!vsyncMissingLogged) {
    SDL_Log("present: no vsync on this path; the vertical-blank wait sleeps to the "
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

// The frame scaled by our own rule into `shrunk`, made at the shown size; false when it
// cannot be (the caller shows nothing new).
static bool fillShrunk(const Surface* frame) {
  const int32_t w = placement.w, h = placement.h;
  if (!shrunk || shrunkStale || shrunkW != w || shrunkH != h || shrunkLayout != frame->layout) {
    if (shrunk) SDL_DestroyTexture(shrunk);
    Uint32 format = frame->layout == PixelLayout::RGB555 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565;
    shrunk = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!shrunk) return false;
    SDL_SetTextureScaleMode(shrunk, SDL_ScaleModeNearest);
    shrunkW = w;
    shrunkH = h;
    shrunkLayout = frame->layout;
    shrunkStale = false;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(shrunk, nullptr, &pixels, &pitch) != 0) return false;
  const bool rgb555 = frame->layout == PixelLayout::RGB555;
  ScaleTarget t = {pixels, pitch, w, h, 2, rgb555 ? 0x7C00u : 0xF800u, rgb555 ? 0x03E0u : 0x07E0u, 0x001Fu, 0};
  ScaleFrame(*frame, t, {0, 0, w, h});
  SDL_UnlockTexture(shrunk);
  return true;
}

static bool presentWithRenderer(const Surface* frame) {
  // A whole factor samples the same pixels at the centre as at the left edge; anything
  // smaller does not.
  const bool whole = frameW > 0 && frameH > 0 && placement.w % frameW == 0 && placement.h % frameH == 0 &&
                     placement.w / frameW == placement.h / frameH;
  SDL_Texture* shown = texture;
  if (whole || placement.w <= 0 || placement.h <= 0) {
    if (textureStale || frame->layout != textureLayout || !texture) {
      if (!createTexture(frame->layout)) return false;
    }
    SDL_UpdateTexture(texture, nullptr, Pixels(frame), frame->pitch);
  } else {
    if (!fillShrunk(frame)) return false;
    shown = shrunk;
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_Rect dst = {placement.x, placement.y, placement.w, placement.h};
  // An OpenGL renderer counts rows up from SDL's idea of the height; where the window
  // really is lower, the picture would slide up and lose its top rows.
  if (bottomUpRenderer) dst.y += placedSdlH - placedRealH;
  SDL_RenderCopy(renderer, shown, nullptr, &dst);
  return true;
}

static bool presentToSurface(const Surface* frame) {
  SDL_Window* window = SdlWindow();
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (!target) return false;
  SDL_Surface* into = target;
  const int bpp = target->format->BytesPerPixel;
  if (bpp != 2 && bpp != 4) {
    if (!shadow || shadow->w != target->w || shadow->h != target->h) {
      if (shadow) SDL_FreeSurface(shadow);
      shadow = SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, SDL_PIXELFORMAT_RGB888);
      if (!shadow) return false;
    }
    into = shadow;
  }
  if (SDL_MUSTLOCK(into) && SDL_LockSurface(into) != 0) return false;
  // Only what the window really shows is drawn and sent: a full-screen request no window
  // manager carried out leaves SDL's surface far larger than the window.
  const int w = std::clamp(areaW, 0, into->w), h = std::clamp(areaH, 0, into->h);
  ScaleTarget t = {into->pixels, into->pitch, w, h, into->format->BytesPerPixel,
                   into->format->Rmask, into->format->Gmask, into->format->Bmask, into->format->Amask};
  ScaleFrame(*frame, t, placement);
  if (SDL_MUSTLOCK(into)) SDL_UnlockSurface(into);
  surfaceShown = {0, 0, w, h};
  if (into == shadow) SDL_BlitSurface(shadow, &surfaceShown, target, &surfaceShown);
  return true;
}

void PresentFrame(const Surface* frame, bool waitVBlank) {
  if (path == PresentPath::None || !frame || !Pixels(frame)) return;
  if (frame->width != frameW || frame->height != frameH) return;
  if (!waitVBlank && vsyncOn) {
    SDL_RenderSetVSync(renderer, 0);
    vsyncOn = false;
  }
  updatePlacement();
  bool drawn = path == PresentPath::Renderer ? presentWithRenderer(frame) : presentToSurface(frame);
  if (!drawn) return;
  if (waitVBlank) waitForRefresh();
  if (path == PresentPath::Renderer) {
    SDL_RenderPresent(renderer);
  } else if (SDL_UpdateWindowSurfaceRects(SdlWindow(), &surfaceShown, 1) != 0) {
    return;
  }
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
  placementStale = true;
  return true;
}

void RestoreDisplayMode() {
  SDL_Window* window = SdlWindow();
  if (window) SDL_SetWindowFullscreen(window, 0);
  fullScreenShown = false;
  placementStale = true;
}

void ToggleFullScreen() {
  SDL_Window* window = SdlWindow();
  if (!window) return;
  bool want = !fullScreenShown;
  if (SDL_SetWindowFullscreen(window, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
    fullScreenShown = want;
  }
  placementStale = true;
}

void WindowResized() { placementStale = true; }

bool PresentFullScreen() { return fullScreenShown; }

void MinimizeForExit() {
  if (SDL_Window* window = SdlWindow()) SDL_MinimizeWindow(window);
}

int32_t DisplayBits() { return 16; }

uint32_t PresentedFrames() { return framesShown; }

bool PresentVSync() { return vsyncOn; }

uint32_t PresentRefreshSleeps() { return vsyncSleeps; }

uint32_t PresentTexturesMade() { return texturesMade; }

Viewport CurrentViewport() { return currentPlacement(); }

PresentPath CurrentPresentPath() { return path; }

// ---- mouse mapping

static int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

static int32_t clamp32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

void WindowToFrame(int32_t wx, int32_t wy, int32_t* fx, int32_t* fy) {
  const Viewport& v = currentPlacement();
  if (path == PresentPath::None || v.w <= 0 || v.h <= 0) {
    *fx = wx;
    *fy = wy;
    return;
  }
  *fx = clamp32(floorDiv((int64_t{wx} - v.x) * frameW, v.w));
  *fy = clamp32(floorDiv((int64_t{wy} - v.y) * frameH, v.h));
}

void FrameToWindow(int32_t fx, int32_t fy, int32_t* wx, int32_t* wy) {
  const Viewport& v = currentPlacement();
  if (path == PresentPath::None || v.w <= 0 || v.h <= 0) {
    *wx = fx;
    *wy = fy;
    return;
  }
  *wx = clamp32(v.x + floorDiv(int64_t{fx} * v.w, frameW));
  *wy = clamp32(v.y + floorDiv(int64_t{fy} * v.h, frameH));
}

void PresentFrameSize(int32_t* w, int32_t* h) {
  *w = path == PresentPath::None ? 0 : frameW;
  *h = path == PresentPath::None ? 0 : frameH;
}

}  // namespace plat
