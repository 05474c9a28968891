// SPDX-License-Identifier: Zlib
// The generated pictures and map against the layouts the game cuts them by: sizes, key
// colours, frames that hold a figure, the screen frame's openings and the map's chip numbers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "game/world.h"
#include "support/own_process.h"

namespace {

const std::string kOut = KO_BUILD_DIR;

struct Picture {
  int w = 0, h = 0;
  std::vector<uint32_t> px;  // 0xRRGGBB, top row first
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

// Reads an uncompressed 24-bit BMP; fails the test on anything else.
Picture Load(const std::string& name) {
  Picture p;
  std::ifstream f(kOut + "/BMP/" + name, std::ios::binary);
  EXPECT_TRUE(f.good()) << name;
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
    ADD_FAILURE() << name << " is not a BMP";
    return p;
  }
  auto le = [&](size_t o, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | b[o + i];
    return v;
  };
  int w = static_cast<int>(le(18, 4)), h = static_cast<int>(le(22, 4));
  EXPECT_EQ(le(28, 2), 24u) << name;
  EXPECT_EQ(le(30, 4), 0u) << name;
  size_t off = le(10, 4), stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
  if (w <= 0 || h <= 0 || off + stride * h > b.size()) {
    ADD_FAILURE() << name << " is truncated";
    return p;
  }
  p.w = w;
  p.h = h;
  p.px.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* q = &b[off + (h - 1 - y) * stride + x * 3];
      p.px[static_cast<size_t>(y) * w + x] = uint32_t{q[2]} << 16 | uint32_t{q[1]} << 8 | q[0];
    }
  return p;
}

// The back buffer's two possible 16-bit layouts, by truncation of each channel.
uint32_t To565(uint32_t c) { return (c >> 19 & 31) << 11 | (c >> 10 & 63) << 5 | (c >> 3 & 31); }
uint32_t To555(uint32_t c) { return (c >> 19 & 31) << 10 | (c >> 11 & 31) << 5 | (c >> 3 & 31); }
bool SameKey(uint32_t a, uint32_t key) { return To565(a) == To565(key) || To555(a) == To555(key); }

struct Sheet {
  const char* name;
  int w, h;        // picture size
  int fw, fh;      // frame size
  bool corner;     // keyed by its top-left pixel (loaded after the switch), else on black
  std::vector<std::pair<int, int>> frames;  // (column, row) of every frame the game draws
};

std::vector<std::pair<int, int>> Grid(int cols, int rows, int row0 = 0) {
  std::vector<std::pair<int, int>> v;
  for (int r = row0; r < row0 + rows; ++r)
    for (int c = 0; c < cols; ++c) v.push_back({c, r});
  return v;
}

std::vector<std::pair<int, int>> Join(std::vector<std::pair<int, int>> a, const std::vector<std::pair<int, int>>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<Sheet> Sheets() {
  // Followers: rows 0-3 stand (0-1), walk (2-5) and lie (8); rows 4-5 fly, one column per facing.
  std::vector<std::pair<int, int>> follower = Join(Grid(6, 4), Grid(8, 2, 4));
  for (int r = 0; r < 4; ++r) follower.push_back({8, r});
  // Enemies: rows 0-3 by direction, row 4 the two knocked-down frames.
  auto enemy = [](int cols) { return Join(Grid(cols, 4), Grid(2, 1, 4)); };
  return {
      {"t_tama.bmp", 10, 20, 10, 10, false, Grid(1, 2)},
      {"atya.bmp", 240, 240, 48, 48, false, enemy(5)},
      {"tate1.bmp", 96, 240, 48, 48, false, Join(Grid(2, 1), {{0, 4}})},
      {"enemy00_00.bmp", 288, 240, 48, 48, true, enemy(6)},
      {"enemy00_01.bmp", 288, 240, 48, 48, true, enemy(6)},
      {"princess.bmp", 864, 768, 96, 96, true, Grid(9, 8)},
      {"damenzu1_00.bmp", 504, 336, 56, 56, true, follower},
      {"damenzu1_01.bmp", 504, 336, 56, 56, true, follower},
      {"damenzu1_02.bmp", 504, 336, 56, 56, true, follower},
      {"damenzu_00.bmp", 504, 336, 56, 56, true, follower},
      {"damenzu_01.bmp", 504, 336, 56, 56, true, follower},
      {"damenzu_02.bmp", 504, 336, 56, 56, true, follower},
      {"damenzu_ef00.bmp", 448, 112, 56, 56, true, Grid(8, 2)},
  };
}

class Assets : public OwnProcessTest {};

TEST_F(Assets, SpriteSheetsHaveTheirLayoutAndKey) {
  for (const Sheet& s : Sheets()) {
    SCOPED_TRACE(s.name);
    Picture p = Load(s.name);
    ASSERT_EQ(p.w, s.w);
    ASSERT_EQ(p.h, s.h);
    const uint32_t key = s.corner ? p.at(0, 0) : 0;
    if (!s.corner) {
      EXPECT_EQ(p.at(0, 0), 0u);
    }
    for (auto [col, row] : s.frames) {
      int opaque = 0;
      int edgeX = -1, edgeY = -1;
      for (int y = 0; y < s.fh; ++y)
        for (int x = 0; x < s.fw; ++x) {
          uint32_t c = p.at(col * s.fw + x, row * s.fh + y);
          bool isKey = c == key;
          // A painted pixel must not turn into the key once reduced to 16 bits.
          if (!isKey) {
            EXPECT_FALSE(SameKey(c, key)) << "frame " << col << "," << row << " pixel " << x << "," << y;
            ++opaque;
          }
          if (!isKey && (x == 0 || y == 0 || x == s.fw - 1 || y == s.fh - 1)) {
            edgeX = x;
            edgeY = y;
          }
        }
      EXPECT_GT(opaque, s.fw * s.fh / 40) << "frame " << col << "," << row << " is (nearly) empty";
      // Figures stay whole inside their frames; the flight effect is cut by its frame on
      // purpose and the shot fills its small frame.
      if (s.fw >= 48 && std::string(s.name) != "damenzu_ef00.bmp") {
        EXPECT_EQ(edgeX, -1) << "frame " << col << "," << row << " touches its edge at " << edgeX << "," << edgeY;
      }
    }
  }
}

TEST_F(Assets, PrincessFramesDiffer) {
  // Facings, walk steps and swing stages must each look different, or the animation stalls.
  Picture p = Load("princess.bmp");
  ASSERT_EQ(p.w, 864);
  auto frame = [&](int col, int row) {
    std::vector<uint32_t> v;
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 96; ++x) v.push_back(p.at(col * 96 + x, row * 96 + y));
    return v;
  };
  for (int row = 0; row < 8; ++row) {
    std::set<std::vector<uint32_t>> cols;
    for (int col = 0; col < 9; ++col) cols.insert(frame(col, row));
    EXPECT_EQ(cols.size(), 9u) << "row " << row;
  }
  std::set<std::vector<uint32_t>> facings;
  for (int row = 0; row < 8; ++row) facings.insert(frame(0, row));
  EXPECT_EQ(facings.size(), 8u);
}

TEST_F(Assets, RingsMarkTheirRadius) {
  for (auto [name, size] : {std::pair{"en.BMP", 152}, std::pair{"en1.BMP", 300}}) {
    SCOPED_TRACE(name);
    Picture p = Load(name);
    ASSERT_EQ(p.w, size);
    ASSERT_EQ(p.h, size);
    int c = size / 2;
    EXPECT_EQ(p.at(c, c), 0u);                // the middle shows what lies below
    EXPECT_EQ(p.at(0, 0), 0u);
    // The ring runs along the picture's edge, at the radius of half its size.
    for (auto [x, y] : {std::pair{c, 0}, {0, c}, {size - 1, c}, {c, size - 1}}) {
      EXPECT_NE(p.at(x, y), 0u) << x << "," << y;
      EXPECT_FALSE(SameKey(p.at(x, y), 0)) << x << "," << y;
    }
  }
}

TEST_F(Assets, ScreenFrameOpensOverPlayFieldAndDebugLine) {
  Picture p = Load("waku.BMP");
  ASSERT_EQ(p.w, 800);
  ASSERT_EQ(p.h, 600);
  int holes = 0, darkBorder = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      bool field = x >= 16 && x < 784 && y >= 12 && y < 588;
      bool debugLine = y < 12 && x < 200;  // 1 + 13 double-width characters of 12 pixels
      uint32_t c = p.at(x, y);
      if (field || debugLine) {
        holes += c != 0;
      } else if (!(y < 12 && x < 260)) {  // the opening may end in a flourish
        darkBorder += SameKey(c, 0);
      }
    }
  EXPECT_EQ(holes, 0);
  // The rest is frame: nothing of it may vanish under the black key.
  EXPECT_EQ(darkBorder, 0) << "border pixels that turn transparent";
}

struct Map {
  std::vector<long> cells;
  bool clean = true;
};

Map ReadMap() {
  Map m;
  std::ifstream f(kOut + "/map_data.txt");
  EXPECT_TRUE(f.good());
  std::string tok;
  while (f >> tok) {
    char* end = nullptr;
    long v = std::strtol(tok.c_str(), &end, 10);
    if (*end != '\0') m.clean = false;
    m.cells.push_back(v);
  }
  return m;
}

TEST_F(Assets, MapNamesChipsOfTheSheet) {
  Picture chips = Load("m_cp.bmp");
  ASSERT_EQ(chips.w, kChipsPerSheetRow * 8);
  ASSERT_GT(chips.h, 0);
  ASSERT_EQ(chips.h % 8, 0);
  // Exactly one number per cell, nothing else in the file.
  Map m = ReadMap();
  EXPECT_TRUE(m.clean);
  ASSERT_EQ(m.cells.size(), static_cast<size_t>(kMapRows) * kMapColumns);
  // The game's own reader takes every number, and each names a chip rectangle on the sheet.
  FILE* f = std::fopen((kOut + "/map_data.txt").c_str(), "r");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(ReadMapCells(f), kMapRows * kMapColumns);
  std::fclose(f);
  std::set<int32_t> used{0};  // chip 0 is what a missing map shows everywhere
  for (int r = 0; r < kMapRows; ++r)
    for (int c = 0; c < kMapColumns; ++c) {
      int32_t n = mapCells[r][c], left, top, right, bottom;
      ASSERT_EQ(n, m.cells[static_cast<size_t>(r) * kMapColumns + c]);
      ChipSource(n, &left, &top, &right, &bottom);
      ASSERT_TRUE(n >= 0 && left >= 0 && top >= 0 && right <= chips.w && bottom <= chips.h)
          << "cell " << r << "," << c << " names chip " << n;
      used.insert(n);
    }
  // A used chip with a pixel that reduces to black would be a hole in the world.
  for (int32_t n : used)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        uint32_t c = chips.at(n % 80 * 8 + x, n / 80 * 8 + y);
        ASSERT_FALSE(SameKey(c, 0)) << "chip " << n << " pixel " << x << "," << y;
      }
}

TEST_F(Assets, MapRoomsAreAllDifferent) {
  Map m = ReadMap();
  ASSERT_EQ(m.cells.size(), 288u * 384u);
  std::set<std::vector<long>> rooms;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      std::vector<long> room;
      for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 96; ++x) room.push_back(m.cells[(72 * r + y) * 384 + 96 * c + x]);
      rooms.insert(room);
    }
  EXPECT_EQ(rooms.size(), 16u);
}

TEST_F(Assets, GeneratorRepeatsItsOutputExactly) {
  const std::string dir = kOut + "/assetgen_again";
  std::string cmd = "\"" + kOut + "/assetgen\" \"" + dir + "\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  auto bytes = [](const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  };
  for (const char* name : {"BMP/m_cp.bmp", "BMP/princess.bmp", "BMP/damenzu_ef00.bmp", "BMP/waku.BMP",
                           "map_data.txt", "MAIN.bmp", "icons/64x64/belmoko.png",
                           "icons/256x256/belmoko.png"})
    EXPECT_EQ(bytes(kOut + "/" + name), bytes(dir + "/" + name)) << name;
}

}  // namespace
