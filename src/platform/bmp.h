// SPDX-License-Identifier: Zlib
// BMP pictures decoded to exact 24-bit colours: palettes of 1, 4 and 8 bits (also RLE8 and
// RLE4), 16 and 32 bits with default or explicit bit fields, 24 bits, bottom-up and top-down
// rows, OS/2 core headers and the V4/V5 headers. Read by image loading and the pack builder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/surface.h"

namespace plat {

struct Bitmap {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> colors;  // width x height GDI colours 0x00BBGGRR, top row first
  uint32_t Color(int32_t x, int32_t y) const { return colors[size_t(y) * width + x]; }
};

// Decodes a whole BMP file held in memory; false (out emptied) for anything malformed.
bool DecodeBmp(const uint8_t* data, size_t size, Bitmap* out);
// Reads and decodes the file at a path the operating system takes as it stands.
bool ReadBmpFile(const char* path, Bitmap* out);

// The whole picture stretched onto the whole surface through a drawing context, with the
// colour conversion every other pixel write uses; the result of GetDC (DD_OK, or
// DDERR_SURFACELOST / DDERR_INVALIDPARAMS when no context could be had).
int32_t CopyBitmapToSurface(Surface* s, const Bitmap& bmp);

}  // namespace plat
