// SPDX-License-Identifier: Zlib
// Two joysticks read anew on every call: raw axes, three-way directions, an eight-way keypad
// direction, button edge states, button pressure ramps and an emulated analog stick.
#pragma once
#include <cstdint>

namespace koSystem {

struct JoyState {
  float analogX = 0;
  float analogY = 0;
  float analogSpeed = 0;
  float buttonRamp[4] = {};
  float rampRate = 0;
  int32_t buttonState[4] = {};
  bool operator==(const JoyState&) const = default;
};

// The joysticks' variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct JoystickState {
  int32_t joyCentreX[2] = {};
  int32_t joyCentreY[2] = {};
  JoyState joyState[2] = {};
  bool operator==(const JoystickState&) const = default;
};
extern JoystickState joystickState;
inline constexpr auto& joyCentreX = joystickState.joyCentreX;
inline constexpr auto& joyCentreY = joystickState.joyCentreY;
inline constexpr auto& joyState = joystickState.joyState;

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
