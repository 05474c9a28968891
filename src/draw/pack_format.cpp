// SPDX-License-Identifier: Zlib
// Image pack entries: the pixel rule, the writer and the bounds-checked reader.
#include "draw/pack_format.h"

#include <cstring>

namespace koDraw {

// Turns pictures into pack entries and finds them again. WritePackEntry sends each colour through
// PackPixel and puts the result after the header. FindPackEntry walks the entries from the start
// with ReadPackEntryHeader, which leaves the file at the pixels, so a match can be read on at once
// and a mismatch skipped with one seek. There is no index: each header's sizes lead to the next
// entry.
uint16_t PackPixel(uint8_t r8, uint8_t g8, uint8_t b8) {
  if (r8 == 0 && g8 == 0 && b8 == 0) return 0;
  uint16_t r = r8 >> 3, g = g8 >> 3, b = b8 >> 3;
  // A dark colour can lose every bit in the shift: (7, 7, 7) gives 0, 0, 0 and is stored as 1,
  // while (8, 0, 0) keeps red 1 and becomes 1024.
  if (r == 0 && g == 0 && b == 0) b = 1;
  return static_cast<uint16_t>(r << 10 | g << 5 | b);
}

static int Put16(FILE* f, uint16_t v) {
  unsigned char b[2] = {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>(v >> 8)};
  return fwrite(b, 1, 2, f) == 2;
}

int WritePackEntry(FILE* f, uint16_t width, uint16_t height, const char* name,
                   const uint32_t* colors) {
  // Letter case is kept as given and the lookup compares bytes, so upper-casing is the caller's
  // job.
  size_t n = strnlen(name, kPackNameMax);
  int ok = Put16(f, width) && Put16(f, height);
  ok = ok && fwrite(name, 1, n, f) == n && fputc(0, f) != EOF;
  // Whole rows at a time keep the writer quick on large pictures.
  static unsigned char row[2 * 65535];
  for (uint32_t y = 0; ok && y < height; y++) {
    for (uint32_t x = 0; x < width; x++) {
      uint32_t c = colors[static_cast<size_t>(y) * width + x];
      uint16_t v = PackPixel(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF);
      row[2 * x] = v & 0xFF;
      row[2 * x + 1] = v >> 8;
    }
    ok = fwrite(row, 1, 2u * width, f) == 2u * width;
  }
  return ok;
}

void UseSmallPackBuffer(FILE* f) { setvbuf(f, nullptr, _IOFBF, 4 + kPackNameMax + 1 + 124); }

long PackFileSize(FILE* f) {
  long here = ftell(f);
  if (here < 0 || fseek(f, 0, SEEK_END) != 0) return -1;
  long size = ftell(f);
  fseek(f, here, SEEK_SET);
  return size;
}

static int64_t PackPixelBytes(const PackEntry& e) {
  return 2 * static_cast<int64_t>(e.width) * e.height;
}

int ReadPackEntryHeader(FILE* f, long fileSize, PackEntry* e) {
  e->headerOffset = ftell(f);
  unsigned char wh[4];
  if (fread(wh, 1, 4, f) != 4) return 0;
  e->width = static_cast<uint16_t>(wh[0] | wh[1] << 8);
  e->height = static_cast<uint16_t>(wh[2] | wh[3] << 8);
  int i = 0;
  for (;;) {
    int c = fgetc(f);
    if (c == EOF) return 0;
    if (i > kPackNameMax) return 0;  // no zero byte within 128 bytes
    e->name[i++] = static_cast<char>(c);
    if (c == 0) break;
  }
  e->pixelOffset = ftell(f);
  // In 64 bits: 2 x 65535 x 65535 overflows a 32-bit long (the web build's).
  const int64_t pixelBytes = PackPixelBytes(*e);
  if (e->pixelOffset < 0 || pixelBytes > static_cast<int64_t>(fileSize) - e->pixelOffset) return 0;
  return 1;
}

int FindPackEntry(FILE* f, const char* key, PackEntry* e) {
  long size = PackFileSize(f);
  if (size < 0 || fseek(f, 0, SEEK_SET) != 0) return 0;
  while (ReadPackEntryHeader(f, size, e)) {
    if (strcmp(e->name, key) == 0) return 1;
    // The header check above keeps the pixels within the file, so within a long.
    if (fseek(f, static_cast<long>(PackPixelBytes(*e)), SEEK_CUR) != 0) return 0;
  }
  return 0;
}

}  // namespace koDraw
