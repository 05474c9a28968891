// SPDX-License-Identifier: Zlib
// Evaluates each function of <ko/math.h> over millions of inputs (edge cases, the ranges the
// library and the game use, random bit patterns) and prints one digest of the result bits per
// function. Built natively and for wasm, the two outputs must be the same text: then every
// build computes the same positions and pixels. NaN results count as one value, as their sign
// and payload are left to the processor.
//   mathdigest [--quick]     (--quick: a tenth of the random inputs)
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "ko/math.h"

namespace {

struct Rng {  // splitmix64: the same sequence in every build
  uint64_t s;
  uint64_t Next() {
    uint64_t z = (s += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }  // [0, 1)
  double In(double lo, double hi) { return lo + (hi - lo) * Unit(); }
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

struct Digest {  // FNV-1a over the result bits
  uint64_t h = 0xcbf29ce484222325ull;
  uint64_t count = 0;
  void Add(uint64_t bits, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      h ^= (bits >> (8 * i)) & 0xff;
      h *= 0x100000001b3ull;
    }
    ++count;
  }
  void Add(double d) {
    uint64_t b;
    if (std::isnan(d)) b = 0x7ff8000000000000ull;
    else std::memcpy(&b, &d, sizeof b);
    Add(b, 8);
  }
  void Add(float f) {
    uint32_t b;
    if (std::isnan(f)) b = 0x7fc00000u;
    else std::memcpy(&b, &f, sizeof b);
    Add(b, 4);
  }
};

// Values every function meets at its edges: zeros, infinities, NaN, the extremes, and the
// neighbours of the multiples of pi/4 where argument reduction is hardest.
std::vector<double> EdgeValues() {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> v = {0.0, -0.0, inf, -inf, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                           1.0, 0.5, 2.0, 10.0, 1e-300, 1e300, 0x1p-1074, 0x1p-1022, 0x1p1023,
                           709.782712893384, 709.79, -745.1332191019411, -745.2, 1e22, 0x1p64,
                           0x1p66, 0x1p-27, 0x1p-26, 0x1p-54, 3.141592653589793, 3.141592};
  const size_t base = v.size();
  for (size_t i = 0; i < base; ++i) v.push_back(-v[i]);
  for (int k = -64; k <= 64; ++k) {
    double m = k * 0.7853981633974483;
    for (int s = -3; s <= 3; ++s) {
      double x = m;
      for (int j = 0; j < std::abs(s); ++j) x = std::nextafter(x, s < 0 ? -inf : inf);
      v.push_back(x);
    }
  }
  for (int e = -1074; e <= 1023; e += 7) v.push_back(std::ldexp(1.0, e) * 1.37);
  return v;
}

using Fn1 = double (*)(double);
using Fn2 = double (*)(double, double);

void Line(const char* name, const Digest& d) {
  std::printf("mathdigest %-6s %10" PRIu64 " %016" PRIx64 "\n", name, d.count, d.h);
}

void One(const char* name, Fn1 f, double lo, double hi, uint64_t random, uint64_t seed,
         const std::function<void(Digest&)>& own) {
  Digest d;
  Rng r{seed};
  for (double x : EdgeValues()) d.Add(f(x));
  own(d);
  for (uint64_t i = 0; i < random; ++i) d.Add(f(r.Bits()));
  for (uint64_t i = 0; i < random; ++i) d.Add(f(r.In(lo, hi)));
  Line(name, d);
}

void Two(const char* name, Fn2 f, double lo, double hi, uint64_t random, uint64_t seed,
         const std::function<void(Digest&)>& own) {
  Digest d;
  Rng r{seed};
  const std::vector<double> edges = EdgeValues();
  for (size_t i = 0; i < edges.size(); i += 3)
    for (size_t j = 0; j < edges.size(); j += 3) d.Add(f(edges[i], edges[j]));
  own(d);
  // Drawn one by one: the order in which a call's arguments are evaluated is the compiler's.
  for (uint64_t i = 0; i < random; ++i) {
    const double x = r.Bits(), y = r.Bits();
    d.Add(f(x, y));
  }
  for (uint64_t i = 0; i < random; ++i) {
    const double x = r.In(lo, hi), y = r.In(lo, hi);
    d.Add(f(x, y));
  }
  Line(name, d);
}

// Angles as the callers make them: whole and fractional degrees, and radians near the circle.
void Angles(Digest& d, Fn1 f) {
  for (int k = -100000; k <= 100000; ++k) {
    d.Add(f(k * 2.0 * 3.141592653589793 / 360.0));
    d.Add(f(k * 3.141592 / 180));
    d.Add(f(k * 1e-4));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const uint64_t n = quick ? 100000 : 1000000;
  One("sin", ko_math_sin, -1e6, 1e6, n, 1, [](Digest& d) { Angles(d, ko_math_sin); });
  One("cos", ko_math_cos, -1e6, 1e6, n, 2, [](Digest& d) { Angles(d, ko_math_cos); });
  One("tan", ko_math_tan, -1e6, 1e6, n, 3, [](Digest& d) {
    Angles(d, ko_math_tan);
    for (int view = 2; view <= 200000; ++view) d.Add(ko_math_tan(3.141592653589793 / view / 2.0));
  });
  One("atan", ko_math_atan, -1e3, 1e3, n, 4, [](Digest& d) {
    for (int dy = -600; dy <= 600; ++dy)
      for (int dx = -800; dx <= 800; dx += 3) {
        float fdx = dx == 0 ? 0.00000001f : static_cast<float>(dx) + 0.25f;
        d.Add(ko_math_atan(static_cast<double>(static_cast<float>(dy) / fdx)));
      }
  });
  Two("atan2", ko_math_atan2, -1e3, 1e3, n, 5, [](Digest& d) {
    for (int dy = -600; dy <= 600; ++dy)  // the tunnel's table, every point of the screen
      for (int dx = -800; dx <= 800; ++dx) d.Add(ko_math_atan2(dy, dx));
  });
  One("exp", ko_math_exp, -750, 710, n, 6, [](Digest& d) {
    for (int k = -800000; k <= 800000; ++k) d.Add(ko_math_exp(k * 1e-3));
  });
  Two("pow", ko_math_pow, -50, 50, n, 7, [](Digest& d) {
    for (int h = -10000; h <= 10000; ++h) d.Add(ko_math_pow(10.0, h / 2000.0));
    Rng r{70};
    for (int i = 0; i < 1000000; ++i) {
      const double x = r.In(0, 1e3), y = r.In(-300, 300);
      d.Add(ko_math_pow(x, y));
    }
  });
  Two("hypot", ko_math_hypot, -1e4, 1e4, n, 8, [](Digest& d) {
    for (int y = -300; y <= 300; ++y)
      for (int x = -800; x <= 800; x += 2) d.Add(ko_math_hypot(x - 47.5, y - 47.5));
  });
  {  // the float functions: every float pattern in the ripple's range, and random bits
    Digest c, e;
    Rng r{9};
    for (int j = -600; j <= 600; j += 2)
      for (int i = -800; i <= 800; i += 2) {
        const float u = static_cast<float>(i) / 800.0f, v = static_cast<float>(j) / 600.0f;
        e.Add(ko_math_expf(v * v - u * u));
        for (int freq : {1, 7, 30, 100}) c.Add(ko_math_cosf(sqrtf(u * u + v * v) * freq));
      }
    for (double x : EdgeValues()) {
      c.Add(ko_math_cosf(static_cast<float>(x)));
      e.Add(ko_math_expf(static_cast<float>(x)));
    }
    for (uint64_t i = 0; i < 2 * n; ++i) {
      c.Add(ko_math_cosf(r.BitsF()));
      e.Add(ko_math_expf(r.BitsF()));
    }
    Line("cosf", c);
    Line("expf", e);
  }
  return 0;
}
