// SPDX-License-Identifier: Zlib
// The input module's reset: a locked input, a counted key and joystick speeds of an earlier
// test are gone, so keys reach the game again.
#include <gtest/gtest.h>

#include "input/joystick.h"
#include "input/keys.h"
#include "input/reset.h"
#include "platform/input.h"

namespace {

using namespace koSystem;

TEST(InputReset, LockCountedKeyAndJoystickStateGo) {
  LockInput();
  SetAltKeyMode(2);
  SetCountedKey('Z');
  SetJoySpeeds(0, 300, 200);
  joyCentreX[1] = 12345;
  joyState[0].buttonState[2] = 3;

  ResetInputModule();

  plat::SetKeyDown('X', 1);
  KeyState state = 0;
  UpdateKeyState('X', &state);
  EXPECT_EQ(state, 1) << "input still locked";
  plat::SetKeyDown('X', 0);
  EXPECT_EQ(altKeyMode, 0);
  EXPECT_EQ(countedKey, 0);
  EXPECT_EQ(joyState[0].analogSpeed, 0.0f);
  EXPECT_EQ(joyState[0].rampRate, 0.0f);
  EXPECT_EQ(joyState[0].buttonState[2], 0);
  EXPECT_EQ(joyCentreX[1], 0);
}

}  // namespace
