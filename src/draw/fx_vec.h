// SPDX-License-Identifier: Zlib
// Pixel vectors for the fast paths (compiler vector extensions, so the same code becomes SSE2
// or, inside functions built for it, AVX2), the choice between the two, and safe float
// truncations.
#pragma once
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

// The 32-byte helpers below are always inlined into functions built for AVX2, so no call
// ever passes such a vector; the warning about their calling convention does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace koDraw::fx {

typedef uint16_t V16 __attribute__((vector_size(16)));    // 8 pixels: SSE2, every x86-64
typedef uint16_t V16x16 __attribute__((vector_size(32)));  // 16 pixels: AVX2
constexpr int32_t kLanes = 8;

template <class V = V16>
[[gnu::always_inline]] inline V Load(const uint16_t* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class V>
[[gnu::always_inline]] inline void Store(uint16_t* p, V v) {
  std::memcpy(p, &v, sizeof v);
}
template <class V = V16>
[[gnu::always_inline]] inline V Splat(uint16_t v) {
  return V{} + v;
}
// Lanes where the source is 0 keep the back buffer, the others take the result.
template <class V>
[[gnu::always_inline]] inline V KeepWhereZero(V s, V d, V result) {
  V zero = reinterpret_cast<V>(s == 0);
  return (d & zero) | (result & ~zero);
}
template <class V>
[[gnu::always_inline]] inline V Min(V a, V b) {
  return a < b ? a : b;
}

// Whether the fast paths take their AVX2 form: set at start-up from the processor; tests
// clear it to run the SSE2 form on the same machine.
#if defined(__x86_64__) || defined(__i386__)
#define KO_AVX2_FUNCTION __attribute__((target("avx2")))
inline bool CpuHasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}
#else
// Elsewhere (the web build) the wide form is plain vector code that is never chosen.
#define KO_AVX2_FUNCTION
inline bool CpuHasAvx2() { return false; }
#endif
inline bool useAvx2 = CpuHasAvx2();

// Truncation toward zero of a value the rules compute in extended precision; values that
// have no integer result (infinite, not a number, beyond 64 bits) give 0.
inline int64_t TruncLD(long double v) {
  if (!(v > -9.0e18L && v < 9.0e18L)) return 0;
  return static_cast<int64_t>(v);
}

// TruncLD(x + y) with the sum rounded as extended precision rounds it (a 64-bit significand,
// to nearest, ties to even), whatever this compiler's long double is: the web build's has a
// 113-bit significand and keeps a tiny term that extended precision rounds away (5 - 2^-70
// truncates to 4 there, to 5 here). Written out for such builds; exact for any two doubles.
inline int64_t TruncExtendedSumWritten(double x, double y) {
  const double hi = x + y;
  if (!(hi > -1.0e19 && hi < 1.0e19)) return 0;  // not a number, infinite or far out of range
  // hi + lo is the sum exactly (Knuth's two-sum; the build never contracts or reassociates).
  const double back = hi - x;
  const double lo = (x - (hi - back)) + (y - back);
  if (std::fabs(hi) < 1.0) return 0;  // then the rounded sum is below 1 too
  if (lo == 0.0 || hi != std::trunc(hi)) {
    // A non-integral hi has no integer between it and the sum, nor within rounding of it.
    if (lo != 0.0) return static_cast<int64_t>(hi);
    return hi > -9.0e18 && hi < 9.0e18 ? static_cast<int64_t>(hi) : 0;
  }
  // hi is a whole number and lo moves it: round lo to the extended grid next to hi, which
  // is half as fine below a power of two. hi / q is even, so lo / q's tie decides the tie.
  const bool towardZero = std::signbit(lo) != std::signbit(hi);
  int e = std::ilogb(hi);
  if (towardZero && std::fabs(hi) == std::ldexp(1.0, e)) --e;
  const double q = std::ldexp(1.0, e - 63);
  const double r = std::fabs(std::nearbyint(lo / q) * q);
  const double n = std::fabs(hi);
  if (n > 9.0e18 + 4096) return 0;  // r is at most hi's last bit, 2^11 at 2^63
  const uint64_t whole = static_cast<uint64_t>(n);
  const uint64_t m = towardZero ? whole - static_cast<uint64_t>(std::ceil(r))
                                : whole + static_cast<uint64_t>(std::floor(r));
  if (m >= 9000000000000000000ull) return 0;
  return hi < 0 ? -static_cast<int64_t>(m) : static_cast<int64_t>(m);
}

// The rules' "a*s + b*d in extended precision" for products exact in double.
inline int64_t TruncExtendedSum(double x, double y) {
#if LDBL_MANT_DIG == 64
  return TruncLD(static_cast<long double>(x) + static_cast<long double>(y));
#else
  return TruncExtendedSumWritten(x, y);
#endif
}

}  // namespace koDraw::fx
