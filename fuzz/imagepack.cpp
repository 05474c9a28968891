// SPDX-License-Identifier: Zlib
// Feeds arbitrary bytes to the image pack reader: finding entries and walking every header.
#include <cstdint>
#include <cstdio>

#include "draw/pack_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (!f) return 0;
  koDraw::PackEntry e;
  koDraw::FindPackEntry(f, "PRINCESS.BMP", &e);
  long total = koDraw::PackFileSize(f);
  fseek(f, 0, SEEK_SET);
  while (ftell(f) < total && koDraw::ReadPackEntryHeader(f, total, &e)) {
    // A header that passed the check must describe pixels inside the file.
    if (e.pixelOffset + 2L * e.width * e.height > total) __builtin_trap();
    if (fseek(f, 2L * e.width * e.height, SEEK_CUR) != 0) break;
  }
  fclose(f);
  return 0;
}
