// SPDX-License-Identifier: Zlib
// The real game binary, headless, with key scripts: leaving room (0, 0) to the right, the
// start picture, the digit keys, a long soak with random keys and flat memory, and a random
// sequence that a shared library's draws leave alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include "game/world.h"
#include "run_binary.h"
#include "support/own_process.h"
#include "support/sanitizer.h"

namespace {

const std::string kBmpDir = std::string(KO_BUILD_DIR) + "/BMP/";

class GameBinary : public OwnProcessTest {
 protected:
  void SetUp() override {
    OwnProcessTest::SetUp();
    if (IsSkipped()) return;
    dir_ = MakeTempDir();
  }
  void TearDown() override {
    if (dir_.rfind("/tmp/belmoko_test_", 0) == 0 && !HasFailure())
      std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  std::string Path(const char* name) const { return dir_ + "/" + name; }
  std::string WriteScript(const char* name, const std::string& text) const {
    std::string path = Path(name);
    FILE* f = std::fopen(path.c_str(), "w");
    if (f) {
      std::fputs(text.c_str(), f);
      std::fclose(f);
    }
    return path;
  }
  RunResult Run(int frames, const std::string& keys, const std::string& capture) {
    std::vector<std::string> args = {"--headless", "--no-wait", "--seed", "7", "--frames",
                                     std::to_string(frames), "--state", Path("state.json")};
    if (!keys.empty()) args.insert(args.end(), {"--keys", keys});
    if (!capture.empty()) args.insert(args.end(), {"--capture", capture});
    return RunGame(args, Path("state.json"));
  }
  std::string dir_;
};

// Share of the sprite's opaque pixels (not its corner key) that the capture shows unchanged
// at (x, y); only pixels inside the play field count, as the screen frame covers the rest.
double SpriteMatch(const plat::Bitmap& capture, const plat::Bitmap& sheet, int column, int row,
                   int size, int x, int y, bool keyFromCorner) {
  uint32_t key = keyFromCorner ? Through16(sheet.Color(0, 0)) : 0;
  int total = 0, same = 0;
  for (int sy = 0; sy < size; ++sy) {
    for (int sx = 0; sx < size; ++sx) {
      int dx = x + sx, dy = y + sy;
      if (dx < 16 || dx >= 784 || dy < 12 || dy >= 588) continue;
      uint32_t c = Through16(sheet.Color(column * size + sx, row * size + sy));
      if (c == key) continue;
      ++total;
      same += capture.Color(dx, dy) == c;
    }
  }
  return total ? static_cast<double>(same) / total : 0;
}

// Share of play-field pixels that show the world as the map and chip sheet give it for the
// room whose top-left world pixel is (worldX, worldY).
double WorldMatch(const plat::Bitmap& capture, const plat::Bitmap& chips, int worldX, int worldY) {
  int total = 0, same = 0;
  for (int y = 12; y < 588; y += 3) {
    for (int x = 16; x < 784; x += 3) {
      int wx = worldX + x - 16, wy = worldY + y - 12;
      int n = mapCells[wy / 8][wx / 8];
      int l, t, r, b;
      ChipSource(n, &l, &t, &r, &b);
      uint32_t c = 0;
      if (l >= 0 && t >= 0 && r <= chips.width && b <= chips.height)
        c = Through16(chips.Color(l + wx % 8, t + wy % 8));
      ++total;
      same += capture.Color(x, y) == c;
    }
  }
  return static_cast<double>(same) / total;
}

bool LoadMap() {
  FILE* f = std::fopen((std::string(KO_BUILD_DIR) + "/map_data.txt").c_str(), "r");
  if (!f) return false;
  ReadMapCells(f);
  std::fclose(f);
  return true;
}

TEST_F(GameBinary, WalkingRightOutOfTheFirstRoomEndsInColumnOne) {
  std::string keys = WriteScript("right.txt", "# walk right, let go once the change runs\n"
                                              "1 Right down\n280 Right up\n");
  std::string capture = Path("right.bmp");
  RunResult r = Run(600, keys, capture);
  ASSERT_EQ(r.status, 0) << ReadText(Path("state.json.log"));
  EXPECT_EQ(JsonNumber(r.state, "frame"), 600);
  EXPECT_EQ(JsonNumber(r.state, "roomColumn"), 1);
  EXPECT_EQ(JsonNumber(r.state, "roomRow"), 0);
  EXPECT_EQ(JsonNumber(r.state, "cameraX"), 768);
  EXPECT_EQ(JsonNumber(r.state, "cameraY"), 0);
  size_t at = JsonFind(r.state, "princess");
  double px = JsonNumber(r.state, "x", at), py = JsonNumber(r.state, "y", at);
  // Carried across to the left side of the new room.
  EXPECT_LT(px, 0);
  EXPECT_GT(px, -20);
  EXPECT_EQ(py, 430);
  EXPECT_EQ(JsonNumber(r.state, "facing", at), 1);

  plat::Bitmap shot, princess, chips;
  ASSERT_TRUE(plat::ReadBmpFile(capture.c_str(), &shot));
  greenMask = GreenMaskOf(shot);
  ASSERT_EQ(shot.width, 800);
  ASSERT_EQ(shot.height, 600);
  ASSERT_TRUE(plat::ReadBmpFile((kBmpDir + "princess.bmp").c_str(), &princess));
  ASSERT_TRUE(plat::ReadBmpFile((kBmpDir + "m_cp.bmp").c_str(), &chips));
  ASSERT_TRUE(LoadMap());
  // She stands facing right: one of the two standing frames of row 1.
  int x = static_cast<int>(px), y = static_cast<int>(py);
  double best = std::max(SpriteMatch(shot, princess, 0, 1, 96, x, y, true),
                         SpriteMatch(shot, princess, 1, 1, 96, x, y, true));
  EXPECT_GT(best, 0.95);
  double room1 = WorldMatch(shot, chips, 768, 0), room0 = WorldMatch(shot, chips, 0, 0);
  EXPECT_GT(room1, 0.75);
  EXPECT_LT(room0, room1 - 0.2);
}

TEST_F(GameBinary, StartPictureShowsWorldFrameCharactersAndTexts) {
  std::string capture = Path("start.bmp");
  // The first frame: the enemies are placed after their updates and drawn from the second.
  RunResult r = Run(1, "", capture);
  ASSERT_EQ(r.status, 0) << ReadText(Path("state.json.log"));
  plat::Bitmap shot, chips, frame, princess;
  ASSERT_TRUE(plat::ReadBmpFile(capture.c_str(), &shot));
  greenMask = GreenMaskOf(shot);
  ASSERT_TRUE(plat::ReadBmpFile((kBmpDir + "m_cp.bmp").c_str(), &chips));
  ASSERT_TRUE(plat::ReadBmpFile((kBmpDir + "waku.BMP").c_str(), &frame));
  ASSERT_TRUE(plat::ReadBmpFile((kBmpDir + "princess.bmp").c_str(), &princess));
  ASSERT_TRUE(LoadMap());
  EXPECT_GT(WorldMatch(shot, chips, 0, 0), 0.75);

  // The screen frame, keyed on black, covers the border.
  int border = 0, borderSame = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      if (x >= 16 && x < 784 && y >= 12 && y < 588) continue;
      uint32_t c = Through16(frame.Color(x, y));
      if (c == 0) continue;
      ++border;
      borderSame += shot.Color(x, y) == c;
    }
  }
  ASSERT_GT(border, 0);
  EXPECT_GT(static_cast<double>(borderSame) / border, 0.99);

  EXPECT_GT(SpriteMatch(shot, princess, 0, 0, 96, 300, 430, true), 0.95);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    plat::Bitmap sheet;
    std::string name = kBmpDir + "damenzu1_0" + std::to_string(i) + ".bmp";
    ASSERT_TRUE(plat::ReadBmpFile(name.c_str(), &sheet));
    // Their "%f" texts cover the top rows a little.
    EXPECT_GT(SpriteMatch(shot, sheet, 0, 0, 56, 280 + 110 * i, 240, true), 0.8);
  }
  // Debug texts: white on dark blue at (500, 200) and at the followers' columns.
  // The debug line at (0, 0) shows through the frame's dark slot.
  const int spots[5][2] = {{500, 200}, {100, 100}, {150, 150}, {200, 200}, {0, 0}};
  for (const auto& spot : spots) {
    int white = 0, blue = 0;
    for (int y = spot[1]; y < spot[1] + 12; ++y) {
      for (int x = spot[0]; x < spot[0] + 6; ++x) {
        white += shot.Color(x, y) == Through16(0xFFFFFF);
        blue += shot.Color(x, y) == Through16(0x800000);
      }
    }
    EXPECT_GT(white, 4) << spot[0] << "," << spot[1];
    EXPECT_GT(blue, 10) << spot[0] << "," << spot[1];
  }
}

TEST_F(GameBinary, EnemiesAreDrawnFromTheSecondFrame) {
  plat::Bitmap shooter;
  ASSERT_TRUE(plat::ReadBmpFile((kBmpDir + "atya.bmp").c_str(), &shooter));
  double match[2];
  for (int frames = 1; frames <= 2; ++frames) {
    std::string capture = Path(frames == 1 ? "f1.bmp" : "f2.bmp");
    ASSERT_EQ(Run(frames, "", capture).status, 0);
    plat::Bitmap shot;
    ASSERT_TRUE(plat::ReadBmpFile(capture.c_str(), &shot));
    greenMask = GreenMaskOf(shot);
    // The shooter stands alone at its spawn point; its sheet is keyed on black.
    match[frames - 1] = SpriteMatch(shot, shooter, 0, 0, 48, 340, 240, false);
  }
  EXPECT_LT(match[0], 0.2);
  EXPECT_GT(match[1], 0.95);
}

TEST_F(GameBinary, DigitKeysKnockTheMatchingEnemyDown) {
  // Enemies appear from frame 2; key 1 knocks enemy 1 down on frame 10, key 4 enemy 4 on 12.
  std::string keys = WriteScript("digits.txt", "10 1 down\n11 1 up\n12 4 down\n13 4 up\n");
  RunResult r = Run(20, keys, "");
  ASSERT_EQ(r.status, 0);
  size_t at = JsonFind(r.state, "enemies");
  int states[4];
  for (int k = 0; k < 4; ++k) {
    at = r.state.find("\"state\": ", at + 1);
    ASSERT_NE(at, std::string::npos);
    states[k] = std::atoi(r.state.c_str() + at + 9);
  }
  EXPECT_EQ(states[0], 99);
  EXPECT_NE(states[1], 99);
  EXPECT_NE(states[2], 99);
  EXPECT_EQ(states[3], 99);
}

// Random key script over every key but Escape, events at random frames.
std::string RandomKeys(int frames, unsigned seed) {
  static const char* const names[] = {"Left", "Right", "Up", "Down", "V", "C", "1", "2", "3", "4"};
  std::mt19937 rng(seed);
  bool down[10] = {};
  std::string text;
  for (int frame = 1; frame <= frames; frame += 1 + static_cast<int>(rng() % 8)) {
    int key = static_cast<int>(rng() % 10);
    down[key] = !down[key];
    text += std::to_string(frame) + " " + names[key] + (down[key] ? " down\n" : " up\n");
  }
  return text;
}

TEST_F(GameBinary, SoakWithRandomKeysRunsToTheEnd) {
#if defined(KO_UNDER_ASAN)
  const int frames = 10000;
#else
  const int frames = 100000;
#endif
  RunResult r = Run(frames, WriteScript("soak.txt", RandomKeys(frames, 2024)), "");
  ASSERT_EQ(r.status, 0) << ReadText(Path("state.json.log"));
  EXPECT_EQ(JsonNumber(r.state, "frame"), frames);
  // Every object is still in one of its states.
  size_t at = JsonFind(r.state, "followers");
  for (int i = 0; i < 3; ++i) {
    at = r.state.find("\"state\": ", at + 1);
    int state = std::atoi(r.state.c_str() + at + 9);
    EXPECT_TRUE(state >= 1 && state <= 8) << state;
  }
  for (int k = 0; k < 4; ++k) {
    at = r.state.find("\"state\": ", at + 1);
    int state = std::atoi(r.state.c_str() + at + 9);
    EXPECT_TRUE(state == 0 || state == 1 || state == 2 || state == 99) << state;
  }
  double shots = JsonNumber(r.state, "shots");
  EXPECT_GE(shots, 0);
  EXPECT_LE(shots, 1000);
}

// A shared library in the process that draws from the C library's rand between frames (a
// sound server's client does while it makes its folders) leaves the game's sequence alone.
TEST_F(GameBinary, RandFromASharedLibraryLeavesTheGameAsItWas) {
  const std::string preload = std::string(KO_BUILD_DIR) + "/ko_rand_each_poll.so";
  ASSERT_EQ(access(preload.c_str(), R_OK), 0) << "the rand stand-in was not built: " << preload;
  RunResult plain = Run(900, "", "");
  ASSERT_EQ(plain.status, 0) << ReadText(Path("state.json.log"));
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string asanBefore = asan ? asan : "";
  setenv("LD_PRELOAD", preload.c_str(), 1);
  setenv("ASAN_OPTIONS", (asanBefore + (asan ? ":" : "") + "verify_asan_link_order=0").c_str(), 1);
  RunResult drawn = Run(900, "", "");
  unsetenv("LD_PRELOAD");
  asan ? setenv("ASAN_OPTIONS", asanBefore.c_str(), 1) : unsetenv("ASAN_OPTIONS");
  std::string log = ReadText(Path("state.json.log"));
  ASSERT_EQ(drawn.status, 0) << log;
  // The stand-in really drew, about once a frame.
  size_t at = log.find("rand_each_poll: ");
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_GE(std::atol(log.c_str() + at + 16), 900) << log;
  EXPECT_FALSE(plain.state.empty());
  EXPECT_EQ(drawn.state, plain.state);
}

}  // namespace
