// SPDX-License-Identifier: Zlib
// The drawing module's reset to its process start, for tests that run one after another.
#pragma once

namespace koDraw {

// Frees every image object, the back buffer and primary surface, the text context and font
// record and the present's renderer, then puts every drawing variable and table back to the
// value the process starts with (no screen, RGB565 tables empty, curtain pattern 1).
void ResetDrawModule();

}  // namespace koDraw
