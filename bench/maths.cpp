// SPDX-License-Identifier: Zlib
// The library's maths (<ko/math.h>) timed against the C library's functions, in the same run,
// over inputs in the ranges the library and the game use (angles in radians, the tunnel's
// screen offsets, the ripple's exponents, the sound gains).
// Ends with one "ratio NAME VALUE" line per function (our time over the C library's).
#include "machine_info.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <time.h>
#include <vector>

#include "ko/math.h"

namespace {

double Now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

volatile double sink;

// Median seconds per pass over the inputs, over nine rounds of a calibrated number of passes.
template <typename F>
double TimeOf(F pass) {
  int n = 1;
  for (;;) {
    double t0 = Now();
    for (int i = 0; i < n; ++i) sink = pass();
    if (Now() - t0 > 0.02 || n > (1 << 20)) break;
    n *= 2;
  }
  std::vector<double> rounds;
  for (int r = 0; r < 9; ++r) {
    double t0 = Now();
    for (int i = 0; i < n; ++i) sink = pass();
    rounds.push_back((Now() - t0) / n);
  }
  std::sort(rounds.begin(), rounds.end());
  return rounds[rounds.size() / 2];
}

std::vector<std::pair<std::string, double>> ratios;

// Ours and the C library's alternately twice, keeping each side's better median.
template <typename A, typename B>
void Compare(const std::string& name, A ours, B libc) {
  double a = TimeOf(ours), b = TimeOf(libc);
  a = std::min(a, TimeOf(ours));
  b = std::min(b, TimeOf(libc));
  std::printf("info maths_%s_ours %.2f ns\ninfo maths_%s_libc %.2f ns\n", name.c_str(), a * 1e9 / 4096,
              name.c_str(), b * 1e9 / 4096);
  ratios.push_back({"maths_" + name + "_vs_libc", a / b});
}

}  // namespace

int main() {
  PrintMachineInfo();
  std::mt19937_64 rng(1);
  std::uniform_real_distribution<double> angle(-7.0, 7.0), offset(-800.0, 800.0),
      unit(-1.0, 1.0), decibel(-5.0, 0.0);
  std::vector<double> a(4096), x(4096), y(4096), u(4096), g(4096);
  std::vector<float> fu(4096);
  for (int i = 0; i < 4096; ++i) {
    a[i] = angle(rng), x[i] = offset(rng), y[i] = offset(rng), u[i] = unit(rng);
    g[i] = decibel(rng), fu[i] = static_cast<float>(unit(rng));
  }
  auto over1 = [](const std::vector<double>& in, auto f) {
    return [&in, f] {
      double s = 0;
      for (double v : in) s += f(v);
      return s;
    };
  };
  auto over2 = [&](auto f) {
    return [&, f] {
      double s = 0;
      for (int i = 0; i < 4096; ++i) s += f(y[i], x[i]);
      return s;
    };
  };
  auto overF = [&](auto f) {
    return [&, f] {
      double s = 0;
      for (float v : fu) s += f(v);
      return s;
    };
  };
  Compare("sin", over1(a, koMath::Sin), over1(a, [](double v) { return std::sin(v); }));
  Compare("cos", over1(a, koMath::Cos), over1(a, [](double v) { return std::cos(v); }));
  Compare("tan", over1(u, koMath::Tan), over1(u, [](double v) { return std::tan(v); }));
  Compare("atan", over1(x, koMath::Atan), over1(x, [](double v) { return std::atan(v); }));
  Compare("atan2", over2(koMath::Atan2), over2([](double p, double q) { return std::atan2(p, q); }));
  Compare("exp", over1(u, koMath::Exp), over1(u, [](double v) { return std::exp(v); }));
  Compare("pow", over1(g, [](double v) { return koMath::Pow(10.0, v); }),
          over1(g, [](double v) { return std::pow(10.0, v); }));
  Compare("hypot", over2(koMath::Hypot), over2([](double p, double q) { return std::hypot(p, q); }));
  Compare("cosf", overF([](float v) { return koMath::CosF(v * 30.0f); }),
          overF([](float v) { return std::cos(v * 30.0f); }));
  Compare("expf", overF(koMath::ExpF), overF([](float v) { return std::exp(v); }));
  for (const auto& [name, value] : ratios) std::printf("ratio %s %.3f\n", name.c_str(), value);
  return 0;
}
