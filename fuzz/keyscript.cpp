// SPDX-License-Identifier: Zlib
// Fuzz target for the key-script reader: any bytes as the --keys file, with and without a
// frame bound (none, 0, 50); what it accepts must be events of script keys (Alt among them)
// in frame order, within the bound.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "system/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = memfd_create("keys", 0);
  if (fd < 0) return 0;
  if (size > 0 && write(fd, data, size) != static_cast<ssize_t>(size)) {
    close(fd);
    return 0;
  }
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  for (int32_t frames : {-1, 0, 50}) {
    if (koSystem::LoadKeyScript(path, frames)) {
      int32_t last = 1;
      for (int32_t i = 0; i < koSystem::runOptions.keyCount; ++i) {
        const koSystem::KeyEvent& e = koSystem::runOptions.keys[i];
        if (e.frame < last || (frames >= 0 && e.frame > frames) || !koSystem::KeyScriptName(e.vk))
          __builtin_trap();
        last = e.frame;
      }
    }
  }
  close(fd);
  return 0;
}
