// SPDX-License-Identifier: Zlib
// Whether an installed face is symbol-only, remembered per font file across resets. Used by
// platform/font_list only (and its test).
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat {

// FaceIsSymbolOnly, asked of FreeType once per face for as long as its file keeps its size
// and modification time.
bool CachedFaceIsSymbolOnly(const char* file, int32_t index);
// Faces whose answer is kept, and how often FreeType was asked since start, for the test.
size_t KeptSymbolCheckCount();
uint64_t SymbolChecksAskedOfFreeType();

}  // namespace plat
