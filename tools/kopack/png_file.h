// SPDX-License-Identifier: Zlib
// PNG pictures for the pack tool, through libpng: reading every colour type and bit depth into
// the same 24-bit colours a BMP gives, and writing opaque 8-bit RGB files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/bmp.h"

namespace kopack {

// Largest side a pack entry holds, and the most pixels one picture may decode to.
constexpr int64_t kPngMaxSide = 65535;
constexpr int64_t kPngMaxPixels = int64_t(1) << 24;

// Decodes a PNG held in memory into GDI colours 0x00BBGGRR, top row first: palettes, grey and
// 16-bit samples become 8-bit RGB (16 bits keep their high byte), a tRNS chunk counts as
// alpha, gamma and colour profiles are ignored, and a pixel with alpha below 128 becomes black,
// the key colour of pack pictures. False with *why set (out emptied) for anything damaged.
bool DecodePng(const uint8_t* data, size_t size, plat::Bitmap* out, std::string* why);
// The same for a file.
bool ReadPngFile(const char* path, plat::Bitmap* out, std::string* why);

// Fills row y (0 the top row) of a picture being written, width x 3 bytes R, G, B; false
// stops the writing.
using PngRow = bool (*)(void* rows, int y, uint8_t* rgb);

// Writes a width x height picture, row by row from the top, to an open file as an 8-bit RGB PNG
// without alpha. False when a row cannot be had or the file cannot be written completely.
bool WritePng(FILE* f, int width, int height, PngRow row, void* rows);

// Writes width x height GDI colours, top row first, as an 8-bit RGB PNG without alpha.
// False when the file cannot be written completely.
bool WritePngFile(const char* path, int width, int height, const uint32_t* colors);

}  // namespace kopack
