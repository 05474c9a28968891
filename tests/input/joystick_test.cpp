// SPDX-License-Identifier: Zlib
// Joystick state read from SDL's virtual joystick: thresholds, keypad directions, button edges,
// ramps, the emulated analog stick, a missing stick, and a game pad arriving as keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include "draw/present.h"
#include "input/joystick.h"
#include "input/keys.h"
#include "platform/joystick.h"
#include "platform/window.h"
#include "system/shell.h"

namespace {

using namespace koSystem;

#ifdef __EMSCRIPTEN__
// SDL lays a pad out as the browser's standard gamepad: A and B are 0 and 1, the d-pad 12 to
// 15 (up, down, left, right).
constexpr int kButtons = 17, kDpadRight = 15;
#else
// A game-controller layout: buttons 0 and 1 are the face buttons A and B, 11 to 14 the d-pad.
constexpr int kButtons = 15, kDpadRight = 14;
#endif

class Joystick : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0);
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, kButtons, 0);
    ASSERT_EQ(index, 0) << SDL_GetError();
    stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    Axes(-1, -1);  // rest at 32767, 32767
    InitJoystick();
    frameTime = 1.0f / 60;
    UnlockInput();
  }
  void TearDown() override {
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(0);
    plat::JoyOpen();  // let go of the detached device
    // The pad's keys let go when it leaves; drop them so no later test sees them.
    plat::Msg m;
    while (plat::PeekMessage(&m)) {
    }
    plat::ClearMessageQueue();
  }
  void Axes(int x, int y) {
    SDL_JoystickSetVirtualAxis(stick, 0, static_cast<Sint16>(x));
    SDL_JoystickSetVirtualAxis(stick, 1, static_cast<Sint16>(y));
  }
  // Sets an axis so that it reads `v` in 0..65535.
  void Reads(int x, int y) { Axes(x - 32768, y - 32768); }
  void Button(int b, bool down) { SDL_JoystickSetVirtualButton(stick, b, down); }
  SDL_Joystick* stick = nullptr;
};

TEST_F(Joystick, CentreThresholdsAndKeypad) {
  int cx, cy;
  GetJoyCentre(0, &cx, &cy);
  EXPECT_EQ(cx, 32767);
  EXPECT_EQ(cy, 32767);
  struct Case { int x; int dx; } cases[] = {{16383, -1}, {16384, 0}, {49149, 0}, {49150, 1}, {0, -1}, {65535, 1}};
  for (const Case& c : cases) {
    Reads(c.x, 32767);
    int x, y, dx, dy;
    JoyPosition(0, &x, &y);
    EXPECT_EQ(x, c.x);
    JoyDirection(0, &dx, &dy);
    EXPECT_EQ(dx, c.dx) << c.x;
    EXPECT_EQ(dy, 0);
  }
  struct Pad { int x, y, key; } pads[] = {
      {65535, 0, 9}, {0, 0, 7}, {32767, 0, 8}, {0, 65535, 1}, {32767, 65535, 2},
      {65535, 65535, 3}, {0, 32767, 4}, {65535, 32767, 6}, {32767, 32767, 5}};
  for (const Pad& p : pads) {
    Reads(p.x, p.y);
    EXPECT_EQ(JoyPad(0), p.key) << p.x << "," << p.y;
  }
}

TEST_F(Joystick, ButtonEdgesRampsAndBlockers) {
  const int want[] = {1, 3, 3};
  Button(0, true);
  for (int w : want) EXPECT_EQ(JoyButtonState(0, 1), w);
  EXPECT_EQ(JoyButton(0, 1), 1);
  EXPECT_EQ(JoyButton(0, 2), 0);
  Button(0, false);
  EXPECT_EQ(JoyButtonState(0, 1), 2);
  EXPECT_EQ(JoyButtonState(0, 1), 0);
  Button(2, true);
  int s1, s2, s3, s4;
  JoyButtonStates(0, &s1, &s2, &s3, &s4);
  EXPECT_EQ(s3, 1);
  // A transition, the scroll view or the input lock read as 0 and leave 0 stored.
  int32_t* blockers[] = {&koDraw::transitionStep, &koDraw::scrollViewActive, &inputLocked};
  for (int32_t* b : blockers) {
    *b = 1;
    JoyButtonStates(0, &s1, &s2, &s3, &s4);
    EXPECT_EQ(s3, 0);
    *b = 0;
    JoyButtonStates(0, &s1, &s2, &s3, &s4);
    EXPECT_EQ(s3, 1);
    JoyButtonStates(0, &s1, &s2, &s3, &s4);
    EXPECT_EQ(s3, 3);
  }
  // Ramps: 200 per second at 1/60 s, capped at 100, dropped at release.
  SetJoySpeeds(0, 0, 200);
  Button(1, true);
  EXPECT_EQ(JoyButtonRamp(0, 2), 3);
  EXPECT_EQ(JoyButtonRamp(0, 2), 6);
  for (int i = 0; i < 28; ++i) JoyButtonRamp(0, 2);
  EXPECT_EQ(JoyButtonRamp(0, 2), 100);
  EXPECT_FLOAT_EQ(joyState[0].buttonRamp[1], 100);
  Button(1, false);
  EXPECT_EQ(JoyButtonRamp(0, 2), 0);
}

TEST_F(Joystick, AnalogSlidesOutAndBack) {
  SetJoySpeeds(0, 300, 0);
  Reads(65535, 32767);
  int x = 0, y = 0;
  for (int i = 0; i < 19; ++i) JoyAnalog(0, &x, &y);
  EXPECT_LT(x, 100);
  EXPECT_GT(x, 90);
  for (int i = 0; i < 5; ++i) JoyAnalog(0, &x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 0);
  Reads(32767, 32767);
  for (int i = 0; i < 19; ++i) JoyAnalog(0, &x, &y);
  EXPECT_GT(x, 0);
  for (int i = 0; i < 5; ++i) JoyAnalog(0, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(joyState[0].analogX, 0.0f);  // never passes below the centre
  ResetJoystick();
  EXPECT_EQ(joyState[0].analogSpeed, 300.0f);
}

TEST_F(Joystick, MissingStickGivesNeutralResults) {
  int a = 9, b = 9, c = 9, d = 9;
  EXPECT_EQ(JoyPad(1), 5);
  EXPECT_EQ(JoyButton(1, 1), 0);
  EXPECT_EQ(JoyButtonState(1, 1), 0);
  JoyButtons(1, &a, &b, &c, &d);
  EXPECT_EQ(a + b + c + d, 0);
  JoyPosition(1, &a, &b);
  EXPECT_EQ(a + b, 0);
  JoyAnalog(1, &a, &b);
  EXPECT_EQ(a + b, 0);
  GetJoyCentre(1, &a, &b);
  EXPECT_EQ(a + b, 0);
}

TEST_F(Joystick, PadDpadAndFaceButtonsArriveAsKeys) {
  plat::ClearMessageQueue();
  plat::Msg m;
  while (plat::PeekMessage(&m)) {
  }
  std::vector<std::pair<uint32_t, uintptr_t>> keys;
  auto pump = [&] {
    while (plat::PeekMessage(&m))
      if (m.message == plat::WM_KEYDOWN || m.message == plat::WM_KEYUP) keys.push_back({m.message, m.wParam});
  };
  Button(kDpadRight, true);
  pump();
  Button(0, true);   // A: the swing key
  pump();
  pump();            // held: nothing more
  Button(kDpadRight, false);
  pump();
  std::vector<std::pair<uint32_t, uintptr_t>> want = {
      {plat::WM_KEYDOWN, plat::VK_RIGHT}, {plat::WM_KEYDOWN, 'C'}, {plat::WM_KEYUP, plat::VK_RIGHT}};
  EXPECT_EQ(keys, want);
}

}  // namespace
