// SPDX-License-Identifier: Zlib
// The library's process entry: start-up in its fixed order, then the main loop.
#pragma once

namespace koSystem {

// The whole program: switches, instance lock, window, the game's set-up, the main loop.
// Returns the exit status: 0, 2 for a bad switch or key script, 3 when an asked-for output
// (--capture, --state, --record) could not be written.
int RunMain(int argc, char** argv);
// The key script back to its first event and no failed recording (tests run RunMain again).
void ResetEntry();

}  // namespace koSystem
