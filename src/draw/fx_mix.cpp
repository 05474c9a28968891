// Colour-mixing blits on the shared skeleton: each member differs only in its pixel rule.
// RGB565 has vector fast paths for the half mix and the additive blend; every other layout
// goes through the effect tables, the alpha blends through exact tables made per call.
#include "draw/fx_mix.h"

#include <algorithm>
#include <cmath>

#include "draw/fx_skeleton.h"
#include "draw/fx_vec.h"
#include "draw/pixelformat.h"

namespace koDraw {

using fx::Comp;
using fx::Placed;
using fx::Span;

namespace {

// ---- skeleton drivers ----

// Runs row(src, dst, w, j) over the drawn area of the skeleton.
template <class Row>
int32_t RunRows(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top, int32_t right,
                int32_t bottom, Row row) {
  Span sp;
  int32_t r = fx::BeginSkeleton(x, y, object, left, top, right, bottom, &sp);
  if (r == 0) return 1;
  if (r < 0) return 0;
  for (int32_t j = 0; j < sp.h; ++j)
    row(sp.src + static_cast<int64_t>(j) * sp.srcPitch,
        sp.dst + static_cast<int64_t>(j) * sp.dstPitch, sp.w, j);
  fx::UnlockPair(object);
  return 1;
}

// Runs body(span) once for members that look at neighbouring pixels.
template <class Body>
int32_t RunSpan(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top, int32_t right,
                int32_t bottom, Body body) {
  Span sp;
  int32_t r = fx::BeginSkeleton(x, y, object, left, top, right, bottom, &sp);
  if (r == 0) return 1;
  if (r < 0) return 0;
  body(sp);
  fx::UnlockPair(object);
  return 1;
}

inline int32_t Clamp31(int64_t v) { return v < 0 ? 0 : (v > 31 ? 31 : static_cast<int32_t>(v)); }

// ---- exact alpha tables ----

// A 64 x 64 table per channel, [s * 64 + d], holding trunc(a*s + (1-a)*d) already shifted
// into the channel's native position. Built for each call from the call's alpha.
uint16_t alphaTable[3][64 * 64];

// True when f lies in [0, 1] and is a whole multiple of 2^-56: then a*s + b*d for channel
// values below 64 is exact in 64-bit integers scaled by 2^56, as it is in extended precision.
bool FitsScale(float f, int bits, uint64_t* scaled) {
  if (!(f >= 0.0f && f <= 1.0f)) return false;
  long double v = std::ldexp(static_cast<long double>(f), bits);
  if (v != std::floor(v)) return false;
  *scaled = static_cast<uint64_t>(v);
  return true;
}
bool FitsFixed(float f, uint64_t* scaled) { return FitsScale(f, 56, scaled); }

void BuildAlphaTable(uint16_t* table, uint32_t maxValue, uint32_t shift, float a) {
  const float b = 1.0f - a;  // the back buffer's share is held as a 32-bit float
  uint64_t A = 0, B = 0;
  if (FitsFixed(a, &A) && FitsFixed(b, &B)) {
    for (uint32_t s = 0; s <= maxValue; ++s) {
      uint64_t base = A * s;
      uint16_t* row = table + s * 64;
      for (uint32_t d = 0; d <= maxValue; ++d)
        row[d] = static_cast<uint16_t>(static_cast<uint32_t>((base + B * d) >> 56) << shift);
    }
    return;
  }
  for (uint32_t s = 0; s <= maxValue; ++s)
    for (uint32_t d = 0; d <= maxValue; ++d) {
      long double v = static_cast<long double>(a) * s + static_cast<long double>(b) * d;
      table[s * 64 + d] =
          static_cast<uint16_t>(static_cast<uint32_t>(fx::TruncLD(v)) << shift);
    }
}

bool ChannelsFitTables() {
  return pixelFormat.redMax < 64 && pixelFormat.greenMax < 64 && pixelFormat.blueMax < 64;
}

// Per-pixel form of the alpha rule, for layouts the tables cannot hold.
uint16_t AlphaPixel(uint16_t s, uint16_t d, const float a[3]) {
  const PixelFormat& f = pixelFormat;
  const uint32_t shifts[3] = {f.redShift, f.greenShift, f.blueShift};
  const uint32_t maxes[3] = {f.redMax, f.greenMax, f.blueMax};
  uint32_t out = 0;
  for (int c = 0; c < 3; ++c) {
    uint32_t sc = (s >> shifts[c]) & maxes[c], dc = (d >> shifts[c]) & maxes[c];
    float b = 1.0f - a[c];
    long double v = static_cast<long double>(a[c]) * sc + static_cast<long double>(b) * dc;
    out |= static_cast<uint32_t>(fx::TruncLD(v)) << shifts[c];
  }
  return static_cast<uint16_t>(out);
}

// True when every alpha and its share 1 - a are whole multiples of 2^-bits; A and B get
// them in those units.
bool SharesFit(const float a[3], int bits, uint64_t A[3], uint64_t B[3]) {
  for (int c = 0; c < 3; ++c)
    if (!FitsScale(a[c], bits, &A[c]) || !FitsScale(1.0f - a[c], bits, &B[c])) return false;
  return true;
}

// RGB565 alpha for shares that are whole multiples of 2^-K, K = 8 * (M - 1) + 9 (25 takes
// alphas from 0.25 to 0.75, 33 nearly all from 0.001 to 0.999): a*s + b*d is then an exact
// integer in units of 2^-K. It is summed in 16-bit lanes from M byte digits of the shares
// (the top one up to 512), carrying from digit to digit, and its integer part is the rule's
// truncation.
template <int M>
int32_t AlphaDigits565(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top,
                       int32_t right, int32_t bottom, const uint64_t A[3], const uint64_t B[3]) {
  constexpr int K = 8 * (M - 1) + 9;
  struct Digits {
    fx::V16 a[M], b[M];
  } dg[3];
  for (int c = 0; c < 3; ++c)
    for (int m = 0; m < M; ++m) {
      const uint64_t da = A[c] >> (8 * m), db = B[c] >> (8 * m);
      dg[c].a[m] = fx::Splat(static_cast<uint16_t>(m == M - 1 ? da : da & 255));
      dg[c].b[m] = fx::Splat(static_cast<uint16_t>(m == M - 1 ? db : db & 255));
    }
  auto mix = [](const Digits& k, fx::V16 s, fx::V16 d) {
    fx::V16 q = (k.a[0] * s + k.b[0] * d) >> 8;
    for (int m = 1; m < M - 1; ++m) q = (k.a[m] * s + k.b[m] * d + q) >> 8;
    return (k.a[M - 1] * s + k.b[M - 1] * d + q) >> 9;
  };
  const uint64_t a0 = A[0], a1 = A[1], a2 = A[2], b0 = B[0], b1 = B[1], b2 = B[2];
  return RunRows(x, y, object, left, top, right, bottom,
                 [=](const uint16_t* s, uint16_t* d, int32_t w, int32_t) {
                   int32_t i = 0;
                   const fx::V16 m63 = fx::Splat(63), m31 = fx::Splat(31);
                   for (; i + fx::kLanes <= w; i += fx::kLanes) {
                     fx::V16 sv = fx::Load(s + i), dv = fx::Load(d + i);
                     fx::V16 r = mix(dg[0], sv >> 11, dv >> 11);
                     fx::V16 g = mix(dg[1], (sv >> 5) & m63, (dv >> 5) & m63);
                     fx::V16 b = mix(dg[2], sv & m31, dv & m31);
                     fx::Store(d + i, fx::KeepWhereZero(sv, dv, (r << 11) | (g << 5) | b));
                   }
                   for (; i < w; ++i) {
                     const uint64_t sp = s[i];
                     if (!sp) continue;
                     const uint64_t dp = d[i];
                     uint64_t r = (a0 * (sp >> 11) + b0 * (dp >> 11)) >> K;
                     uint64_t g = (a1 * ((sp >> 5) & 63) + b1 * ((dp >> 5) & 63)) >> K;
                     uint64_t b = (a2 * (sp & 31) + b2 * (dp & 31)) >> K;
                     d[i] = static_cast<uint16_t>((r << 11) | (g << 5) | b);
                   }
                 });
}

int32_t AlphaCommon(int32_t x, int32_t y, const float a[3], int32_t object, int32_t left,
                    int32_t top, int32_t right, int32_t bottom) {
  const PixelFormat& f = pixelFormat;
  if (!ChannelsFitTables()) {
    return RunRows(x, y, object, left, top, right, bottom,
                   [&](const uint16_t* s, uint16_t* d, int32_t w, int32_t) {
                     for (int32_t i = 0; i < w; ++i)
                       if (s[i]) d[i] = AlphaPixel(s[i], d[i], a);
                   });
  }
  if (fx::Is565()) {
    uint64_t A[3], B[3];
    if (SharesFit(a, 25, A, B))
      return AlphaDigits565<3>(x, y, object, left, top, right, bottom, A, B);
    if (SharesFit(a, 33, A, B))
      return AlphaDigits565<4>(x, y, object, left, top, right, bottom, A, B);
    // Other alphas: RGB565 through the exact tables.
    BuildAlphaTable(alphaTable[0], f.redMax, f.redShift, a[0]);
    BuildAlphaTable(alphaTable[1], f.greenMax, f.greenShift, a[1]);
    BuildAlphaTable(alphaTable[2], f.blueMax, f.blueShift, a[2]);
    const uint16_t* tr = alphaTable[0];
    const uint16_t* tg = alphaTable[1];
    const uint16_t* tb = alphaTable[2];
    return RunRows(x, y, object, left, top, right, bottom,
                   [tr, tg, tb](const uint16_t* s, uint16_t* d, int32_t w, int32_t) {
                     for (int32_t i = 0; i < w; ++i) {
                       const uint32_t sp = s[i];
                       if (!sp) continue;
                       const uint32_t dp = d[i];
                       const uint32_t ir = ((sp >> 5) & 0x7C0) | (dp >> 11);
                       const uint32_t ig = ((sp << 1) & 0xFC0) | ((dp >> 5) & 63);
                       const uint32_t ib = ((sp & 31) << 6) | (dp & 31);
                       d[i] = static_cast<uint16_t>(tr[ir] | tg[ig] | tb[ib]);
                     }
                   });
  }
  BuildAlphaTable(alphaTable[0], f.redMax, f.redShift, a[0]);
  BuildAlphaTable(alphaTable[1], f.greenMax, f.greenShift, a[1]);
  BuildAlphaTable(alphaTable[2], f.blueMax, f.blueShift, a[2]);
  const uint32_t rs = f.redShift, gs = f.greenShift, bs = f.blueShift;
  const uint32_t rm = f.redMax, gm = f.greenMax, bm = f.blueMax;
  const uint16_t* tr = alphaTable[0];
  const uint16_t* tg = alphaTable[1];
  const uint16_t* tb = alphaTable[2];
  return RunRows(x, y, object, left, top, right, bottom,
                 [=](const uint16_t* s, uint16_t* d, int32_t w, int32_t) {
                   for (int32_t i = 0; i < w; ++i) {
                     const uint32_t sp = s[i];
                     if (!sp) continue;
                     const uint32_t dp = d[i];
                     d[i] = static_cast<uint16_t>(
                         tr[(((sp >> rs) & rm) << 6) | ((dp >> rs) & rm)] |
                         tg[(((sp >> gs) & gm) << 6) | ((dp >> gs) & gm)] |
                         tb[(((sp >> bs) & bm) << 6) | ((dp >> bs) & bm)]);
                   }
                 });
}

// ---- graded members ----

// The notch counter of the graded members: called at each position before its pixel.
struct Notch {
  int32_t start, step, counter = 0;
  bool Tick(int32_t k) {
    if (k <= (start & 0xFFFF)) return false;
    if (++counter < step) return false;
    counter = 0;
    return true;
  }
};

}  // namespace

int32_t HalfBlit(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top, int32_t right,
                 int32_t bottom) {
  const uint16_t hm = static_cast<uint16_t>(pixelFormat.halfMask);
  const fx::V16 hmv = fx::Splat(hm);
  return RunRows(x, y, object, left, top, right, bottom,
                 [&](const uint16_t* s, uint16_t* d, int32_t w, int32_t) {
                   int32_t i = 0;
                   for (; i + fx::kLanes <= w; i += fx::kLanes) {
                     fx::V16 sv = fx::Load(s + i), dv = fx::Load(d + i);
                     fx::V16 mix = ((sv >> 1) & hmv) + ((dv >> 1) & hmv);
                     fx::Store(d + i, fx::KeepWhereZero(sv, dv, mix));
                   }
                   for (; i < w; ++i)
                     if (s[i])
                       d[i] = static_cast<uint16_t>(((s[i] >> 1) & hm) + ((d[i] >> 1) & hm));
                 });
}

int32_t AlphaBlit(int32_t x, int32_t y, float a, int32_t object, int32_t left, int32_t top,
                  int32_t right, int32_t bottom) {
  const float alphas[3] = {a, a, a};
  return AlphaCommon(x, y, alphas, object, left, top, right, bottom);
}

int32_t AlphaBlitRGB(int32_t x, int32_t y, float aR, float aG, float aB, int32_t object,
                     int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const float alphas[3] = {aR, aG, aB};
  return AlphaCommon(x, y, alphas, object, left, top, right, bottom);
}

int32_t AlphaGradientBlit(int32_t x, int32_t y, float aR, float aG, float aB, int32_t direction,
                          int32_t start, int32_t step, int32_t object, int32_t left, int32_t top,
                          int32_t right, int32_t bottom) {
  const PixelFormat& f = pixelFormat;
  const uint32_t shifts[3] = {f.redShift, f.greenShift, f.blueShift};
  const uint32_t maxes[3] = {f.redMax, f.greenMax, f.blueMax};
  const float initial[3] = {1.0f - aR, 1.0f - aG, 1.0f - aB};
  float share[3] = {initial[0], initial[1], initial[2]};  // the back buffer's shares
  Notch notch{start, step};
  auto lower = [&]() {
    for (float& v : share) {
      v -= 0.03125f;
      if (v < 0.0f) v = 0.0f;
    }
  };
  auto pixel = [&](uint16_t s, uint16_t d) {
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
      uint32_t sc = (s >> shifts[c]) & maxes[c], dc = (d >> shifts[c]) & maxes[c];
      float rest = 1.0f - share[c];
      long double v = static_cast<long double>(dc) * share[c] + static_cast<long double>(sc) * rest;
      out |= static_cast<uint32_t>(fx::TruncLD(v)) << shifts[c];
    }
    return static_cast<uint16_t>(out);
  };
  return RunRows(x, y, object, left, top, right, bottom,
                 [&](const uint16_t* s, uint16_t* d, int32_t w, int32_t j) {
                   if (direction == 0) {
                     std::copy(initial, initial + 3, share);
                     notch.counter = 0;
                   } else if (notch.Tick(j)) {
                     lower();
                   }
                   for (int32_t i = 0; i < w; ++i) {
                     if (direction == 0 && notch.Tick(i)) lower();
                     if (s[i]) d[i] = pixel(s[i], d[i]);
                   }
                 });
}

int32_t FadeBlitRGB(int32_t x, int32_t y, int32_t levelR, int32_t levelG, int32_t levelB,
                    int32_t object, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const uint16_t(*tr)[32] = crossFadeTable[0][Clamp31(31 - int64_t(levelR))];
  const uint16_t(*tg)[32] = crossFadeTable[1][Clamp31(31 - int64_t(levelG))];
  const uint16_t(*tb)[32] = crossFadeTable[2][Clamp31(31 - int64_t(levelB))];
  return RunRows(x, y, object, left, top, right, bottom,
                 [&](const uint16_t* s, uint16_t* d, int32_t w, int32_t) {
                   for (int32_t i = 0; i < w; ++i) {
                     if (!s[i]) continue;
                     const uint8_t* cs = Comp(s[i]);
                     const uint8_t* cd = Comp(d[i]);
                     d[i] = tr[cs[0]][cd[0]] | tg[cs[1]][cd[1]] | tb[cs[2]][cd[2]];
                   }
                 });
}

int32_t FadeBlit(int32_t x, int32_t y, int32_t level, int32_t object, int32_t left, int32_t top,
                 int32_t right, int32_t bottom) {
  return FadeBlitRGB(x, y, level, level, level, object, left, top, right, bottom);
}

int32_t FadeGradientBlit(int32_t x, int32_t y, int32_t levelR, int32_t levelG, int32_t levelB,
                         int32_t direction, int32_t start, int32_t step, int32_t object,
                         int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const int32_t initial[3] = {Clamp31(31 - int64_t(levelR)), Clamp31(31 - int64_t(levelG)),
                              Clamp31(31 - int64_t(levelB))};
  int32_t idx[3] = {initial[0], initial[1], initial[2]};
  Notch notch{start, step};
  auto lower = [&]() {
    for (int32_t& v : idx)
      if (v > 0) --v;
  };
  return RunRows(x, y, object, left, top, right, bottom,
                 [&](const uint16_t* s, uint16_t* d, int32_t w, int32_t j) {
                   if (direction == 0) {
                     std::copy(initial, initial + 3, idx);
                     notch.counter = 0;
                   } else if (notch.Tick(j)) {
                     lower();
                   }
                   for (int32_t i = 0; i < w; ++i) {
                     if (direction == 0 && notch.Tick(i)) lower();
                     if (!s[i]) continue;
                     const uint8_t* cs = Comp(s[i]);
                     const uint8_t* cd = Comp(d[i]);
                     d[i] = crossFadeTable[0][idx[0]][cs[0]][cd[0]] |
                            crossFadeTable[1][idx[1]][cs[1]][cd[1]] |
                            crossFadeTable[2][idx[2]][cs[2]][cd[2]];
                   }
                 });
}

namespace {

int32_t AddWithIndex(int32_t x, int32_t y, int32_t a, int32_t object, int32_t left, int32_t top,
                     int32_t right, int32_t bottom) {
  const uint16_t(*tr)[32] = fadeAddTable[0][a];
  const uint16_t(*tg)[32] = fadeAddTable[1][a];
  const uint16_t(*tb)[32] = fadeAddTable[2][a];
  return RunRows(x, y, object, left, top, right, bottom,
                 [&](const uint16_t* s, uint16_t* d, int32_t w, int32_t) {
                   for (int32_t i = 0; i < w; ++i) {
                     if (!s[i]) continue;
                     const uint8_t* cs = Comp(s[i]);
                     const uint8_t* cd = Comp(d[i]);
                     d[i] = tr[cs[0]][cd[0]] | tg[cs[1]][cd[1]] | tb[cs[2]][cd[2]];
                   }
                 });
}

}  // namespace

int32_t AddBlit(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top, int32_t right,
                int32_t bottom) {
  if (!fx::Is565()) return AddWithIndex(x, y, 0, object, left, top, right, bottom);
  // RGB565: min(s + d, 31) on the 5-bit components, which is what the table holds for
  // index 0 (the green component is the upper five of its six bits; its low bit ends 0).
  const fx::V16 m31 = fx::Splat(31);
  return RunRows(x, y, object, left, top, right, bottom,
                 [&](const uint16_t* s, uint16_t* d, int32_t w, int32_t) {
                   int32_t i = 0;
                   for (; i + fx::kLanes <= w; i += fx::kLanes) {
                     fx::V16 sv = fx::Load(s + i), dv = fx::Load(d + i);
                     fx::V16 r = fx::Min((sv >> 11) + (dv >> 11), m31);
                     fx::V16 g = fx::Min(((sv >> 6) & m31) + ((dv >> 6) & m31), m31);
                     fx::V16 b = fx::Min((sv & m31) + (dv & m31), m31);
                     fx::Store(d + i, fx::KeepWhereZero(sv, dv, (r << 11) | (g << 6) | b));
                   }
                   for (; i < w; ++i) {
                     uint32_t sp = s[i], dp = d[i];
                     if (!sp) continue;
                     uint32_t r = std::min((sp >> 11) + (dp >> 11), 31u);
                     uint32_t g = std::min(((sp >> 6) & 31) + ((dp >> 6) & 31), 31u);
                     uint32_t b = std::min((sp & 31) + (dp & 31), 31u);
                     d[i] = static_cast<uint16_t>((r << 11) | (g << 6) | b);
                   }
                 });
}

int32_t AddBlitLevel(int32_t x, int32_t y, float strength, int32_t object, int32_t left,
                     int32_t top, int32_t right, int32_t bottom) {
  int32_t a = static_cast<int32_t>(
      std::clamp<int64_t>(fx::TruncLD(31.0L - static_cast<long double>(strength) * 31), 0, 31));
  return AddWithIndex(x, y, a, object, left, top, right, bottom);
}

int32_t SubtractBlit(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top,
                     int32_t right, int32_t bottom) {
  return RunRows(x, y, object, left, top, right, bottom,
                 [&](const uint16_t* s, uint16_t* d, int32_t w, int32_t) {
                   for (int32_t i = 0; i < w; ++i) {
                     if (!s[i]) continue;
                     uint8_t sr = Comp(s[i])[0];
                     const uint8_t* cd = Comp(d[i]);
                     d[i] = subtractTable[0][cd[0]][sr] | subtractTable[1][cd[1]][sr] |
                            subtractTable[2][cd[2]][sr];
                   }
                 });
}

int32_t DarkBlitRGB(int32_t x, int32_t y, int32_t levelR, int32_t levelG, int32_t levelB,
                    int32_t object, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const int32_t kr = Clamp31(31 - int64_t(levelR)), kg = Clamp31(31 - int64_t(levelG)),
                kb = Clamp31(31 - int64_t(levelB));
  return RunRows(x, y, object, left, top, right, bottom,
                 [&](const uint16_t* s, uint16_t* d, int32_t w, int32_t) {
                   for (int32_t i = 0; i < w; ++i) {
                     if (!s[i]) continue;
                     const uint8_t* cs = Comp(s[i]);
                     d[i] = subtractTable[0][cs[0]][kr] | subtractTable[1][cs[1]][kg] |
                            subtractTable[2][cs[2]][kb];
                   }
                 });
}

int32_t DarkBlit(int32_t x, int32_t y, int32_t level, int32_t object, int32_t left, int32_t top,
                 int32_t right, int32_t bottom) {
  return DarkBlitRGB(x, y, level, level, level, object, left, top, right, bottom);
}

int32_t ChannelBlit(int32_t x, int32_t y, int32_t keepR, int32_t keepG, int32_t keepB,
                    int32_t object, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const uint16_t m = static_cast<uint16_t>((keepR ? pixelFormat.redMask : 0) |
                                           (keepG ? pixelFormat.greenMask : 0) |
                                           (keepB ? pixelFormat.blueMask : 0));
  return RunRows(x, y, object, left, top, right, bottom,
                 [&](const uint16_t* s, uint16_t* d, int32_t w, int32_t) {
                   for (int32_t i = 0; i < w; ++i)
                     if (s[i]) d[i] = s[i] & m;
                 });
}

int32_t ScaleColorBlitRGB(int32_t x, int32_t y, float fR, float fG, float fB, int32_t object,
                          int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const PixelFormat& f = pixelFormat;
  const uint32_t shifts[3] = {f.redShift, f.greenShift, f.blueShift};
  const uint32_t maxes[3] = {f.redMax, f.greenMax, f.blueMax};
  const float factors[3] = {fR, fG, fB};
  // Each channel value maps to its scaled, shifted part of the result: 3 x 256 entries.
  static uint16_t scaled[3][256];
  for (int c = 0; c < 3; ++c)
    for (uint32_t v = 0; v <= std::min(maxes[c], 255u); ++v)
      scaled[c][v] = static_cast<uint16_t>(
          static_cast<uint32_t>(fx::TruncLD(static_cast<long double>(v) * factors[c]))
          << shifts[c]);
  const uint32_t rm = std::min(f.redMax, 255u), gm = std::min(f.greenMax, 255u),
                 bm = std::min(f.blueMax, 255u);
  return RunRows(x, y, object, left, top, right, bottom,
                 [&](const uint16_t* s, uint16_t* d, int32_t w, int32_t) {
                   for (int32_t i = 0; i < w; ++i) {
                     uint32_t p = s[i];
                     if (!p) continue;
                     d[i] = scaled[0][(p >> shifts[0]) & rm] | scaled[1][(p >> shifts[1]) & gm] |
                            scaled[2][(p >> shifts[2]) & bm];
                   }
                 });
}

int32_t ScaleColorBlit(int32_t x, int32_t y, float f, int32_t object, int32_t left, int32_t top,
                       int32_t right, int32_t bottom) {
  return ScaleColorBlitRGB(x, y, f, f, f, object, left, top, right, bottom);
}

int32_t GrayBlit(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top, int32_t right,
                 int32_t bottom) {
  return RunRows(x, y, object, left, top, right, bottom,
                 [&](const uint16_t* s, uint16_t* d, int32_t w, int32_t) {
                   for (int32_t i = 0; i < w; ++i) {
                     if (!s[i]) continue;
                     const uint8_t* cs = Comp(s[i]);
                     uint32_t v = greyTable[cs[0] + cs[1] + cs[2]];
                     d[i] = Placed(v, v, v);
                   }
                 });
}

int32_t SmoothEdgeBlit(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top,
                       int32_t right, int32_t bottom) {
  return RunSpan(x, y, object, left, top, right, bottom, [&](const Span& sp) {
    for (int32_t j = 0; j < sp.h; ++j) {
      const uint16_t* s = sp.src + static_cast<int64_t>(j) * sp.srcPitch;
      uint16_t* d = sp.dst + static_cast<int64_t>(j) * sp.dstPitch;
      for (int32_t i = 0; i < sp.w; ++i) {
        if (!s[i]) continue;
        const uint8_t* c = Comp(s[i]);
        uint32_t r = c[0], g = c[1], b = c[2], n = 1;
        auto take = [&](uint16_t back) {
          const uint8_t* cb = Comp(back);
          r += cb[0], g += cb[1], b += cb[2], ++n;
        };
        if (i > 0 && s[i - 1] == 0) take(d[i - 1]);
        if (i < sp.w - 1 && s[i + 1] == 0) take(d[i + 1]);
        if (j > 0 && s[i - sp.srcPitch] == 0) take(d[i - sp.dstPitch]);
        if (j < sp.h - 1 && s[i + sp.srcPitch] == 0) take(d[i + sp.dstPitch]);
        d[i] = n < 2 ? s[i] : Placed(r / n, g / n, b / n);
      }
    }
  });
}

int32_t BlurBlit(int32_t x, int32_t y, int32_t n, int32_t object, int32_t left, int32_t top,
                 int32_t right, int32_t bottom) {
  return RunSpan(x, y, object, left, top, right, bottom, [&](const Span& sp) {
    if (n < 1) return;
    // A window wider than the area reaches left of it (or above it): only within the source.
    if ((n > sp.w && sp.left + sp.w - n < 0) || (n > sp.h && sp.top + sp.h - n < 0)) return;
    const uint32_t n2 = static_cast<uint32_t>(n) * static_cast<uint32_t>(n);
    for (int32_t j = 0; j < sp.h; ++j) {
      const int32_t wy = j + n > sp.h ? sp.h - n : j;
      const uint16_t* s = sp.src + static_cast<int64_t>(j) * sp.srcPitch;
      uint16_t* d = sp.dst + static_cast<int64_t>(j) * sp.dstPitch;
      for (int32_t i = 0; i < sp.w; ++i) {
        if (!s[i]) continue;
        const int32_t wx = i + n > sp.w ? sp.w - n : i;
        uint32_t r = 0, g = 0, b = 0;
        for (int32_t v = 0; v < n; ++v) {
          const uint16_t* row = sp.src + static_cast<int64_t>(wy + v) * sp.srcPitch + wx;
          for (int32_t u = 0; u < n; ++u) {
            const uint8_t* c = Comp(row[u]);
            r += c[0], g += c[1], b += c[2];
          }
        }
        d[i] = Placed(r / n2, g / n2, b / n2);
      }
    }
  });
}

int32_t DisplaceBlit(int32_t x, int32_t y, float strength, int32_t object, int32_t left,
                     int32_t top, int32_t right, int32_t bottom) {
  const int64_t k = fx::TruncLD(static_cast<long double>(strength) * 31);
  return RunSpan(x, y, object, left, top, right, bottom, [&](const Span& sp) {
    for (int32_t j = 0; j < sp.h; ++j) {
      const uint16_t* s = sp.src + static_cast<int64_t>(j) * sp.srcPitch;
      uint16_t* d = sp.dst + static_cast<int64_t>(j) * sp.dstPitch;
      for (int32_t i = 0; i < sp.w; ++i) {
        if (!s[i]) continue;
        int64_t v = static_cast<int64_t>(Comp(s[i])[0]) - k;
        if (v < 1) v = 0;
        if (v >= sp.h - j) v = 0;
        d[i] = d[i + v * sp.dstPitch];
      }
    }
  });
}

}  // namespace koDraw
