// SPDX-License-Identifier: Zlib
// The world map reader and the chip rectangles: short, empty and malformed maps fall back to
// repeating the last number read; chip numbers map onto the 80-chip-wide sheet.
#include <climits>
#include <cstdio>
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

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
  int count;       // numbers read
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
      {"broken_sign.txt", 5, {12, 13, 14, 15, 15}, 16},  // the lone "-" fails its cell only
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

// The map read the way its format describes: one "%d" per cell, a failed read keeping the
// last value. Texts with numbers inside the 32-bit range only.
static std::vector<int> ReadWithScanf(const std::string& text) {
  std::vector<int> cells(kMapRows * kMapColumns, 0);
  FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  if (!file) return cells;
  int last = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    int value;
    long before = std::ftell(file);
    int result = std::fscanf(file, "%d", &value);
    if (result == 1) last = value;
    cells[i] = last;
    // A failed read that moved nothing leaves every later read failing the same way.
    if (result != 1 && std::ftell(file) == before) {
      std::fill(cells.begin() + i, cells.end(), last);
      break;
    }
  }
  std::fclose(file);
  return cells;
}

TEST_F(MapReader, SignsAndGarbageFailAsTheCLibrarysDecimalReadDoes) {
  std::vector<std::string> texts = {
      "+ 5 6",     "-x 3",    "--3 4",       "1 - 2 + 3",  "7 +",    "++++7 8", "-+5",
      "+-x 7",     "1-2 -3",  "3 - -",       "-\n9 10",   "0x10 4", "5 x 6",   "+",
      "- 3\t+4\r\n-5", "12+13", "9 -0 +0 -",
  };
  // Short random texts over digits, signs, a letter and white space.
  uint32_t seed = 12345;
  const char alphabet[] = "01234 +-x\n\t";
  while (texts.size() < 400) {
    std::string t;
    int length = 1 + static_cast<int>((seed = seed * 1103515245u + 12345u) >> 16) % 40;
    for (int k = 0; k < length; ++k) {
      seed = seed * 1103515245u + 12345u;
      t += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
    }
    texts.push_back(t);
  }
  for (const std::string& text : texts) {
    bool longRun = false;
    for (size_t k = 0, run = 0; k < text.size(); ++k) {
      run = std::isdigit(static_cast<unsigned char>(text[k])) ? run + 1 : 0;
      if (run >= 9) longRun = true;
    }
    if (longRun) continue;  // numbers beyond 32 bits saturate here, unlike the C library
    SCOPED_TRACE(testing::Message() << '"' << text << '"');
    std::vector<int> expected = ReadWithScanf(text);
    ReadText(text);
    int mismatches = 0;
    for (int i = 0; i < kMapRows * kMapColumns && mismatches < 3; ++i) {
      if (Cell(i) != expected[i]) {
        ADD_FAILURE() << "cell " << i << ": " << Cell(i) << " instead of " << expected[i];
        ++mismatches;
      }
    }
  }
  // The lone sign fails its own cell, which keeps the number before it.
  ReadText("+ 5 - x 9");
  EXPECT_EQ(Cell(0), 0);
  EXPECT_EQ(Cell(1), 5);
  EXPECT_EQ(Cell(2), 5);
  EXPECT_EQ(LastCell(), 5);  // stuck at the x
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
