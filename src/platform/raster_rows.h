// SPDX-License-Identifier: Zlib
// Row kernels under the surface blits and fills: plain copies, keyed copies and fills of
// rectangles that the caller has already checked against both surfaces.
#pragma once
#include <cstdint>
#include "platform/surface.h"

namespace plat {

// w x h pixels; pitches in bytes. Source and destination do not overlap.
void CopyRows(uint16_t* dst, int32_t dstPitch, const uint16_t* src, int32_t srcPitch, int32_t w,
              int32_t h);
// Like CopyRows, leaving the destination where the source pixel equals key.
void KeyRows(uint16_t* dst, int32_t dstPitch, const uint16_t* src, int32_t srcPitch, int32_t w,
             int32_t h, uint16_t key);
void FillRows(uint16_t* dst, int32_t pitch, int32_t w, int32_t h, uint16_t value);

// Keyed copy from a surface, served from its run table when the surface has stayed
// unchanged since the previous keyed copy from it (see raster_runs.cpp).
void KeyedBlitFromSurface(uint16_t* dst, int32_t dstPitch, Surface* src, int32_t sx, int32_t sy,
                          int32_t w, int32_t h);
// Test hook: true keeps the compare-and-select and fill rows on the SSE2 baseline even
// where AVX2 is there, so both paths are checked on one machine.
void UseBaselineKernels(bool on);
// Frees a surface's run table (called when the surface is released).
void FreeKeyRuns(Surface* s);

}  // namespace plat
