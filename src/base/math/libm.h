// SPDX-License-Identifier: Zlib
// What the ported routines in this folder share: bit access to floats and doubles, the error
// results, and the few internal functions one file gives another. Modelled on musl 1.2.2's
// src/internal/libm.h (MIT licence, see debian/copyright); floating-point exception flags are
// not raised on purpose here, only the results count.
#pragma once
#include <float.h>
#include <math.h>
#include <stdint.h>

// The same bits everywhere need double and float arithmetic in their own type
// (FLT_EVAL_METHOD 0: x86-64, arm64, wasm). Where it is wider (x87), the code stays correct
// as musl's is, through the double_t it uses and the rounding of casts and assignments
// (-fexcess-precision=standard), but the last bits are that processor's.

#define KO_MATH_HIDDEN __attribute__((visibility("hidden")))

#define WANT_ROUNDING 1
#define issignaling_inline(x) 0

#define predict_true(x) __builtin_expect(!!(x), 1)
#define predict_false(x) __builtin_expect(x, 0)

static inline float eval_as_float(float x) {
  float y = x;
  return y;
}
static inline double eval_as_double(double x) {
  double y = x;
  return y;
}

static inline float fp_barrierf(float x) {
  volatile float y = x;
  return y;
}
static inline double fp_barrier(double x) {
  volatile double y = x;
  return y;
}
static inline void fp_force_eval(double x) { (void)x; }
#define FORCE_EVAL(x) ((void)(x))

static inline uint32_t asuint(float f) {
  union { float f; uint32_t i; } u = {f};
  return u.i;
}
static inline float asfloat(uint32_t i) {
  union { uint32_t i; float f; } u = {i};
  return u.f;
}
static inline uint64_t asuint64(double f) {
  union { double f; uint64_t i; } u = {f};
  return u.i;
}
static inline double asdouble(uint64_t i) {
  union { uint64_t i; double f; } u = {i};
  return u.f;
}

#define EXTRACT_WORDS(hi, lo, d)  \
  do {                            \
    uint64_t __u = asuint64(d);   \
    (hi) = __u >> 32;             \
    (lo) = (uint32_t)__u;         \
  } while (0)
#define GET_HIGH_WORD(hi, d) \
  do {                       \
    (hi) = asuint64(d) >> 32; \
  } while (0)
#define INSERT_WORDS(d, hi, lo) \
  do {                          \
    (d) = asdouble(((uint64_t)(hi) << 32) | (uint32_t)(lo)); \
  } while (0)
#define SET_LOW_WORD(d, lo) INSERT_WORDS(d, asuint64(d) >> 32, lo)
#define GET_FLOAT_WORD(w, d) \
  do {                       \
    (w) = asuint(d);         \
  } while (0)

// Overflow and underflow give the infinity or zero of the right sign (through a multiply the
// compiler cannot fold); an invalid operation gives NaN.
static inline double ko_math_xflow(uint32_t sign, double y) {
  return eval_as_double(fp_barrier(sign ? -y : y) * y);
}
static inline double ko_math_oflow(uint32_t sign) { return ko_math_xflow(sign, 0x1p769); }
static inline double ko_math_uflow(uint32_t sign) { return ko_math_xflow(sign, 0x1p-767); }
static inline double ko_math_invalid(double x) { return (x - x) / (x - x); }
static inline float ko_math_xflowf(uint32_t sign, float y) {
  return eval_as_float(fp_barrierf(sign ? -y : y) * y);
}
static inline float ko_math_oflowf(uint32_t sign) { return ko_math_xflowf(sign, 0x1p97f); }
static inline float ko_math_uflowf(uint32_t sign) { return ko_math_xflowf(sign, 0x1p-95f); }

KO_MATH_HIDDEN int ko_math_rem_pio2_large(double* x, double* y, int e0, int nx, int prec);

#define EXP_TABLE_BITS 7
#define EXP_POLY_ORDER 5
#define EXP_USE_TOINT_NARROW 0
#define EXP2_POLY_ORDER 5
extern KO_MATH_HIDDEN const struct ko_math_exp_data {
  double invln2N;
  double shift;
  double negln2hiN;
  double negln2loN;
  double poly[4];  // the last four coefficients
  double exp2_shift;
  double exp2_poly[EXP2_POLY_ORDER];
  uint64_t tab[2 * (1 << EXP_TABLE_BITS)];
} ko_math_exp_data;
