// SPDX-License-Identifier: Zlib
// The image pack's entry layout: width, height (2 bytes each), a zero-terminated upper-cased
// name, then width x height 15-bit pixels. Shared by the library's pack reader and writer and by
// the kopack tool, so both write the same bytes.
#pragma once
#include <cstdint>
#include <cstdio>

namespace koDraw {

// Longest stored name, without its zero byte.
constexpr int kPackNameMax = 127;

// A 24-bit colour as a stored pixel: 5 bits a channel; a colour that is not exactly black
// never becomes 0 (it keeps blue 1), so black alone stays the usual transparent key.
uint16_t PackPixel(uint8_t r, uint8_t g, uint8_t b);

// One entry found by FindPackEntry.
struct PackEntry {
  uint16_t width = 0, height = 0;
  char name[kPackNameMax + 1] = {};
  long headerOffset = 0;  // offset of the entry's first byte
  long pixelOffset = 0;   // offset of its first pixel
};

// Writes one entry; pixels are GDI colours 0x00BBGGRR, row by row from the top. The name is written up to
// its zero byte, at most kPackNameMax bytes. Returns 1 when every byte was written.
int WritePackEntry(FILE* f, uint16_t width, uint16_t height, const char* name,
                   const uint32_t* colors);

// Reads the entry header at the file's position into e and leaves the file at its pixels.
// 0 at the end of the file or where the header is damaged (a name with no zero byte within
// 128 bytes, or pixels that run past the end of the file).
int ReadPackEntryHeader(FILE* f, long fileSize, PackEntry* e);

// From the start of the file, the first entry whose name equals key byte for byte; the file is
// left at its pixels. Non-matching entries are skipped by seeking. 0 when none is found or the
// pack is damaged before it.
int FindPackEntry(FILE* f, const char* key, PackEntry* e);

// A small stdio buffer for a pack about to be searched: each seek past an entry then reads
// only the next header's neighbourhood, not a whole default-sized block. Call right after fopen.
void UseSmallPackBuffer(FILE* f);

// Size of an open file, or -1.
long PackFileSize(FILE* f);

}  // namespace koDraw
