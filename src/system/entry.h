// SPDX-License-Identifier: Zlib
// The library's process entry: start-up in its fixed order, then the main loop.
#pragma once
#include <cstdint>

namespace koSystem {

// The whole program: switches, instance lock, window, the game's set-up, the main loop.
// Returns the exit status: 0, 2 for a bad switch or key script, 3 when an asked-for output
// (--capture, --state, --record) could not be written.
int RunMain(int argc, char** argv);
// The entry's own variables with their start values: the key script's next event and
// whether the recording failed. ResetEntry makes a fresh one (tests run RunMain again).
struct EntryState {
  int32_t nextKeyEvent = 0;
  int32_t recordFailed = 0;
  bool operator==(const EntryState&) const = default;
};
extern EntryState entryState;
void ResetEntry();

}  // namespace koSystem
