// SPDX-License-Identifier: Zlib
// The module resets every test starts with, in their order (fresh_state.cpp).
#pragma once

// Each module's reset: the game, sound and drawing let go of what they hold before the
// platform frees the rest, then input and the shell.
void ResetModules();
