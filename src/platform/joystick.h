// SPDX-License-Identifier: Zlib
// Joysticks 0 and 1 through SDL, in the ranges the joystick code expects (axes 0 to 65535,
// buttons 1 to 4 as bits 0 to 3). A game controller's d-pad and its two main face buttons also
// arrive as the arrow keys, C (south button) and V (east button).
#pragma once
#include <cstdint>

namespace plat {

struct JoyReading {
  uint32_t x = 0, y = 0;
  uint32_t buttons = 0;
};

// Opens devices 0 and 1 (the joystick set-up calls it); later calls reopen what changed.
void JoyOpen();
// Queries joystick `joy` anew; 1 with the reading, 0 when it is missing.
int JoyQuery(int joy, JoyReading* out);
// Called from the message pump: turns game-controller d-pad and face-button changes into key
// presses. Registered by JoyOpen.
void JoyPadKeys();
// Back to the process start (tests): every device closed, nothing open until JoyOpen.
void ResetJoysticks();
// For the reset test: whether the joysticks' variables are at their start values.
bool JoysticksStateIsFresh();

}  // namespace plat
