// SPDX-License-Identifier: Zlib
// Colour-mixing blits: the pixel rules, transparency, clipping and locking, and the fast
// paths checked against the effect tables and the extended-precision alpha rule.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <random>

#include "draw/fx_mix.h"
#include "draw/fx_vec.h"
#include "fx_fixture.h"

using fxtest::Placed565;
using fxtest::Rgb555;
using fxtest::Rgb565;
using fxtest::FxScreen;

namespace {

using Member = std::function<int32_t(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                     int32_t)>;
struct Named {
  const char* name;
  Member call;
};

#define FX_MEMBER(name, ...)                                                          \
  Named {                                                                             \
    #name, [](int32_t x, int32_t y, int32_t o, int32_t l, int32_t t, int32_t r,       \
              int32_t b) { return koDraw::name(x, y, __VA_ARGS__ o, l, t, r, b); }    \
  }

// Every member, with parameters under which a non-zero source changes the back buffer.
std::vector<Named> AllMembers() {
  return {
      FX_MEMBER(HalfBlit),
      FX_MEMBER(AlphaBlit, 0.4f,),
      FX_MEMBER(AlphaBlitRGB, 0.2f, 0.5f, 0.9f,),
      FX_MEMBER(AlphaGradientBlit, 0.5f, 0.5f, 0.5f, 0, 0, 1,),
      FX_MEMBER(FadeBlit, 20,),
      FX_MEMBER(FadeBlitRGB, 5, 20, 31,),
      FX_MEMBER(FadeGradientBlit, 10, 10, 10, 1, 0, 1,),
      FX_MEMBER(AddBlit),
      FX_MEMBER(AddBlitLevel, 0.5f,),
      FX_MEMBER(SubtractBlit),
      FX_MEMBER(DarkBlit, 10,),
      FX_MEMBER(DarkBlitRGB, 10, 20, 30,),
      FX_MEMBER(ChannelBlit, 1, 0, 1,),
      FX_MEMBER(ScaleColorBlit, 0.5f,),
      FX_MEMBER(ScaleColorBlitRGB, 0.5f, 0.25f, 1.0f,),
      FX_MEMBER(GrayBlit),
      FX_MEMBER(SmoothEdgeBlit),
      FX_MEMBER(BlurBlit, 1,),
      FX_MEMBER(DisplaceBlit, 0.0f,),
  };
}

// The alpha rule as written: extended precision, the back buffer's share a 32-bit float.
uint16_t AlphaReference(uint16_t s, uint16_t d, float a) {
  const uint32_t shifts[3] = {11, 5, 0}, maxes[3] = {31, 63, 31};
  uint32_t out = 0;
  float b = 1.0f - a;
  for (int c = 0; c < 3; ++c) {
    uint32_t sc = (s >> shifts[c]) & maxes[c], dc = (d >> shifts[c]) & maxes[c];
    long double v = static_cast<long double>(a) * sc + static_cast<long double>(b) * dc;
    out |= static_cast<uint32_t>(static_cast<int64_t>(v)) << shifts[c];
  }
  return static_cast<uint16_t>(out);
}

// The alpha rule as written, for either layout and a share per channel.
uint16_t AlphaLiteral(uint16_t s, uint16_t d, const float a[3], plat::PixelLayout layout) {
  const bool is565 = layout == plat::PixelLayout::RGB565;
  const uint32_t shifts[3] = {is565 ? 11u : 10u, 5, 0};
  const uint32_t maxes[3] = {31, is565 ? 63u : 31u, 31};
  uint32_t out = 0;
  for (int c = 0; c < 3; ++c) {
    uint32_t sc = (s >> shifts[c]) & maxes[c], dc = (d >> shifts[c]) & maxes[c];
    float b = 1.0f - a[c];
    long double v = static_cast<long double>(a[c]) * sc + static_cast<long double>(b) * dc;
    if (!(v > -1e18L && v < 1e18L)) v = 0;  // not a number: the library writes 0
    out |= static_cast<uint32_t>(static_cast<int64_t>(v)) << shifts[c];
  }
  return static_cast<uint16_t>(out);
}

// Runs the body with the SSE2 form of the fast paths and, where the processor has it, the
// AVX2 form; the choice is put back afterwards.
template <class Body>
void ForEachVectorForm(Body body) {
  const bool saved = koDraw::fx::useAvx2;
  for (bool wide : {false, true}) {
    if (wide && !koDraw::fx::CpuHasAvx2()) continue;
    koDraw::fx::useAvx2 = wide;
    SCOPED_TRACE(wide ? "avx2" : "sse2");
    body();
  }
  koDraw::fx::useAvx2 = saved;
}

}  // namespace

TEST(FxMix, ZeroSourceLeavesBackBufferInEveryMember) {
  for (const Named& m : AllMembers()) {
    FxScreen scr(4, 3);
    // A column of transparent pixels between opaque ones, over a patterned back buffer.
    int32_t obj = scr.Object(3, 3,
                             {Rgb565(31, 63, 31), 0, Rgb565(20, 40, 10),  //
                              Rgb565(5, 10, 15), 0, Rgb565(9, 9, 9),      //
                              Rgb565(31, 0, 0), 0, Rgb565(0, 63, 0)});
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) scr.At(x, y) = Rgb565(3 + x * 5, 7 + y * 9, 20 - x);
    std::vector<uint16_t> before = scr.Pixels();
    EXPECT_EQ(m.call(0, 0, obj, 0, 0, 3, 3), 1) << m.name;
    for (int y = 0; y < 3; ++y) EXPECT_EQ(scr.At(1, y), before[y * 4 + 1]) << m.name;
    EXPECT_EQ(scr.At(3, 0), before[3]) << m.name << " wrote outside the rectangle";
  }
}

TEST(FxMix, PixelRules565) {
  struct Case {
    const char* what;
    Member call;
    uint16_t src, dst, expected;
  };
  auto alpha = [](float a) {
    return [a](int32_t x, int32_t y, int32_t o, int32_t l, int32_t t, int32_t r, int32_t b) {
      return koDraw::AlphaBlit(x, y, a, o, l, t, r, b);
    };
  };
  using namespace koDraw;
  const uint16_t odd = Rgb565(21, 43, 13);  // a lowest green bit the 5-bit paths drop
  const Case cases[] = {
      {"half white over black", HalfBlit, 0xFFFF, 0x0000, 0x7BEF},
      {"alpha 0.5 red 31 over 0 truncates", alpha(0.5f), Rgb565(31, 0, 0), 0, Rgb565(15, 0, 0)},
      {"alpha 1 copies", alpha(1.0f), odd, 0x1234, odd},
      {"alpha 0 keeps", alpha(0.0f), odd, 0x1234, 0x1234},
      {"add", AddBlit, Placed565(20, 20, 20), Placed565(20, 5, 0), Placed565(31, 25, 20)},
      {"add level 1 is add", FX_MEMBER(AddBlitLevel, 1.0f,).call, Placed565(20, 20, 20),
       Placed565(20, 5, 0), Placed565(31, 25, 20)},
      {"add level 0 keeps the back buffer in 5 bits", FX_MEMBER(AddBlitLevel, 0.0f,).call,
       Placed565(20, 20, 20), odd, Placed565(21, 21, 13)},
      {"subtract takes the source red from every channel", SubtractBlit,
       Placed565(10, 31, 31), Placed565(20, 20, 5), Placed565(10, 10, 0)},
      {"dark level 0 is black", FX_MEMBER(DarkBlit, 0,).call, odd, 0x5555, 0},
      {"dark level 31 is the source in 5 bits", FX_MEMBER(DarkBlit, 31,).call, odd, 0x5555,
       Placed565(21, 21, 13)},
      {"dark rgb", FX_MEMBER(DarkBlitRGB, 31, 21, 0,).call, Placed565(20, 20, 20), 0,
       Placed565(20, 10, 0)},
      {"fade 31 copies the source in 5 bits", FX_MEMBER(FadeBlit, 31,).call, odd, 0x5555,
       Placed565(21, 21, 13)},
      {"fade 0 keeps the back buffer in 5 bits", FX_MEMBER(FadeBlit, 0,).call, 0x5555, odd,
       Placed565(21, 21, 13)},
      {"fade 16 mixes through dark", FX_MEMBER(FadeBlit, 16,).call, Placed565(31, 10, 20),
       Placed565(31, 20, 10), Placed565(16 + 15, 0 + 4, 5 + 0)},
      {"channel keeps red and blue", FX_MEMBER(ChannelBlit, 1, 0, 1,).call, 0xFFFF, 0,
       0xF81F},
      {"scale 0.5 per native channel", FX_MEMBER(ScaleColorBlit, 0.5f,).call,
       Rgb565(31, 63, 7), 0, Rgb565(15, 31, 3)},
      {"scale rgb", FX_MEMBER(ScaleColorBlitRGB, 1.0f, 0.0f, 0.5f,).call, Rgb565(31, 63, 31),
       0, Rgb565(31, 0, 15)},
      {"gray", GrayBlit, Placed565(30, 10, 5), 0, Placed565(15, 15, 15)},
      {"blur size 1 copies the source in 5 bits", FX_MEMBER(BlurBlit, 1,).call, odd, 0,
       Placed565(21, 21, 13)},
  };
  for (const Case& c : cases) {
    FxScreen scr(2, 1);
    int32_t obj = scr.Object(1, 1, {c.src});
    scr.At(0, 0) = c.dst;
    EXPECT_EQ(c.call(0, 0, obj, 0, 0, 1, 1), 1) << c.what;
    EXPECT_EQ(scr.At(0, 0), c.expected) << c.what;
  }
}

TEST(FxMix, HalfAndAddIn555) {
  FxScreen scr(2, 1, plat::PixelLayout::RGB555);
  int32_t obj = scr.Object(1, 1, {0x7FFF});
  scr.At(0, 0) = 0;
  koDraw::HalfBlit(0, 0, obj, 0, 0, 1, 1);
  EXPECT_EQ(scr.At(0, 0), 0x3DEF);
  scr.ObjAt(obj, 0, 0) = Rgb555(20, 20, 20);
  scr.At(0, 0) = Rgb555(20, 5, 0);
  koDraw::AddBlit(0, 0, obj, 0, 0, 1, 1);
  EXPECT_EQ(scr.At(0, 0), Rgb555(31, 25, 20));
  // The alpha rule on 5-bit native channels: 0.5 of 31 over 0 truncates to 15.
  scr.ObjAt(obj, 0, 0) = Rgb555(31, 31, 31);
  scr.At(0, 0) = Rgb555(0, 10, 31);
  koDraw::AlphaBlit(0, 0, 0.5f, obj, 0, 0, 1, 1);
  EXPECT_EQ(scr.At(0, 0), Rgb555(15, 20, 31));
  // Half mix in 555 drops each channel's low bit before adding.
  scr.ObjAt(obj, 0, 0) = Rgb555(3, 5, 7);
  scr.At(0, 0) = Rgb555(9, 11, 13);
  koDraw::HalfBlit(0, 0, obj, 0, 0, 1, 1);
  EXPECT_EQ(scr.At(0, 0), Rgb555(1 + 4, 2 + 5, 3 + 6));
}

// Wide rows go through the vector paths and their scalar tails; both must match the rules.
TEST(FxMix, FastPathsMatchTheRules) {
  std::mt19937 rng(7);
  for (auto layout : {plat::PixelLayout::RGB565, plat::PixelLayout::RGB555}) {
    FxScreen scr(37, 5, layout);
    std::vector<uint16_t> src(37 * 5);
    for (uint16_t& p : src) p = rng() % 5 == 0 ? 0 : static_cast<uint16_t>(rng());
    int32_t obj = scr.Object(37, 5, src);
    for (int32_t m = 0; m < 2; ++m) {
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 37; ++x) scr.At(x, y) = static_cast<uint16_t>(rng());
      std::vector<uint16_t> before = scr.Pixels();
      if (m == 0) koDraw::HalfBlit(0, 0, obj, 0, 0, 37, 5);
      else koDraw::AddBlit(0, 0, obj, 0, 0, 37, 5);
      const uint32_t hm = koDraw::pixelFormat.halfMask;
      const std::vector<uint16_t> after = scr.Pixels();
      for (size_t i = 0; i < src.size(); ++i) {
        uint16_t s = src[i], d = before[i], want = d;
        if (s && m == 0) want = static_cast<uint16_t>(((s >> 1) & hm) + ((d >> 1) & hm));
        if (s && m == 1) {
          const uint8_t* cs = koDraw::pixelComponents[s];
          const uint8_t* cd = koDraw::pixelComponents[d];
          want = koDraw::fadeAddTable[0][0][cs[0]][cd[0]] |
                 koDraw::fadeAddTable[1][0][cs[1]][cd[1]] |
                 koDraw::fadeAddTable[2][0][cs[2]][cd[2]];
        }
        ASSERT_EQ(after[i], want) << "member " << m << " pixel " << i;
      }
    }
  }
}

// Every pair of channel values, for alphas that are exact in fixed point and for ones
// (tiny, negative, above 1) that take the extended-precision path.
TEST(FxMix, AlphaMatchesExtendedPrecisionRule) {
  FxScreen scr(64, 64);
  std::vector<uint16_t> src(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) src[y * 64 + x] = Rgb565(x % 32, x, (x * 7 + 3) % 32) | (x == 0);
  int32_t obj = scr.Object(64, 64, src);
  for (float a : {0.4f, 0.3f, 0.75f, 0.5f, 1.0f, 0.0f, 0.1f, 0.9f, 0.01f, 1e-12f, 0.999999f,
                  -0.25f, 1.5f}) {
    for (int width : {64, 61}) {  // whole vectors, and a scalar tail
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) scr.At(x, y) = Rgb565(y % 32, y, (y * 5 + 1) % 32);
      std::vector<uint16_t> before = scr.Pixels();
      koDraw::AlphaBlit(0, 0, a, obj, 0, 0, width, 64);
      std::vector<uint16_t> after = scr.Pixels();
      for (int i = 0; i < 64 * 64; ++i) {
        uint16_t want = i % 64 < width ? AlphaReference(src[i], before[i], a) : before[i];
        ASSERT_EQ(after[i], want) << "a " << a << " width " << width << " @" << i;
      }
    }
  }
  // Separate shares per channel take the same paths.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) scr.At(x, y) = Rgb565(y % 32, y, (y * 5 + 1) % 32);
  std::vector<uint16_t> before = scr.Pixels();
  koDraw::AlphaBlitRGB(0, 0, 0.25f, 0.6f, 0.9f, obj, 0, 0, 64, 64);
  const std::vector<uint16_t> mixed = scr.Pixels();
  for (int i = 0; i < 64 * 64; ++i) {
    uint16_t r = AlphaReference(src[i], before[i], 0.25f) & 0xF800;
    uint16_t g = AlphaReference(src[i], before[i], 0.6f) & 0x07E0;
    uint16_t b = AlphaReference(src[i], before[i], 0.9f) & 0x001F;
    ASSERT_EQ(mixed[i], r | g | b) << i;
  }
}

// Random pixels (a fifth of the source transparent) and random shares, in both layouts and
// both vector forms, against the rule written plainly; a width of 37 leaves a scalar tail
// after whole vectors of 8 and 16.
TEST(FxMix, AlphaFastPathsMatchTheLiteralRule) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  auto randomShare = [&](int kind) {
    switch (kind) {
      case 0: return unit(rng);                               // three digits
      case 1: return std::ldexp(unit(rng), -6);               // four digits
      case 2: return std::ldexp(unit(rng), -20);              // the literal path
      default: return static_cast<float>(rng() % 33) / 32;    // exact steps, 0 and 1
    }
  };
  const int32_t W = 37, H = 9;
  for (auto layout : {plat::PixelLayout::RGB565, plat::PixelLayout::RGB555}) {
    SCOPED_TRACE(layout == plat::PixelLayout::RGB565 ? "565" : "555");
    FxScreen scr(W, H, layout);
    std::vector<uint16_t> src(W * H);
    for (uint16_t& p : src) p = rng() % 5 == 0 ? 0 : static_cast<uint16_t>(rng());
    if (layout == plat::PixelLayout::RGB555)
      for (uint16_t& p : src) p &= 0x7FFF;
    int32_t obj = scr.Object(W, H, src);
    ForEachVectorForm([&] {
      for (int round = 0; round < 60; ++round) {
        float a[3];
        const int kind = round % 4;
        for (float& v : a) v = randomShare(kind);
        if (round % 8 < 4) a[1] = a[2] = a[0];  // AlphaBlit; the others AlphaBlitRGB
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < W; ++x) scr.At(x, y) = static_cast<uint16_t>(rng());
        const std::vector<uint16_t> before = scr.Pixels();
        if (a[0] == a[1] && a[1] == a[2])
          koDraw::AlphaBlit(0, 0, a[0], obj, 0, 0, W, H);
        else
          koDraw::AlphaBlitRGB(0, 0, a[0], a[1], a[2], obj, 0, 0, W, H);
        const std::vector<uint16_t> after = scr.Pixels();
        for (size_t i = 0; i < src.size(); ++i) {
          uint16_t want = src[i] ? AlphaLiteral(src[i], before[i], a, layout) : before[i];
          ASSERT_EQ(after[i], want) << "shares " << a[0] << " " << a[1] << " " << a[2]
                                    << " pixel " << i;
        }
      }
    });
  }
}

// Sums whose extended-precision rounding a wider or narrower format would not reproduce,
// worked out by hand: below 5 the extended grid is 2^-61 apart, below 4 and 1 (powers of
// two) 2^-62 and 2^-64, below 2^62 0.25, and between 2^62 and 2^63 0.5.
TEST(FxMix, ExtendedSumRoundsAsExtendedPrecision) {
  const double inf = HUGE_VAL, nan = std::nan("");
  const struct {
    double x, y;
    int64_t want;
  } cases[] = {
      {5, -0x1p-70, 5},              // rounded back to 5 (a 113-bit format gives 4)
      {5, -0x1p-61, 4},              // on the grid
      {5, -0x1p-62, 5},              // a tie goes to the even 5
      {5, -0x1.000002p-62, 4},       // just past the tie
      {4, -0x1p-63, 4},              // a tie below a power of two
      {4, -0x1.8p-63, 3},
      {1, -0x1p-65, 1},
      {1, -0x1.0000000000001p-65, 0},
      {-5, 0x1p-70, -5},
      {-5, 0x1p-60, -4},
      {31, -31 * 0x1p-70, 31},       // AddBlitLevel's 31 - strength * 31
      {31, -31 * 0x1p-50, 30},
      {0x1p62, -0.25, (int64_t{1} << 62) - 1},  // double alone would round to 2^62
      {0x1p62, -0.125, int64_t{1} << 62},
      {9.0e18, -0.25, 0},            // rounds up to the limit, which is out of range
      {9.0e18, -0.5, 8999999999999999999},
      {-9.0e18, 0.5, -8999999999999999999},
      {0.75, 0.25, 1},
      {0.5, -1e-300, 0},
      {1e300, 1e300, 0},
      {inf, -inf, 0},
      {nan, 1, 0},
      {inf, 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(koDraw::fx::TruncExtendedSum(c.x, c.y), c.want) << c.x << " + " << c.y;
    EXPECT_EQ(koDraw::fx::TruncExtendedSumWritten(c.x, c.y), c.want) << c.x << " + " << c.y;
  }
}

// Where long double is the extended format, the written-out rounding agrees with it on the
// alpha rule's sums of float-times-channel products, many of them near whole numbers.
TEST(FxMix, WrittenExtendedSumAgreesWithLongDouble) {
  if (LDBL_MANT_DIG != 64) GTEST_SKIP() << "long double is not the extended format here";
  std::mt19937 rng(5);
  for (int i = 0; i < 200000; ++i) {
    const float a = std::ldexp(static_cast<float>(rng() % 0x1000000) / 0x1000000,
                               -static_cast<int>(rng() % 130)) * (rng() % 2 ? -1.0f : 1.0f);
    const float b = i % 3 == 0 ? 1.0f : 1.0f - a;
    const double x = static_cast<double>(a) * (rng() % 64), y = static_cast<double>(b) * (rng() % 64);
    const long double want = static_cast<long double>(x) + static_cast<long double>(y);
    ASSERT_EQ(koDraw::fx::TruncExtendedSumWritten(x, y), koDraw::fx::TruncLD(want))
        << std::hexfloat << x << " + " << y;
  }
}

// The alpha rule's exactness argument, checked on its own terms in every build: for alphas
// whose a and 1 - a are whole multiples of 2^-K, the rule in extended precision is
// floor((A*s + B*d) / 2^K) in integers, for every pair of channel values.
TEST(FxMix, AlphaExactnessArgumentHolds) {
  std::mt19937 rng(17);
  std::vector<float> alphas = {1.0f, 0.0f, 0.5f, 0x1p-5f, 0x1p-14f, 1.0f - 0x1p-24f,
                               0x1p-5f + 0x1p-28f, 0x1p-14f + 0x1p-37f};
  for (int i = 0; i < 40; ++i) alphas.push_back(std::ldexp(float(rng() % 0x1000000), -24));
  for (int i = 0; i < 40; ++i) alphas.push_back(std::ldexp(float(rng() % 0x800000), -36));
  for (float a : alphas) {
    const float b = 1.0f - a;
    const int K = std::ldexp(a, 28) == std::floor(std::ldexp(a, 28)) &&
                          std::ldexp(b, 28) == std::floor(std::ldexp(b, 28))
                      ? 28
                      : 37;
    const uint64_t A = static_cast<uint64_t>(std::ldexp(double(a), K));
    const uint64_t B = static_cast<uint64_t>(std::ldexp(double(b), K));
    ASSERT_EQ(std::ldexp(double(A), -K), double(a)) << a << " is not a multiple of 2^-" << K;
    ASSERT_EQ(std::ldexp(double(B), -K), double(b)) << b << " is not a multiple of 2^-" << K;
    for (uint64_t sc = 0; sc < 64; ++sc)
      for (uint64_t dc = 0; dc < 64; ++dc)
        ASSERT_EQ(koDraw::fx::TruncExtendedSum(double(a) * sc, double(b) * dc),
                  static_cast<int64_t>((A * sc + B * dc) >> K))
            << std::hexfloat << a << " " << sc << " " << dc;
  }
}

// The literal path of the alpha blend and the additive level round as extended precision
// does: a tiny negative alpha leaves each channel as it was, a larger one takes one off; a
// tiny strength keeps the add table's last index, a larger one its next to last.
TEST(FxMix, TinyAlphasAndStrengthsRoundAsExtendedPrecision) {
  FxScreen scr(1, 1);
  const int32_t obj = scr.Object(1, 1, {Rgb565(3, 7, 3)});
  const struct {
    float a;
    uint16_t want;
  } alphas[] = {{-0x1p-70f, Rgb565(5, 10, 5)}, {-0x1p-40f, Rgb565(4, 9, 4)}};
  for (const auto& c : alphas) {
    scr.At(0, 0) = Rgb565(5, 10, 5);
    koDraw::AlphaBlit(0, 0, c.a, obj, 0, 0, 1, 1);
    EXPECT_EQ(scr.At(0, 0), c.want) << std::hexfloat << c.a;
  }
  const int32_t white = scr.Object(1, 1, {Rgb565(31, 63, 31)});
  const struct {
    float strength;
    uint16_t want;
  } levels[] = {{0x1p-70f, Placed565(4, 4, 4)}, {0x1p-50f, Placed565(5, 5, 5)}};
  for (const auto& c : levels) {
    scr.At(0, 0) = Placed565(4, 4, 4);
    koDraw::AddBlitLevel(0, 0, c.strength, white, 0, 0, 1, 1);
    EXPECT_EQ(scr.At(0, 0), c.want) << std::hexfloat << c.strength;
  }
}

TEST(FxMix, GradientsStartCountingAfterStart) {
  FxScreen scr(20, 1);
  std::vector<uint16_t> src(20, Rgb565(31, 63, 31));
  int32_t obj = scr.Object(20, 1, src);
  scr.Fill(0);
  koDraw::AlphaGradientBlit(0, 0, 0.0f, 0.0f, 0.0f, 0, 10, 4, obj, 0, 0, 20, 1);
  for (int x = 0; x <= 13; ++x) EXPECT_EQ(scr.At(x, 0), 0) << x;
  // One notch: the source counts 1/32 (31/32 would need a channel of 32 or more to show).
  EXPECT_EQ(scr.At(14, 0), Rgb565(0, 1, 0));
  EXPECT_EQ(scr.At(18, 0), Rgb565(1, 3, 1));  // second notch, 2/32

  // The fade counterpart moves its table index one notch at the same places.
  scr.Fill(0);
  koDraw::FadeGradientBlit(0, 0, 0, 0, 0, 0, 10, 4, obj, 0, 0, 20, 1);
  EXPECT_EQ(scr.At(13, 0), 0);
  EXPECT_EQ(scr.At(14, 0), Placed565(1, 1, 1));
  EXPECT_EQ(scr.At(18, 0), Placed565(2, 2, 2));

  // Down the columns the notch moves once per row, and the clipped rows do not count.
  FxScreen tall(1, 20);
  int32_t col = tall.Object(1, 20, std::vector<uint16_t>(20, Placed565(31, 31, 31)));
  tall.Fill(0);
  koDraw::clipRect.top = 5;
  koDraw::FadeGradientBlit(0, 0, 0, 0, 0, 1, 2, 1, col, 0, 0, 1, 20);
  EXPECT_EQ(tall.At(0, 4), 0);
  EXPECT_EQ(tall.At(0, 7), 0);  // drawn row index 2 is not yet past start
  EXPECT_EQ(tall.At(0, 8), Placed565(1, 1, 1));
  EXPECT_EQ(tall.At(0, 9), Placed565(2, 2, 2));
}

TEST(FxMix, NeighbourhoodMembers) {
  FxScreen scr(3, 3);
  const uint16_t w = Placed565(31, 31, 31);
  // A lone pixel with four transparent neighbours is averaged with the background beneath
  // them (the background under itself is not read).
  int32_t dot = scr.Object(3, 3, {0, 0, 0, 0, w, 0, 0, 0, 0});
  scr.At(1, 0) = Placed565(1, 2, 3), scr.At(0, 1) = Placed565(4, 5, 6);
  scr.At(2, 1) = Placed565(7, 8, 9), scr.At(1, 2) = Placed565(10, 11, 12);
  scr.At(1, 1) = 0xFFFF;
  koDraw::SmoothEdgeBlit(0, 0, dot, 0, 0, 3, 3);
  EXPECT_EQ(scr.At(1, 1), Placed565((31 + 22) / 5, (31 + 26) / 5, (31 + 30) / 5));
  // Drawn alone (a 1 x 1 area) it has no neighbours and is copied unchanged.
  koDraw::SmoothEdgeBlit(0, 0, dot, 1, 1, 2, 2);
  EXPECT_EQ(scr.At(0, 0), w);

  // Box blur of 2: transparent pixels count as black; the last column's window moves left.
  int32_t blk = scr.Object(3, 3, {w, w, w, 0, w, w, 0, 0, w});
  scr.Fill(0);
  koDraw::BlurBlit(0, 0, 2, blk, 0, 0, 3, 3);
  EXPECT_EQ(scr.At(0, 0), Placed565(23, 23, 23));  // 3 of 4 lit
  EXPECT_EQ(scr.At(2, 0), Placed565(31, 31, 31));  // window columns 1-2, rows 0-1
  EXPECT_EQ(scr.At(2, 2), Placed565(23, 23, 23));  // window rows 1-2, columns 1-2
  EXPECT_EQ(scr.At(0, 1), 0);                      // transparent: untouched
}

TEST(FxMix, DisplaceLiftsThePictureBeneath) {
  FxScreen scr(1, 8);
  // Red component 3 lifts by 3 rows; near the bottom the lift would leave the area: none.
  int32_t map = scr.Object(1, 8, {Placed565(3, 0, 0), 0, Placed565(3, 0, 0), 0, 0,
                                  Placed565(3, 0, 0), Placed565(1, 0, 0), 0});
  for (int y = 0; y < 8; ++y) scr.At(0, y) = static_cast<uint16_t>(100 + y);
  koDraw::DisplaceBlit(0, 0, 0.0f, map, 0, 0, 1, 8);
  const uint16_t want[8] = {103, 101, 105, 103, 104, 105, 107, 107};
  for (int y = 0; y < 8; ++y) EXPECT_EQ(scr.At(0, y), want[y]) << y;
  // Strength takes trunc(strength * 31) off the lift: 0.07 takes 2, 2/31 (just below 2) 1.
  for (float strength : {0.07f, 2.0f / 31.0f}) {
    for (int y = 0; y < 8; ++y) scr.At(0, y) = static_cast<uint16_t>(100 + y);
    koDraw::DisplaceBlit(0, 0, strength, map, 0, 0, 1, 8);
    EXPECT_EQ(scr.At(0, 0), strength > 0.068f ? 101 : 102) << strength;
  }
}

TEST(FxMix, ClippingMovesTheSourceAndDecidesTheLock) {
  FxScreen scr(8, 4);
  std::vector<uint16_t> src;
  for (int i = 0; i < 16; ++i) src.push_back(static_cast<uint16_t>(0x100 + i));
  int32_t obj = scr.Object(4, 4, src);
  koDraw::clipRect = {2, 1, 8, 4};
  scr.Fill(0);
  koDraw::ChannelBlit(0, 0, 1, 1, 1, obj, 0, 0, 4, 4);
  EXPECT_EQ(scr.At(2, 1), 0x100 + 6);  // source (2, 1) at the clip corner
  EXPECT_EQ(scr.At(1, 1), 0);
  EXPECT_EQ(scr.At(3, 0), 0);

  // Ending left of the clip returns 1 without a lock; ending exactly on it locks.
  uint32_t writes = scr.Writes();
  EXPECT_EQ(koDraw::HalfBlit(-3, 0, obj, 0, 0, 4, 4), 1);
  EXPECT_EQ(scr.Writes(), writes);
  std::vector<uint16_t> before = scr.Pixels();
  EXPECT_EQ(koDraw::HalfBlit(-2, 0, obj, 0, 0, 4, 4), 1);
  EXPECT_NE(scr.Writes(), writes);
  EXPECT_EQ(scr.Pixels(), before);

  // A source rectangle reaching past its object draws only what the object holds.
  koDraw::clipRect = {0, 0, 8, 4};
  scr.Fill(0);
  EXPECT_EQ(koDraw::ChannelBlit(0, 0, 1, 1, 1, obj, 2, 2, 9, 9), 1);
  EXPECT_EQ(scr.At(1, 1), 0x100 + 15);
  EXPECT_EQ(scr.At(2, 1), 0);
}

TEST(FxMix, FailedLockDrawsNothing) {
  FxScreen scr(4, 4);
  int32_t obj = scr.Object(2, 2, {1, 2, 3, 4});
  scr.Fill(0x1111);
  plat::LoseVideoSurfaces();  // the object is lost, the back buffer (system memory) is not
  std::vector<uint16_t> before = scr.Pixels();
  for (const Named& m : AllMembers()) {
    EXPECT_EQ(m.call(0, 0, obj, 0, 0, 2, 2), 0) << m.name;
    EXPECT_EQ(scr.Pixels(), before) << m.name;
  }
}
