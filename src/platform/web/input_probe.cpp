// SPDX-License-Identifier: Zlib
// What the library last saw of the mouse, for the browser test to read out of the page:
// the page has no other way to show it, and neither program draws it.
#include <emscripten/emscripten.h>

#include "ko/system.h"

extern "C" EMSCRIPTEN_KEEPALIVE int koInputProbe(int what) {
  switch (what) {
    case 0: return koSystem::mouseX;
    case 1: return koSystem::mouseY;
    case 2: return koSystem::leftButtonDown;
    case 3: return koSystem::rightButtonDown;
    default: return 0;
  }
}
