// SPDX-License-Identifier: Zlib
// The library's own sin, cos, tan, atan, atan2, exp, pow and hypot (and cos and exp in float).
// C libraries differ in the last bit of these, and one C library may pick another variant by
// processor (with fused multiply-adds), so a position or a pixel computed from them could
// differ between machines or between the native and the web build. These give the same bits
// everywhere: one portable implementation without fused multiply-adds, no more than an ulp from
// the C library's result. The exact functions (sqrt, floor, ceil, trunc, round, fabs) need no
// such thing.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif
double ko_math_sin(double x);
double ko_math_cos(double x);
double ko_math_tan(double x);
double ko_math_atan(double x);
double ko_math_atan2(double y, double x);
double ko_math_exp(double x);
double ko_math_pow(double x, double y);
double ko_math_hypot(double x, double y);
float ko_math_cosf(float x);
float ko_math_expf(float x);
#ifdef __cplusplus
}

namespace koMath {
inline double Sin(double x) { return ko_math_sin(x); }
inline double Cos(double x) { return ko_math_cos(x); }
inline double Tan(double x) { return ko_math_tan(x); }
inline double Atan(double x) { return ko_math_atan(x); }
inline double Atan2(double y, double x) { return ko_math_atan2(y, x); }
inline double Exp(double x) { return ko_math_exp(x); }
inline double Pow(double x, double y) { return ko_math_pow(x, y); }
inline double Hypot(double x, double y) { return ko_math_hypot(x, y); }
inline float CosF(float x) { return ko_math_cosf(x); }
inline float ExpF(float x) { return ko_math_expf(x); }
}  // namespace koMath
#endif
