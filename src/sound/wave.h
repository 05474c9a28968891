// SPDX-License-Identifier: Zlib
// RIFF WAVE reading and sound objects loaded from WAVE files.
#pragma once
#include <cstdint>

#include "ko/sound.h"  // the public declarations; this header adds the internal ones

namespace koSound {

// Reads a WAVE file: 0 on success with `format` (WAVEFORMATEX layout, at least 18 bytes) and
// `data` newly allocated with new[] (the caller deletes both); 1 on failure with both none.
int ReadWaveFile(const char* path, uint8_t** format, uint32_t* formatSize, uint8_t** data,
                 uint32_t* dataSize);
// The same reader over a file image in memory (the pack builder and the fuzz target use it).
int ReadWaveMemory(const uint8_t* file, uint32_t fileSize, uint8_t** format, uint32_t* formatSize,
                   uint8_t** data, uint32_t* dataSize);
// Loads `name` (relative to the executable folder) into the lowest empty slot with |mix|
// channels; mix >= 2 can echo. Object number, or -1 after an error box.
int LoadObject(const char* name, int mix);
// The same with a CP932 name whatever the program's text encoding (the reload).
int LoadObjectCp932(const char* name, int mix);
// The steps a WAVE file and a pack entry share: |mix| channels (echo from 2 on), one buffer a
// channel with these samples, the slot marked used and named. Takes ownership of format and
// data (new[]). Object number, or -1 after an error box.
int FillSoundSlot(int slot, const char* location, int mix, uint8_t* format, uint32_t formatSize,
                  uint8_t* data, uint32_t dataSize, int fromPack, const char* name,
                  const char* tooLong);

}  // namespace koSound
