// SPDX-License-Identifier: Zlib
// Geometric effect blits. The rotations keep the fixed-point walk of the rule (coordinates
// times 360, sineTable for sine and cosine) but turn each coordinate's quotient by 360 into a
// source column or row through a table made once per call, and find per row the span of
// columns that lands inside the source, so the inner loop only adds, looks up and copies.
#include "draw/fx_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "draw/blit.h"
#include "draw/fx_skeleton.h"
#include "draw/fx_vec.h"
#include "draw/objects.h"
#include "draw/pixelformat.h"
#include "draw/screen.h"
#include "ko/math.h"
#include "platform/dc.h"
#include "platform/raster.h"

namespace koDraw {

GeometryState geometryState;
// The names the public headers give its members.
decltype(geometryState.rollPhase)& rollPhase = geometryState.rollPhase;

using fx::Span;

namespace {

constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

template <class Body>
int32_t RunSpan(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top, int32_t right,
                int32_t bottom, Body body, bool keepWidth = false, bool keepHeight = false) {
  Span sp;
  int32_t r = fx::BeginSkeleton(x, y, object, left, top, right, bottom, &sp, keepWidth,
                                keepHeight);
  if (r == 0) return 1;
  if (r < 0) return 0;
  body(sp);
  fx::UnlockPair(object);
  return 1;
}

// ---- rotation ----

enum class Kind { Plain, Tile, Zoom, ZoomTile };

// Source coordinate for the quotient k (U / 360 or V / 360): the offset from the surface's
// start (column, or row times pitch), or -1 where the variant draws nothing.
int64_t MapCoord(Kind kind, int64_t k, int32_t off, float zoom, int32_t size, int32_t base,
                 int32_t limit, int32_t pitch) {
  int64_t c = k - off;
  if (kind == Kind::Zoom || kind == Kind::ZoomTile) {
    float q = static_cast<float>(c) / zoom;
    if (!(q > -2147483648.0f && q < 2147483648.0f)) return -1;
    c = static_cast<int64_t>(q);
  }
  if (kind == Kind::Tile || kind == Kind::ZoomTile) {
    if (size <= 0) return -1;
    c = std::llabs(c) % size;
  } else if (c < 0 || c >= size) {
    return -1;
  }
  int64_t at = base + c;
  if (at < 0 || at >= limit) return -1;
  return at * pitch;
}

struct Rotation {
  int32_t dL, dT, dw, dh, sw, sh;
  int64_t x0, x1, y0, y1;  // drawn destination offsets, clipped
  int64_t S, C, U0, V0;
  int32_t offX, offY;
};

// Clipping of the rotations: false when nothing is to be locked.
bool ClipRotation(int32_t dL, int32_t dT, int32_t dR, int32_t dB, int32_t angle, int32_t left,
                  int32_t top, int32_t right, int32_t bottom, Rotation* r) {
  // Sizes beyond 2^30 are refused: the rule's later sums of them would leave 32 bits.
  const int64_t sizes[4] = {int64_t(dR) - dL, int64_t(dB) - dT, int64_t(right) - left, int64_t(bottom) - top};
  for (int64_t v : sizes)
    if (v > (1 << 30) || v < -(1 << 30)) return false;
  r->dL = dL, r->dT = dT, r->dw = dR - dL, r->dh = dB - dT;
  r->sw = right - left, r->sh = bottom - top;
  r->x0 = dL < clipRect.left ? static_cast<int64_t>(clipRect.left) - dL : 0;
  r->x1 = static_cast<int64_t>(dL) + r->dw > clipRect.right
              ? static_cast<int64_t>(clipRect.right) - dL
              : r->dw;
  r->y0 = dT < clipRect.top ? static_cast<int64_t>(clipRect.top) - dT : 0;
  r->y1 = static_cast<int64_t>(dT) + r->dh > clipRect.bottom
              ? static_cast<int64_t>(clipRect.bottom) - dT
              : r->dh;
  if (r->x0 > r->x1 || r->y0 > r->y1) return false;
  // Angles outside 0 to 359 are taken modulo 360, so the table is never left.
  int32_t a = ((angle % 360) + 360) % 360;
  r->S = sineTable[a];
  r->C = sineTable[a + 90];
  return true;
}

// Narrows the clipped offsets to the back buffer.
void KeepInsideBackBuffer(const Span& sp, Rotation* r) {
  r->x0 = std::max<int64_t>(r->x0, -static_cast<int64_t>(r->dL));
  r->x1 = std::min<int64_t>(r->x1, static_cast<int64_t>(sp.dstWidth) - r->dL);
  r->y0 = std::max<int64_t>(r->y0, -static_cast<int64_t>(r->dT));
  r->y1 = std::min<int64_t>(r->y1, static_cast<int64_t>(sp.dstHeight) - r->dT);
}

void StartWalk(Rotation* r) {
  int64_t hw = r->dw >> 1, hh = r->dh >> 1;
  r->U0 = hw * 360 - hw * r->C + hh * r->S;
  r->V0 = hh * 360 - hw * r->S - hh * r->C;
}

int64_t FloorDiv(int64_t n, int64_t d) {  // d > 0
  return n >= 0 ? n / d : -((-n + d - 1) / d);
}
int64_t CeilDiv(int64_t n, int64_t d) { return -FloorDiv(-n, d); }

// The columns X in [x0, x1) whose quotient trunc((base + X * inc) / 360) lies in
// [kLo, kHi]: the quotient bounds become bounds on the linear value, then on X.
void QuotientSpan(int64_t base, int64_t inc, int64_t kLo, int64_t kHi, int64_t x0, int64_t x1,
                  int64_t* a, int64_t* b) {
  const int64_t lo = kLo > 0 ? 360 * kLo : 360 * (kLo - 1) + 1;
  const int64_t hi = kHi >= 0 ? 360 * kHi + 359 : 360 * kHi;
  int64_t first = x0, last = x1 - 1;
  if (inc > 0) {
    first = std::max(first, CeilDiv(lo - base, inc));
    last = std::min(last, FloorDiv(hi - base, inc));
  } else if (inc < 0) {
    first = std::max(first, CeilDiv(base - hi, -inc));
    last = std::min(last, FloorDiv(base - lo, -inc));
  } else if (base < lo || base > hi) {
    last = first - 1;
  }
  *a = first;
  *b = std::max(first, last + 1);
}

constexpr int32_t kMapSize = 1 << 14;
int32_t mapU[kMapSize], mapV[kMapSize];

// Quotient range over the drawn rectangle of base + X * incX + Y * incY (linear, so the
// extremes lie at the corners).
void QuotientRange(int64_t base, int64_t incX, int64_t incY, const Rotation& r, int64_t* kMin,
                   int64_t* kMax) {
  int64_t xs[2] = {r.x0, r.x1 - 1}, ys[2] = {r.y0, r.y1 - 1};
  int64_t lo = INT64_MAX, hi = INT64_MIN;
  for (int64_t X : xs)
    for (int64_t Y : ys) {
      int64_t v = base + X * incX + Y * incY;
      lo = std::min(lo, v), hi = std::max(hi, v);
    }
  *kMin = lo / 360, *kMax = hi / 360;
}

// Fills map[k - kMin] with MapCoord of every quotient k and reports the range of those that
// land inside the source; false when the table cannot hold the range.
bool BuildMap(int32_t* map, int64_t kMin, int64_t kMax, Kind kind, int32_t off, float zoom,
              int32_t size, int32_t base, int32_t limit, int32_t pitch, int64_t* validLo,
              int64_t* validHi) {
  if (kMax - kMin + 1 > kMapSize) return false;
  *validLo = INT64_MAX, *validHi = INT64_MIN;
  for (int64_t k = kMin; k <= kMax; ++k) {
    int64_t m = MapCoord(kind, k, off, zoom, size, base, limit, pitch);
    map[k - kMin] = static_cast<int32_t>(m);
    if (m >= 0) *validLo = std::min(*validLo, k), *validHi = std::max(*validHi, k);
  }
  return true;
}

// The first X after x at which base + X * inc changes sign (negative or not), or end.
int64_t SignChange(int64_t base, int64_t inc, int64_t x, int64_t end) {
  const bool neg = base + x * inc < 0;
  int64_t at = end;
  if (inc > 0 && neg) at = CeilDiv(-base, inc);
  if (inc < 0 && !neg) at = FloorDiv(base, -inc) + 1;
  return std::min(std::max(at, x + 1), end);
}

// floor(n / 360) for 0 <= n < 360 * kMapSize as one multiplication: with m = ceil(2^32 / 360)
// = 11930465, 360 * m = 2^32 + 104, so n * m / 2^32 = n / 360 + n * 104 / (360 * 2^32), and
// the excess stays below 1/360 (the least distance from n / 360 up to the next whole number)
// while n * 104 < 2^32, that is for every n below 41 million; the tables' range is 5.9 million.
inline uint32_t Div360(uint64_t n) { return static_cast<uint32_t>((n * 11930465u) >> 32); }

// One row's span [a, b) through the tables. Why it is the rule bit for bit: U and V walk as
// the rule walks them; on each piece of the row where neither changes sign, trunc(U / 360)
// is floor((U + bias) / 360), bias 359 for negative U and 0 otherwise, and less the lowest
// quotient times 360 that numerator lies in [0, 360 * table size), where Div360 is exact;
// map[k - kMin] holds MapCoord(k), the rule's source coordinate for that quotient. Without
// the tiles the quotients that land inside the source form one interval (MapCoord is monotone
// in k there), so [a, b) holds only such pixels and needs no test; the tiles' wrap can leave
// holes (a tiled rectangle reaching outside its surface), which `holes` tests for.
template <bool holes>
[[gnu::noinline]] void RotateSpan(
    const Span& sp, int64_t row, int64_t a, int64_t b, int64_t Urow, int64_t Vrow, int64_t C,
    int64_t S, int64_t kuMin, int64_t kvMin) {
  const uint16_t* const src = sp.srcBase;  // locals: the stores would make members reload
  uint16_t* const dst = sp.dstBase;
  int64_t X = a;
  while (X < b) {
    const int64_t U = Urow + X * C, V = Vrow + X * S;
    const int64_t end = std::min(SignChange(Urow, C, X, b), SignChange(Vrow, S, X, b));
    uint64_t nu = static_cast<uint64_t>(U + (U < 0 ? 359 : 0) - kuMin * 360);
    uint64_t nv = static_cast<uint64_t>(V + (V < 0 ? 359 : 0) - kvMin * 360);
    const uint64_t c = static_cast<uint64_t>(C), s = static_cast<uint64_t>(S);
    auto pixel = [&](int64_t at, uint64_t n, uint64_t m) {
      const int32_t u = mapU[Div360(n)], v = mapV[Div360(m)];
      if (holes && (u | v) < 0) return;
      // Both are offsets inside the source here, so their sum is one as well.
      const uint16_t p = src[static_cast<uint32_t>(u) + static_cast<uint32_t>(v)];
      if (p) dst[row + at] = p;
    };
    for (; X + 3 < end; X += 4, nu += 4 * c, nv += 4 * s) {  // four at a time: less upkeep
      pixel(X, nu, nv);
      pixel(X + 1, nu + c, nv + s);
      pixel(X + 2, nu + 2 * c, nv + 2 * s);
      pixel(X + 3, nu + 3 * c, nv + 3 * s);
    }
    for (; X < end; ++X, nu += c, nv += s) pixel(X, nu, nv);
  }
}

int32_t Rotate(Kind kind, int32_t dL, int32_t dT, int32_t dR, int32_t dB, int32_t angle,
               float zoom, int32_t object, int32_t left, int32_t top, int32_t right,
               int32_t bottom) {
  Rotation r;
  if (!ClipRotation(dL, dT, dR, dB, angle, left, top, right, bottom, &r)) return 1;
  Span sp;
  if (!fx::LockPair(object, &sp)) return 0;
  KeepInsideBackBuffer(sp, &r);
  if (kind == Kind::Zoom) {
    int64_t zw = fx::TruncLD(static_cast<float>(r.sw) * zoom);
    int64_t zh = fx::TruncLD(static_cast<float>(r.sh) * zoom);
    r.offX = static_cast<int32_t>((r.dw - zw) >> 1);
    r.offY = static_cast<int32_t>((r.dh - zh) >> 1);
  } else {
    r.offX = (r.dw - r.sw) >> 1;
    r.offY = (r.dh - r.sh) >> 1;
  }
  StartWalk(&r);
  if (r.x0 < r.x1 && r.y0 < r.y1) {
    int64_t kuMin, kuMax, kvMin, kvMax, uLo, uHi, vLo, vHi;
    QuotientRange(r.U0, r.C, -r.S, r, &kuMin, &kuMax);
    QuotientRange(r.V0, r.S, r.C, r, &kvMin, &kvMax);
    const bool tables =
        BuildMap(mapU, kuMin, kuMax, kind, r.offX, zoom, r.sw, left, sp.srcWidth, 1, &uLo,
                 &uHi) &&
        BuildMap(mapV, kvMin, kvMax, kind, r.offY, zoom, r.sh, top, sp.srcHeight, sp.srcPitch,
                 &vLo, &vHi);
    const bool holes = kind == Kind::Tile || kind == Kind::ZoomTile;
    for (int64_t Y = r.y0; Y < r.y1; ++Y) {
      const int64_t Urow = r.U0 - Y * r.S, Vrow = r.V0 + Y * r.C;
      const int64_t row = (r.dT + Y) * sp.dstPitch + r.dL;  // index of column X = 0
      if (!tables) {
        // Far out of range or too wide for the tables: the rule pixel by pixel in 64 bits.
        for (int64_t X = r.x0; X < r.x1; ++X) {
          int64_t u = MapCoord(kind, (Urow + X * r.C) / 360, r.offX, zoom, r.sw, left,
                               sp.srcWidth, 1);
          int64_t v = MapCoord(kind, (Vrow + X * r.S) / 360, r.offY, zoom, r.sh, top,
                               sp.srcHeight, sp.srcPitch);
          if (u < 0 || v < 0) continue;
          uint16_t s = sp.srcBase[u + v];
          if (s) sp.dstBase[row + X] = s;
        }
        continue;
      }
      if (uLo > uHi || vLo > vHi) break;  // no quotient maps inside the source
      int64_t a1, b1, a2, b2;
      QuotientSpan(Urow, r.C, uLo, uHi, r.x0, r.x1, &a1, &b1);
      QuotientSpan(Vrow, r.S, vLo, vHi, r.x0, r.x1, &a2, &b2);
      const int64_t a = std::max(a1, a2), b = std::min(b1, b2);
      if (a >= b) continue;
      if (holes)
        RotateSpan<true>(sp, row, a, b, Urow, Vrow, r.C, r.S, kuMin, kvMin);
      else
        RotateSpan<false>(sp, row, a, b, Urow, Vrow, r.C, r.S, kuMin, kvMin);
    }
  }
  fx::UnlockPair(object);
  return 1;
}

}  // namespace

int32_t FlipBlit(int32_t x, int32_t y, int32_t mode, int32_t object, int32_t left, int32_t top,
                 int32_t right, int32_t bottom) {
  const int64_t w0 = int64_t(right) - left, h0 = int64_t(bottom) - top;
  const int32_t x00 = x, y00 = y, l0 = left, t0 = top;
  return RunSpan(x, y, object, left, top, right, bottom, [&](const Span& sp) {
    if (mode < 0 || mode > 3) return;
    const bool mirrorX = mode & 1, mirrorY = mode & 2;
    for (int32_t j = 0; j < sp.h; ++j) {
      int64_t Y = static_cast<int64_t>(sp.y - y00) + j;
      int64_t sy = t0 + (mirrorY ? h0 - 1 - Y : Y);
      if (sy < 0 || sy >= sp.srcHeight) continue;
      const uint16_t* srow = sp.srcBase + sy * sp.srcPitch;
      uint16_t* d = sp.dst + static_cast<int64_t>(j) * sp.dstPitch;
      for (int32_t i = 0; i < sp.w; ++i) {
        int64_t X = static_cast<int64_t>(sp.x - x00) + i;
        int64_t sx = l0 + (mirrorX ? w0 - 1 - X : X);
        if (sx < 0 || sx >= sp.srcWidth) continue;
        uint16_t s = srow[sx];
        if (s) d[i] = s;
      }
    }
  });
}

void LineBlit(int32_t x, int32_t y, int32_t n, int32_t object, int32_t left, int32_t top,
              int32_t right, int32_t bottom) {
  if (n > 0) {
    for (int64_t r = static_cast<int64_t>(top) + n; r < bottom; r += n)
      Draw(x, static_cast<int32_t>(y + r - top), object, left, static_cast<int32_t>(r), right,
           static_cast<int32_t>(r + 1));
  } else if (n < 0) {
    const int64_t gap = -static_cast<int64_t>(n);
    for (int64_t r = int64_t(top) + 1 + std::rand() % gap; r < bottom; r += 1 + std::rand() % gap)
      Draw(x, static_cast<int32_t>(y + r - top), object, left, static_cast<int32_t>(r), right,
           static_cast<int32_t>(r + 1));
  }
}

void JitterBlit(int32_t x, int32_t y, int32_t amplitude, int32_t object, int32_t left,
                int32_t top, int32_t right, int32_t bottom) {
  if (amplitude <= 0) {
    Draw(x, y, object, left, top, right, bottom);
    return;
  }
  const int64_t span = 2 * static_cast<int64_t>(amplitude);
  for (int32_t r = top; r < bottom; ++r)
    Draw(static_cast<int32_t>(x + std::rand() % span - amplitude),
         static_cast<int32_t>(std::clamp<int64_t>(int64_t(y) + r - top, INT32_MIN, INT32_MAX)), object, left, r,
         right, r + 1);
}

void RollBlit(int32_t x, int32_t y, int32_t direction, float speed, int32_t object, int32_t left,
              int32_t top, int32_t right, int32_t bottom) {
  const int64_t H = static_cast<int64_t>(bottom) - top;
  // A drum of one row has no circumference (the rule would divide by H - 1 = 0).
  if (H > 1) {
    auto lastRow = [&](int64_t i) {
      float turned = static_cast<float>(i) + rollPhase;
      double c = koMath::Cos(kTwoPi * turned / static_cast<double>(H - 1));
      return static_cast<int64_t>(c * static_cast<double>(H / 2) + static_cast<double>(H / 2));
    };
    // Only source rows inside the object and destination rows inside clipRect can draw
    // (the blit refuses or clips away the rest), so a huge rectangle costs no more than the
    // object's rows; each row starts where the previous row's stretch ended.
    const plat::Surface* s = ObjectSurface(object);
    const int64_t i0 = std::max<int64_t>(0, -static_cast<int64_t>(top));
    const int64_t i1 = std::min<int64_t>(H, (s ? s->height : 0) - static_cast<int64_t>(top));
    const int64_t rLo = static_cast<int64_t>(clipRect.top) - y;
    const int64_t rHi = static_cast<int64_t>(clipRect.bottom) - y;
    int64_t start = i0 > 0 && i0 < i1 ? lastRow(i0 - 1) + 1 : 0;
    for (int64_t i = i0; i < i1; ++i) {
      int64_t e = lastRow(i);
      const int32_t row = static_cast<int32_t>(top + i);
      for (int64_t r = std::max(start, rLo); r <= e && r < rHi; ++r)
        DrawSolid(x, static_cast<int32_t>(y + r), object, left, row, right, row + 1);
      start = e + 1;
    }
  }
  // The phase is shared by every caller: a step that gives no finite phase is not taken,
  // or one bad speed would leave every later drum without a picture.
  float next = direction == 0 ? rollPhase - koSystem::frameTime * speed
                              : rollPhase + koSystem::frameTime * speed;
  if (!std::isfinite(next)) return;
  if (direction == 0) {
    if (next < 0) next += H;
  } else {
    if (next >= H) next -= H;
  }
  rollPhase = next;
}

int32_t RippleBlit(int32_t x, int32_t y, int32_t amplitude, int32_t frequency, int32_t step,
                   float scale, float shear, int32_t object, int32_t left, int32_t top,
                   int32_t right, int32_t bottom) {
  return RunSpan(x, y, object, left, top, right, bottom, [&](const Span& sp) {
    if (step < 1) return;  // a step of 0 would never leave the first sample
    const float W = static_cast<float>(right - sp.left), H = static_cast<float>(bottom - sp.top);
    const float du = 2.0f / W, dv = 2.0f / H;
    const int64_t cl = std::max(clipRect.left, 0), cr = std::min(clipRect.right, sp.dstWidth);
    const int64_t ct = std::max(clipRect.top, 0), cb = std::min(clipRect.bottom, sp.dstHeight);
    for (int32_t j = 0; j < sp.h; j += step) {
      const float v = static_cast<float>(j) * dv - 1.0f;
      const uint16_t* s = sp.src + static_cast<int64_t>(j) * sp.srcPitch;
      for (int32_t i = 0; i < sp.w; i += step) {
        const float u = static_cast<float>(i) * du - 1.0f;
        const float M = koMath::ExpF(v * v - u * u);
        const float P = koMath::CosF(sqrtf(u * u + v * v) * static_cast<float>(frequency));
        const float R = static_cast<float>(j) + (P * M + 1.0f) * static_cast<float>(amplitude) / 2.0f;
        const float fx = (static_cast<float>(i) + static_cast<float>(j) * shear) * scale;
        const float fy = R * scale;
        if (!(fx > -1.0e9f && fx < 1.0e9f && fy > -1.0e9f && fy < 1.0e9f)) continue;
        const int64_t X = sp.x + static_cast<int64_t>(fx), Y = sp.y + static_cast<int64_t>(fy);
        if (X < cl || X >= cr || Y < ct || Y >= cb) continue;
        sp.dstBase[Y * sp.dstPitch + X] = s[i];
      }
    }
  });
}

int32_t RotateBlit(int32_t dLeft, int32_t dTop, int32_t dRight, int32_t dBottom, int32_t angle,
                   int32_t object, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return Rotate(Kind::Plain, dLeft, dTop, dRight, dBottom, angle, 1.0f, object, left, top, right,
                bottom);
}

int32_t RotateTileBlit(int32_t dLeft, int32_t dTop, int32_t dRight, int32_t dBottom,
                       int32_t angle, int32_t object, int32_t left, int32_t top, int32_t right,
                       int32_t bottom) {
  return Rotate(Kind::Tile, dLeft, dTop, dRight, dBottom, angle, 1.0f, object, left, top, right,
                bottom);
}

int32_t RotateZoomBlit(int32_t dLeft, int32_t dTop, int32_t dRight, int32_t dBottom,
                       int32_t angle, float zoom, int32_t object, int32_t left, int32_t top,
                       int32_t right, int32_t bottom) {
  return Rotate(Kind::Zoom, dLeft, dTop, dRight, dBottom, angle, zoom, object, left, top, right,
                bottom);
}

int32_t RotateZoomTileBlit(int32_t dLeft, int32_t dTop, int32_t dRight, int32_t dBottom,
                           int32_t angle, float zoom, int32_t object, int32_t left, int32_t top,
                           int32_t right, int32_t bottom) {
  return Rotate(Kind::ZoomTile, dLeft, dTop, dRight, dBottom, angle, zoom, object, left, top,
                right, bottom);
}

int32_t FloorBlit(int32_t dLeft, int32_t dTop, int32_t dRight, int32_t dBottom, int32_t angle,
                  float zoomX, float zoomStepX, float zoomY, float zoomStepY, float scaleR,
                  float scaleG, float scaleB, int32_t object, int32_t left, int32_t top,
                  int32_t right, int32_t bottom) {
  Rotation r;
  if (!ClipRotation(dLeft, dTop, dRight, dBottom, angle, left, top, right, bottom, &r)) return 1;
  Span sp;
  if (!fx::LockPair(object, &sp)) return 0;
  KeepInsideBackBuffer(sp, &r);
  r.offX = (r.dw - r.sw) >> 1;
  r.offY = (r.dh - r.sh) >> 1;
  StartWalk(&r);
  // Each 5-bit component scaled and truncated, placed without a limit.
  uint16_t recolour[3][32];
  const float scales[3] = {scaleR, scaleG, scaleB};
  const uint32_t shifts[3] = {pixelFormat.red5Shift, pixelFormat.green5Shift,
                              pixelFormat.blue5Shift};
  for (int c = 0; c < 3; ++c)
    for (int v = 0; v < 32; ++v) {
      float p = static_cast<float>(v) * scales[c];
      recolour[c][v] =
          static_cast<uint16_t>(static_cast<uint32_t>(fx::TruncLD(p)) << shifts[c]);
    }
  // Rows above the clip are not drawn but still grow the zoom.
  for (int64_t Y = 0; Y < r.y1; ++Y) {
    if (Y >= r.y0 && r.x0 < r.x1) {
      int64_t U = r.U0 - Y * r.S + r.x0 * r.C, V = r.V0 + Y * r.C + r.x0 * r.S;
      uint16_t* d = sp.dstBase + (r.dT + Y) * sp.dstPitch;  // indexed by dL + X: dL may be < 0
      for (int64_t X = r.x0; X < r.x1; ++X, U += r.C, V += r.S) {
        int64_t u = MapCoord(Kind::ZoomTile, U / 360, r.offX, zoomX, r.sw, left, sp.srcWidth, 1);
        int64_t v = MapCoord(Kind::ZoomTile, V / 360, r.offY, zoomY, r.sh, top, sp.srcHeight,
                             sp.srcPitch);
        if (u < 0 || v < 0) continue;
        uint16_t s = sp.srcBase[u + v];
        if (!s) continue;
        const uint8_t* c = fx::Comp(s);
        d[r.dL + X] = recolour[0][c[0]] | recolour[1][c[1]] | recolour[2][c[2]];
      }
    }
    zoomX += zoomStepX;
    zoomY += zoomStepY;
  }
  fx::UnlockPair(object);
  return 1;
}

int32_t SmearBlit(int32_t x, int32_t y, int32_t direction, int32_t position, int32_t object,
                  int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // The smeared side reaches the screen's edge; held to the int range for a far source.
  auto held = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  if (direction == 0) right = held(int64_t(screenWidth) - left);
  if (direction == 2) bottom = held(int64_t(screenHeight) - top);
  // The smeared side may run past the source: only the reads there are checked.
  const bool keepW = direction == 0, keepH = direction == 2;
  return RunSpan(
      x, y, object, left, top, right, bottom,
      [&](const Span& sp) {
        const int64_t p = static_cast<uint16_t>(position);
        const int64_t colsInside = static_cast<int64_t>(sp.srcWidth) - sp.left;
        const int64_t rowsInside = static_cast<int64_t>(sp.srcHeight) - sp.top;
        auto src = [&](int64_t i, int64_t j) {
          return sp.srcBase[(sp.top + j) * sp.srcPitch + sp.left + i];
        };
        int64_t w = sp.w, h = sp.h;
        // The edge fills end at the back buffer, wherever the clip or the trimmed source
        // put the drawn area.
        const int64_t fillW = std::min(sp.x, sp.dstWidth), fillH = std::min(sp.y, sp.dstHeight);
        switch (direction) {
          case 0:
            if (p >= colsInside) w = std::min(w, colsInside);
            for (int64_t j = 0; j < h; ++j) {
              uint16_t* d = sp.dst + j * sp.dstPitch;
              for (int64_t i = 0; i < w; ++i) {
                uint16_t s = src(std::min(i, p), j);
                if (s) d[i] = s;
              }
            }
            break;
          case 1:
            if (p >= colsInside) return;
            for (int64_t j = 0; j < h; ++j) {
              uint16_t* d = sp.dst + j * sp.dstPitch;
              for (int64_t i = 0; i < w; ++i) {
                uint16_t s = src(i > p ? i : p, j);
                if (s) d[i] = s;
              }
              uint16_t edge = src(p, j);
              uint16_t* row = sp.dstBase + (sp.y + j) * sp.dstPitch;
              for (int64_t c = 0; c < fillW; ++c) row[c] = edge;
            }
            break;
          case 2:
            if (p >= rowsInside) h = std::min(h, rowsInside);
            for (int64_t j = 0; j < h; ++j) {
              uint16_t* d = sp.dst + j * sp.dstPitch;
              for (int64_t i = 0; i < w; ++i) {
                uint16_t s = src(i, std::min(j, p));
                if (s) d[i] = s;
              }
            }
            break;
          case 3:
            if (p >= rowsInside) return;
            for (int64_t j = 0; j < h; ++j) {
              uint16_t* d = sp.dst + j * sp.dstPitch;
              for (int64_t i = 0; i < w; ++i) {
                uint16_t s = src(i, j > p ? j : p);
                if (s) d[i] = s;
              }
            }
            for (int64_t r = 0; r < fillH && w > 0; ++r) {
              uint16_t* row = sp.dstBase + r * sp.dstPitch + sp.x;
              for (int64_t i = 0; i < w; ++i) row[i] = src(i, p);
            }
            break;
          default:
            break;
        }
      },
      keepW, keepH);
}

void InvertRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  plat::Dc dc;
  if (!backBuffer || !plat::GetDC(backBuffer, &dc)) return;
  plat::InvertRect(&dc, plat::Rect{left, top, right, bottom});
  plat::ReleaseDC(&dc);
}

}  // namespace koDraw
