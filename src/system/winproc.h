// SPDX-License-Identifier: Zlib
// The window procedure and the state it keeps: mouse position and buttons, the client
// origin, activation, the cursor clip, the close sequence; the shell's reset routine.
#pragma once
#include <cstdint>

#include "ko/system.h"  // the public declarations; this header adds the internal ones

namespace koSystem {

extern int32_t mouseX, mouseY;
extern int32_t leftButtonDown, rightButtonDown;
extern int32_t leftPressLatch, rightPressLatch;
extern int32_t leftClicked, rightClicked;
extern int32_t leftDoubleClicked, rightDoubleClicked;
extern int32_t heldMouseButton;     // 1 left, 2 right, 0 none
extern int32_t lastMouseButton;
extern int32_t lockedLeftButtonDown;

extern int32_t clientOriginX, clientOriginY;
extern WinRect presentRect;         // where the present puts the back buffer, windowed
extern int32_t cursorClipped;
extern int32_t closeState;          // 0 running, 1 user closed, 2 shutdown has run

intptr_t WindowProc(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void SetActive(int32_t flag);
int32_t ClipCursorRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t ClipCursorToScreen();
int32_t FreeCursor();
int32_t IsCursorClipped();
int32_t SetMousePos(int32_t x, int32_t y);
// Run by the screen set-up: wait slots reset, input unlocked, Alt mode 0, clip in full screen.
int32_t ResetSystemState();

}  // namespace koSystem
