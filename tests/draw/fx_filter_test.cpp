// SPDX-License-Identifier: Zlib
// Screen filters and the glow: in-place rules, their edges, the noise cursors and the rays.
#include <gtest/gtest.h>

#include "draw/fx_filter.h"
#include "fx_fixture.h"

using fxtest::FxScreen;
using fxtest::Placed565;
using fxtest::Rgb565;

namespace {

int32_t NoiseIndexWith(uint8_t value, int32_t from = 0) {
  for (int32_t i = from; i < 10000; ++i)
    if (koDraw::noiseTable[i] == value) return i;
  return -1;
}

}  // namespace

TEST(FxFilter, BlurEdgesAndUniformColour) {
  FxScreen scr(6, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) scr.At(x, y) = static_cast<uint16_t>(x * 3001 + y * 17);
  std::vector<uint16_t> before = scr.Pixels();
  koDraw::BlurFilter(0, 0, 2, 6);
  koDraw::BlurFilter(0, 0, 6, 2);
  EXPECT_EQ(scr.Pixels(), before);  // no interior pixel below 3 x 3

  scr.Fill(Rgb565(20, 41, 9));
  koDraw::BlurFilter(0, 0, 6, 6);
  EXPECT_EQ(scr.At(0, 0), Rgb565(20, 41, 9));
  EXPECT_EQ(scr.At(2, 2), Rgb565(20, 40, 9));  // only the lowest green bit goes

  // In place: the left and upper neighbours already hold their new values.
  scr.Fill(0);
  scr.At(1, 1) = Placed565(16, 16, 16);
  scr.At(3, 1) = Placed565(8, 0, 0);
  koDraw::BlurFadeFilter(0, 1, 1, 0, 0, 5, 3);
  EXPECT_EQ(scr.At(1, 1), 0);                      // its neighbours were black
  EXPECT_EQ(scr.At(2, 1), Placed565(2, 0, 0));     // (0 + 8 + 0 + 0) / 4, green/blue fade at 0
  EXPECT_EQ(scr.At(3, 1), Placed565(0, 0, 0));     // (2 + 0) / 4
}

TEST(FxFilter, NoiseAddsTheTableValues) {
  FxScreen scr(50, 2);
  scr.Fill(Placed565(10, 30, 31));
  koDraw::noiseNoiseCursor = 0;
  koDraw::NoiseFilter(0, 0, 0, 50, 1);
  for (int x = 0; x < 50; ++x) {
    uint32_t n = koDraw::noiseTable[x];
    EXPECT_EQ(scr.At(x, 0), Placed565(10 + n, std::min(30u + n, 31u), 31)) << x;
  }
  EXPECT_EQ(koDraw::noiseNoiseCursor, 50);
  scr.Fill(Placed565(10, 10, 10));
  koDraw::noiseRGBNoiseCursor = 100;
  koDraw::NoiseFilterRGB(0, 1, 0, 2, 0, 1, 50, 1);
  for (int x = 0; x < 50; ++x)
    EXPECT_EQ(scr.At(x, 1), Placed565(10, 10 + (koDraw::noiseTable[100 + x] << 2), 10)) << x;
  // At the end of the table a filter's cursor restarts somewhere in its first thousand.
  koDraw::noiseNoiseCursor = 9990;
  koDraw::NoiseFilter(0, 0, 0, 50, 1);
  EXPECT_GE(koDraw::noiseNoiseCursor, 40);
  EXPECT_LT(koDraw::noiseNoiseCursor, 1040);
}

TEST(FxFilter, RiseCreepsUpAndLeavesTheRowBelow) {
  FxScreen scr(6, 8);
  scr.Fill(Rgb565(4, 9, 6));
  for (int x = 0; x < 6; ++x) scr.At(x, 5) = Placed565(20, 20, 20);
  std::vector<uint16_t> before = scr.Pixels();
  const int32_t start = 500;
  koDraw::riseNoiseCursor = start;
  koDraw::riseRunCounter = 0;
  koDraw::RiseFilter(0, 1, 6, 5);  // rows 2 to 4 are reworked, row 6 is read
  // Row 4 is done first: each pixel copies the line below, or, while the run counter is
  // below the noise value at the cursor, takes the mean around it.
  const uint16_t bg = Rgb565(4, 9, 6), line = Placed565(20, 20, 20);
  const uint8_t* cb = koDraw::pixelComponents[bg];
  const uint16_t mean = Placed565((40 + 2 * cb[0]) / 4, (40 + 2 * cb[1]) / 4, (40 + 2 * cb[2]) / 4);
  int32_t cursor = start, counter = 0, copies = 0;
  for (int r = 2; r <= 4; ++r)
    for (int c = 1; c <= 4; ++c) {
      bool blur = ++counter < koDraw::noiseTable[cursor];
      if (!blur) counter = 0, ++cursor;
      if (r == 4) {
        EXPECT_EQ(scr.At(c, 4), blur ? mean : line) << c;
        copies += !blur;
      }
    }
  EXPECT_GT(copies, 0);
  EXPECT_EQ(koDraw::riseNoiseCursor, cursor);
  EXPECT_EQ(scr.At(0, 4), before[4 * 6]);          // the rectangle's edge column stays
  for (int x = 0; x < 6; ++x) {
    EXPECT_EQ(scr.At(x, 1), before[6 + x]);
    EXPECT_EQ(scr.At(x, 5), before[30 + x]);
    EXPECT_EQ(scr.At(x, 6), before[36 + x]);
  }
  // Over a uniform colour the blurred runs change only the lowest green bit.
  scr.Fill(Rgb565(4, 9, 6));
  koDraw::RiseFadeFilter(0, 0, 0, 0, 0, 6, 7);
  for (int y = 1; y <= 5; ++y)
    for (int x = 1; x <= 4; ++x) {
      uint16_t p = scr.At(x, y);
      EXPECT_TRUE(p == Rgb565(4, 9, 6) || p == Rgb565(4, 8, 6)) << x << "," << y;
    }
}

TEST(FxFilter, MagnifiersThroughTheBufferObject) {
  FxScreen scr(8, 4);
  scr.Object(8, 4, {}, koDraw::kBufferObject);
  scr.Fill(0x0F0F);
  scr.At(0, 0) = 0xA;
  scr.At(1, 0) = 0xB;
  koDraw::Zoom2Filter(0, 0, 2, 1, 0);
  const uint16_t row[4] = {0xA, 0xA, 0xB, 0xB};
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(scr.At(x, 0), row[x]);
    EXPECT_EQ(scr.At(x, 1), row[x]);
  }
  // Corner mode fills only the block's top-left part; the rest keeps the Buffer's pixels.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) scr.ObjAt(koDraw::kBufferObject, x, y) = 0x5;
  scr.At(0, 0) = 0xC;
  koDraw::Zoom4Filter(0, 0, 1, 1, 1);
  EXPECT_EQ(scr.At(1, 1), 0xC);
  EXPECT_EQ(scr.At(2, 1), 0x5);
  EXPECT_EQ(scr.At(3, 3), 0x5);
}

TEST(FxFilter, MosaicCircle) {
  FxScreen scr(20, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) scr.At(x, y) = static_cast<uint16_t>(y * 20 + x + 1);
  std::vector<uint16_t> before = scr.Pixels();
  koDraw::MosaicCircleFilter(10, 10, 6, 1);
  koDraw::MosaicCircleFilter(10, 10, 0, 4);
  EXPECT_EQ(scr.Pixels(), before);
  koDraw::MosaicCircleFilter(10, 10, 6, 4);
  // Cells start at the square's top-left (-6, -6); the cell (-2..1, -2..1) takes (8, 8).
  EXPECT_EQ(scr.At(9, 9), before[8 * 20 + 8]);
  EXPECT_EQ(scr.At(11, 11), before[8 * 20 + 8]);
  EXPECT_EQ(scr.At(16, 10), before[10 * 20 + 16]);  // distance 6: outside the circle
  EXPECT_EQ(scr.At(4, 4), before[4 * 20 + 4]);      // corner of the square
  // Cut to the screen at the edge: no pixel outside it is touched.
  koDraw::MosaicCircleFilter(19, 19, 5, 3);
  EXPECT_EQ(scr.At(18, 18), before[17 * 20 + 17]);
}

TEST(FxFilter, GlowRays) {
  FxScreen scr(5, 40);
  int32_t dot = scr.Object(1, 1, {0xFFFF});
  scr.Fill(0);
  koDraw::glowNoiseCursor = NoiseIndexWith(0);
  koDraw::GlowBlit(2, 35, 0, 0, 0, 0x40, 0, dot, 0, 0, 1, 1);
  EXPECT_EQ(scr.At(2, 35), 0);  // copy 0 leaves the pixel itself
  for (int k = 0; k < 30; ++k) EXPECT_EQ(scr.At(2, 34 - k), Placed565(30 - k, 30 - k, 30 - k)) << k;
  EXPECT_EQ(scr.At(1, 34), 0);
  EXPECT_EQ(scr.At(2, 36), 0);

  // Diagonals run one row ahead of their column offset; the same row's rays start on P.
  FxScreen wide(40, 5);
  int32_t d2 = wide.Object(1, 1, {Placed565(8, 0, 0)});
  wide.Fill(0);
  koDraw::glowNoiseCursor = NoiseIndexWith(0);
  koDraw::GlowBlit(20, 2, 0, 0, 0, 0x10 | 0x04, 0, d2, 0, 0, 1, 1);
  EXPECT_EQ(wide.At(20, 2), Placed565(7, 0, 0));  // k = 0 of the right ray
  EXPECT_EQ(wide.At(21, 2), Placed565(6, 0, 0));
  EXPECT_EQ(wide.At(20, 3), Placed565(7, 0, 0));  // down-right at k = 0: straight below
  EXPECT_EQ(wide.At(21, 4), Placed565(6, 0, 0));

  // Shifts of 5 or more give no light; with copy the glow is a keyed copy.
  FxScreen scr2(4, 4);
  int32_t spr = scr2.Object(2, 2, {Rgb565(31, 63, 31), 0, Rgb565(1, 2, 3), Rgb565(9, 9, 9)});
  scr2.Fill(0x1111);
  koDraw::GlowBlit(1, 1, 5, 6, 7, 0xFF, 1, spr, 0, 0, 2, 2);
  EXPECT_EQ(scr2.At(1, 1), Rgb565(31, 63, 31));
  EXPECT_EQ(scr2.At(2, 1), 0x1111);
  EXPECT_EQ(scr2.At(1, 2), Rgb565(1, 2, 3));
  EXPECT_EQ(scr2.At(0, 0), 0x1111);
  EXPECT_EQ(scr2.At(3, 3), 0x1111);
}

TEST(FxFilter, GlowStaysInsideTheClip) {
  FxScreen scr(9, 9);
  int32_t dot = scr.Object(1, 1, {0xFFFF});
  scr.Fill(0);
  koDraw::clipRect = {2, 2, 7, 7};
  koDraw::glowNoiseCursor = 0;
  koDraw::GlowBlit(4, 4, 0, 0, 0, 0xFF, 0, dot, 0, 0, 1, 1);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x)
      if (x < 2 || x >= 7 || y < 2 || y >= 7) EXPECT_EQ(scr.At(x, y), 0) << x << "," << y;
  EXPECT_NE(scr.At(4, 2), 0);
}
