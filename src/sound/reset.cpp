// SPDX-License-Identifier: Zlib
// The sound module's reset: buffers freed first, then its states made afresh.
#include "sound/reset.h"

#include "platform/audio.h"
#include "platform/fresh.h"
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
  }
  plat::Renew(deviceState);
  plat::Renew(musicState);
}

}  // namespace koSound
