// SPDX-License-Identifier: Zlib
// RIFF WAVE reading (format record and data chunk, as the buffered RIFF reader yields them)
// and LoadObject, which turns a WAVE file into a sound object with its mix channels.
#include "sound/wave.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "ko/cp932.h"
#include "sound/device.h"
#include "sound/soundfile.h"
#include "system/errors.h"
#include "system/textenc.h"
#include "system/utils.h"

namespace koSound {

namespace {

uint32_t Rd32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Finds chunk `id` among the chunks in [at, end); 1 with its contents' offset and size.
// A chunk whose size runs past `end` ends the search.
int FindChunk(const uint8_t* file, uint32_t at, uint32_t end, const char* id, uint32_t* start,
              uint32_t* size) {
  while (at <= end && end - at >= 8) {
    uint32_t n = Rd32(file + at + 4);
    uint32_t body = at + 8;
    if (std::memcmp(file + at, id, 4) == 0) {
      if (n > end - body) return 0;
      *start = body;
      *size = n;
      return 1;
    }
    if (n > end - body) return 0;
    uint32_t next = body + n + (n & 1);
    if (next < body) return 0;
    at = next;
  }
  return 0;
}

}  // namespace

int ReadWaveMemory(const uint8_t* file, uint32_t fileSize, uint8_t** format, uint32_t* formatSize,
                   uint8_t** data, uint32_t* dataSize) {
  *format = *data = nullptr;
  *formatSize = *dataSize = 0;
  if (!file || fileSize < 12 || std::memcmp(file, "RIFF", 4) != 0 ||
      std::memcmp(file + 8, "WAVE", 4) != 0)
    return 1;
  // The RIFF chunk's extent, cut at the end of the file.
  uint32_t riffEnd = fileSize;
  uint32_t riffSize = Rd32(file + 4);
  if (riffSize <= fileSize - 8) riffEnd = 8 + riffSize;
  uint32_t fmtAt, fmtSize;
  if (!FindChunk(file, 12, riffEnd, "fmt ", &fmtAt, &fmtSize) || fmtSize < 16) return 1;
  uint32_t tag = file[fmtAt] | file[fmtAt + 1] << 8;
  uint32_t extra = 0;
  // The extra bytes must lie inside the format chunk (a short non-PCM chunk has none).
  if (tag != 1 && fmtSize >= 18) {
    extra = file[fmtAt + 16] | file[fmtAt + 17] << 8;
    if (extra > fmtSize - 18) return 1;
  }
  uint32_t dataAt, size;
  if (!FindChunk(file, 12, riffEnd, "data", &dataAt, &size)) return 1;
  uint8_t* f = new (std::nothrow) uint8_t[18 + extra];
  uint8_t* d = new (std::nothrow) uint8_t[size ? size : 1];
  if (!f || !d) {
    delete[] f;
    delete[] d;
    return 1;
  }
  std::memcpy(f, file + fmtAt, 16);
  f[16] = extra & 0xFF;
  f[17] = extra >> 8;
  std::memcpy(f + 18, file + fmtAt + 18, extra);
  std::memcpy(d, file + dataAt, size);
  *format = f;
  *formatSize = 18 + extra;
  *data = d;
  *dataSize = size;
  return 0;
}

int ReadWaveFile(const char* path, uint8_t** format, uint32_t* formatSize, uint8_t** data,
                 uint32_t* dataSize) {
  *format = *data = nullptr;
  *formatSize = *dataSize = 0;
  uint8_t* file;
  uint32_t size;
  if (!ReadWholeFile(path, &file, &size)) return 1;
  int r = ReadWaveMemory(file, size, format, formatSize, data, dataSize);
  delete[] file;
  return r;
}

int LoadObject(const char* name, int mix) { return LoadObjectCp932(koSystem::NameIn(name), mix); }

int LoadObjectCp932(const char* name, int mix) {
  static const char kWhere[] = "koSound::LoadObject";
  int slot = BeginLoad(kWhere, mix);
  if (slot < 0) return -1;
  char path[512];
  std::snprintf(path, sizeof path, "%s%s", koSystem::GetExeFolderCp932(0), name);
  uint8_t *format, *data;
  uint32_t formatSize, dataSize;
  if (ReadWaveFile(path, &format, &formatSize, &data, &dataSize) != 0) {
    // There are no executable resources to fall back on here.
    koSystem::ErrorBoxCp932(kWhere, KO_CP932("WAVEリソースが見つかりません"), 0);
    return -1;
  }
  return FillSoundSlot(slot, kWhere, mix, format, formatSize, data, dataSize, 0, name,
                       KO_CP932("ファイル名またはリソース名が長すぎます"));
}

int FillSoundSlot(int slot, const char* location, int mix, uint8_t* format, uint32_t formatSize,
                  uint8_t* data, uint32_t dataSize, int fromPack, const char* name,
                  const char* tooLong) {
  SoundObject& o = soundObjects[slot];
  int count = mix < 0 ? -mix : mix;
  o.mixCount = count < 1 ? 1 : count;
  o.echoStep = mix >= 2 ? 0 : -1;
  if (!soundReloading) o.nextChannel = 0;
  int made = MakeChannels(slot, location, format, formatSize, data, dataSize, dataSize,
                          plat::DSBCAPS_STATIC | plat::DSBCAPS_CTRLFREQUENCY |
                              plat::DSBCAPS_CTRLPAN | plat::DSBCAPS_CTRLVOLUME);
  delete[] format;
  delete[] data;
  if (!made) return -1;
  o.used = 1;
  o.fromPack = fromPack;
  o.stream.dataSize = 0;
  return NameSlot(slot, name, location, tooLong);
}

}  // namespace koSound
