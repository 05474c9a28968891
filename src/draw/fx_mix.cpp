// SPDX-License-Identifier: Zlib
// Colour-mixing blits on the shared skeleton: each member differs only in its pixel rule.
// RGB565 has vector fast paths for the half mix and the additive blend, and both layouts one
// for the alpha blend; the other members go through the effect tables.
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
  // Three outcomes: 0 ends the call with 1 and a negative value ends it with 0, both before a row
  // runs and without UnlockPair. The unlock below therefore pairs with a positive result alone.
  int32_t r = fx::BeginSkeleton(x, y, object, left, top, right, bottom, &sp);
  if (r == 0) return 1;
  if (r < 0) return 0;
  // j and w count within the drawn area, so an effect that depends on j starts at the area's top
  // row. Pitches are in 16-bit pixels, and the product is formed in 64 bits so that a large row
  // offset can't overflow.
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
  // Same contract as RunRows, but the body gets the whole span and can reach the rows above and
  // below a pixel. A return inside the body, as in BlurBlit, leaves just the lambda, so UnlockPair
  // still runs and the call returns 1.
  Span sp;
  int32_t r = fx::BeginSkeleton(x, y, object, left, top, right, bottom, &sp);
  if (r == 0) return 1;
  if (r < 0) return 0;
  body(sp);
  fx::UnlockPair(object);
  return 1;
}

// Callers pass 31 - int64_t(level): in 64 bits the subtraction can't overflow for any int32_t, and
// the result is a valid index into 32 entries. Level 20 gives 11, level 40 gives -9 and so 0,
// level -5 gives 36 and so 31.
inline int32_t Clamp31(int64_t v) { return v < 0 ? 0 : (v > 31 ? 31 : static_cast<int32_t>(v)); }

// ---- alpha blend ----
//
// The rule: each native channel trunc(a*s + b*d), b = 1 - a held as a 32-bit float, the
// products in extended precision. Why the digit sums below give it bit for bit: when a and b
// are whole multiples of 2^-K, A = a * 2^K and B = b * 2^K are integers; a*s and b*d (channel
// values below 64) are then exact in extended precision, and so is their sum (below 2^7 and a
// multiple of 2^-37: at most 44 bits), so the rule's result is floor((A*s + B*d) / 2^K). That
// sum is built in 16-bit lanes from digits of A and B, nine bits each and ten for the top one
// (K = 28 with three digits, 37 with four): a digit's a_m*s + b_m*d plus the carry from below
// stays under 2^16 (511*63*2 + 126, and 1024*63 + 126 on top, since a_top + b_top <= 1024),
// and handing floor(x / 2^9) upwards is exact because floor((c + floor(x / n)) / m) =
// floor((c*n + x) / (n*m)) for whole c. Every float alpha from 2^-5 to 1 qualifies with
// K = 28 (its step is at least 2^-28; b's is at least 2^-24), from 2^-14 with K = 37, and 0;
// any other alpha (tinier, negative, above 1, not a number) takes the literal rule pixel by
// pixel. RGB565 and RGB555 share the code; only the channel shifts and masks differ.

bool ChannelsBelow64() {
  // Guards the 16-bit lanes of the digit sums: with channels up to 63 the top sum is at most
  // 1024*63 + 126 = 64638, while a 7-bit channel could reach 1024*127 and wrap.
  return pixelFormat.redMax < 64 && pixelFormat.greenMax < 64 && pixelFormat.blueMax < 64;
}

// The literal rule for one pixel.
uint16_t AlphaPixel(uint16_t s, uint16_t d, const float a[3]) {
  const PixelFormat& f = pixelFormat;
  const uint32_t shifts[3] = {f.redShift, f.greenShift, f.blueShift};
  const uint32_t maxes[3] = {f.redMax, f.greenMax, f.blueMax};
  uint32_t out = 0;
  for (int c = 0; c < 3; ++c) {
    uint32_t sc = (s >> shifts[c]) & maxes[c], dc = (d >> shifts[c]) & maxes[c];
    // The share is rounded to float before use, exactly as MakeShares does it. Computed in double
    // it would differ for an alpha such as 0.01f, and the two paths would no longer agree.
    float b = 1.0f - a[c];
    // Both products are exact in double (a float times a channel below 2^16).
    const int64_t v = fx::TruncExtendedSum(static_cast<double>(a[c]) * sc,
                                           static_cast<double>(b) * dc);
    out |= static_cast<uint32_t>(v) << shifts[c];
  }
  return static_cast<uint16_t>(out);
}

// f * 2^bits when f lies in [0, 1] and that is a whole number.
bool FitsScale(float f, int bits, uint64_t* scaled) {
  // Written as a negated range test so that a NaN, for which both comparisons are false, is
  // refused too.
  if (!(f >= 0.0f && f <= 1.0f)) return false;
  // Scaling by a power of two is exact, so the floor test below really asks whether f is a
  // multiple of 2^-bits. 0.5 with 28 bits gives 2^27 and passes; 2^-30 gives 0.25 and fails, but
  // with 37 bits it gives 128.
  long double v = std::ldexp(static_cast<long double>(f), bits);
  if (v != std::floor(v)) return false;
  *scaled = static_cast<uint64_t>(v);
  return true;
}

// Filled by MakeShares and read by AlphaRows: the vector loop uses the digits, the end of a row
// the whole A and B. With M = 3 the fourth digit stays unset, so the same M has to be used for
// filling and reading.
struct AlphaShares {
  uint64_t A[3], B[3];       // a * 2^K and b * 2^K per channel
  uint16_t da[3][4], db[3][4];  // their digits, lowest first
  uint32_t shift[3], mask[3];
};

// True when every alpha and its share 1 - a are whole multiples of 2^-K, K = 9 * (M - 1) + 10.
template <int M>
bool MakeShares(const float a[3], AlphaShares* k) {
  constexpr int K = 9 * (M - 1) + 10;
  const PixelFormat& f = pixelFormat;
  const uint32_t shifts[3] = {f.redShift, f.greenShift, f.blueShift};
  const uint32_t maxes[3] = {f.redMax, f.greenMax, f.blueMax};
  for (int c = 0; c < 3; ++c) {
    // One channel that doesn't fit refuses all three, since the rows run with a single K. On false
    // the struct may be partly filled and must not be used until a later MakeShares succeeds.
    if (!FitsScale(a[c], K, &k->A[c]) || !FitsScale(1.0f - a[c], K, &k->B[c])) return false;
    for (int m = 0; m < M; ++m) {
      // The top digit keeps all remaining bits because it can reach 1024, which a nine-bit mask
      // would turn into 0. With M = 3, alpha 1 has A = 2^28 and digits 0, 0, 1024; alpha 0.5 has
      // 0, 0, 512.
      const uint64_t low = m == M - 1 ? ~0ull : 511u;
      k->da[c][m] = static_cast<uint16_t>((k->A[c] >> (9 * m)) & low);
      k->db[c][m] = static_cast<uint16_t>((k->B[c] >> (9 * m)) & low);
    }
    k->shift[c] = shifts[c];
    k->mask[c] = maxes[c];
  }
  return true;
}

// Works up from the lowest digit, passing the carry on through q; the last shift is 10 because the
// top digit is scaled to 1024. For alpha 0.5, s = 31 and d = 10 the lower digits give 0 and the
// top one (512*31 + 512*10) >> 10 = 20. The lanes must be unsigned 16-bit, as the sums use the top
// bit.
template <class V, int M>
[[gnu::always_inline]] inline V MixDigits(const V* a, const V* b, V s, V d) {
  V q = (a[0] * s + b[0] * d) >> 9;
  for (int m = 1; m < M - 1; ++m) q = (a[m] * s + b[m] * d + q) >> 9;
  return (a[M - 1] * s + b[M - 1] * d + q) >> 10;
}

// The drawn area row by row; the constants are made once per call.
template <class V, int M>
[[gnu::always_inline]] inline void AlphaRows(const Span& sp, const AlphaShares& k) {
  constexpr int K = 9 * (M - 1) + 10;
  constexpr int32_t kN = sizeof(V) / sizeof(uint16_t);
  V a[3][M], b[3][M], mask[3];
  for (int c = 0; c < 3; ++c) {
    mask[c] = fx::Splat<V>(static_cast<uint16_t>(k.mask[c]));
    for (int m = 0; m < M; ++m) a[c][m] = fx::Splat<V>(k.da[c][m]), b[c][m] = fx::Splat<V>(k.db[c][m]);
  }
  const uint32_t s0 = k.shift[0], s1 = k.shift[1], s2 = k.shift[2];
  for (int32_t j = 0; j < sp.h; ++j) {
    const uint16_t* s = sp.src + static_cast<int64_t>(j) * sp.srcPitch;
    uint16_t* d = sp.dst + static_cast<int64_t>(j) * sp.dstPitch;
    int32_t i = 0;
    // Stops before a vector would cross the end of the row, since storing it would rewrite pixels
    // to the right of the drawn area.
    for (; i + kN <= sp.w; i += kN) {
      const V sv = fx::Load<V>(s + i), dv = fx::Load<V>(d + i);
      const V r = MixDigits<V, M>(a[0], b[0], (sv >> s0) & mask[0], (dv >> s0) & mask[0]);
      const V g = MixDigits<V, M>(a[1], b[1], (sv >> s1) & mask[1], (dv >> s1) & mask[1]);
      const V bl = MixDigits<V, M>(a[2], b[2], (sv >> s2) & mask[2], (dv >> s2) & mask[2]);
      // The channels need no mask before they are joined: the shares add up to 1 apart from float
      // rounding, so a result can't exceed the channel's maximum. Lanes whose source is 0 keep the
      // destination, matching the skip in the loop below.
      fx::Store(d + i, fx::KeepWhereZero(sv, dv, (r << s0) | (g << s1) | (bl << s2)));
    }
    for (; i < sp.w; ++i) {  // the same sums, whole, for the last pixels of the row
      const uint32_t sp0 = s[i];
      if (!sp0) continue;
      const uint32_t dp = d[i];
      uint32_t out = 0;
      for (int c = 0; c < 3; ++c) {
        // 64 bits are needed here: A can be 2^28 or 2^37, and times 63 that no longer fits in 32.
        // For alpha 0.5, s = 31 and d = 10 this is (2^27 * 41) >> 28 = 20, the same as the vector
        // path.
        const uint64_t sc = (sp0 >> k.shift[c]) & k.mask[c], dc = (dp >> k.shift[c]) & k.mask[c];
        out |= static_cast<uint32_t>((k.A[c] * sc + k.B[c] * dc) >> K) << k.shift[c];
      }
      d[i] = static_cast<uint16_t>(out);
    }
  }
}

template <int M>
void AlphaRowsSse2(const Span& sp, const AlphaShares& k) {
  AlphaRows<fx::V16, M>(sp, k);
}
// A function of its own, so that the wider instance of AlphaRows, which is forced inline, is built
// under this function's attributes and runs just when fx::useAvx2 is set.
template <int M>
KO_AVX2_FUNCTION void AlphaRowsAvx2(const Span& sp, const AlphaShares& k) {
  AlphaRows<fx::V16x16, M>(sp, k);
}

// M must be the one MakeShares succeeded with, because it fixes both the number of digits and the
// final shift.
template <int M>
int32_t AlphaDigits(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top,
                    int32_t right, int32_t bottom, const AlphaShares& k) {
  return RunSpan(x, y, object, left, top, right, bottom, [&](const Span& sp) {
    if (fx::useAvx2)
      AlphaRowsAvx2<M>(sp, k);
    else
      AlphaRowsSse2<M>(sp, k);
  });
}

int32_t AlphaCommon(int32_t x, int32_t y, const float a[3], int32_t object, int32_t left,
                    int32_t top, int32_t right, int32_t bottom) {
  AlphaShares k;
  // Tries the cheaper three digits first; where both forms fit they give the same pixels. 0.5
  // takes three digits, 0.01f is a multiple of 2^-29 but not of 2^-28 and takes four, and -0.1f
  // falls through to AlphaPixel.
  if (ChannelsBelow64()) {
    if (MakeShares<3>(a, &k)) return AlphaDigits<3>(x, y, object, left, top, right, bottom, k);
    if (MakeShares<4>(a, &k)) return AlphaDigits<4>(x, y, object, left, top, right, bottom, k);
  }
  return RunRows(x, y, object, left, top, right, bottom,
                 [&](const uint16_t* s, uint16_t* d, int32_t w, int32_t) {
                   for (int32_t i = 0; i < w; ++i)
                     if (s[i]) d[i] = AlphaPixel(s[i], d[i], a);
                 });
}

// ---- graded members ----

// The notch counter of the graded members: called at each position before its pixel.
struct Notch {
  // Counts positions past start and reports every step-th one. With start 4 and step 3, Tick is
  // true at 7, 10, 13 and so on; a step of 1 or less makes it true at each position past start. It
  // has to be called once per position, in order, or the notches shift.
  int32_t start, step, counter = 0;
  bool Tick(int32_t k) {
    // Just the low 16 bits of start count, so -1 acts as 65535. Position 0 can't pass this test,
    // so the first row or column is drawn with the initial values.
    if (k <= (start & 0xFFFF)) return false;
    if (++counter < step) return false;
    counter = 0;
    return true;
  }
};

}  // namespace

int32_t HalfBlit(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top, int32_t right,
                 int32_t bottom) {
  // After the shift by one, a channel's lowest bit sits in the top of the channel below it. The
  // mask has to clear those bits, or they would add to the wrong colour.
  const uint16_t hm = static_cast<uint16_t>(pixelFormat.halfMask);
  const fx::V16 hmv = fx::Splat<fx::V16>(hm);
  return RunRows(x, y, object, left, top, right, bottom,
                 [&](const uint16_t* s, uint16_t* d, int32_t w, int32_t) {
                   int32_t i = 0;
                   for (; i + fx::kLanes <= w; i += fx::kLanes) {
                     fx::V16 sv = fx::Load(s + i), dv = fx::Load(d + i);
                     // Both sides are halved before the sum, so a channel can't overflow but the
                     // low bits are lost: 31 with 31 gives 15 + 15 = 30, and 1 with 1 gives 0.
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

// Each notch takes 1/32 from the back buffer's share, so the image grows more opaque along the
// gradient. Direction 0 runs it across the columns and restarts it on each row; other values run
// it down the rows, where share and counter carry over from row to row.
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
    // 0.03125 is exact in float, so the steps add no drift of their own: alpha 0.75 starts with
    // share 0.25 and reaches 0 after 8 notches. From there the clamp holds it at 0.
    for (float& v : share) {
      v -= 0.03125f;
      if (v < 0.0f) v = 0.0f;
    }
  };
  auto pixel = [&](uint16_t s, uint16_t d) {
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
      uint32_t sc = (s >> shifts[c]) & maxes[c], dc = (d >> shifts[c]) & maxes[c];
      // The source's weight is derived from the current share, so the two stay complementary after
      // each notch. At share 0 the weight is 1 and the source pixel comes out unchanged.
      float rest = 1.0f - share[c];
      long double v = static_cast<long double>(dc) * share[c] + static_cast<long double>(sc) * rest;
      out |= static_cast<uint32_t>(fx::TruncLD(v)) << shifts[c];
    }
    return static_cast<uint16_t>(out);
  };
  return RunRows(x, y, object, left, top, right, bottom,
                 [&](const uint16_t* s, uint16_t* d, int32_t w, int32_t j) {
                   // Both the shares and the counter must be reset, otherwise a row would start
                   // with what the end of the previous row left behind.
                   if (direction == 0) {
                     std::copy(initial, initial + 3, share);
                     notch.counter = 0;
                   } else if (notch.Tick(j)) {
                     lower();
                   }
                   for (int32_t i = 0; i < w; ++i) {
                     // Ticks before the test for a zero source pixel, so gaps in the image count
                     // as positions and the notches line up from row to row.
                     if (direction == 0 && notch.Tick(i)) lower();
                     if (s[i]) d[i] = pixel(s[i], d[i]);
                   }
                 });
}

int32_t FadeBlitRGB(int32_t x, int32_t y, int32_t levelR, int32_t levelG, int32_t levelB,
                    int32_t object, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // The table is picked once per channel and call: the first index is the channel, the second 31
  // minus the level, and the remaining two are the source and destination components.
  const uint16_t(*tr)[32] = crossFadeTable[0][Clamp31(31 - int64_t(levelR))];
  const uint16_t(*tg)[32] = crossFadeTable[1][Clamp31(31 - int64_t(levelG))];
  const uint16_t(*tb)[32] = crossFadeTable[2][Clamp31(31 - int64_t(levelB))];
  return RunRows(x, y, object, left, top, right, bottom,
                 [&](const uint16_t* s, uint16_t* d, int32_t w, int32_t) {
                   for (int32_t i = 0; i < w; ++i) {
                     if (!s[i]) continue;
                     const uint8_t* cs = Comp(s[i]);
                     const uint8_t* cd = Comp(d[i]);
                     // The three parts can simply be joined with OR because each table entry
                     // already holds its channel's bits in place in the pixel.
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
  // The table-driven counterpart of AlphaGradientBlit, with the same direction, start and step
  // rules. A notch lowers the index by one, which equals raising the level by one: level 20 starts
  // at index 11 and gets to 0 after 11 notches.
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
                     // The index is looked up per pixel, not once per call as in FadeBlitRGB,
                     // because with direction 0 it can change in the middle of a row.
                     d[i] = crossFadeTable[0][idx[0]][cs[0]][cd[0]] |
                            crossFadeTable[1][idx[1]][cs[1]][cd[1]] |
                            crossFadeTable[2][idx[2]][cs[2]][cd[2]];
                   }
                 });
}

namespace {

// a indexes the tables without a check and must lie in 0 to 31. AddBlit passes 0 and AddBlitLevel
// clamps first.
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
  // The direct sums below have the RGB565 shifts built in, so the other layout has to go through
  // the table.
  if (!fx::Is565()) return AddWithIndex(x, y, 0, object, left, top, right, bottom);
  // RGB565: min(s + d, 31) on the 5-bit components, which is what the table holds for
  // index 0 (the green component is the upper five of its six bits; its low bit ends 0).
  const fx::V16 m31 = fx::Splat<fx::V16>(31);
  return RunRows(x, y, object, left, top, right, bottom,
                 [&](const uint16_t* s, uint16_t* d, int32_t w, int32_t) {
                   int32_t i = 0;
                   for (; i + fx::kLanes <= w; i += fx::kLanes) {
                     fx::V16 sv = fx::Load(s + i), dv = fx::Load(d + i);
                     // Red is the top field, so the shift alone isolates it. The sum is at most 62
                     // and can't wrap the lane before Min cuts it off: 20 + 15 = 35 becomes 31.
                     fx::V16 r = fx::Min((sv >> 11) + (dv >> 11), m31);
                     // Shifting by 6 rather than 5 drops green's lowest bit. Six-bit greens 41 and
                     // 11 become 20 and 5, and their sum 25 goes back as 50.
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
  // Turns strength into an index that falls as strength rises: 1 gives 0, the same table as
  // AddBlit; 0.5 gives 15.5, cut to 15; 0 gives 31. A strength of 2 gives -31, which the clamp
  // brings to 0.
  int32_t a = static_cast<int32_t>(
      std::clamp<int64_t>(fx::TruncExtendedSum(31.0, -(static_cast<double>(strength) * 31)), 0, 31));
  return AddWithIndex(x, y, a, object, left, top, right, bottom);
}

int32_t SubtractBlit(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top,
                     int32_t right, int32_t bottom) {
  return RunRows(x, y, object, left, top, right, bottom,
                 [&](const uint16_t* s, uint16_t* d, int32_t w, int32_t) {
                   for (int32_t i = 0; i < w; ++i) {
                     if (!s[i]) continue;
                     // The source's first component serves as the amount for all three channels;
                     // its other two merely help decide whether the pixel is 0 and skipped. The
                     // table takes the value first and the amount second, so the destination
                     // component comes before sr.
                     uint8_t sr = Comp(s[i])[0];
                     const uint8_t* cd = Comp(d[i]);
                     d[i] = subtractTable[0][cd[0]][sr] | subtractTable[1][cd[1]][sr] |
                            subtractTable[2][cd[2]][sr];
                   }
                 });
}

int32_t DarkBlitRGB(int32_t x, int32_t y, int32_t levelR, int32_t levelG, int32_t levelB,
                    int32_t object, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // Higher levels mean smaller amounts: level 31 gives 0, level 20 gives 11, and levels outside 0
  // to 31 are held at the ends.
  const int32_t kr = Clamp31(31 - int64_t(levelR)), kg = Clamp31(31 - int64_t(levelG)),
                kb = Clamp31(31 - int64_t(levelB));
  return RunRows(x, y, object, left, top, right, bottom,
                 [&](const uint16_t* s, uint16_t* d, int32_t w, int32_t) {
                   for (int32_t i = 0; i < w; ++i) {
                     if (!s[i]) continue;
                     const uint8_t* cs = Comp(s[i]);
                     // Uses the same table as SubtractBlit, but the value is the source's and the
                     // amount is fixed for the call. The back buffer isn't read, so this replaces
                     // pixels instead of mixing them.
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
  // Any nonzero flag keeps its channel. The rows test the unmasked source, so a pixel whose kept
  // channels are all 0 still writes 0 over the destination.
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
  // The table is static and holds the last call's factors, so it must be refilled before the rows
  // run. Results are cut, not rounded: 31 at factor 0.5 gives 15.
  for (int c = 0; c < 3; ++c)
    for (uint32_t v = 0; v <= std::min(maxes[c], 255u); ++v)
      scaled[c][v] = static_cast<uint16_t>(
          static_cast<uint32_t>(fx::TruncLD(static_cast<long double>(v) * factors[c]))
          << shifts[c]);
  // These masks use the same limit as the fill loop, so the rows can't read an entry that this
  // call didn't fill or one past the 256.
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
                     // Indexed by the plain sum of the components; at 31 each that is 93, so the
                     // table needs at least 94 entries.
                     uint32_t v = greyTable[cs[0] + cs[1] + cs[2]];
                     d[i] = Placed(v, v, v);
                   }
                 });
}

// Softens the outline: an image pixel is averaged with the back buffer at those of its four
// neighbours where the source is 0. This blit doesn't write such places, so they still hold the
// background whatever the order of the pixels.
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
        // The position test must come first, as it keeps the neighbour read inside the drawn area.
        // An edge made by the area's border therefore isn't softened.
        if (i > 0 && s[i - 1] == 0) take(d[i - 1]);
        if (i < sp.w - 1 && s[i + 1] == 0) take(d[i + 1]);
        if (j > 0 && s[i - sp.srcPitch] == 0) take(d[i - sp.dstPitch]);
        if (j < sp.h - 1 && s[i + sp.srcPitch] == 0) take(d[i + sp.dstPitch]);
        // With no open neighbour the pixel is copied as it is, which spares it the loss of
        // RGB565's lowest green bit in the components. Otherwise the mean is cut: red 31 beside
        // one background red of 10 gives 41 / 2 = 20.
        d[i] = n < 2 ? s[i] : Placed(r / n, g / n, b / n);
      }
    }
  });
}

int32_t BlurBlit(int32_t x, int32_t y, int32_t n, int32_t object, int32_t left, int32_t top,
                 int32_t right, int32_t bottom) {
  return RunSpan(x, y, object, left, top, right, bottom, [&](const Span& sp) {
    // Leaves the back buffer untouched, and also keeps the divisor n2 below from being 0.
    if (n < 1) return;
    // A window wider than the area reaches left of it (or above it): only within the source.
    if ((n > sp.w && sp.left + sp.w - n < 0) || (n > sp.h && sp.top + sp.h - n < 0)) return;
    const uint32_t n2 = static_cast<uint32_t>(n) * static_cast<uint32_t>(n);
    for (int32_t j = 0; j < sp.h; ++j) {
      // The window starts at the pixel and extends down and right; near the far edges it is moved
      // back to end at the border. In an area 10 wide with n = 4, column 8 averages columns 6 to
      // 9.
      const int32_t wy = j + n > sp.h ? sp.h - n : j;
      const uint16_t* s = sp.src + static_cast<int64_t>(j) * sp.srcPitch;
      uint16_t* d = sp.dst + static_cast<int64_t>(j) * sp.dstPitch;
      for (int32_t i = 0; i < sp.w; ++i) {
        if (!s[i]) continue;
        const int32_t wx = i + n > sp.w ? sp.w - n : i;
        uint32_t r = 0, g = 0, b = 0;
        for (int32_t v = 0; v < n; ++v) {
          // wx and wy can be negative when the window is larger than the area; the check above has
          // made sure that the source reaches that far. Zero pixels inside the window count as
          // black in the mean.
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
  // The threshold that a pixel's first component must exceed to shift anything: strength 0.5 gives
  // 15.5, cut to 15.
  const int64_t k = fx::TruncLD(static_cast<long double>(strength) * 31);
  return RunSpan(x, y, object, left, top, right, bottom, [&](const Span& sp) {
    for (int32_t j = 0; j < sp.h; ++j) {
      const uint16_t* s = sp.src + static_cast<int64_t>(j) * sp.srcPitch;
      uint16_t* d = sp.dst + static_cast<int64_t>(j) * sp.dstPitch;
      for (int32_t i = 0; i < sp.w; ++i) {
        if (!s[i]) continue;
        // The distance in rows: with k = 15 a component of 20 fetches the back-buffer pixel 5 rows
        // below, while 15 or less gives 0 and leaves the pixel as it was.
        int64_t v = static_cast<int64_t>(Comp(s[i])[0]) - k;
        if (v < 1) v = 0;
        // Keeps the read inside the drawn area: with 100 rows, row 97 can reach down at most 2,
        // and a larger distance falls back to 0.
        if (v >= sp.h - j) v = 0;
        // Reads and writes the same buffer, which works because v isn't negative and j runs
        // downwards: the rows below haven't been changed yet. Reversing the row order would fetch
        // pixels that were already displaced.
        d[i] = d[i + v * sp.dstPitch];
      }
    }
  });
}

}  // namespace koDraw
