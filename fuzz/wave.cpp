// SPDX-License-Identifier: Zlib
// libFuzzer target: the WAVE reader over arbitrary bytes, and a buffer made from what it reads.
#include <cstddef>
#include <cstdint>

#include "platform/audio.h"
#include "sound/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static int ready = (plat::AudioSetManual(1), plat::AudioOpen());
  (void)ready;
  uint8_t *format, *data;
  uint32_t formatSize, dataSize;
  if (koSound::ReadWaveMemory(bytes, static_cast<uint32_t>(size), &format, &formatSize, &data,
                              &dataSize) == 0) {
    plat::SoundBuffer b;
    if (plat::AudioCreateBuffer(format, formatSize, dataSize, 0, &b) == plat::DS_OK) {
      float out[64];
      plat::AudioPlay(b, 0);
      plat::AudioRender(out, 32);
      plat::AudioReleaseBuffer(b);
    }
    delete[] format;
    delete[] data;
  }
  return 0;
}
