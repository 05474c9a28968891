// SPDX-License-Identifier: Zlib
// The platform layer's reset to its process start, for tests that run one after another.
#pragma once

namespace plat {

// Every piece back to its start: synthesiser, mixer and audio device, present, window and
// queue, joysticks, instance lock, surfaces, key table, notice sink, clock, fonts; then
// SDL itself shut down, so the next window or device starts from nothing. The library
// modules must have let go of their surfaces and buffers first (their own resets do).
void ResetPlatform();

}  // namespace plat
