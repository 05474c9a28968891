// SPDX-License-Identifier: Zlib
// The sound module's reset: buffers freed first, then each variable to the value it is
// defined with.
#include "sound/reset.h"

#include <cstring>

#include "platform/audio.h"
#include "sound/device.h"
#include "sound/music.h"

namespace koSound {

void ResetSoundModule() {
  for (SoundObject& o : soundObjects) {
    for (plat::SoundBuffer b : o.buffers) {
      if (!b) continue;
      plat::AudioStop(b);
      plat::AudioReleaseBuffer(b);
    }
    o = SoundObject();
  }
  soundReady = 0;
  soundReloading = 0;
  reloadSlot = 0;
  std::memset(soundPackPath, 0, sizeof soundPackPath);
  midiOpen = 0;
  midiLoop = 1;
  midiEnded = 0;
}

}  // namespace koSound
