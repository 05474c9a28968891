// SPDX-License-Identifier: Zlib
// libFuzzer target of the pack tool's PNG reader; any PNG files serve as seeds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "png_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::Bitmap bmp;
  std::string why;
  if (!kopack::DecodePng(data, size, &bmp, &why)) {
    if (why.empty() || !bmp.colors.empty()) __builtin_trap();
    return 0;
  }
  if (bmp.colors.size() != size_t(bmp.width) * size_t(bmp.height)) __builtin_trap();
  for (uint32_t c : bmp.colors)
    if (c > 0xFFFFFF) __builtin_trap();
  return 0;
}
