// SPDX-License-Identifier: Zlib
// The shell's reset to its process start, for tests that run one after another in one process.
#pragma once

namespace koSystem {

// Every shell, pacing, window-procedure, error, option and utility variable back to the value
// the process starts with (60 frames per second, timer pacing); scene hooks, key script and
// an unfinished recording dropped. Input (input/reset.h) and the platform (platform/reset.h) have their own.
void ResetSystemModule();

}  // namespace koSystem
