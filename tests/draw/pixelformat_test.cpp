// SPDX-License-Identifier: Zlib
// Pixel-format derivation for both 16-bit layouts and the effect tables built from it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "draw/pixelformat.h"

using namespace koDraw;

// Each row gives the masks and the shifts they lead to; shifts5 is where a five-bit value lands at
// the top of its channel, so only 6-bit green differs (6, not 5).
TEST(PixelFormat, DerivesBothLayouts) {
  struct Case {
    uint32_t r, g, b;
    uint16_t shifts[3], shifts5[3];
    // half is every channel's maximum shifted right once without spilling into its neighbour:
    // 0xFFFF becomes 0x7BEF in 565.
    uint32_t maxG, half, white;
  } cases[] = {
      {0xF800, 0x07E0, 0x001F, {11, 5, 0}, {11, 6, 0}, 63, 0x7BEF, 0xFFFF},
      {0x7C00, 0x03E0, 0x001F, {10, 5, 0}, {10, 5, 0}, 31, 0x3DEF, 0x7FFF},
      {0xFF0000, 0x00FF00, 0x0000FF, {16, 8, 0}, {16, 8, 0}, 255, 0x7F7F7F, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    derivePixelFormat(c.r, c.g, c.b);
    const PixelFormat& f = pixelFormat;
    EXPECT_EQ(f.redMask, c.r);
    EXPECT_EQ(f.redShift, c.shifts[0]);
    EXPECT_EQ(f.greenShift, c.shifts[1]);
    EXPECT_EQ(f.blueShift, c.shifts[2]);
    EXPECT_EQ(f.red5Shift, c.shifts5[0]);
    EXPECT_EQ(f.green5Shift, c.shifts5[1]);
    EXPECT_EQ(f.blue5Shift, c.shifts5[2]);
    EXPECT_EQ(f.greenMax, c.maxG);
    EXPECT_EQ(f.halfMask, c.half);
    // The half mask is repeated 16 bits higher, covering two 16-bit pixels in one 32-bit word.
    EXPECT_EQ(f.halfMask2, (c.half << 16 | c.half));
    EXPECT_EQ(f.whitePixel, c.white);
  }
}

TEST(PixelFormat, SineTable) {
  buildEffectTables(32);
  EXPECT_EQ(sineTable[0], 0);
  EXPECT_EQ(sineTable[90], 360);
  EXPECT_EQ(sineTable[180], 0);
  EXPECT_EQ(sineTable[270], -360);
  // Entries run past a full turn, so 449 (359 + 90) needs no wrapping.
  EXPECT_EQ(sineTable[449], sineTable[89]);
  EXPECT_EQ(sineTable[45], 254);  // 360 / sqrt(2) = 254.56
}

TEST(PixelFormat, TablesIn565) {
  derivePixelFormat(0xF800, 0x07E0, 0x001F);
  // Seeding twice with 7 replays the same sequence, so the noise must take the first rand() values
  // drawn by the build.
  std::srand(7);
  int expectedNoise[5];
  for (int& n : expectedNoise) n = std::rand() % 3;
  std::srand(7);
  buildEffectTables(16);
  // A 6-bit green loses its lowest bit; white is 31, 31, 31.
  EXPECT_EQ(pixelComponents[0xFFFF][0], 31);
  EXPECT_EQ(pixelComponents[0xFFFF][1], 31);
  EXPECT_EQ(pixelComponents[0xFFFF][2], 31);
  EXPECT_EQ(pixelComponents[0x07E0][1], 31);
  // Green 2 of 63 halves to 1; the next line's 1 halves to 0.
  EXPECT_EQ(pixelComponents[0x0040][1], 1);
  EXPECT_EQ(pixelComponents[0x0020][1], 0);
  EXPECT_EQ(pixelComponents[0x8000][0], 16);
  // Values are placed in the top five bits of their channel (green shifted by 6).
  EXPECT_EQ(crossFadeTable[1][0][31][0], 31 << 6);
  EXPECT_EQ(crossFadeTable[0][10][20][25], (10 + 4) << 11);
  EXPECT_EQ(fadeAddTable[2][5][20][20], 31);
  EXPECT_EQ(fadeAddTable[2][5][10][3], 8);
  EXPECT_EQ(subtractTable[0][20][5], 15 << 11);
  // 5 - 20 stops at 0 instead of wrapping.
  EXPECT_EQ(subtractTable[1][5][20], 0);
  // The index is a sum of three five-bit channels: 93 / 3 = 31, and 5 / 3 truncates to 1.
  EXPECT_EQ(greyTable[93], 31);
  EXPECT_EQ(greyTable[5], 1);
  for (int i = 0; i < 5; i++) EXPECT_EQ(noiseTable[i], expectedNoise[i]);
}

TEST(PixelFormat, TablesIn555) {
  // The masks must be derived before the build, since the tables take their shifts from
  // pixelFormat.
  derivePixelFormat(0x7C00, 0x03E0, 0x001F);
  buildEffectTables(16);
  EXPECT_EQ(pixelComponents[0x7FFF][0], 31);
  EXPECT_EQ(pixelComponents[0x7FFF][1], 31);
  // Five-bit green keeps its lowest bit, which 565 drops.
  EXPECT_EQ(pixelComponents[0x0020][1], 1);
  EXPECT_EQ(pixelComponents[0x0400][0], 1);
  EXPECT_EQ(crossFadeTable[1][0][31][0], 31 << 5);
  EXPECT_EQ(subtractTable[0][20][5], 15 << 10);
}
