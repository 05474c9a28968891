// SPDX-License-Identifier: Zlib
// The window procedure and the state it keeps: mouse position and buttons, the client
// origin, activation, the cursor clip, the close sequence; the shell's reset routine.
#pragma once
#include <cstdint>

#include "ko/system.h"  // the public declarations; this header adds the internal ones

namespace koSystem {

// The window procedure's variables with their start values (the test reset makes a fresh
// one); the names below stand for its members.
struct WindowProcState {
  int32_t mouseX = 0, mouseY = 0;
  int32_t leftButtonDown = 0, rightButtonDown = 0;
  int32_t leftPressLatch = 0, rightPressLatch = 0;
  int32_t leftClicked = 0, rightClicked = 0;
  int32_t leftDoubleClicked = 0, rightDoubleClicked = 0;
  int32_t heldMouseButton = 0;       // 1 left, 2 right, 0 none
  int32_t lastMouseButton = 0;
  int32_t lockedLeftButtonDown = 0;
  int32_t clientOriginX = 0, clientOriginY = 0;
  WinRect presentRect = {0, 0, 0, 0};  // where the present puts the back buffer, windowed
  int32_t cursorClipped = 0;
  int32_t closeState = 0;            // 0 running, 1 user closed, 2 shutdown has run
  bool operator==(const WindowProcState&) const = default;
};
extern WindowProcState windowProcState;

// Run by the screen set-up: wait slots reset, input unlocked, Alt mode 0, clip in full screen.
int32_t ResetSystemState();

}  // namespace koSystem
