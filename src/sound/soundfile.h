// SPDX-License-Identifier: Zlib
// File access for the sound module over the platform's CP932 path handling: whole-file reads,
// opening, deleting and listing a folder's WAVE files.
#pragma once
#include <cstdint>
#include <cstdio>

namespace koSound {

// Reads the whole file at the CP932 path into new[] memory; 1 on success.
int ReadWholeFile(const char* path, uint8_t** bytes, uint32_t* size);
FILE* OpenFile(const char* path, const char* mode);
void RemoveFile(const char* path);
// Calls `fn` with the CP932 name of every file in `folder` (a CP932 path ending in "\")
// whose extension is ".WAV" in any case, in the platform's sorted order.
// 0 when there was no memory to list the folder (nothing is called then), else 1.
int ForEachWave(const char* folder, void (*fn)(const char* name, void* user), void* user);

}  // namespace koSound
