// SPDX-License-Identifier: Zlib
// Sound packs: a headerless sequence of WAVE entries with upper-cased names, the builder that
// packs a folder of WAVE files, and sound objects loaded from one entry.
#pragma once
#include <cstdint>
#include <cstdio>

#include "ko/sound.h"  // the public declarations; this header adds the internal ones

namespace koSound {

// Appends every "*.WAV" of `folder` (relative to the executable folder) to the pack `packName`
// beside the executable; `fresh` != 0 deletes the pack first. Returns 1.
int BuildPack(const char* packName, const char* folder, int fresh);
void AppendPackEntry(const char* packName, const char* relativeName);
// Loads entry `name` of the pack in soundPackPath; object number or -1 after an error box.
int LoadPack(const char* name, int mix);
// AppendPackEntry and LoadPack with CP932 names whatever the program's text encoding.
void AppendPackEntryCp932(const char* packName, const char* relativeName);
int LoadPackCp932(const char* name, int mix);

// One entry as the builder writes it: D, the name and its zero, F, the format record and the
// samples. Shared with the kopack tool. 1 when every byte was written.
int WritePackEntry(FILE* f, const char* name, const uint8_t* format, uint32_t formatSize,
                   const uint8_t* data, uint32_t dataSize);

// Walks an open pack to the entry `name` (compared upper-cased); on success the file stands at
// its format record and D and F are set. 1 found, 0 not.
int FindPackEntry(FILE* f, const char* name, uint32_t* dataSize, uint32_t* formatSize);

}  // namespace koSound
