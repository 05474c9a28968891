// SPDX-License-Identifier: Zlib
// Row kernels of the window-surface present: 16-bit pixels widened to XRGB8888, each
// channel's top bits repeated below. SSE2 where the processor has it, AVX2 chosen at run
// time, wasm's 128-bit vectors in a page, a plain loop elsewhere; all give the same bits.
#pragma once
#include <cstdint>

#include "platform/surface.h"

namespace plat {

// n pixels of src (RGB565 or RGB555, the top bit of 555 ignored) into dst as
// alpha | R8 << 16 | G8 << 8 | B8. n <= 0 writes nothing.
void WidenRowToXrgb(const uint16_t* src, uint32_t* dst, int32_t n, PixelLayout layout, uint32_t alpha);

// The kernels one by one, so that a test checks each on one machine.
enum class WidenKernel : uint8_t { Plain, Sse2, Avx2, Simd128 };
bool WidenKernelAvailable(WidenKernel k);
// As WidenRowToXrgb through kernel k; false (nothing written) where k is not available.
bool WidenRowToXrgbWith(WidenKernel k, const uint16_t* src, uint32_t* dst, int32_t n, PixelLayout layout,
                        uint32_t alpha);

}  // namespace plat
