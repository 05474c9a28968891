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

void InitJoystick();
void CalibrateJoystick();
void ResetJoystick();
void SetJoySpeeds(int joy, float analogSpeed, float rampRate);
void GetJoyCentre(int joy, int* x, int* y);

int JoyButton(int joy, int n);
void JoyButtons(int joy, int* b1, int* b2, int* b3, int* b4);
int JoyButtonState(int joy, int n);
void JoyButtonStates(int joy, int* s1, int* s2, int* s3, int* s4);
int JoyButtonRamp(int joy, int n);
void JoyButtonRamps(int joy, int* r1, int* r2, int* r3, int* r4);
void JoyPosition(int joy, int* x, int* y);
void JoyDirection(int joy, int* dx, int* dy);
int JoyPad(int joy);
void JoyAnalog(int joy, int* x, int* y);

}  // namespace koSystem
