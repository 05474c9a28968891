// SPDX-License-Identifier: Zlib
// libFuzzer target: a sound pack of arbitrary bytes, searched and loaded as a sound and as a
// stream, with error boxes going to the notice sink.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/audio.h"
#include "platform/notices.h"
#include "sound/device.h"
#include "sound/pack.h"
#include "sound/stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static std::string path = "/tmp/ko_fuzz_soundpack_" + std::to_string(getpid()) + ".pak";
  static int ready = [] {
    plat::AudioSetManual(1);
    plat::UseNoticeSink(true);
    return koSound::Init();
  }();
  (void)ready;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(bytes, 1, size, f);
  std::fclose(f);
  std::snprintf(koSound::soundPackPath, sizeof koSound::soundPackPath, "%s", path.c_str());
  for (const char* name : {"A.WAV", "B"}) {
    int n = koSound::LoadPack(name, 2);
    if (n >= 0) koSound::ReleaseObject(n);
    n = koSound::LoadStream(name, 0);
    if (n >= 0) {
      koSound::ResetStream(n);
      koSound::Streaming();
      koSound::ReleaseObject(n);
    }
  }
  plat::ClearNotices();
  return 0;
}
