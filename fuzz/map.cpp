// SPDX-License-Identifier: Zlib
// Fuzz target for the world map reader: any bytes as map_data.txt, then every cell's chip
// rectangle, which must stay computable without overflow.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "game/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;  // fmemopen refuses an empty buffer; the tests cover empty maps
  FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (!file) return 0;
  int32_t count = ReadMapCells(file);
  std::fclose(file);
  if (count < 0 || count > kMapRows * kMapColumns) __builtin_trap();
  int64_t sum = 0;
  for (const auto& row : mapCells) {
    for (int32_t cell : row) {
      int32_t l, t, r, b;
      ChipSource(cell, &l, &t, &r, &b);
      if (r - l != 8 || b - t != 8) __builtin_trap();
      sum += l + t;
    }
  }
  static volatile int64_t sink;
  sink = sum;
  return 0;
}
