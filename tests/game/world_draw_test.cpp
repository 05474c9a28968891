// SPDX-License-Identifier: Zlib
// The world's pre-render and drawing on the real screen: chips land in their blocks, chip
// numbers outside the sheet draw nothing, and the camera offset places the blocks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "draw/blit.h"
#include "draw/objects.h"
#include "draw/screen.h"
#include "game/camera.h"
#include "game/game.h"
#include "game/world.h"
#include "game_screen.h"
#include "system/shell.h"

namespace {

// Pixel (x, y) of an image object, or of the back buffer for -1.
uint16_t PixelOf(int32_t object, int x, int y) {
  uint16_t* memory = nullptr;
  int32_t pitch = 0;
  uint16_t value = 0xDEAD;
  if (object < 0) {
    if (koDraw::LockBackBuffer(&memory, &pitch)) {
      value = memory[y * (pitch / 2) + x];
      koDraw::UnlockBackBuffer();
    }
  } else if (koDraw::LockObject(object, &memory, &pitch)) {
    value = memory[y * (pitch / 2) + x];
    koDraw::UnlockObject(object);
  }
  return value;
}

class WorldDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    StartGameScreen();
    ASSERT_NE(mapChipImage, 0) << "the chip sheet did not load";
    std::memset(mapCells, 0, sizeof mapCells);
    cameraX = cameraY = cameraVelocityX = cameraVelocityY = 0;
    koSystem::frameTime = 1.0f / 60;
  }
  // Whether the 8 x 8 chip at (bx, by) of a block shows chip n (black stays black).
  static bool BlockShowsChip(int block, int bx, int by, int n) {
    int l, t, r, b;
    ChipSource(n, &l, &t, &r, &b);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (PixelOf(mapBlockImage[block], bx + x, by + y) != PixelOf(mapChipImage, l + x, t + y))
          return false;
    return true;
  }
};

TEST_F(WorldDrawing, ChipsLandInTheirBlocks) {
  mapCells[0][0] = 79;      // last chip of the sheet's first row
  mapCells[72][96] = 81;    // top-left chip of block (1, 1)
  mapCells[287][383] = 80;  // first chip of the second row, bottom-right of block (3, 3)
  mapCells[10][200] = 5;    // block (2, 0), chip (8, 10)
  PrerenderWorld();
  EXPECT_TRUE(BlockShowsChip(0, 0, 0, 79));
  EXPECT_TRUE(BlockShowsChip(5, 0, 0, 81));
  EXPECT_TRUE(BlockShowsChip(15, 760, 568, 80));
  EXPECT_TRUE(BlockShowsChip(8, 64, 80, 5));
  EXPECT_TRUE(BlockShowsChip(5, 8, 0, 0));
  // The chips really differ, so the checks above can fail.
  EXPECT_FALSE(BlockShowsChip(5, 0, 0, 0) && BlockShowsChip(5, 0, 0, 79));
}

TEST_F(WorldDrawing, ChipNumbersOutsideTheSheetDrawNothing) {
  const koDraw::ImageObject& sheet = koDraw::imageObjects[mapChipImage];
  int rows = sheet.height / 8;
  const int bad[] = {INT_MAX, INT_MIN, -1, -80, 80 * rows, 80 * rows + 79};
  for (int row = 0; row < kMapRows; ++row)
    for (int column = 0; column < kMapColumns; ++column)
      mapCells[row][column] = bad[(row + column) % 6];
  PrerenderWorld();
  int drawn = 0;
  for (int block = 0; block < 16; ++block)
    for (int y = 0; y < 576; y += 7)
      for (int x = 0; x < 768; x += 5) drawn += PixelOf(mapBlockImage[block], x, y) != 0;
  EXPECT_EQ(drawn, 0);
}

TEST_F(WorldDrawing, CameraOffsetPlacesTheBlocks) {
  for (int row = 0; row < kMapRows; ++row)
    for (int column = 0; column < kMapColumns; ++column)
      mapCells[row][column] = (row * 7 + column * 3) % 80;
  PrerenderWorld();
  struct Case { float cx, cy; int block, shiftX, shiftY; };
  // (block pixel (sx, sy) appears at (16 + sx - shiftX, 12 + sy - shiftY))
  const Case cases[] = {{0, 0, 0, 0, 0}, {768, 0, 4, 0, 0}, {10.7f, 0, 0, 10, 0},
                        {0, 576, 1, 0, 0}, {770.9f, 3.5f, 4, 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy);
    cameraX = c.cx;
    cameraY = c.cy;
    koDraw::Clear();
    DrawWorld();
    int compared = 0, same = 0;
    for (int y = 40; y < 300; y += 11) {
      for (int x = 40; x < 600; x += 13) {
        uint16_t block = PixelOf(mapBlockImage[c.block], x + c.shiftX, y + c.shiftY);
        if (block == 0) continue;  // keyed on black: shows what lies below
        ++compared;
        same += PixelOf(-1, 16 + x, 12 + y) == block;
      }
    }
    ASSERT_GT(compared, 100);
    EXPECT_EQ(same, compared);
  }
}

TEST_F(WorldDrawing, LoadingTwiceNeitherReadsNorRenders) {
  worldLoaded = 1;
  mapCells[0][0] = 79;
  PrerenderWorld();
  uint16_t before = PixelOf(mapBlockImage[0], 3, 3);
  mapCells[0][0] = 0;
  LoadWorldMap();  // already loaded: no file, no pre-render
  EXPECT_EQ(mapCells[0][0], 0);
  EXPECT_EQ(PixelOf(mapBlockImage[0], 3, 3), before);
}

}  // namespace
