// SPDX-License-Identifier: Zlib
// libFuzzer target of the BMP decoder; the seeds are tests/data/bmp/good and bad.
// A decoded picture is also drawn onto a surface, so the conversion is covered too.
#include <cstddef>
#include <cstdint>

#include "platform/bmp.h"
#include "platform/surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::Bitmap bmp;
  if (!plat::DecodeBmp(data, size, &bmp)) return 0;
  if (bmp.colors.size() != size_t(bmp.width) * size_t(bmp.height)) __builtin_trap();
  if (bmp.width <= 256 && bmp.height <= 256) {
    plat::Surface* s = plat::CreateSurface(bmp.width, bmp.height, plat::DDSCAPS_SYSTEMMEMORY);
    if (s) plat::CopyBitmapToSurface(s, bmp);
    plat::ReleaseSurface(s);
  }
  return 0;
}
