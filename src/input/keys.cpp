// SPDX-License-Identifier: Zlib
// Key edge states from the platform's key-down table, the key-event variables fed by the
// window procedure, and the press-and-release detector.
#include "input/keys.h"

#include <cstdarg>

#include "draw/present.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "system/errors.h"
#include "system/winproc.h"

namespace koSystem {

// Keeps two separate views of the keyboard. UpdateKeyState polls the platform's table and steps a
// state held by the caller, while the message handlers record codes in shared variables that
// KeyClick reads across calls. System key-downs first pass the Alt mode; key-downs then pass the
// input lock and reach RecordKeyDown, which diverts them to an active scroll view. Key-up messages
// skip these filters, so releases are noticed during a lock too.
KeysState keysState;
// The names the public headers give its members.
decltype(keysState.altKeyMode)& altKeyMode = keysState.altKeyMode;
decltype(keysState.clickCode)& clickCode = keysState.clickCode;
decltype(keysState.clickScanIndex)& clickScanIndex = keysState.clickScanIndex;
decltype(keysState.clickState)& clickState = keysState.clickState;
decltype(keysState.countedKey)& countedKey = keysState.countedKey;
decltype(keysState.countedKeyReleases)& countedKeyReleases = keysState.countedKeyReleases;
decltype(keysState.inputLocked)& inputLocked = keysState.inputLocked;
decltype(keysState.lastKeyDown)& lastKeyDown = keysState.lastKeyDown;
decltype(keysState.lastKeyPressed)& lastKeyPressed = keysState.lastKeyPressed;
decltype(keysState.lockedKeyDown)& lockedKeyDown = keysState.lockedKeyDown;
decltype(keysState.shiftToggle)& shiftToggle = keysState.shiftToggle;

void UpdateKeyState(int32_t virtualKey, KeyState* state) {
  bool down = (plat::GetKeyState(virtualKey) & 0x80) != 0;
  KeyState next;
  switch (*state) {
    case 0:
      next = down ? 1 : 0;
      break;
    case 1:
    case 3:
      next = down ? 3 : 2;
      break;
    case 2:
      next = down ? 3 : 0;
      break;
    default:  // not a state this rule makes: treat as off
      next = down ? 1 : 0;
      break;
  }
  if (koDraw::transitionStep != 0 || koDraw::scrollViewActive == 1 || inputLocked == 1) next = 0;
  *state = next;
}

void LockInput() { inputLocked = 1; }

void UnlockInput() {
  inputLocked = 0;
  lastKeyDown = 0;
}

void RecordKeyDown(int32_t code) {
  if (koDraw::scrollViewActive == 1) {
    koDraw::scrollViewKey = code;
  } else {
    lastKeyDown = code;
    lastKeyPressed = code;
  }
  // Runs with the scroll view active too, but not for keys pressed under the input lock, which
  // KeyDownMessage stores elsewhere.
  if (code == plat::VK_ESCAPE) Shutdown();
}

void SetCountedKey(int32_t code) {
  countedKey = code;
  countedKeyReleases = 0;
}

int32_t GetCountedKeyReleases() { return countedKeyReleases; }

void SetAltKeyMode(int32_t mode) { altKeyMode = mode; }

static bool isMouseCode(int32_t code) { return code == 1 || code == 2; }

int32_t KeyClick(int32_t code, ...) {
  // Arms only when no key or mouse button is recorded as held; the progress lives between calls
  // and is shared by all callers.
  if (clickState == 0 && lastKeyDown == 0 && heldMouseButton == 0) clickState = 1;
  if (clickState == 1) {
    va_list args;
    va_start(args, code);
    clickScanIndex = 0;
    for (int32_t c = code; c != 0; c = va_arg(args, int32_t)) {
      clickCode = c;
      ++clickScanIndex;
      // KeyUpMessage leaves lastKeyPressed set, so a key tapped between two calls still matches.
      // The first match in argument order wins.
      if (lastKeyPressed == c || lastMouseButton == c) {
        clickState = 2;
        break;
      }
    }
    va_end(args);
  }
  if (clickState == 2) {
    if (isMouseCode(clickCode) ? lastMouseButton != clickCode : lastKeyPressed != clickCode)
      clickState = 0;
    if (isMouseCode(clickCode) ? heldMouseButton == 0 : lastKeyDown == 0) {
      clickState = 0;
      // Clearing both codes keeps one press from being returned twice.
      lastKeyPressed = 0;
      lastMouseButton = 0;
      return clickCode;
    }
  }
  return 0;
}

void KeyDownMessage(int32_t code) {
  if (inputLocked == 1)
    lockedKeyDown = code;
  else
    RecordKeyDown(code);
}

void KeyUpMessage(int32_t code) {
  // Only the latest key is tracked: with A then B pressed, releasing A leaves B recorded, and
  // releasing B gives 0 even if A is still down.
  if (code == lastKeyDown) lastKeyDown = 0;
  if (code == koDraw::scrollViewKey) koDraw::scrollViewKey = 0;
  if (code == lockedKeyDown) lockedKeyDown = 0;
  if (code == plat::VK_SHIFT) shiftToggle = !shiftToggle;
  if (code == countedKey) countedKeyReleases += 1;
}

int32_t SysKeyDownMessage(int32_t code) {
  if (altKeyMode == 0) return 1;
  // In mode 2 Alt itself is consumed, but a key pressed with it is recorded.
  if (altKeyMode == 2 && code == plat::VK_MENU) return 1;
  KeyDownMessage(code);
  return 0;
}

}  // namespace koSystem
