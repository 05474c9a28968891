// SPDX-License-Identifier: Zlib
// Geometric effect blits: mirrors, row effects, the ripple, the rotations against the rule's
// own per-pixel walk, the floor, the smear and the inverted rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "draw/fx_geometry.h"
#include "fx_fixture.h"
#include "system/shell.h"

using fxtest::FxScreen;
using fxtest::Placed565;

namespace {

// The rotation rule walked pixel by pixel exactly as written (kind 0 plain, 1 tile, 2 zoom,
// 3 zoom-tile), drawing into out (dw x dh) with a destination clip.
void RotateReference(int kind, int dw, int dh, int angle, float zoom, const uint16_t* src,
                     int sw, int sh, int x0, int x1, int y0, int y1, std::vector<uint16_t>* out) {
  int S = koDraw::sineTable[angle], C = koDraw::sineTable[angle + 90];
  int hw = dw >> 1, hh = dh >> 1;
  int offX = (dw - sw) >> 1, offY = (dh - sh) >> 1;
  if (kind == 2) {
    offX = (dw - static_cast<int>(sw * zoom)) >> 1;
    offY = (dh - static_cast<int>(sh * zoom)) >> 1;
  }
  int U0 = hw * 360 - hw * C + hh * S, V0 = hh * 360 - hw * S - hh * C;
  for (int Y = 0; Y < dh; ++Y) {
    int U = U0, V = V0;
    for (int X = 0; X < dw; ++X) {
      int u = U / 360 - offX, v = V / 360 - offY;
      if (kind >= 2) {
        u = static_cast<int>((U / 360 - offX) / zoom);
        v = static_cast<int>((V / 360 - offY) / zoom);
      }
      if (kind == 1 || kind == 3) u = std::abs(u) % sw, v = std::abs(v) % sh;
      bool in = X >= x0 && X < x1 && Y >= y0 && Y < y1 && u >= 0 && u < sw && v >= 0 && v < sh;
      if (in && src[v * sw + u]) (*out)[Y * dw + X] = src[v * sw + u];
      U += C, V += S;
    }
    U0 -= S, V0 += C;
  }
}

std::vector<uint16_t> Pattern(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint16_t> p(w * h);
  for (uint16_t& v : p) v = rng() % 6 == 0 ? 0 : static_cast<uint16_t>(rng() | 1);
  return p;
}

}  // namespace

TEST(FxGeometry, RotationsFollowTheRule) {
  struct Case {
    int kind, sw, sh, dw, dh, angle;
    float zoom;
    plat::Rect clip;  // in destination offsets
  };
  const Case cases[] = {
      {0, 7, 5, 7, 5, 0, 1, {0, 0, 7, 5}},       {0, 7, 5, 7, 5, 180, 1, {0, 0, 7, 5}},
      {0, 6, 4, 6, 4, 180, 1, {0, 0, 6, 4}},     {0, 9, 7, 15, 13, 30, 1, {0, 0, 15, 13}},
      {0, 9, 7, 15, 13, 271, 1, {2, 3, 11, 9}},  {1, 5, 4, 17, 11, 45, 1, {0, 0, 17, 11}},
      {1, 5, 4, 17, 11, 300, 1, {3, 1, 17, 8}},  {2, 9, 9, 23, 23, 30, 1.5f, {0, 0, 23, 23}},
      {2, 9, 9, 23, 23, 89, 0.7f, {4, 4, 20, 19}}, {2, 8, 6, 20, 16, 200, -1.25f, {0, 0, 20, 16}},
      {3, 4, 5, 19, 15, 135, 1.5f, {0, 0, 19, 15}}, {3, 4, 5, 19, 15, 10, 0.6f, {5, 0, 19, 12}},
  };
  for (const Case& c : cases) {
    const int dL = 3, dT = 2;
    FxScreen scr(dL + c.dw + 2, dT + c.dh + 2);
    std::vector<uint16_t> src = Pattern(c.sw, c.sh, c.angle + c.kind);
    // The source sits at (1, 1) of a larger object, so reads outside the rectangle would show.
    std::vector<uint16_t> big((c.sw + 2) * (c.sh + 2), 0xAAAA);
    for (int y = 0; y < c.sh; ++y)
      for (int x = 0; x < c.sw; ++x) big[(y + 1) * (c.sw + 2) + x + 1] = src[y * c.sw + x];
    int32_t obj = scr.Object(c.sw + 2, c.sh + 2, big);
    scr.Fill(0x0101);
    koDraw::clipRect = {dL + c.clip.left, dT + c.clip.top, dL + c.clip.right, dT + c.clip.bottom};
    const int l = 1, t = 1, r = 1 + c.sw, b = 1 + c.sh, R = dL + c.dw, B = dT + c.dh;
    int32_t res = 0;
    switch (c.kind) {
      case 0: res = koDraw::RotateBlit(dL, dT, R, B, c.angle, obj, l, t, r, b); break;
      case 1: res = koDraw::RotateTileBlit(dL, dT, R, B, c.angle, obj, l, t, r, b); break;
      case 2: res = koDraw::RotateZoomBlit(dL, dT, R, B, c.angle, c.zoom, obj, l, t, r, b); break;
      case 3: res = koDraw::RotateZoomTileBlit(dL, dT, R, B, c.angle, c.zoom, obj, l, t, r, b); break;
    }
    EXPECT_EQ(res, 1);
    std::vector<uint16_t> want(c.dw * c.dh, 0x0101);
    RotateReference(c.kind, c.dw, c.dh, c.angle, c.zoom, src.data(), c.sw, c.sh, c.clip.left,
                    c.clip.right, c.clip.top, c.clip.bottom, &want);
    for (int y = 0; y < c.dh; ++y)
      for (int x = 0; x < c.dw; ++x)
        ASSERT_EQ(scr.At(dL + x, dT + y), want[y * c.dw + x])
            << "kind " << c.kind << " angle " << c.angle << " at " << x << "," << y;
    EXPECT_EQ(scr.At(0, 0), 0x0101);
  }
}

// Random rotations of every kind, partly off the back buffer and clipped, in both layouts,
// against the rule walked as written; the whole back buffer is compared, so a write outside
// the destination or the clip shows too.
TEST(FxGeometry, RotationsMatchTheLiteralRuleOnRandomCases) {
  std::mt19937 rng(21);
  auto in = [&](int lo, int hi) { return lo + static_cast<int>(rng() % (hi - lo + 1)); };
  const float zooms[] = {1.0f, 1.5f, 0.7f, 2.25f, -1.25f, 0.33f};
  for (auto layout : {plat::PixelLayout::RGB565, plat::PixelLayout::RGB555}) {
    const int W = 64, H = 48;
    FxScreen scr(W, H, layout);
    for (int round = 0; round < 300; ++round) {
      const int kind = round % 4, sw = in(1, 40), sh = in(1, 40), dw = in(1, 90), dh = in(1, 70);
      const int dL = in(-30, 40), dT = in(-30, 30), angle = in(0, 359);
      const float zoom = kind >= 2 ? zooms[rng() % 6] : 1.0f;
      SCOPED_TRACE(::testing::Message() << "round " << round << " kind " << kind << " angle "
                                        << angle << " zoom " << zoom << " dest " << dL << ","
                                        << dT << " " << dw << "x" << dh << " src " << sw << "x"
                                        << sh);
      std::vector<uint16_t> src = Pattern(sw, sh, round);
      std::vector<uint16_t> big((sw + 2) * (sh + 2), 0xAAAA);
      for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) big[(y + 1) * (sw + 2) + x + 1] = src[y * sw + x];
      int32_t obj = scr.Object(sw + 2, sh + 2, big, 4 + round % 2);
      const int cl = in(0, W / 2), ct = in(0, H / 2);
      koDraw::clipRect = {cl, ct, in(cl, W), in(ct, H)};
      std::vector<uint16_t> before(W * H);
      for (uint16_t& v : before) v = static_cast<uint16_t>(rng() | 1);
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) scr.At(x, y) = before[y * W + x];
      int32_t res = 0;
      const int R = dL + dw, B = dT + dh, l = 1, t = 1, r = 1 + sw, b = 1 + sh;
      switch (kind) {
        case 0: res = koDraw::RotateBlit(dL, dT, R, B, angle, obj, l, t, r, b); break;
        case 1: res = koDraw::RotateTileBlit(dL, dT, R, B, angle, obj, l, t, r, b); break;
        case 2: res = koDraw::RotateZoomBlit(dL, dT, R, B, angle, zoom, obj, l, t, r, b); break;
        case 3: res = koDraw::RotateZoomTileBlit(dL, dT, R, B, angle, zoom, obj, l, t, r, b); break;
      }
      EXPECT_EQ(res, 1);
      // The reference draws into the destination rectangle; its clip is clipRect in
      // destination offsets (clipRect lies inside the back buffer here).
      std::vector<uint16_t> dest(dw * dh, 0);
      std::vector<uint16_t> mark(dw * dh, 0);
      RotateReference(kind, dw, dh, angle, zoom, src.data(), sw, sh, 0, dw, 0, dh, &dest);
      std::vector<uint16_t> want = before;
      RotateReference(kind, dw, dh, angle, zoom, std::vector<uint16_t>(sw * sh, 1).data(), sw,
                      sh, koDraw::clipRect.left - dL, koDraw::clipRect.right - dL,
                      koDraw::clipRect.top - dT, koDraw::clipRect.bottom - dT, &mark);
      for (int Y = 0; Y < dh; ++Y)
        for (int X = 0; X < dw; ++X)
          if (mark[Y * dw + X] && dest[Y * dw + X]) want[(dT + Y) * W + dL + X] = dest[Y * dw + X];
      for (int i = 0; i < W * H; ++i)
        ASSERT_EQ(scr.At(i % W, i / W), want[i]) << "at " << i % W << "," << i / W;
      plat::ReleaseSurface(koDraw::imageObjects[obj].surface);
      koDraw::imageObjects[obj] = koDraw::ImageObject{};
    }
  }
}

TEST(FxGeometry, RotationAt0And180) {
  FxScreen scr(6, 6);
  // Odd size: 180 degrees shows (sw-1-X, sh-1-Y).
  int32_t odd = scr.Object(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  scr.Fill(0);
  koDraw::RotateBlit(0, 0, 3, 3, 0, odd, 0, 0, 3, 3);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(scr.At(i % 3, i / 3), i + 1);
  koDraw::RotateBlit(0, 0, 3, 3, 180, odd, 0, 0, 3, 3);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(scr.At(i % 3, i / 3), 9 - i);
  // Even size: one pixel further right and down, the first column and row untouched.
  int32_t even = scr.Object(2, 2, {1, 2, 3, 4});
  scr.Fill(0);
  koDraw::RotateBlit(0, 0, 2, 2, 180, even, 0, 0, 2, 2);
  EXPECT_EQ(scr.At(0, 0), 0);
  EXPECT_EQ(scr.At(1, 0), 0);
  EXPECT_EQ(scr.At(0, 1), 0);
  EXPECT_EQ(scr.At(1, 1), 4);  // (X, Y) shows (2 - X, 2 - Y)
  // Tiling fills every destination pixel of a source without zeros.
  scr.Fill(0);
  koDraw::RotateTileBlit(0, 0, 6, 6, 37, odd, 0, 0, 3, 3);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_NE(scr.At(x, y), 0);
  // A destination wholly outside the clip locks nothing.
  uint32_t writes = scr.Writes();
  EXPECT_EQ(koDraw::RotateBlit(-9, 0, -7, 3, 0, odd, 0, 0, 3, 3), 1);
  EXPECT_EQ(scr.Writes(), writes);
}

TEST(FxGeometry, FloorIsATileWithGrowingZoomAndScaledColour) {
  FxScreen scr(12, 10);
  std::vector<uint16_t> src = Pattern(4, 3, 3);
  int32_t obj = scr.Object(4, 3, src);
  // Zoom 1 without steps and colour 1: the tiled rotation with colours reduced to 5 bits.
  scr.Fill(0);
  koDraw::RotateTileBlit(0, 0, 12, 10, 60, obj, 0, 0, 4, 3);
  std::vector<uint16_t> tile = scr.Pixels();
  scr.Fill(0);
  koDraw::FloorBlit(0, 0, 12, 10, 60, 1, 0, 1, 0, 1, 1, 1, obj, 0, 0, 4, 3);
  const std::vector<uint16_t> floor = scr.Pixels();
  for (int i = 0; i < 120; ++i) {
    const uint8_t* c = koDraw::pixelComponents[tile[i]];
    EXPECT_EQ(floor[i], tile[i] ? Placed565(c[0], c[1], c[2]) : 0) << i;
  }
  // The zoom grows per destination row, also for rows above the clip.
  FxScreen one(1, 4);
  int32_t grad = one.Object(1, 8, {Placed565(1, 0, 0), Placed565(2, 0, 0), Placed565(3, 0, 0),
                                   Placed565(4, 0, 0), Placed565(5, 0, 0), Placed565(6, 0, 0),
                                   Placed565(7, 0, 0), Placed565(8, 0, 0)});
  koDraw::clipRect = {0, 2, 1, 4};
  koDraw::FloorBlit(0, 0, 1, 4, 0, 1, 0, 1, 1.0f, 2, 1, 1, grad, 0, 0, 1, 8);
  // Row Y samples v = trunc((Y + 2) / (1 + Y)) mod 8 with offY = (4 - 8) >> 1 = -2.
  EXPECT_EQ(one.At(0, 2), Placed565(2 * 2, 0, 0));  // v = 4 / 3 = 1
  EXPECT_EQ(one.At(0, 3), Placed565(2 * 2, 0, 0));  // v = 5 / 4 = 1
}

TEST(FxGeometry, FlipMirrorsWithinTheClip) {
  FxScreen scr(4, 2);
  int32_t obj = scr.Object(3, 2, {1, 2, 3, 4, 0, 6});
  struct Case {
    int mode;
    std::vector<uint16_t> row0, row1;
  };
  const Case cases[] = {{0, {1, 2, 3, 9}, {4, 9, 6, 9}},
                        {1, {3, 2, 1, 9}, {6, 9, 4, 9}},
                        {2, {4, 9, 6, 9}, {1, 2, 3, 9}},
                        {3, {6, 9, 4, 9}, {3, 2, 1, 9}},
                        {7, {9, 9, 9, 9}, {9, 9, 9, 9}}};
  for (const Case& c : cases) {
    scr.Fill(9);
    EXPECT_EQ(koDraw::FlipBlit(0, 0, c.mode, obj, 0, 0, 3, 2), 1);
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(scr.At(x, 0), c.row0[x]) << "mode " << c.mode << " x " << x;
      EXPECT_EQ(scr.At(x, 1), c.row1[x]) << "mode " << c.mode << " x " << x;
    }
  }
  // Clipped at the right edge, the mirrored mapping keeps its place.
  koDraw::clipRect = {0, 0, 2, 2};
  scr.Fill(9);
  koDraw::FlipBlit(0, 0, 1, obj, 0, 0, 3, 2);
  EXPECT_EQ(scr.At(0, 0), 3);
  EXPECT_EQ(scr.At(1, 0), 2);
  EXPECT_EQ(scr.At(2, 0), 9);
}

TEST(FxGeometry, RowMembersDrawThroughTheFastBlit) {
  FxScreen scr(3, 12);
  std::vector<uint16_t> rows;
  for (int r = 0; r < 10; ++r) rows.insert(rows.end(), 3, static_cast<uint16_t>(r + 1));
  int32_t obj = scr.Object(3, 10, rows);
  scr.Fill(0);
  koDraw::LineBlit(0, 0, 2, obj, 0, 0, 3, 10);
  for (int r = 0; r < 10; ++r) EXPECT_EQ(scr.At(1, r), r % 2 == 0 && r > 0 ? r + 1 : 0) << r;
  // Random gaps: the first row is never drawn and every drawn row is in its own place.
  std::srand(5);
  scr.Fill(0);
  koDraw::LineBlit(0, 0, -3, obj, 0, 0, 3, 10);
  EXPECT_EQ(scr.At(0, 0), 0);
  int drawn = 0, lastGap = 0, last = 0;
  for (int r = 1; r < 10; ++r)
    if (scr.At(0, r)) {
      EXPECT_EQ(scr.At(0, r), r + 1);
      lastGap = std::max(lastGap, r - last), last = r, ++drawn;
    }
  EXPECT_GT(drawn, 2);
  EXPECT_LE(lastGap, 3);

  scr.Fill(0);
  koDraw::JitterBlit(0, 1, 0, obj, 0, 0, 3, 10);
  for (int r = 0; r < 10; ++r) EXPECT_EQ(scr.At(2, r + 1), r + 1);
}

TEST(FxGeometry, RollingDrum) {
  FxScreen scr(2, 12);
  std::vector<uint16_t> rows;
  // Row 5 is 0: the drum copies solid, so it shows as 0 over the back buffer.
  for (int r = 0; r < 8; ++r) rows.insert(rows.end(), 2, static_cast<uint16_t>(r == 5 ? 0 : r + 1));
  int32_t obj = scr.Object(2, 8, rows);
  koDraw::rollPhase = 0;
  koSystem::frameTime = 1.0f;
  scr.Fill(0xEEEE);
  koDraw::RollBlit(0, 0, 1, 0.0f, obj, 0, 0, 2, 8);
  std::vector<uint16_t> still = scr.Pixels();
  // e runs 8, 6, 3, 0, 0, 3, 6, 8 and start follows e + 1 even where nothing was drawn, so
  // source row 0 covers rows 0 to 8 and rows 5 to 7 are laid over it from row 1 on.
  const uint16_t want[12] = {1, 0, 0, 0, 7, 7, 7, 8, 8, 0xEEEE, 0xEEEE, 0xEEEE};
  for (int r = 0; r < 12; ++r) EXPECT_EQ(scr.At(0, r), want[r]) << r;
  scr.Fill(0xEEEE);
  koDraw::RollBlit(0, 0, 1, 0.0f, obj, 0, 0, 2, 8);
  EXPECT_EQ(scr.Pixels(), still);  // speed 0 stays
  // Turning by the full height comes back to the same picture.
  koDraw::RollBlit(0, 0, 1, 3.0f, obj, 0, 0, 2, 8);
  koDraw::RollBlit(0, 0, 1, 5.0f, obj, 0, 0, 2, 8);
  EXPECT_FLOAT_EQ(koDraw::rollPhase, 0.0f);
  koDraw::RollBlit(0, 0, 0, 2.5f, obj, 0, 0, 2, 8);
  EXPECT_FLOAT_EQ(koDraw::rollPhase, 5.5f);
}

TEST(FxGeometry, RippleCopiesZeroPixelsWhereTheyLand) {
  FxScreen scr(5, 5);
  std::vector<uint16_t> src = Pattern(4, 4, 9);
  src[5] = 0;
  int32_t obj = scr.Object(4, 4, src);
  scr.Fill(0x7777);
  // No amplitude, scale 1, no shear: each sample lands on its own place, zero included.
  koDraw::RippleBlit(1, 1, 0, 3, 1, 1.0f, 0.0f, obj, 0, 0, 4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(scr.At(1 + x, 1 + y), src[y * 4 + x]);
  EXPECT_EQ(scr.At(0, 0), 0x7777);
  // Step 2 samples every other point; scale 2 spreads them out; the rest keeps its value.
  scr.Fill(0x7777);
  koDraw::RippleBlit(0, 0, 0, 3, 2, 2.0f, 0.0f, obj, 0, 0, 4, 4);
  EXPECT_EQ(scr.At(0, 0), src[0]);
  EXPECT_EQ(scr.At(4, 4), src[2 * 4 + 2]);
  EXPECT_EQ(scr.At(1, 0), 0x7777);
}

TEST(FxGeometry, SmearTowardsEachEdge) {
  FxScreen scr(8, 6);
  koDraw::screenWidth = 8, koDraw::screenHeight = 6;
  int32_t obj = scr.Object(4, 3, {1, 2, 3, 4, 5, 0, 7, 8, 9, 10, 11, 12});
  // Right: columns after p repeat column p up to the screen's width.
  scr.Fill(0xEE);
  koDraw::SmearBlit(1, 0, 0, 1, obj, 0, 0, 4, 3);
  EXPECT_EQ(scr.At(0, 0), 0xEE);
  for (int x = 1; x < 8; ++x) EXPECT_EQ(scr.At(x, 0), x == 1 ? 1 : 2) << x;
  EXPECT_EQ(scr.At(3, 1), 0xEE);  // column p of row 1 is 0: never written
  // Left: columns up to p repeat p, and the row left of x is filled with it, zero included.
  scr.Fill(0xEE);
  koDraw::SmearBlit(2, 0, 1, 1, obj, 0, 0, 4, 3);
  EXPECT_EQ(scr.At(0, 0), 2);
  EXPECT_EQ(scr.At(3, 0), 2);
  EXPECT_EQ(scr.At(4, 0), 3);
  EXPECT_EQ(scr.At(0, 1), 0);
  EXPECT_EQ(scr.At(3, 1), 0xEE);
  // Down: rows after p repeat row p to the screen's height.
  scr.Fill(0xEE);
  koDraw::SmearBlit(0, 1, 2, 0, obj, 0, 0, 4, 3);
  for (int y = 1; y < 6; ++y) EXPECT_EQ(scr.At(2, y), 3) << y;
  // Up: rows up to p repeat row p, and the rows above y take it in the drawn columns.
  scr.Fill(0xEE);
  koDraw::SmearBlit(1, 2, 3, 1, obj, 0, 0, 4, 3);
  EXPECT_EQ(scr.At(1, 0), 5);
  EXPECT_EQ(scr.At(2, 0), 0);
  EXPECT_EQ(scr.At(0, 0), 0xEE);
  EXPECT_EQ(scr.At(1, 2), 5);
  EXPECT_EQ(scr.At(2, 3), 0xEE);  // row p keeps the back buffer under its 0
  EXPECT_EQ(scr.At(1, 4), 9);
}

// The edge fills of directions 1 and 3 stop at the back buffer when the source starts far
// left or above the picture, or the clip reaches past the back buffer.
TEST(FxGeometry, SmearEdgeFillsStayInsideTheBackBuffer) {
  struct Case {
    int32_t x, y, direction, left, top, clipRight, clipBottom;
    int32_t rowFrom, rowTo, colFrom, colTo;  // the filled area
  } cases[] = {
      {0, 2, 1, -100, 0, 16, 8, 2, 4, 0, 16},
      {30, 2, 1, 0, 0, 1000, 1000, 2, 4, 0, 16},
      {2, 0, 3, 0, -100, 16, 8, 0, 8, 2, 6},
      {2, 20, 3, 0, 0, 1000, 1000, 0, 8, 2, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " dir " << c.direction);
    FxScreen scr(16, 8);
    int32_t obj = scr.Object(4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    scr.Fill(0xEE);
    koDraw::clipRect = {0, 0, c.clipRight, c.clipBottom};
    EXPECT_EQ(koDraw::SmearBlit(c.x, c.y, c.direction, 0, obj, c.left, c.top, c.left + 4,
                                c.top + 2),
              1);
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 16; ++x) {
        bool filled = y >= c.rowFrom && y < c.rowTo && x >= c.colFrom && x < c.colTo;
        // Left: each row takes the source's first column; up: each column its first row.
        uint16_t want = !filled ? 0xEE
                        : c.direction == 1 ? scr.ObjAt(obj, 0, y - c.rowFrom)
                                           : scr.ObjAt(obj, x - c.colFrom, 0);
        ASSERT_EQ(scr.At(x, y), want) << x << "," << y;
      }
  }
}

TEST(FxGeometry, InvertRectIgnoresTheClip) {
  FxScreen scr(4, 3);
  scr.Fill(0x1234);
  koDraw::clipRect = {0, 0, 1, 1};
  koDraw::InvertRect(1, 1, 3, 3);
  EXPECT_EQ(scr.At(1, 1), static_cast<uint16_t>(~0x1234));
  EXPECT_EQ(scr.At(2, 2), static_cast<uint16_t>(~0x1234));
  EXPECT_EQ(scr.At(0, 0), 0x1234);
  EXPECT_EQ(scr.At(3, 1), 0x1234);
}
