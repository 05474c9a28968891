// SPDX-License-Identifier: Zlib
// The asset generator: draws every picture the game loads into OUT/BMP and writes the world
// map to OUT/map_data.txt, and the game's icons to OUT/MAIN.bmp and OUT/icons. Usage: assetgen OUT
#include <cstdio>
#include <filesystem>
#include <string>

#include "rooms.h"
#include "sheets.h"

using namespace assetgen;

static int Save(const std::string& dir, const char* name, const Image& im) {
  std::string path = dir + "/" + name;
  if (!WriteBmp(path, im)) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return 0;
  }
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: assetgen OUT\n");
    return 2;
  }
  if (!CheckRooms()) return 1;
  const std::string out = argv[1], bmp = out + "/BMP";
  std::error_code ec;
  std::filesystem::create_directories(bmp, ec);
  if (ec) {
    std::fprintf(stderr, "assetgen: cannot create %s\n", bmp.c_str());
    return 1;
  }
  int gx, gy;
  Image world = RenderWorld(&gx, &gy), chips;
  std::vector<int> cells;
  CutChips(world, gx, gy, chips, cells);

  int ok = 1;
  ok &= Save(bmp, "en.BMP", DrawRing(152, 0x78DCFFu));
  ok &= Save(bmp, "en1.BMP", DrawRing(300, 0xFFC85Au));
  ok &= Save(bmp, "m_cp.bmp", chips);
  ok &= Save(bmp, "waku.BMP", DrawScreenFrame());
  ok &= Save(bmp, "t_tama.bmp", DrawShotSheet());
  ok &= Save(bmp, "atya.bmp", DrawShooterSheet());
  ok &= Save(bmp, "tate1.bmp", DrawSentrySheet());
  ok &= Save(bmp, "enemy00_00.bmp", DrawWalkerSheet(0));
  ok &= Save(bmp, "enemy00_01.bmp", DrawWalkerSheet(1));
  ok &= Save(bmp, "princess.bmp", DrawPrincessSheet());
  const char* numbered[3] = {"damenzu1_00.bmp", "damenzu1_01.bmp", "damenzu1_02.bmp"};
  const char* plain[3] = {"damenzu_00.bmp", "damenzu_01.bmp", "damenzu_02.bmp"};
  for (int i = 0; i < 3; ++i) {
    ok &= Save(bmp, numbered[i], DrawFollowerSheet(i, true));
    ok &= Save(bmp, plain[i], DrawFollowerSheet(i, false));
  }
  ok &= Save(bmp, "damenzu_ef00.bmp", DrawFlightEffect());
  // The window icon beside the executable (black is its transparent colour), and the same
  // picture at the sizes desktop menus and software centres ask for.
  ok &= Save(out, "MAIN.bmp", DrawIcon(48));
  for (int size : {48, 64, 128, 256}) {
    const std::string dir = out + "/icons/" + std::to_string(size) + "x" + std::to_string(size);
    std::filesystem::create_directories(dir, ec);
    if (ec || !WritePng(dir + "/belmoko.png", DrawIcon(size))) {
      std::fprintf(stderr, "assetgen: cannot write %s/belmoko.png\n", dir.c_str());
      ok = 0;
    }
  }

  // One map row per line, as the game's reader expects by convention.
  const std::string mapPath = out + "/map_data.txt";
  FILE* f = std::fopen(mapPath.c_str(), "w");
  if (!f) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", mapPath.c_str());
    return 1;
  }
  const int cols = kWorldCols * 4, rows = kWorldRows * 4;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x)
      std::fprintf(f, "%d%c", cells[static_cast<size_t>(y) * cols + x], x + 1 < cols ? ' ' : '\n');
  ok &= std::fclose(f) == 0;
  if (!ok) return 1;
  return 0;
}
