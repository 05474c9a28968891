// Eight-pixel vectors for the RGB565 fast paths (compiler vector extensions, so the same
// code becomes SSE2, AVX2 or NEON as the target allows), and a safe float truncation.
#pragma once
#include <cstdint>
#include <cstring>

namespace koDraw::fx {

typedef uint16_t V16 __attribute__((vector_size(16)));
constexpr int32_t kLanes = 8;

inline V16 Load(const uint16_t* p) {
  V16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void Store(uint16_t* p, V16 v) { std::memcpy(p, &v, sizeof v); }
inline V16 Splat(uint16_t v) { return V16{} + v; }
// Lanes where the source is 0 keep the back buffer, the others take the result.
inline V16 KeepWhereZero(V16 s, V16 d, V16 result) {
  V16 zero = reinterpret_cast<V16>(s == 0);
  return (d & zero) | (result & ~zero);
}
inline V16 Min(V16 a, V16 b) { return a < b ? a : b; }

// Four pixels widened to 32-bit lanes, for products that need more than 16 bits.
typedef uint16_t V4h __attribute__((vector_size(8)));
typedef uint32_t V4 __attribute__((vector_size(16)));
inline V4 Load4(const uint16_t* p) {
  V4h v;
  std::memcpy(&v, p, sizeof v);
  return __builtin_convertvector(v, V4);
}
inline void Store4(uint16_t* p, V4 v) {
  V4h h = __builtin_convertvector(v, V4h);
  std::memcpy(p, &h, sizeof h);
}

// Truncation toward zero of a value the rules compute in extended precision; values that
// have no integer result (infinite, not a number, beyond 64 bits) give 0.
inline int64_t TruncLD(long double v) {
  if (!(v > -9.0e18L && v < 9.0e18L)) return 0;
  return static_cast<int64_t>(v);
}

}  // namespace koDraw::fx
