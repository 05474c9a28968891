// The window side of the present: the whole-factor scaling rule, the renderer's viewport
// after resizes and F11, and no vsync unless the vertical-blank wait asks for it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/present.h"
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

class WindowPresent : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(plat::CreateMainWindow("present test", 800, 600, 0), nullptr);
    ASSERT_TRUE(plat::PresentOpen(800, 600));
    frame = plat::CreateSurface(800, 600, plat::DDSCAPS_SYSTEMMEMORY);
  }
  void TearDown() override {
    plat::ReleaseSurface(frame);
    plat::PresentClose();
    plat::DestroyWindow();
  }
  plat::Surface* frame = nullptr;
};

TEST_F(WindowPresent, ViewportFollowsResizesAndFullScreen) {
  const int sizes[][2] = {{1600, 1200}, {1200, 900}, {1920, 1080}, {640, 480}, {800, 600}};
  for (const auto& s : sizes) {
    SDL_SetWindowSize(plat::SdlWindow(), s[0], s[1]);
    SDL_PumpEvents();
    plat::PresentFrame(frame, false);
    int w = 0, h = 0;
    SDL_GetWindowSize(plat::SdlWindow(), &w, &h);
    plat::Viewport want = plat::FitViewport(w, h, 800, 600);
    plat::Viewport got = plat::CurrentViewport();
    // SDL floors its fractional scale; whole factors match exactly.
    EXPECT_NEAR(got.x, want.x, 1) << w << "x" << h;
    EXPECT_NEAR(got.y, want.y, 1) << w << "x" << h;
    EXPECT_NEAR(got.w, want.w, 1) << w << "x" << h;
    EXPECT_NEAR(got.h, want.h, 1) << w << "x" << h;
  }
  // F11 is the platform's own: the library's full-screen flag keeps its value.
  int32_t before = koSystem::fullScreen;
  plat::ToggleFullScreen();
  EXPECT_TRUE(plat::PresentFullScreen());
  plat::ToggleFullScreen();
  EXPECT_FALSE(plat::PresentFullScreen());
  EXPECT_EQ(koSystem::fullScreen, before);
}

TEST_F(WindowPresent, F11NeverReachesTheWindowProcedure) {
  constexpr int32_t kF11 = 0x7A;
  plat::ClearMessageQueue();
  plat::InjectKey(kF11, 1);
  plat::InjectKey(kF11, 0);
  EXPECT_TRUE(plat::PresentFullScreen());
  plat::Msg msg;
  while (plat::PeekMessage(&msg)) {
    bool key = msg.message >= plat::WM_KEYDOWN && msg.message <= plat::WM_SYSKEYUP;
    EXPECT_FALSE(key && msg.wParam == kF11) << msg.message;
  }
  plat::InjectKey(kF11, 1);
  plat::InjectKey(kF11, 0);
  EXPECT_FALSE(plat::PresentFullScreen());
  // Other keys still arrive.
  plat::InjectKey('A', 1);
  bool seen = false;
  while (plat::PeekMessage(&msg)) seen |= msg.message == plat::WM_KEYDOWN && msg.wParam == 'A';
  EXPECT_TRUE(seen);
  plat::InjectKey('A', 0);
  plat::ClearMessageQueue();
}

TEST_F(WindowPresent, VsyncOnlyWhileTheWaitIsOn) {
  uint32_t shown = plat::PresentedFrames();
  for (int i = 0; i < 100; i++) plat::PresentFrame(frame, false);
  EXPECT_EQ(plat::PresentedFrames() - shown, 100u);
  EXPECT_FALSE(plat::PresentVSync());
  EXPECT_EQ(plat::PresentRefreshSleeps(), 0u);
  // The dummy driver's software renderer has no vsync: the wait sleeps to the refresh.
  plat::PresentFrame(frame, true);
  EXPECT_TRUE(plat::PresentVSync() || plat::PresentRefreshSleeps() == 1u);
  plat::PresentFrame(frame, false);
  EXPECT_FALSE(plat::PresentVSync());
}

}  // namespace

namespace {

TEST_F(WindowPresent, DeviceResetRemakesOnlyTheTexture) {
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

TEST_F(WindowPresent, CursorClipFollowsTheScale) {
  SDL_SetWindowSize(plat::SdlWindow(), 1600, 1200);
  SDL_PumpEvents();
  plat::PresentFrame(frame, false);
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(plat::SdlWindow(), &wx, &wy);
  const int32_t rect[4] = {wx + 100, wy + 50, wx + 500, wy + 350};
  ASSERT_EQ(plat::ClipCursor(rect), 1);
  const SDL_Rect* got = SDL_GetWindowMouseRect(plat::SdlWindow());
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->x, 200);
  EXPECT_EQ(got->y, 100);
  EXPECT_EQ(got->w, 800);
  EXPECT_EQ(got->h, 600);
  plat::ClipCursor(nullptr);
}

}  // namespace
