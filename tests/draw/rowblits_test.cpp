// SPDX-License-Identifier: Zlib
// Row effects: tile counts, scroll row order, waves and row blocks, with their shared phases.
#include <gtest/gtest.h>

#include "draw/rowblits.h"
#include "draw_fixture.h"
#include "system/shell.h"

using namespace drawtest;
using namespace koDraw;

namespace {

class RowBlits : public ScreenTest {
 protected:
  void TearDown() override {
    koSystem::frameTime = 1.0f / 60;
    wavePhase = 0;
    waveSign = 1;
    tileOffsetX = tileOffsetY = scrollPhase = scrollRow = bandPhase = bandRow = 0;
    ScreenTest::TearDown();
  }
};

TEST_F(RowBlits, TiledDraws14By14On800By600) {
  Open(800, 600);
  int32_t tile = MakeObject(64, 48, Pattern);
  // A larger target shows every tile, also those the screen edge would clip away.
  plat::Surface* screen = backBuffer;
  plat::Surface* big = plat::CreateSurface(1000, 800, plat::DDSCAPS_SYSTEMMEMORY);
  backBuffer = big;
  SetClip(0, 0, 1000, 800);
  koSystem::frameTime = 0.5f;
  uint32_t before = plat::WriteCount(big);
  DrawTiled(-20, 0, tile, 0, 0, 64, 48);
  EXPECT_EQ(plat::WriteCount(big) - before, 14u * 14u);
  EXPECT_EQ(At(big, 13 * 64 + 63, 13 * 48 + 47), Pattern(63, 47));
  EXPECT_FLOAT_EQ(tileOffsetX, -10.0f);
  // The next call draws at the drifted offset; each wrap adds or takes one tile size once.
  DrawTiled(-200, 100, tile, 0, 0, 64, 48);
  EXPECT_EQ(At(big, 0, 0), Pattern(10, 0));
  EXPECT_FLOAT_EQ(tileOffsetX, -46.0f);   // -10 - 100 + 64
  EXPECT_FLOAT_EQ(tileOffsetY, 2.0f);      // 0 + 50 - 48
  backBuffer = screen;
  plat::ReleaseSurface(big);
}

TEST_F(RowBlits, WaveScrollRowOrder) {
  Open(8, 128);
  // Source rows 10..109 carry their own row number.
  int32_t obj = MakeObject(4, 120, [](int, int y) { return uint16_t(y + 1); });
  scrollRow = 1;
  DrawWaveScroll(0, 0, 0, 0, 0, 0, obj, 0, 10, 4, 110);
  // Row r lands at y + r and shows r + 1, the last one wrapping to the top row.
  for (int r = 10; r < 109; r++) ASSERT_EQ(Back(0, r), r + 2) << r;
  EXPECT_EQ(Back(0, 109), 11);
  EXPECT_EQ(Back(0, 9), 0);
  // scrollRow moves up by scrollSpeed and wraps within the rectangle's height.
  koSystem::frameTime = 1.0f;
  DrawWaveScroll(0, 0, 0, 0, 0, 30, obj, 0, 10, 4, 110);
  EXPECT_FLOAT_EQ(scrollRow, 71.0f);
}

TEST_F(RowBlits, WaveLeansRowsAndKeepsItsPhase) {
  Open(32, 32);
  int32_t obj = MakeObject(4, 4, Pattern);
  koSystem::frameTime = 1.0f;
  DrawWave(10, 20, 8, 0, 400, obj, 0, 0, 4, 4, 1);
  EXPECT_EQ(Back(18, 20), Pattern(0, 0));  // +8
  EXPECT_EQ(Back(3, 21), Pattern(0, 1));   // -trunc(8 cos 1 degree) = -7
  EXPECT_EQ(Back(17, 22), Pattern(0, 2));
  EXPECT_EQ(Back(3, 23), Pattern(0, 3));
  EXPECT_EQ(waveSign, 1);
  EXPECT_FLOAT_EQ(wavePhase, 40.0f);
  // With a period, rows share their angle; phase 40 gives trunc(10 cos 40) = 7.
  Clear();
  DrawWave(10, 0, 10, 4, 0, obj, 0, 0, 4, 4, 0);
  for (int r = 0; r < 4; r++) EXPECT_EQ(Back(17, r), Pattern(0, r)) << r;
}

TEST_F(RowBlits, WaveTiledFillsTheBand) {
  Open(16, 16);
  int32_t obj = MakeObject(4, 3, Pattern);
  bandRow = 1;
  DrawWaveTiled(2, 6, 0, 0, 0, 0, obj, 0, 0, 4, 3);
  for (int r = 0; r < 4; r++) {
    int s = r % 3 + 1;
    if (s > 2) s -= 3;
    for (int x = 0; x < 16; x++) ASSERT_EQ(Back(x, 2 + r), Pattern(x % 4, s)) << x << "," << r;
  }
  EXPECT_EQ(Back(0, 1), 0);
  EXPECT_EQ(Back(0, 6), 0);
}

TEST_F(RowBlits, RowBlocksRepeatTheFirstRowOfEachBlock) {
  Open(8, 16);
  int32_t obj = MakeObject(4, 12, [](int, int y) { return uint16_t(y + 1); });
  DrawRowBlocks(0, 2, 3, obj, 0, 0, 4, 8);
  // Blocks start at rows 0, 3 and 6; the last runs past bottom to row 8.
  const int want[] = {1, 1, 1, 4, 4, 4, 7, 7, 7};
  for (int r = 0; r < 9; r++) EXPECT_EQ(Back(0, 2 + r), want[r]) << r;
  EXPECT_EQ(Back(0, 11), 0);
}

TEST_F(RowBlits, DegenerateSizesDrawNothing) {
  Open(8, 8);
  int32_t obj = MakeObject(4, 4, Pattern);
  DrawTiled(1, 1, obj, 0, 0, 0, 4);
  DrawWaveTiled(0, 8, 0, 0, 0, 0, obj, 0, 0, 4, 0);
  DrawRowBlocks(0, 0, 0, obj, 0, 0, 4, 4);
  EXPECT_EQ(Back(0, 0), 0);
  // An empty rectangle has no rows to scroll, yet its phase and row still move: the wrap
  // adds and takes away a height of 0.
  koSystem::frameTime = 1.0f;
  DrawWaveScroll(0, 0, 0, 0, 90, 30, obj, 0, 2, 4, 2);
  EXPECT_EQ(Back(0, 0), 0);
  EXPECT_FLOAT_EQ(scrollPhase, 90.0f);
  EXPECT_FLOAT_EQ(scrollRow, -30.0f);
}

}  // namespace
