// SPDX-License-Identifier: Zlib
// The window and the message queue on SDL2. SDL events are translated into window messages
// as they are taken from SDL; posted messages join the same FIFO behind every event that
// arrived before them. Creation, showing and destruction call the procedure directly.
#include "platform/window.h"
#include "platform/window_icon.h"

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/fresh.h"
#include "platform/input.h"
#include "platform/present.h"

namespace plat {

// ---- state (ResetWindow makes it afresh)

namespace {
struct WindowState {
  SDL_Window* window = nullptr;
  WindowProcFn windowProc = nullptr;
  std::deque<Msg> queue = {};
  std::vector<void (*)()> pumpHooks = {};
  int32_t active = 0;        // activation as last reported to the procedure
  int32_t fullScreenMode = 0;
  int32_t cursorCounter = 0;  // ShowCursor's display counter
  int32_t cursorArrow = 1;
  int32_t raiseCount = 0;
  std::string windowFailure = {};
  uint8_t injectedDown[256] = {};
  // Keys down as the translation has seen them, real and injected, in queue order: the
  // modifiers of an injected key (a replay's Alt) are those of the keys before it.
  uint8_t translatedDown[256] = {};
  // Drivers without a real pointer keep the cursor position here.
  int32_t virtualX = 0, virtualY = 0;
  // The client origin the procedure was last told in WM_MOVE: the cursor calls answer in
  // the same terms, so the shell's cursor-over-client test holds after a full-screen switch.
  int32_t originX = 0, originY = 0;
  bool operator==(const WindowState&) const = default;
};
}  // namespace
static WindowState windowState;
static constexpr auto& window = windowState.window;
static constexpr auto& windowProc = windowState.windowProc;
static constexpr auto& queue = windowState.queue;
static constexpr auto& pumpHooks = windowState.pumpHooks;
static constexpr auto& active = windowState.active;
static constexpr auto& fullScreenMode = windowState.fullScreenMode;
static constexpr auto& cursorCounter = windowState.cursorCounter;
static constexpr auto& cursorArrow = windowState.cursorArrow;
static constexpr auto& raiseCount = windowState.raiseCount;
static constexpr auto& windowFailure = windowState.windowFailure;
static constexpr auto& injectedDown = windowState.injectedDown;
static constexpr auto& translatedDown = windowState.translatedDown;
static constexpr auto& virtualX = windowState.virtualX;
static constexpr auto& virtualY = windowState.virtualY;
static constexpr auto& originX = windowState.originX;
static constexpr auto& originY = windowState.originY;

static bool eventsUp() { return SDL_WasInit(SDL_INIT_EVENTS) != 0; }

// SIGHUP (the terminal went away) and SIGQUIT end the program as SIGTERM does, which SDL turns
// into its quit event: through the close, so that the shutdown writes what it owes.
static volatile sig_atomic_t hangupPending = 0;
static void onHangup(int) { hangupPending = 1; }

static void catchHangups() {
  for (int sig : {SIGHUP, SIGQUIT}) {
    struct sigaction old;
    // A signal the parent ignores (nohup) stays ignored.
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
    struct sigaction sa = {};
    sa.sa_handler = onHangup;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
  }
}

static bool realPointer() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !window) return false;
  const char* d = SDL_GetCurrentVideoDriver();
  return d && std::strcmp(d, "dummy") != 0 && std::strcmp(d, "offscreen") != 0;
}

static intptr_t callProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (windowProc) return windowProc(window, message, wParam, lParam);
  return DefWindowProc(message, wParam, lParam);
}

static void applyCursor() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  SDL_ShowCursor(cursorCounter >= 0 && cursorArrow ? SDL_ENABLE : SDL_DISABLE);
}

// ---- event translation

static void push(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  queue.push_back({message, wParam, lParam});
}

static bool shownFullScreen() {
  return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Full screen reports the origin 0,0 whatever the window manager did (or, without one, did
// not do) with the window.
static void pushMove(int32_t x, int32_t y) {
  if (shownFullScreen()) x = y = 0;
  originX = x;
  originY = y;
  push(WM_MOVE, 0, MakeLParam(x, y));
}

// Whether a point in frame pixels (the present's mapping of a window point: the frame is
// scaled and letterboxed inside a resized or full-screen window) lies on the frame.
static bool overFrame(int32_t fx, int32_t fy) {
  int32_t w = 0, h = 0;
  PresentFrameSize(&w, &h);
  if (w == 0 && window) SDL_GetWindowSize(window, &w, &h);
  return fx >= 0 && fy >= 0 && (w == 0 || (fx < w && fy < h));
}

static void translateKey(const SDL_KeyboardEvent& k, bool down) {
  int32_t vk = VirtualKeyOf(k.keysym.sym, k.keysym.scancode);
  if (vk <= 0 || vk > 255) return;
  translatedDown[vk] = down ? 1 : 0;
  bool alt = (k.keysym.mod & KMOD_ALT) != 0, ctrl = (k.keysym.mod & KMOD_CTRL) != 0;
  bool sys = (alt && !ctrl) || vk == VK_F10 || vk == VK_MENU;
  uint32_t l = 1u | ((static_cast<uint32_t>(k.keysym.scancode) & 0xFFu) << 16);
  if (alt) l |= 1u << 29;
  if (!down || k.repeat) l |= 1u << 30;
  if (!down) l |= 1u << 31;
  uint32_t message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  push(message, static_cast<uintptr_t>(vk), static_cast<intptr_t>(static_cast<int32_t>(l)));
}

static void translate(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:  // a signal; the close box comes as the window's close event
      push(WM_CLOSE, 0, 0);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          push(WM_CLOSE, 0, 0);
          break;
        case SDL_WINDOWEVENT_MOVED:
          pushMove(e.window.data1, e.window.data2);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (!active) {
            active = 1;
            push(WM_ACTIVATEAPP, 1, 0);
          }
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (active) {
            active = 0;
            push(WM_ACTIVATEAPP, 0, 0);
          }
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      // F11 switches between the window and full screen here and never reaches the
      // window procedure; the library keeps seeing its own screen size.
      if (e.key.keysym.scancode == SDL_SCANCODE_F11) {
        if (!e.key.repeat && window) {
          ToggleFullScreen();
          int x = 0, y = 0;
          SDL_GetWindowPosition(window, &x, &y);
          pushMove(x, y);
        }
        break;
      }
      translateKey(e.key, true);
      break;
    case SDL_KEYUP:
      if (e.key.keysym.scancode == SDL_SCANCODE_F11) break;
      translateKey(e.key, false);
      break;
    case SDL_MOUSEMOTION: {
      int32_t x = 0, y = 0;
      WindowToFrame(e.motion.x, e.motion.y, &x, &y);
      if (overFrame(x, y)) push(WM_SETCURSOR, 0, 1);  // HTCLIENT
      push(WM_MOUSEMOVE, 0, MakeLParam(x, y));
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      bool dbl = down && e.button.clicks >= 2 && (e.button.clicks % 2) == 0;
      uint32_t base;
      if (e.button.button == SDL_BUTTON_LEFT)
        base = WM_LBUTTONDOWN;
      else if (e.button.button == SDL_BUTTON_RIGHT)
        base = WM_RBUTTONDOWN;
      else if (e.button.button == SDL_BUTTON_MIDDLE)
        base = WM_MBUTTONDOWN;
      else
        break;
      uint32_t message = down ? (dbl ? base + 2 : base) : base + 1;
      int32_t x = 0, y = 0;
      WindowToFrame(e.button.x, e.button.y, &x, &y);
      push(message, 0, MakeLParam(x, y));
      break;
    }
    default:  // text input, editing and the rest are not messages of this window
      break;
  }
}

static void pump() {
  // A hook may post a message, and posting pumps: the hooks run only at the outer level.
  static bool inHooks = false;
  if (!inHooks) {
    inHooks = true;
    for (size_t i = 0; i < pumpHooks.size(); ++i) pumpHooks[i]();
    inHooks = false;
  }
  SDL_Event e;
  if (eventsUp())
    while (SDL_PollEvent(&e)) translate(e);
  if (hangupPending) {
    hangupPending = 0;
    push(WM_CLOSE, 0, 0);
  }
}

// ---- window

void SetWindowProc(WindowProcFn proc) { windowProc = proc; }

void* CreateMainWindow(const char* titleCp932, int32_t w, int32_t h, int32_t fullScreen) {
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, "500");
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "2");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  const Uint32 glReady = PresentWantsOpenGLWindow() ? SDL_WINDOW_OPENGL : 0;
  catchHangups();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    windowFailure = std::string("SDL video unavailable: ") + SDL_GetError();
    return nullptr;
  }
  // Without a display SDL falls back to its invisible drivers: a game nobody can see or
  // close. They serve only when asked for by name (--headless, tests).
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (driver && (!asked || !*asked) &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wl || !*wl))
      windowFailure = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    else
      windowFailure = std::string("no display can be reached (DISPLAY=") + (x ? x : "") +
                      ", WAYLAND_DISPLAY=" + (wl ? wl : "") + ")";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  std::string title = Cp932ToUtf8Lossy(titleCp932);
  Uint32 flags = SDL_WINDOW_HIDDEN;
  fullScreenMode = fullScreen ? 1 : 0;
  if (fullScreenMode) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Made ready for OpenGL where the present will use the renderer, so that creating it does
  // not replace the window (a visible flash, and a new window for the window manager); the
  // window-surface path leaves OpenGL unloaded.
  window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                            flags | glReady);
  if (!window)
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window) {
    windowFailure = std::string("the window cannot be created: ") + SDL_GetError();
    return nullptr;
  }
  ApplyWindowIcon(window);
  SDL_DisableScreenSaver();
  active = 0;
  int32_t x = 0, y = 0;
  if (!fullScreenMode) SDL_GetWindowPosition(window, &x, &y);
  originX = x;
  originY = y;
  callProc(WM_MOVE, 0, MakeLParam(x, y));
  return window;
}

const char* WindowFailure() { return windowFailure.c_str(); }

void ShowMainWindow(int32_t show) {
  if (!window) return;
  if (!show) {
    SDL_HideWindow(window);
    return;
  }
  SDL_ShowWindow(window);
  if (!active) {
    active = 1;
    callProc(WM_ACTIVATEAPP, 1, 0);
  }
}

void SetTopmost(int32_t on) {
  if (window) SDL_SetWindowAlwaysOnTop(window, on ? SDL_TRUE : SDL_FALSE);
}

void DestroyWindow() {
  if (!window) return;
  callProc(WM_DESTROY, 0, 0);
  SDL_DestroyWindow(window);
  window = nullptr;
  active = 0;
}

SDL_Window* SdlWindow() { return window; }

void RaiseMainWindow() {
  ++raiseCount;
  if (!window) return;
  // A refusal by the window manager is ignored, as SetForegroundWindow's result is.
  SDL_RestoreWindow(window);
  SDL_RaiseWindow(window);
}

int32_t RaiseCount() { return raiseCount; }

// ---- queue

int32_t PeekMessage(Msg* msg) {
  pump();
  if (queue.empty()) return 0;
  *msg = queue.front();
  queue.pop_front();
  return 1;
}

void WaitMessage() {
  for (;;) {
    pump();
    if (!queue.empty()) return;
    if (!eventsUp()) {
      Sleep(5);
      return;
    }
    // Wakes for a new event; the timeout keeps the pump hooks running.
    if (SDL_WaitEventTimeout(nullptr, 20)) return;
  }
}

intptr_t DispatchMessage(const Msg& m) {
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      SetKeyDown(static_cast<int32_t>(m.wParam), 1);
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      SetKeyDown(static_cast<int32_t>(m.wParam), 0);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetKeyDown(VK_LBUTTON, 1);
      break;
    case WM_LBUTTONUP:
      SetKeyDown(VK_LBUTTON, 0);
      break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      SetKeyDown(VK_RBUTTON, 1);
      break;
    case WM_RBUTTONUP:
      SetKeyDown(VK_RBUTTON, 0);
      break;
    default:
      break;
  }
  return callProc(m.message, m.wParam, m.lParam);
}

void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  pump();  // everything that arrived before stays before
  push(message, wParam, lParam);
}

void PostQuitMessage(int32_t code) { PostMessage(WM_QUIT, static_cast<uintptr_t>(code), 0); }

intptr_t DefWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow();
      return 0;
    case WM_SETCURSOR:
      SetCursor(1);
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        callProc(WM_CLOSE, 0, 0);
      } else if ((wParam & 0xFFF0) == SC_MINIMIZE && window) {
        SDL_MinimizeWindow(window);
      }
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (lParam & (1 << 29))) callProc(WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    default:
      return 0;
  }
}

void InjectKey(int32_t vk, int32_t down) {
  if (vk <= 0 || vk > 255) return;
  pump();
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = (down && injectedDown[vk]) ? 1 : 0;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(ScancodeOfVirtualKey(vk));
  e.key.keysym.sym = KeycodeOfVirtualKey(vk);
  injectedDown[vk] = down ? 1 : 0;
  // As SDL does, a modifier's own press already counts and its release no longer does.
  auto held = [&](int32_t m) { return m == vk ? down != 0 : translatedDown[m] != 0; };
  Uint16 mod = 0;
  if (held(VK_MENU)) mod |= KMOD_LALT;
  if (held(VK_CONTROL)) mod |= KMOD_LCTRL;
  if (held(VK_SHIFT)) mod |= KMOD_LSHIFT;
  e.key.keysym.mod = mod;
  translate(e);
}

void AddPumpHook(void (*hook)()) {
  for (auto h : pumpHooks)
    if (h == hook) return;
  pumpHooks.push_back(hook);
}

void ClearMessageQueue() {
  if (eventsUp()) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  queue.clear();
  std::memset(injectedDown, 0, sizeof injectedDown);
  std::memset(translatedDown, 0, sizeof translatedDown);
}

void ResetWindow() {
  // No WM_DESTROY: the procedure of a finished test must not run (it would post a quit).
  if (window) SDL_DestroyWindow(window);
  if (eventsUp()) SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  Renew(windowState);
  // Not a member: the signal handler writes it.
  hangupPending = 0;
}

bool WindowStateIsFresh() { return IsFresh(windowState); }

static int dropFocus(void*, SDL_Event* e) {
  if (e->type == SDL_WINDOWEVENT && (e->window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                     e->window.event == SDL_WINDOWEVENT_FOCUS_GAINED))
    return 0;
  return 1;
}

void ForgetOwnFocusChanges() {
  if (!eventsUp()) return;
  SDL_PumpEvents();
  SDL_FilterEvents(dropFocus, nullptr);
}

// ---- cursor

int32_t ShowCursor(int32_t show) {
  cursorCounter += show ? 1 : -1;
  applyCursor();
  return cursorCounter;
}

void SetCursor(int32_t arrow) {
  cursorArrow = arrow ? 1 : 0;
  applyCursor();
}

int32_t GetCursorPos(int32_t* x, int32_t* y) {
  if (!realPointer()) {
    *x = virtualX;
    *y = virtualY;
    return 1;
  }
  if (SDL_GetMouseFocus() == window) {
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    int32_t fx = 0, fy = 0;
    WindowToFrame(mx, my, &fx, &fy);
    *x = static_cast<int32_t>(std::clamp<int64_t>(int64_t{originX} + fx, INT32_MIN, INT32_MAX));
    *y = static_cast<int32_t>(std::clamp<int64_t>(int64_t{originY} + fy, INT32_MIN, INT32_MAX));
    return 1;
  }
  int gx = 0, gy = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  int32_t fw = 0, fh = 0;
  PresentFrameSize(&fw, &fh);
  if (fw == 0) SDL_GetWindowSize(window, &fw, &fh);
  // Without the mouse focus the pointer is not over our client area, even when the point
  // lies inside it (another window covers ours).
  if (gx >= originX && gx - int64_t{originX} < fw && gy >= originY && gy - int64_t{originY} < fh) gx = originX - 1;
  *x = gx;
  *y = gy;
  return 1;
}

int32_t SetCursorPos(int32_t x, int32_t y) {
  if (!realPointer()) {
    virtualX = x;
    virtualY = y;
    return 1;
  }
  int32_t px = 0, py = 0;
  FrameToWindow(static_cast<int32_t>(std::clamp<int64_t>(int64_t{x} - originX, INT32_MIN, INT32_MAX)),
                static_cast<int32_t>(std::clamp<int64_t>(int64_t{y} - originY, INT32_MIN, INT32_MAX)), &px, &py);
  SDL_WarpMouseInWindow(window, px, py);
  return 1;
}

int32_t ClipCursor(const int32_t* ltrb) {
  if (!window) return 0;
  if (!ltrb) return SDL_SetWindowMouseRect(window, nullptr) == 0 ? 1 : 0;
  int32_t c[4];
  for (int i = 0; i < 4; ++i) {
    int64_t v = int64_t{ltrb[i]} - (i % 2 == 0 ? originX : originY);
    c[i] = static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN / 4, INT32_MAX / 4));
  }
  int32_t l = 0, t = 0, r = 0, b = 0;
  FrameToWindow(c[0], c[1], &l, &t);
  FrameToWindow(c[2], c[3], &r, &b);
  auto extent = [](int32_t from, int32_t to) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{to} - from, 0, INT32_MAX));
  };
  SDL_Rect rect = {l, t, extent(l, r), extent(t, b)};
  // X refuses a pointer barrier off the screen (a BadValue that ends the process), as for a
  // window moved partly off it: there the rectangle is cut to the screens first. An empty
  // cut leaves the pointer free.
  SDL_Rect screens = {0, 0, 0, 0};
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool x11 = driver && std::strcmp(driver, "x11") == 0;
  for (int d = 0, n = x11 ? SDL_GetNumVideoDisplays() : 0; d < n; ++d) {
    SDL_Rect b = {0, 0, 0, 0};
    if (SDL_GetDisplayBounds(d, &b) == 0) SDL_UnionRect(&screens, &b, &screens);
  }
  if (!SDL_RectEmpty(&screens)) {
    int wx = 0, wy = 0;
    SDL_GetWindowPosition(window, &wx, &wy);
    int64_t l64 = std::max<int64_t>(int64_t{wx} + rect.x, screens.x);
    int64_t t64 = std::max<int64_t>(int64_t{wy} + rect.y, screens.y);
    int64_t r64 = std::min<int64_t>(int64_t{wx} + rect.x + rect.w, int64_t{screens.x} + screens.w);
    int64_t b64 = std::min<int64_t>(int64_t{wy} + rect.y + rect.h, int64_t{screens.y} + screens.h);
    if (r64 <= l64 || b64 <= t64) {
      rect = {0, 0, 0, 0};
    } else {
      rect = {static_cast<int>(l64 - wx), static_cast<int>(t64 - wy), static_cast<int>(r64 - l64),
              static_cast<int>(b64 - t64)};
    }
  }
  return SDL_SetWindowMouseRect(window, &rect) == 0 ? 1 : 0;
}

void EnableTextInput(int32_t on) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

int32_t ScreenWidth() {
  SDL_DisplayMode m;
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &m) == 0) return m.w;
  return 800;
}

int32_t ScreenHeight() {
  SDL_DisplayMode m;
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &m) == 0) return m.h;
  return 600;
}

}  // namespace plat
