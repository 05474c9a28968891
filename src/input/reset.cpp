// SPDX-License-Identifier: Zlib
// The input module's reset: each variable to the value it is defined with.
#include "input/reset.h"

#include "input/joystick.h"
#include "input/keys.h"

namespace koSystem {

void ResetInputModule() {
  inputLocked = 0;
  lastKeyDown = lastKeyPressed = lockedKeyDown = 0;
  shiftToggle = 0;
  countedKey = countedKeyReleases = 0;
  altKeyMode = 0;
  clickState = clickCode = clickScanIndex = 0;
  for (int j = 0; j < 2; ++j) {
    joyCentreX[j] = joyCentreY[j] = 0;
    joyState[j] = JoyState();
  }
}

}  // namespace koSystem
