// The world map reader and the chip rectangles: short, empty and malformed maps fall back to
// repeating the last number read; chip numbers map onto the 80-chip-wide sheet.
#include <climits>
#include <cstdio>
#include <string>

#include "game/world.h"
#include "game_fixture.h"

namespace {

class MapReader : public GameRules {
 protected:
  // Reads text through the reader; returns how many numbers it read.
  static int ReadText(const std::string& text) {
    FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    if (!file) return -1;
    int count = ReadMapCells(file);
    std::fclose(file);
    return count;
  }
  static int ReadFixture(const char* name) {
    std::string path = std::string(KO_TEST_DATA) + "/map/" + name;
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return -1;
    int count = ReadMapCells(file);
    std::fclose(file);
    return count;
  }
  static int Cell(int index) { return mapCells[index / kMapColumns][index % kMapColumns]; }
  static int LastCell() { return mapCells[kMapRows - 1][kMapColumns - 1]; }
};

TEST_F(MapReader, FullMapIsReadRowByRowWhateverTheLineLayout) {
  std::string text;
  for (int i = 0; i < kMapRows * kMapColumns; ++i) {
    text += std::to_string(i % 997);
    text += (i % 7 == 0) ? "\n" : (i % 3 == 0) ? "\t" : "  ";
  }
  EXPECT_EQ(ReadText(text), kMapRows * kMapColumns);
  EXPECT_EQ(mapCells[0][0], 0);
  EXPECT_EQ(mapCells[0][383], 383);
  EXPECT_EQ(mapCells[1][0], 384);
  EXPECT_EQ(mapCells[72][96], (72 * 384 + 96) % 997);
  EXPECT_EQ(LastCell(), (kMapRows * kMapColumns - 1) % 997);
}

struct FixtureCase {
  const char* file;
  int count;       // numbers read before the first failure
  int firstCells[5];
  int last;        // every later cell
};

TEST_F(MapReader, MalformedMapsRepeatTheLastNumberRead) {
  const FixtureCase cases[] = {
      {"empty.txt", 0, {0, 0, 0, 0, 0}, 0},
      {"short.txt", 3, {7, 8, 9, 9, 9}, 9},
      {"letters.txt", 2, {3, 4, 4, 4, 4}, 4},
      {"huge.txt", 3, {INT_MAX, INT_MIN, 5, 5, 5}, 5},
      {"negative.txt", 5, {-1, -80, -81, INT_MAX, INT_MIN}, INT_MIN},
      {"broken_sign.txt", 4, {12, 13, 14, 15, 15}, 15},
      {"cut.txt", 40278, {0, 1, 2, 3, 4}, 27},
  };
  for (const FixtureCase& c : cases) {
    SCOPED_TRACE(c.file);
    // Cells hold something else first, to see that every cell is written.
    for (auto& row : mapCells)
      for (int& cell : row) cell = 12345;
    EXPECT_EQ(ReadFixture(c.file), c.count);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Cell(i), c.firstCells[i]) << i;
    EXPECT_EQ(LastCell(), c.last);
    if (c.count > 0 && c.count < kMapRows * kMapColumns) EXPECT_EQ(Cell(c.count), c.last);
  }
}

TEST_F(MapReader, ChipRectanglesOnTheSheet) {
  struct Case { int n, left, top, right, bottom; };
  const Case cases[] = {
      {0, 0, 0, 8, 8},         {79, 632, 0, 640, 8},   {80, 0, 8, 8, 16},
      {161, 8, 16, 16, 24},    {-1, -8, 0, 0, 8},      {-81, -8, -8, 0, 0},
      {INT_MAX, 8 * (INT_MAX % 80), 8 * (INT_MAX / 80), 8 * (INT_MAX % 80) + 8,
       8 * (INT_MAX / 80) + 8},
  };
  for (const Case& c : cases) {
    int l, t, r, b;
    ChipSource(c.n, &l, &t, &r, &b);
    EXPECT_EQ(l, c.left) << c.n;
    EXPECT_EQ(t, c.top) << c.n;
    EXPECT_EQ(r, c.right) << c.n;
    EXPECT_EQ(b, c.bottom) << c.n;
  }
}

}  // namespace
