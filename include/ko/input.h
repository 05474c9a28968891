// SPDX-License-Identifier: Zlib
// Input as programs use it: the per-frame edge state of watched keys, the input lock, the
// Alt-key mode and key clicks, and the two joysticks. Key codes are the virtual-key codes
// of <ko/messages.h> (koSystem::VK_LEFT, ...); letters and digits are their ASCII capitals.
#pragma once
#include <cstdint>

#include "ko/messages.h"

namespace koSystem {

// ---- keys --------------------------------------------------------------------------------

// 0 off, 1 pushed this frame, 3 held, 2 released this frame.
using KeyState = int32_t;

extern int32_t& inputLocked;
extern int32_t& lastKeyDown;
extern int32_t& lastKeyPressed;
extern int32_t& lockedKeyDown;
extern int32_t& shiftToggle;
extern int32_t& countedKey;
extern int32_t& countedKeyReleases;
extern int32_t& altKeyMode;         // 0 all system keys swallowed, 2 Alt alone, else passed on
extern int32_t &clickState, &clickCode, &clickScanIndex;

// Advances a watched key's state once per frame.
void UpdateKeyState(int32_t virtualKey, KeyState* state);
void LockInput();
void UnlockInput();
void SetCountedKey(int32_t code);
int32_t GetCountedKeyReleases();
void SetAltKeyMode(int32_t mode);
// Codes ended by 0; returns a code once its press has been followed by its release.
int32_t KeyClick(int32_t code, ...);

// ---- joysticks ---------------------------------------------------------------------------

struct JoyState {
  float analogX = 0;
  float analogY = 0;
  float analogSpeed = 0;
  float buttonRamp[4] = {};
  float rampRate = 0;
  int32_t buttonState[4] = {};
  bool operator==(const JoyState&) const = default;
};
extern int32_t (&joyCentreX)[2];
extern int32_t (&joyCentreY)[2];
extern JoyState (&joyState)[2];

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
