// SPDX-License-Identifier: Zlib
// The library's maths against the C library: within one ulp of its results over the ranges
// callers use and over random bit patterns (a slip in a coefficient or a reduction step is far
// more), and the same special values (zeros, infinities, NaN, overflow).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "ko/math.h"

namespace {

struct Rng {
  uint64_t s;
  uint64_t Next() {
    uint64_t z = (s += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  double In(double lo, double hi) { return lo + (hi - lo) * (static_cast<double>(Next() >> 11) * 0x1p-53); }
  double Bits() {
    uint64_t b = Next();
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
  }
  float BitsF() {
    uint32_t b = static_cast<uint32_t>(Next() >> 32);
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
  }
};

// How far got is from the C library's result, in units of the last place of that result.
// Both infinite alike (or both NaN) is no distance.
template <typename T>
double Ulps(T got, T libc) {
  if (std::isnan(got) || std::isnan(libc)) return std::isnan(got) && std::isnan(libc) ? 0 : 1e9;
  if (std::isinf(got) || std::isinf(libc)) return got == libc ? 0 : 1e9;
  int e;
  std::frexp(libc == 0 ? std::numeric_limits<T>::min() : libc, &e);
  const int digits = std::numeric_limits<T>::digits;
  const long double ulp = std::ldexp(1.0L, std::max(e, std::numeric_limits<T>::min_exponent) - digits);
  return static_cast<double>(std::fabs(static_cast<long double>(got) - libc) / ulp);
}

struct Case1 {
  const char* name;
  double (*ours)(double);
  double (*libc)(double);
  double lo, hi;  // the range callers use, besides random bits
};

TEST(KoMath, OneArgumentFunctionsAreWithinAnUlpOfTheCLibrarys) {
  const Case1 cases[] = {
      {"sin", koMath::Sin, [](double x) { return std::sin(x); }, -50, 50},
      {"cos", koMath::Cos, [](double x) { return std::cos(x); }, -50, 50},
      {"tan", koMath::Tan, [](double x) { return std::tan(x); }, -4, 4},
      {"atan", koMath::Atan, [](double x) { return std::atan(x); }, -100, 100},
      {"exp", koMath::Exp, [](double x) { return std::exp(x); }, -745, 709.7},
  };
  for (const Case1& c : cases) {
    Rng r{42};
    double worst = 0, at = 0;
    auto check = [&](double x) {
      const double d = Ulps(c.ours(x), c.libc(x));
      if (d > worst) worst = d, at = x;
    };
    for (int i = 0; i < 200000; ++i) check(r.In(c.lo, c.hi));
    for (int i = 0; i < 200000; ++i) check(r.Bits());
    // Near multiples of pi/2 and up to 2^20 pi/2, where argument reduction changes method.
    for (int k = 1; k < 20000; ++k) check(k * 1.5707963267948966 * (1 + 1e-3 * (k % 7)));
    EXPECT_LE(worst, 1.0) << c.name << "(" << at << ")";
  }
}

struct Case2 {
  const char* name;
  double (*ours)(double, double);
  double (*libc)(double, double);
  double lo, hi;
};

TEST(KoMath, TwoArgumentFunctionsAreWithinAnUlpOfTheCLibrarys) {
  const Case2 cases[] = {
      {"atan2", koMath::Atan2, [](double y, double x) { return std::atan2(y, x); }, -800, 800},
      {"pow", koMath::Pow, [](double x, double y) { return std::pow(x, y); }, 0, 20},
      {"hypot", koMath::Hypot, [](double x, double y) { return std::hypot(x, y); }, -1e4, 1e4},
  };
  for (const Case2& c : cases) {
    Rng r{7};
    double worst = 0, atX = 0, atY = 0;
    auto check = [&](double x, double y) {
      const double d = Ulps(c.ours(x, y), c.libc(x, y));
      if (d > worst) worst = d, atX = x, atY = y;
    };
    for (int i = 0; i < 200000; ++i) {
      const double x = r.In(c.lo, c.hi), y = r.In(c.lo, c.hi);
      check(x, y);
    }
    for (int i = 0; i < 200000; ++i) {
      const double x = r.Bits(), y = r.Bits();
      check(x, y);
    }
    EXPECT_LE(worst, 1.0) << c.name << "(" << atX << ", " << atY << ")";
  }
  // The sound gains: ten to the power of hundredths of decibels.
  double worst = 0;
  for (int h = -10000; h <= 10000; ++h)
    worst = std::max(worst, Ulps(koMath::Pow(10.0, h / 2000.0), std::pow(10.0, h / 2000.0)));
  EXPECT_LE(worst, 1.0);
}

TEST(KoMath, FloatFunctionsAreWithinAnUlpOfTheCLibrarys) {
  Rng r{3};
  double worstCos = 0, worstExp = 0;
  float atCos = 0, atExp = 0;
  auto check = [&](float x) {
    double d = Ulps(koMath::CosF(x), std::cos(x));
    if (d > worstCos) worstCos = d, atCos = x;
    d = Ulps(koMath::ExpF(x), std::exp(x));
    if (d > worstExp) worstExp = d, atExp = x;
  };
  for (int i = 0; i < 300000; ++i) check(r.BitsF());
  for (int i = 0; i < 300000; ++i) check(static_cast<float>(r.In(-110, 110)));
  EXPECT_LE(worstCos, 1.0) << "cosf(" << atCos << ")";
  EXPECT_LE(worstExp, 1.0) << "expf(" << atExp << ")";
}

// Same bits, or both NaN.
template <typename T>
bool Same(T a, T b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(KoMath, SpecialValuesAreTheCLibrarys) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double tiny = std::numeric_limits<double>::denorm_min();
  const double big = std::numeric_limits<double>::max();
  // Inputs whose results the C standard fixes or that round to one value whatever the method.
  const std::vector<double> special = {0.0, -0.0, inf, -inf, nan};
  std::vector<double> xs = special;
  for (double x : {tiny, -tiny, 1e-20, -1e-20, 1.0, -1.0, 3.0}) xs.push_back(x);
  for (double x : xs) {
    const std::string at = std::to_string(x);
    if (std::fabs(x) != 1 && x != 3) {
      EXPECT_TRUE(Same(koMath::Sin(x), std::sin(x))) << "sin " << at;
      EXPECT_TRUE(Same(koMath::Cos(x), std::cos(x))) << "cos " << at;
      EXPECT_TRUE(Same(koMath::Tan(x), std::tan(x))) << "tan " << at;
      EXPECT_TRUE(Same(koMath::Atan(x), std::atan(x))) << "atan " << at;
      EXPECT_TRUE(Same(koMath::Exp(x), std::exp(x))) << "exp " << at;
      const float f = static_cast<float>(x);
      EXPECT_TRUE(Same(koMath::CosF(f), std::cos(f))) << "cosf " << at;
      EXPECT_TRUE(Same(koMath::ExpF(f), std::exp(f))) << "expf " << at;
    }
    for (double y : xs) {
      bool fixed = false;
      for (double s : special) fixed = fixed || Same(x, s) || Same(y, s);
      if (!fixed) continue;
      const std::string at2 = at + ", " + std::to_string(y);
      EXPECT_TRUE(Same(koMath::Atan2(x, y), std::atan2(x, y))) << "atan2 " << at2;
      EXPECT_TRUE(Same(koMath::Hypot(x, y), std::hypot(x, y))) << "hypot " << at2;
      EXPECT_TRUE(Same(koMath::Pow(x, y), std::pow(x, y))) << "pow " << at2;
    }
  }
  // Overflow, underflow and the ends of the range.
  for (double x : {710.0, -746.0, big, -big}) {
    EXPECT_TRUE(Same(koMath::Exp(x), std::exp(x))) << "exp " << x;
    EXPECT_TRUE(Same(koMath::ExpF(static_cast<float>(x / 4)), std::exp(static_cast<float>(x / 4))))
        << "expf " << x / 4;
    EXPECT_TRUE(Same(koMath::Atan(x), std::atan(x))) << "atan " << x;
    EXPECT_TRUE(Same(koMath::Pow(x, 2.0), std::pow(x, 2.0))) << "pow " << x;
  }
  EXPECT_TRUE(Same(koMath::Pow(-2.0, 3.0), -8.0));
  EXPECT_TRUE(Same(koMath::Hypot(3.0, -4.0), 5.0));
  EXPECT_TRUE(std::isnan(koMath::Pow(-8.0, 1.0 / 3.0)));
}

}  // namespace
