// SPDX-License-Identifier: Zlib
// The smooth layout: each line piece drawn at twice the size into the Font buffer object,
// then reduced into the Font object with edges blended over the back buffer.
#pragma once
#include <cstdint>

#include "ko/draw.h"  // the public declarations; this header adds the internal ones

namespace koDraw {

// Called with the text context open on the Font buffer object; leaves it open there.
void LayoutSmoothText(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text,
                      int32_t flags);
// LayoutSmoothText with CP932 text whatever the program's text encoding.
void LayoutSmoothTextCp932(int32_t left, int32_t top, int32_t right, int32_t bottom,
                           const char* text, int32_t flags);
void PrepareSmoothText(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text,
                       int32_t flags);
// Reduces the Font buffer's (sl, st)-(sr, sb) to half size at (dx, dy) of the Font object;
// 1, or 0 when a surface could not be locked.
int32_t ShrinkText(int32_t dx, int32_t dy, int32_t sl, int32_t st, int32_t sr, int32_t sb);

}  // namespace koDraw
