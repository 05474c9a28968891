// SPDX-License-Identifier: Zlib
// The sound module's reset to its process start, for tests that run one after another.
#pragma once

namespace koSound {

// Stops and frees every sound object's buffers, empties the 70 slots and puts the device
// flags, the pack path and the MIDI variables back to their start values. The mixer and the
// synthesiser themselves are the platform's (platform/reset.h).
void ResetSoundModule();

}  // namespace koSound
