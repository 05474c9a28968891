// SPDX-License-Identifier: Zlib
// Image packs: one file holding many pictures in a fixed 15-bit layout, built from a folder
// of BMP files and read by name into image objects (also when surfaces are rebuilt).
#pragma once
#include <cstdint>

#include "ko/draw.h"  // the public declarations; this header adds the internal ones

namespace koDraw {

// This file's variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct PackState {
  // Program folder + the name given to SelectPack; empty until then.
  char packPath[512] = {};
  bool operator==(const PackState&) const = default;
};
extern PackState packState;

void SelectPack(const char* name);
// A new object from the pack entry of that name (any letter case), or 0 after an error box.
int32_t LoadPack(const char* name, int32_t placement);
// The same picture read into an existing object, which keeps its number; 0 after an error box.
int32_t SwapPack(const char* name, int32_t object, int32_t placement);
// The same with a CP932 name whatever the program's text encoding (surfaces rebuilt).
int32_t SwapPackCp932(const char* name, int32_t object, int32_t placement);
// Appends every *.BMP of folder (relative to the program folder) to packName; fresh deletes
// the pack first. Whatever the display's depth: 1, a BMP that cannot be read skipped after
// its box; 0 after the box naming a pack that cannot be written.
int32_t Convert(const char* packName, const char* folder, int32_t fresh);
int32_t ConvertCp932(const char* packName, const char* folder, int32_t fresh);
// One BMP (a path relative to the program folder) appended to the pack as an entry; 1, also
// for a BMP skipped after its box, or 0 after the box naming a pack that cannot be written.
int32_t appendToPack(const char* packName, const char* fileName);

}  // namespace koDraw
