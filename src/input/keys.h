// SPDX-License-Identifier: Zlib
// Keyboard key states: the per-frame edge state of a watched key, the key-event variables
// the window procedure feeds, the input lock, the Alt-key mode and the press-and-release test.
#pragma once
#include <cstdint>

#include "ko/input.h"  // the public declarations; this header adds the internal ones

namespace koSystem {

// 0 off, 1 pushed this frame, 3 held, 2 released this frame.
using KeyState = int32_t;

// The key variables with their start values (the test reset makes a fresh one); the names
// below stand for its members.
struct KeysState {
  int32_t inputLocked = 0;
  int32_t lastKeyDown = 0;
  int32_t lastKeyPressed = 0;
  int32_t lockedKeyDown = 0;
  int32_t shiftToggle = 0;
  int32_t countedKey = 0;
  int32_t countedKeyReleases = 0;
  int32_t altKeyMode = 0;          // 0 all system keys swallowed, 2 Alt alone, else passed on
  int32_t clickState = 0, clickCode = 0, clickScanIndex = 0;
  bool operator==(const KeysState&) const = default;
};
extern KeysState keysState;
// scrollViewKey and scrollViewActive live with the scroll view (koDraw, draw/present.h).

void UpdateKeyState(int32_t virtualKey, KeyState* state);
void LockInput();
void UnlockInput();
void RecordKeyDown(int32_t code);
void SetCountedKey(int32_t code);
int32_t GetCountedKeyReleases();
void SetAltKeyMode(int32_t mode);
// Codes ended by 0; returns a code once its press has been followed by its release.
int32_t KeyClick(int32_t code, ...);

// Window-procedure handling of key messages. KeyDownMessage/KeyUpMessage record; the
// system-key one returns 1 when the key is consumed (no default handling).
void KeyDownMessage(int32_t code);
void KeyUpMessage(int32_t code);
int32_t SysKeyDownMessage(int32_t code);

}  // namespace koSystem
