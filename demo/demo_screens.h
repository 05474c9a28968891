// SPDX-License-Identifier: Zlib
// The demo's labelled screens, stepped through with the arrow keys.
#pragma once
#include <cstdint>

namespace demo {

extern int32_t startScreen;    // --screen N
extern int32_t currentScreen;
extern int32_t screenFrame;    // frames since the screen was entered

struct ScreenEntry {
  const char* title;
  void (*draw)();
  void (*leave)();            // may be nullptr
  bool keepsPicture = false;  // draws over its own last frame instead of a fresh landscape
};
extern const ScreenEntry screens[];
extern const int32_t screenCount;

// Switches screens, letting the one left tidy up first.
void EnterScreen(int32_t index);

}  // namespace demo
