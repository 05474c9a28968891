// SPDX-License-Identifier: Zlib
// The exported world in the real editor (Debian's tiled package): its renderer draws the same
// world the game pre-renders, maps it saves again (and a copy rewritten to Base64 with zlib)
// import to the same map_data.txt; and a room changed in the TMX shows in the game.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "draw/objects.h"
#include "game/game.h"
#include "game/game_screen.h"
#include "game/run_binary.h"
#include "game/world.h"
#include "platform/surface.h"
#include "tools/map_support.h"
#include "tools/run_tool.h"

namespace fs = std::filesystem;
using namespace maptest;

namespace {

const std::string kBuild = KO_BUILD_DIR;

class TiledWorld : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("tiled_world" + std::to_string(getpid()));
  void SetUp() override {
    fs::create_directories(dir / "run");
    chmod((dir / "run").c_str(), 0700);
    ToolRun ex = RunKopack("map export " + kBuild + "/map_data.txt " + kBuild +
                           "/BMP/m_cp.bmp " + P("world.tmx"));
    ASSERT_EQ(ex.status, 0) << ex.out;
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir);
  }
  std::string P(const std::string& name) const { return (dir / name).string(); }

  // The editor's programs are Debian's tiled package, which scripts/deps.sh installs; under CI
  // they must be there, elsewhere the test is skipped when they are not.
  static bool EditorMissing(std::string* why) {
    if (RunTool("command -v tiled && command -v tmxrasterizer").status == 0) return false;
    *why = "the tiled package (tiled, tmxrasterizer) is not installed; scripts/deps.sh installs it";
    return true;
  }
  // Runs one of the editor's programs headless, its settings kept in the test's folder.
  ToolRun Editor(const std::string& command) const {
    return RunTool("cd '" + dir.string() + "' && QT_QPA_PLATFORM=offscreen HOME='" + P("run") +
                   "' XDG_CONFIG_HOME='" + P("run") + "' XDG_RUNTIME_DIR='" + P("run") + "' " +
                   command);
  }
  std::string Import(const std::string& tmx, const std::string& out) const {
    ToolRun r = RunKopack("map import " + P(tmx) + " " + P(out));
    EXPECT_EQ(r.status, 0) << tmx << ": " << r.out;
    return Slurp(P(out));
  }
};

#define REQUIRE_EDITOR()                                          \
  do {                                                            \
    std::string why_;                                             \
    if (EditorMissing(&why_)) {                                   \
      const char* ci = std::getenv("CI");                         \
      if (ci && std::string(ci) == "true") FAIL() << why_;        \
      GTEST_SKIP() << why_;                                       \
    }                                                             \
  } while (0)

// RGBA pixels of a PNG file, 8 bits a channel.
bool ReadRgba(const std::string& path, int* w, int* h, std::vector<uint8_t>* rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  rgba->resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba->data(), 0, nullptr)) return false;
  *w = static_cast<int>(image.width);
  *h = static_cast<int>(image.height);
  return true;
}

TEST_F(TiledWorld, RendererDrawsTheWorldTheGamePrerenders) {
  REQUIRE_EDITOR();
  ToolRun raster = Editor("tmxrasterizer --no-smoothing world.tmx world.png");
  ASSERT_EQ(raster.status, 0) << raster.out;
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(ReadRgba(P("world.png"), &w, &h, &rgba));
  ASSERT_EQ(w, 3072);
  ASSERT_EQ(h, 2304);

  // The game's set-up and first frame read map_data.txt from the working folder and
  // pre-render the 16 blocks.
  ASSERT_EQ(chdir(kBuild.c_str()), 0);
  StartGameScreen();
  GameFrame();
  ASSERT_EQ(worldLoaded, 1);
  const plat::PixelLayout layout = plat::DisplayLayout();
  long compared = 0, different = 0, lit = 0;
  std::string first;
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      uint16_t* pixels = nullptr;
      int32_t pitch = 0;
      ASSERT_TRUE(koDraw::LockObject(mapBlockImage[c * 4 + r], &pixels, &pitch));
      for (int y = 0; y < 576; ++y) {
        for (int x = 0; x < 768; ++x) {
          const int wx = 768 * c + x, wy = 576 * r + y;
          const uint8_t* p = &rgba[(size_t(wy) * w + wx) * 4];
          // Over black: each channel times its alpha (the transparent key pixels are 0).
          const uint32_t color = uint32_t(p[0] * p[3] / 255) | uint32_t(p[1] * p[3] / 255) << 8 |
                                 uint32_t(p[2] * p[3] / 255) << 16;
          const uint16_t want = plat::ColorToPixel(color, layout);
          const uint16_t got = pixels[y * (pitch / 2) + x];
          ++compared;
          lit += got != 0;
          if (got != want && different++ == 0)
            first = std::to_string(wx) + "," + std::to_string(wy) + ": game " +
                    std::to_string(got) + ", editor " + std::to_string(want);
        }
      }
      koDraw::UnlockObject(mapBlockImage[c * 4 + r]);
    }
  }
  EXPECT_EQ(compared, 3072L * 2304);
  EXPECT_EQ(different, 0) << "first difference at " << first;
  // The world is really drawn, not black on both sides.
  EXPECT_GT(lit, compared / 2);
}

TEST_F(TiledWorld, MapsTheEditorSavesAndAZlibCopyImportTheSame) {
  REQUIRE_EDITOR();
  const std::string want = Slurp(kBuild + "/map_data.txt");
  ASSERT_FALSE(want.empty());
  const std::string tmx = Slurp(P("world.tmx"));
  std::vector<uint32_t> gids = CsvGids(tmx);
  ASSERT_EQ(gids.size(), 110592u);
  Spit(dir / "zlib.tmx", WithData(tmx, DataElement(gids, "zlib")));

  for (const char* command : {"tiled --export-map world.tmx resaved.tmx",
                              "tiled --export-map --embed-tilesets world.tmx embedded.tmx",
                              "tiled --export-map zlib.tmx zlib-resaved.tmx"}) {
    ToolRun r = Editor(command);
    ASSERT_EQ(r.status, 0) << command << ": " << r.out;
  }
  // What the editor wrote is its own: its version stamp, the tileset inline in one, and its
  // own zlib writer in the last.
  const std::string resaved = Slurp(P("resaved.tmx")), embedded = Slurp(P("embedded.tmx")),
                    zlibResaved = Slurp(P("zlib-resaved.tmx"));
  EXPECT_NE(resaved.find("tiledversion="), std::string::npos);
  EXPECT_NE(embedded.find("<image source=\"world-chips.png\""), std::string::npos);
  EXPECT_EQ(embedded.find(".tsx"), std::string::npos);
  EXPECT_NE(zlibResaved.find("compression=\"zlib\""), std::string::npos);

  for (const char* name : {"resaved.tmx", "embedded.tmx", "zlib.tmx", "zlib-resaved.tmx"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(Import(name, std::string(name) + ".txt") == want);
  }
}

// Not the editor's work: the test edits the TMX text as the editor would save a painted room.
TEST_F(TiledWorld, ARoomChangedInTheMapShowsInTheGame) {
  plat::Bitmap chips;
  ASSERT_TRUE(plat::ReadBmpFile((kBuild + "/BMP/m_cp.bmp").c_str(), &chips));
  const std::string tmx = Slurp(P("world.tmx"));
  std::vector<uint32_t> gids = CsvGids(tmx);
  ASSERT_EQ(gids.size(), 110592u);
  // Room (column 1, row 0) is cells 96 to 191 of rows 0 to 71. Paint it all with a bright chip
  // that it does not hold yet.
  auto inRoom = [](size_t i) { return i / 384 < 72 && i % 384 >= 96 && i % 384 < 192; };
  auto bright = [&](int n) {
    int lit = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        lit += chips.Color(8 * (n % 80) + x, 8 * (n / 80) + y) != 0;
    return lit;
  };
  int chip = -1;
  for (int n = 0; n < chips.height / 8 * 80 && chip < 0; ++n) {
    bool used = false;
    for (size_t i = 0; i < gids.size() && !used; ++i)
      used = inRoom(i) && gids[i] == uint32_t(n) + 1;
    if (!used && bright(n) == 64) chip = n;
  }
  ASSERT_GE(chip, 0);
  const std::vector<uint32_t> original = gids;
  for (size_t i = 0; i < gids.size(); ++i)
    if (inRoom(i)) gids[i] = chip + 1;
  Spit(dir / "edited.tmx", WithData(tmx, DataElement(gids, "csv")));
  ASSERT_NE(Import("edited.tmx", "map_data.txt"), Slurp(kBuild + "/map_data.txt"));

  // Walk right out of the first room, in the folder of the edited map.
  Spit(dir / "right.txt", "1 Right down\n280 Right up\n");
  RunResult r = RunGame({"--headless", "--no-wait", "--seed", "7", "--frames", "600", "--keys",
                         P("right.txt"), "--capture", P("room.bmp"), "--state", P("state.json")},
                        P("state.json"), dir.string());
  ASSERT_EQ(r.status, 0) << Slurp(P("state.json.log"));
  EXPECT_EQ(JsonNumber(r.state, "roomColumn"), 1);
  EXPECT_EQ(JsonNumber(r.state, "cameraX"), 768);
  plat::Bitmap shot;
  ASSERT_TRUE(plat::ReadBmpFile(P("room.bmp").c_str(), &shot));
  greenMask = GreenMaskOf(shot);
  // Share of the play field showing the painted chip, and of the unedited room that would.
  auto chipPixel = [&](uint32_t gid, int wx, int wy) {
    const int n = static_cast<int>(gid) - 1;
    return n < 0 ? 0u : Through16(chips.Color(8 * (n % 80) + wx % 8, 8 * (n / 80) + wy % 8));
  };
  int total = 0, painted = 0, before = 0;
  for (int y = 12; y < 588; y += 2) {
    for (int x = 16; x < 784; x += 2) {
      const int wx = 768 + x - 16, wy = y - 12;
      const uint32_t want = chipPixel(chip + 1, wx, wy);
      ++total;
      painted += shot.Color(x, y) == want;
      before += chipPixel(original[size_t(wy / 8) * 384 + wx / 8], wx, wy) == want;
    }
  }
  EXPECT_GT(double(painted) / total, 0.8);
  EXPECT_LT(double(before) / total, 0.3);
}

}  // namespace
