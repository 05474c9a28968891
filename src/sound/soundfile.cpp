// SPDX-License-Identifier: Zlib
// File access for the sound module, over the platform's CP932 path resolution.
#include "sound/soundfile.h"

#include <new>
#include <string>
#include <vector>

#include "platform/files.h"

namespace koSound {

// On success the caller owns the array and frees it with delete[]; on failure the outputs stay
// null and 0.
int ReadWholeFile(const char* path, uint8_t** bytes, uint32_t* size) {
  *bytes = nullptr;
  *size = 0;
  FILE* f = plat::OpenFile(path, "rb");
  if (!f) return 0;
  long n = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) n = std::ftell(f);
  if (n < 0 || n > 0x7FFFFFFF || std::fseek(f, 0, SEEK_SET) != 0) {
    std::fclose(f);
    return 0;
  }
  // An empty file still succeeds, with a one-byte array and size 0.
  uint8_t* p = new (std::nothrow) uint8_t[n ? n : 1];
  // A short read counts as failure, so the size never exceeds the bytes read.
  if (!p || std::fread(p, 1, n, f) != static_cast<size_t>(n)) {
    delete[] p;
    std::fclose(f);
    return 0;
  }
  std::fclose(f);
  *bytes = p;
  *size = static_cast<uint32_t>(n);
  return 1;
}

FILE* OpenFile(const char* path, const char* mode) {
  if (!path || !path[0]) return nullptr;
  return plat::OpenFile(path, mode);
}

void RemoveFile(const char* path) { plat::RemoveFile(path); }

int ForEachWave(const char* folder, void (*fn)(const char* name, void* user), void* user) {
  std::vector<std::string> names;
  try {
    names = plat::ListFolder(folder, "WAV");
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // The calls run after the listing is complete and outside the try, so a bad_alloc thrown by fn
  // is not reported as a failed listing.
  for (const std::string& name : names) fn(name.c_str(), user);
  return 1;
}

}  // namespace koSound
