// SPDX-License-Identifier: Zlib
// The window side of the present, on both paths (the renderer and the window surface): the
// whole-factor scaling rule, the placement after resizes and F11, the pictures the two paths
// leave in the window, the mouse mapping, and no vsync unless the vertical-blank wait asks.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/present.h"
#include "platform/present_probe.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "system/shell.h"

namespace {

TEST(FitViewport, WholeFactorsLetterboxedAndSmallerWindows) {
  struct Case {
    int winW, winH;
    plat::Viewport want;
  } cases[] = {
      {800, 600, {0, 0, 800, 600}},
      {1600, 1200, {0, 0, 1600, 1200}},     // exactly 2x
      {1200, 900, {200, 150, 800, 600}},    // 1.5x: stays at 1x, letterboxed
      {1920, 1080, {560, 240, 800, 600}},   // height limits the factor
      {2560, 1440, {480, 120, 1600, 1200}},
      {2400, 1800, {0, 0, 2400, 1800}},     // 3x
      {1700, 1250, {50, 25, 1600, 1200}},
      {640, 480, {0, 0, 640, 480}},         // smaller: scaled down, aspect kept
      {400, 600, {0, 150, 400, 300}},
      {800, 300, {200, 0, 400, 300}},
      {799, 600, {0, 0, 799, 599}},
      {0, 600, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    plat::Viewport v = plat::FitViewport(c.winW, c.winH, 800, 600);
    EXPECT_EQ(v.x, c.want.x) << c.winW << "x" << c.winH;
    EXPECT_EQ(v.y, c.want.y) << c.winW << "x" << c.winH;
    EXPECT_EQ(v.w, c.want.w) << c.winW << "x" << c.winH;
    EXPECT_EQ(v.h, c.want.h) << c.winW << "x" << c.winH;
  }
}

TEST(RendererCheck, NamesTheSoftwareRasterizers) {
  EXPECT_TRUE(plat::NamesSoftwareRasterizer("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(plat::NamesSoftwareRasterizer("softpipe"));
  EXPECT_TRUE(plat::NamesSoftwareRasterizer("Software Rasterizer"));
  EXPECT_FALSE(plat::NamesSoftwareRasterizer("AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)"));
  EXPECT_FALSE(plat::NamesSoftwareRasterizer("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
  EXPECT_FALSE(plat::NamesSoftwareRasterizer(nullptr));
}

intptr_t lastMoveLParam = 0;
intptr_t recordMoves(void*, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (message == plat::WM_MOVE) lastMoveLParam = lParam;
  return plat::DefWindowProc(message, wParam, lParam);
}

int32_t signedWord(uint32_t w) { return static_cast<int16_t>(static_cast<uint16_t>(w)); }

// The window and a present on the path the parameter forces; the frame is a red left half,
// a green right half and a blue 2 x 2 block at (100, 100).
class WindowPresent : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    setenv("KO_PRESENT", GetParam(), 1);
    lastMoveLParam = 0;
    plat::SetWindowProc(recordMoves);
    ASSERT_NE(plat::CreateMainWindow("present test", 800, 600, 0), nullptr);
    ASSERT_TRUE(plat::PresentOpen(800, 600));
    frame = plat::CreateSurface(800, 600, plat::DDSCAPS_SYSTEMMEMORY);
    ASSERT_NE(frame, nullptr);
    for (int y = 0; y < 600; y++) {
      for (int x = 0; x < 800; x++) Pixel(x, y) = x < 400 ? 0xF800 : 0x07E0;
    }
    for (int y = 100; y < 102; y++) {
      for (int x = 100; x < 102; x++) Pixel(x, y) = 0x001F;
    }
    plat::ClearMessageQueue();
  }
  void TearDown() override {
    plat::ReleaseSurface(frame);
    plat::PresentClose();
    plat::DestroyWindow();
    plat::ClearMessageQueue();
    plat::SetWindowProc(nullptr);
    unsetenv("KO_PRESENT");
  }
  uint16_t& Pixel(int x, int y) {
    return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(plat::WritePixels(frame)) + y * frame->pitch)[x];
  }
  void Resize(int w, int h) {
    SDL_SetWindowSize(plat::SdlWindow(), w, h);
    SDL_PumpEvents();
  }
  // The window's pixel (x, y) as 0xRRGGBB, read from the surface both paths end up in on
  // SDL's dummy driver.
  static uint32_t Shown(int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(plat::SdlWindow());
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0xDEAD;
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    uint32_t v = 0;
    std::memcpy(&v, p, s->format->BytesPerPixel);
    uint8_t r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return uint32_t(r) << 16 | g << 8 | b;
  }
  plat::Surface* frame = nullptr;
};

TEST_P(WindowPresent, TakesTheForcedPath) {
  plat::PresentPath want = std::string(GetParam()) == "renderer" ? plat::PresentPath::Renderer
                                                                 : plat::PresentPath::WindowSurface;
  EXPECT_EQ(plat::CurrentPresentPath(), want);
}

TEST_P(WindowPresent, PlacementFollowsResizesAndFullScreen) {
  const int sizes[][2] = {{1600, 1200}, {1200, 900}, {1920, 1080}, {640, 480}, {800, 600}};
  for (const auto& s : sizes) {
    Resize(s[0], s[1]);
    plat::PresentFrame(frame, false);
    int w = 0, h = 0;
    SDL_GetWindowSize(plat::SdlWindow(), &w, &h);
    plat::Viewport want = plat::FitViewport(w, h, 800, 600);
    plat::Viewport got = plat::CurrentViewport();
    EXPECT_EQ(got.x, want.x) << w << "x" << h;
    EXPECT_EQ(got.y, want.y) << w << "x" << h;
    EXPECT_EQ(got.w, want.w) << w << "x" << h;
    EXPECT_EQ(got.h, want.h) << w << "x" << h;
  }
  // F11 is the platform's own: the library's full-screen flag keeps its value.
  int32_t before = koSystem::fullScreen;
  plat::ToggleFullScreen();
  EXPECT_TRUE(plat::PresentFullScreen());
  plat::ToggleFullScreen();
  EXPECT_FALSE(plat::PresentFullScreen());
  EXPECT_EQ(koSystem::fullScreen, before);
}

// SDL's own blitter widens 6-bit green 63 to 0xFE where ours and OpenGL give 0xFF: two steps
// per channel are allowed.
bool SameColour(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
    if (d > 2 || d < -2) return false;
  }
  return (a >> 24) == (b >> 24);
}

// What the window shows: whole factors are crisp copies, the bars are black, a smaller window
// gets the nearest pixels. Both paths must leave the same pixels.
TEST_P(WindowPresent, WindowShowsTheScaledLetterboxedFrame) {
  struct Probe {
    int x, y;
    uint32_t rgb;
  };
  struct Case {
    int w, h;
    std::vector<Probe> probes;
  } cases[] = {
      {800, 600, {{0, 0, 0xFF0000}, {799, 599, 0x00FF00}, {100, 100, 0x0000FF}, {102, 100, 0xFF0000}}},
      {1200, 900, {{199, 450, 0}, {200, 150, 0xFF0000}, {999, 749, 0x00FF00}, {1000, 749, 0},
                   {600, 149, 0}, {600, 750, 0}, {300, 250, 0x0000FF}, {301, 251, 0x0000FF}, {302, 252, 0xFF0000}}},
      {2560, 1440, {{479, 500, 0}, {480, 120, 0xFF0000}, {2079, 1319, 0x00FF00}, {2080, 1319, 0},
                    {680, 320, 0x0000FF}, {683, 323, 0x0000FF}, {684, 323, 0xFF0000}, {1279, 500, 0xFF0000},
                    {1280, 500, 0x00FF00}}},
      {400, 600, {{200, 149, 0}, {0, 150, 0xFF0000}, {399, 449, 0x00FF00}, {200, 450, 0}, {50, 200, 0x0000FF}}},
  };
  for (const Case& c : cases) {
    Resize(c.w, c.h);
    plat::PresentFrame(frame, false);
    for (const Probe& p : c.probes) {
      EXPECT_TRUE(SameColour(Shown(p.x, p.y), p.rgb))
          << std::hex << Shown(p.x, p.y) << " " << p.rgb << std::dec << " " << c.w << "x" << c.h << " at " << p.x << "," << p.y;
    }
  }
}

// Mouse positions in window pixels arrive as frame pixels; the bars lie outside the frame and
// get no WM_SETCURSOR.
TEST_P(WindowPresent, MouseMapsThroughThePlacement) {
  struct Case {
    int winW, winH, mx, my, fx, fy;
    bool over;
  } cases[] = {
      {800, 600, 0, 0, 0, 0, true},          {800, 600, 799, 599, 799, 599, true},
      {1600, 1200, 801, 3, 400, 1, true},    {1600, 1200, 1599, 1199, 799, 599, true},
      {1200, 900, 200, 150, 0, 0, true},     {1200, 900, 199, 150, -1, 0, false},
      {1200, 900, 999, 749, 799, 599, true}, {1200, 900, 1000, 749, 800, 599, false},
      {2560, 1440, 481, 121, 0, 0, true},    {2560, 1440, 482, 122, 1, 1, true},
      {2560, 1440, 479, 500, -1, 190, false}, {2560, 1440, 2079, 1319, 799, 599, true},
      {640, 480, 639, 479, 798, 598, true},  {640, 480, 320, 240, 400, 300, true},
      {400, 600, 0, 149, 0, -2, false},      {400, 600, 200, 300, 400, 300, true},
  };
  for (const Case& c : cases) {
    Resize(c.winW, c.winH);
    plat::PresentFrame(frame, false);
    plat::ClearMessageQueue();
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(plat::SdlWindow());
    e.motion.x = c.mx;
    e.motion.y = c.my;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(plat::SdlWindow());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.clicks = 1;
    e.button.x = c.mx;
    e.button.y = c.my;
    SDL_PushEvent(&e);
    bool setCursor = false;
    int moves = 0, presses = 0;
    plat::Msg m;
    while (plat::PeekMessage(&m)) {
      if (m.message == plat::WM_SETCURSOR) setCursor = true;
      if (m.message == plat::WM_MOUSEMOVE || m.message == plat::WM_LBUTTONDOWN) {
        (m.message == plat::WM_MOUSEMOVE ? moves : presses)++;
        EXPECT_EQ(signedWord(plat::LowWord(m.lParam)), c.fx) << c.winW << "x" << c.winH << " " << c.mx;
        EXPECT_EQ(signedWord(plat::HighWord(m.lParam)), c.fy) << c.winW << "x" << c.winH << " " << c.my;
      }
    }
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(setCursor, c.over) << c.winW << "x" << c.winH << " " << c.mx << "," << c.my;
  }
  SDL_Event up = {};
  up.type = SDL_MOUSEBUTTONUP;
  up.button.button = SDL_BUTTON_LEFT;
  SDL_PushEvent(&up);
  plat::ClearMessageQueue();
}

// The cursor clip is given in screen coordinates of the client origin the procedure was told.
TEST_P(WindowPresent, CursorClipFollowsThePlacement) {
  const int32_t ox = signedWord(plat::LowWord(lastMoveLParam)), oy = signedWord(plat::HighWord(lastMoveLParam));
  struct Case {
    int winW, winH;
    SDL_Rect want;
  } cases[] = {
      {1600, 1200, {200, 100, 800, 600}},
      {1200, 900, {300, 200, 400, 300}},
      {800, 600, {100, 50, 400, 300}},
  };
  for (const Case& c : cases) {
    Resize(c.winW, c.winH);
    plat::PresentFrame(frame, false);
    const int32_t rect[4] = {ox + 100, oy + 50, ox + 500, oy + 350};
    ASSERT_EQ(plat::ClipCursor(rect), 1);
    const SDL_Rect* got = SDL_GetWindowMouseRect(plat::SdlWindow());
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->x, c.want.x) << c.winW;
    EXPECT_EQ(got->y, c.want.y) << c.winW;
    EXPECT_EQ(got->w, c.want.w) << c.winW;
    EXPECT_EQ(got->h, c.want.h) << c.winW;
  }
  // A caller's far-out rectangle gives a clip, not an overflow.
  const int32_t huge[4] = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  EXPECT_EQ(plat::ClipCursor(huge), 1);
  plat::ClipCursor(nullptr);
}

// F11 tells the procedure the full-screen origin 0,0 and, back in the window, the window's.
TEST_P(WindowPresent, F11ReportsTheClientOriginAndNeverReachesTheProcedure) {
  constexpr int32_t kF11 = 0x7A;
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(plat::SdlWindow(), &wx, &wy);
  plat::InjectKey(kF11, 1);
  plat::InjectKey(kF11, 0);
  EXPECT_TRUE(plat::PresentFullScreen());
  plat::Msg msg;
  bool moved = false;
  while (plat::PeekMessage(&msg)) {
    bool key = msg.message >= plat::WM_KEYDOWN && msg.message <= plat::WM_SYSKEYUP;
    EXPECT_FALSE(key && msg.wParam == kF11) << msg.message;
    if (msg.message == plat::WM_MOVE) {
      moved = true;
      EXPECT_EQ(msg.lParam, plat::MakeLParam(0, 0));
    }
  }
  EXPECT_TRUE(moved);
  plat::InjectKey(kF11, 1);
  plat::InjectKey(kF11, 0);
  EXPECT_FALSE(plat::PresentFullScreen());
  intptr_t last = -1;
  while (plat::PeekMessage(&msg)) {
    if (msg.message == plat::WM_MOVE) last = msg.lParam;
  }
  SDL_GetWindowPosition(plat::SdlWindow(), &wx, &wy);
  EXPECT_EQ(last, plat::MakeLParam(wx, wy));
  // Other keys still arrive.
  plat::InjectKey('A', 1);
  bool seen = false;
  while (plat::PeekMessage(&msg)) seen |= msg.message == plat::WM_KEYDOWN && msg.wParam == 'A';
  EXPECT_TRUE(seen);
  plat::InjectKey('A', 0);
}

TEST_P(WindowPresent, VsyncOnlyWhileTheWaitIsOn) {
  uint32_t shown = plat::PresentedFrames();
  uint32_t sleeps = plat::PresentRefreshSleeps();
  for (int i = 0; i < 100; i++) plat::PresentFrame(frame, false);
  EXPECT_EQ(plat::PresentedFrames() - shown, 100u);
  EXPECT_FALSE(plat::PresentVSync());
  EXPECT_EQ(plat::PresentRefreshSleeps(), sleeps);
  // Neither path has a vsync on the dummy driver: the wait sleeps to the refresh.
  plat::PresentFrame(frame, true);
  EXPECT_TRUE(plat::PresentVSync() || plat::PresentRefreshSleeps() == sleeps + 1);
  plat::PresentFrame(frame, false);
  EXPECT_FALSE(plat::PresentVSync());
}

INSTANTIATE_TEST_SUITE_P(BothPaths, WindowPresent, ::testing::Values("renderer", "surface"));

using RendererPresent = WindowPresent;

TEST_P(RendererPresent, DeviceResetRemakesOnlyTheTexture) {
  plat::PresentFrame(frame, false);
  uint32_t made = plat::PresentTexturesMade();
  SDL_Event e = {};
  e.type = SDL_RENDER_TARGETS_RESET;
  SDL_PushEvent(&e);
  plat::PresentFrame(frame, false);
  EXPECT_EQ(plat::PresentTexturesMade(), made + 1);
  EXPECT_FALSE(plat::IsLost(frame));
  plat::PresentFrame(frame, false);
  EXPECT_EQ(plat::PresentTexturesMade(), made + 1);
  SDL_FlushEvent(SDL_RENDER_TARGETS_RESET);
}

INSTANTIATE_TEST_SUITE_P(Renderer, RendererPresent, ::testing::Values("renderer"));

// Without KO_PRESENT, the dummy driver has no accelerated renderer: the window surface.
TEST(PresentChoice, DummyDriverTakesTheWindowSurface) {
  unsetenv("KO_PRESENT");
  ASSERT_NE(plat::CreateMainWindow("present test", 800, 600, 0), nullptr);
  ASSERT_TRUE(plat::PresentOpen(800, 600));
  EXPECT_EQ(plat::CurrentPresentPath(), plat::PresentPath::WindowSurface);
  EXPECT_EQ(SDL_GetWindowFlags(plat::SdlWindow()) & SDL_WINDOW_OPENGL, 0u);
  plat::PresentClose();
  plat::DestroyWindow();
  // An unknown value is ignored, not taken for either path.
  setenv("KO_PRESENT", "fast", 1);
  ASSERT_NE(plat::CreateMainWindow("present test", 800, 600, 0), nullptr);
  ASSERT_TRUE(plat::PresentOpen(800, 600));
  EXPECT_EQ(plat::CurrentPresentPath(), plat::PresentPath::WindowSurface);
  plat::PresentClose();
  plat::DestroyWindow();
  unsetenv("KO_PRESENT");
}

}  // namespace
