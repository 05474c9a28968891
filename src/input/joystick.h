// SPDX-License-Identifier: Zlib
// Two joysticks read anew on every call: raw axes, three-way directions, an eight-way keypad
// direction, button edge states, button pressure ramps and an emulated analog stick.
#pragma once
#include <cstdint>

#include "ko/input.h"  // the public declarations; this header adds the internal ones

namespace koSystem {

// The joysticks' variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct JoystickState {
  int32_t joyCentreX[2] = {};
  int32_t joyCentreY[2] = {};
  JoyState joyState[2] = {};
  bool operator==(const JoystickState&) const = default;
};
extern JoystickState joystickState;

}  // namespace koSystem
