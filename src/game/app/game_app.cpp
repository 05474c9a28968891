// SPDX-License-Identifier: Zlib
// The game's executable: the library's entry (src/main) runs the game's set-up and frame.
#include "ko/system.h"

// Named here so that the linker takes the game's objects before the library asks for them.
[[gnu::used]] static void (*const kGameHooks[])() = {GameSetup, GameFrame};
[[gnu::used]] static const char* const kGameTitle = GameTitle;
