// SPDX-License-Identifier: Zlib
// Row kernels of the window-surface present. The widening is plain shifts and masks, but
// GCC at -O2 keeps the loop scalar, and on the window-surface path it is most of a frame
// (two thirds of a page's); so it is written out in vectors. Each pixel's low output half (G8 << 8 | B8) and high
// half (R8 and alpha) are built in 16-bit lanes and interleaved into 32-bit pixels.
#include "platform/present_rows.h"

#if defined(__SSE2__)
#include <immintrin.h>
#define KO_WIDEN_X86 1
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#define KO_WIDEN_WASM 1
#endif

namespace plat {

// The rule itself, one pixel at a time: also every row's tail after the vectors.
static void WidenPlain(const uint16_t* src, uint32_t* dst, int32_t n, bool is565, uint32_t alpha) {
  if (is565) {
    for (int32_t i = 0; i < n; ++i) {
      uint32_t p = src[i];
      dst[i] = alpha | (p & 0xF800) << 8 | (p & 0xE000) << 3 | (p & 0x07E0) << 5 | (p & 0x0600) >> 1 |
               (p & 0x001F) << 3 | (p & 0x001C) >> 2;
    }
  } else {
    for (int32_t i = 0; i < n; ++i) {
      uint32_t p = src[i];
      dst[i] = alpha | (p & 0x7C00) << 9 | (p & 0x7000) << 4 | (p & 0x03E0) << 6 | (p & 0x0380) << 1 |
               (p & 0x001F) << 3 | (p & 0x001C) >> 2;
    }
  }
}

#ifdef KO_WIDEN_X86

// 565: G8 = g6 << 2 | g6 >> 4 lands as bits 10-15 and 8-9; 555: g5 << 3 | g5 >> 2 as
// bits 11-15 and 8-10. B8 and R8 alike for both, from their own places.
template <bool is565>
static inline __m128i LowHalves(__m128i p) {
  const __m128i b = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(p, 3), _mm_set1_epi16(0x00F8)),
                                 _mm_and_si128(_mm_srli_epi16(p, 2), _mm_set1_epi16(0x0007)));
  const __m128i g =
      is565 ? _mm_or_si128(_mm_and_si128(_mm_slli_epi16(p, 5), _mm_set1_epi16(int16_t(0xFC00))),
                           _mm_and_si128(_mm_srli_epi16(p, 1), _mm_set1_epi16(0x0300)))
            : _mm_or_si128(_mm_and_si128(_mm_slli_epi16(p, 6), _mm_set1_epi16(int16_t(0xF800))),
                           _mm_and_si128(_mm_slli_epi16(p, 1), _mm_set1_epi16(0x0700)));
  return _mm_or_si128(g, b);
}
template <bool is565>
static inline __m128i HighHalves(__m128i p) {
  return is565 ? _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 8), _mm_set1_epi16(0x00F8)), _mm_srli_epi16(p, 13))
               : _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 7), _mm_set1_epi16(0x00F8)),
                              _mm_and_si128(_mm_srli_epi16(p, 12), _mm_set1_epi16(0x0007)));
}

template <bool is565>
static void WidenSse2(const uint16_t* src, uint32_t* dst, int32_t n, uint32_t alpha) {
  const __m128i aLo = _mm_set1_epi16(int16_t(alpha & 0xFFFF)), aHi = _mm_set1_epi16(int16_t(alpha >> 16));
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    __m128i lo = _mm_or_si128(LowHalves<is565>(p), aLo);
    __m128i hi = _mm_or_si128(HighHalves<is565>(p), aHi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_unpacklo_epi16(lo, hi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), _mm_unpackhi_epi16(lo, hi));
  }
  WidenPlain(src + i, dst + i, n - i, is565, alpha);
}

// The same in 256 bits. The interleave works within each 128-bit lane, so the two results
// hold pixels 0-3 with 8-11 and 4-7 with 12-15; one lane swap puts them back in order.
template <bool is565>
__attribute__((target("avx2"))) static void WidenAvx2(const uint16_t* src, uint32_t* dst, int32_t n,
                                                      uint32_t alpha) {
  const __m256i aLo = _mm256_set1_epi16(int16_t(alpha & 0xFFFF)), aHi = _mm256_set1_epi16(int16_t(alpha >> 16));
  const __m256i m00F8 = _mm256_set1_epi16(0x00F8), m0007 = _mm256_set1_epi16(0x0007);
  int32_t i = 0;
  for (; i + 16 <= n; i += 16) {
    __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    __m256i b = _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(p, 3), m00F8),
                                _mm256_and_si256(_mm256_srli_epi16(p, 2), m0007));
    __m256i g, r;
    if constexpr (is565) {
      g = _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(p, 5), _mm256_set1_epi16(int16_t(0xFC00))),
                          _mm256_and_si256(_mm256_srli_epi16(p, 1), _mm256_set1_epi16(0x0300)));
      r = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(p, 8), m00F8), _mm256_srli_epi16(p, 13));
    } else {
      g = _mm256_or_si256(_mm256_and_si256(_mm256_slli_epi16(p, 6), _mm256_set1_epi16(int16_t(0xF800))),
                          _mm256_and_si256(_mm256_slli_epi16(p, 1), _mm256_set1_epi16(0x0700)));
      r = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(p, 7), m00F8),
                          _mm256_and_si256(_mm256_srli_epi16(p, 12), m0007));
    }
    __m256i lo = _mm256_or_si256(_mm256_or_si256(g, b), aLo);
    __m256i hi = _mm256_or_si256(r, aHi);
    __m256i first = _mm256_unpacklo_epi16(lo, hi), second = _mm256_unpackhi_epi16(lo, hi);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_permute2x128_si256(first, second, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 8), _mm256_permute2x128_si256(first, second, 0x31));
  }
  // The tail runs SSE code: with the upper halves left dirty, it would crawl.
  _mm256_zeroupper();
  WidenSse2<is565>(src + i, dst + i, n - i, alpha);
}

static const bool haveAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));

#endif

#ifdef KO_WIDEN_WASM

// The SSE2 kernel's lanes in wasm's 128-bit vectors, which every browser with them runs.
template <bool is565>
static void WidenSimd128(const uint16_t* src, uint32_t* dst, int32_t n, uint32_t alpha) {
  const v128_t aLo = wasm_i16x8_splat(int16_t(alpha & 0xFFFF)), aHi = wasm_i16x8_splat(int16_t(alpha >> 16));
  const v128_t m00F8 = wasm_i16x8_splat(0x00F8), m0007 = wasm_i16x8_splat(0x0007);
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    v128_t p = wasm_v128_load(src + i);
    v128_t b = wasm_v128_or(wasm_v128_and(wasm_i16x8_shl(p, 3), m00F8), wasm_v128_and(wasm_u16x8_shr(p, 2), m0007));
    v128_t g, r;
    if constexpr (is565) {
      g = wasm_v128_or(wasm_v128_and(wasm_i16x8_shl(p, 5), wasm_i16x8_splat(int16_t(0xFC00))),
                       wasm_v128_and(wasm_u16x8_shr(p, 1), wasm_i16x8_splat(0x0300)));
      r = wasm_v128_or(wasm_v128_and(wasm_u16x8_shr(p, 8), m00F8), wasm_u16x8_shr(p, 13));
    } else {
      g = wasm_v128_or(wasm_v128_and(wasm_i16x8_shl(p, 6), wasm_i16x8_splat(int16_t(0xF800))),
                       wasm_v128_and(wasm_i16x8_shl(p, 1), wasm_i16x8_splat(0x0700)));
      r = wasm_v128_or(wasm_v128_and(wasm_u16x8_shr(p, 7), m00F8), wasm_v128_and(wasm_u16x8_shr(p, 12), m0007));
    }
    v128_t lo = wasm_v128_or(wasm_v128_or(g, b), aLo);
    v128_t hi = wasm_v128_or(r, aHi);
    wasm_v128_store(dst + i, wasm_i16x8_shuffle(lo, hi, 0, 8, 1, 9, 2, 10, 3, 11));
    wasm_v128_store(dst + i + 4, wasm_i16x8_shuffle(lo, hi, 4, 12, 5, 13, 6, 14, 7, 15));
  }
  WidenPlain(src + i, dst + i, n - i, is565, alpha);
}

#endif

bool WidenKernelAvailable(WidenKernel k) {
  switch (k) {
    case WidenKernel::Plain:
      return true;
#ifdef KO_WIDEN_X86
    case WidenKernel::Sse2:
      return true;
    case WidenKernel::Avx2:
      return haveAvx2;
#endif
#ifdef KO_WIDEN_WASM
    case WidenKernel::Simd128:
      return true;
#endif
    default:
      return false;
  }
}

bool WidenRowToXrgbWith(WidenKernel k, const uint16_t* src, uint32_t* dst, int32_t n, PixelLayout layout,
                        uint32_t alpha) {
  if (!WidenKernelAvailable(k)) return false;
  if (n <= 0) return true;
  const bool is565 = layout == PixelLayout::RGB565;
#ifdef KO_WIDEN_X86
  if (k == WidenKernel::Avx2) {
    is565 ? WidenAvx2<true>(src, dst, n, alpha) : WidenAvx2<false>(src, dst, n, alpha);
    return true;
  }
  if (k == WidenKernel::Sse2) {
    is565 ? WidenSse2<true>(src, dst, n, alpha) : WidenSse2<false>(src, dst, n, alpha);
    return true;
  }
#endif
#ifdef KO_WIDEN_WASM
  if (k == WidenKernel::Simd128) {
    is565 ? WidenSimd128<true>(src, dst, n, alpha) : WidenSimd128<false>(src, dst, n, alpha);
    return true;
  }
#endif
  WidenPlain(src, dst, n, is565, alpha);
  return true;
}

void WidenRowToXrgb(const uint16_t* src, uint32_t* dst, int32_t n, PixelLayout layout, uint32_t alpha) {
#ifdef KO_WIDEN_X86
  WidenRowToXrgbWith(haveAvx2 ? WidenKernel::Avx2 : WidenKernel::Sse2, src, dst, n, layout, alpha);
#elif defined(KO_WIDEN_WASM)
  WidenRowToXrgbWith(WidenKernel::Simd128, src, dst, n, layout, alpha);
#else
  WidenRowToXrgbWith(WidenKernel::Plain, src, dst, n, layout, alpha);
#endif
}

}  // namespace plat
