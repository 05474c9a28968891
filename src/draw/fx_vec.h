// SPDX-License-Identifier: Zlib
// Pixel vectors for the fast paths (compiler vector extensions, so the same code becomes SSE2
// or, inside functions built for it, AVX2), the choice between the two, and a safe float
// truncation.
#pragma once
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

}  // namespace koDraw::fx
