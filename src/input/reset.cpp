// SPDX-License-Identifier: Zlib
// The input module's reset: its states made afresh.
#include "input/reset.h"

#include "input/joystick.h"
#include "input/keys.h"
#include "platform/fresh.h"

namespace koSystem {

void ResetInputModule() {
  plat::Renew(keysState);
  plat::Renew(joystickState);
}

}  // namespace koSystem
