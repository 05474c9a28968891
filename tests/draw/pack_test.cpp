// SPDX-License-Identifier: Zlib
// Image packs: the stored pixel rule, building from a folder, finding entries by name in any
// case, conversion into both 16-bit layouts, the rebuild after loss, and damaged packs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "draw_fixture.h"
#include "draw/pack.h"
#include "draw/pack_format.h"
#include "ko/cp932.h"
#include "platform/notices.h"

using namespace drawtest;
using namespace koDraw;

namespace {

const std::string kDir = "p" + std::to_string(getpid());
std::string Native(const std::string& name) { return ExeDir() + "/" + kDir + "/" + name; }

TEST(PackPixel, StoredValues) {
  struct {
    uint8_t r, g, b;
    uint16_t stored;
  } cases[] = {{4, 4, 4, 0x0001}, {8, 0, 0, 0x0400}, {0, 0, 0, 0},
               {255, 255, 255, 0x7FFF}, {0, 0, 7, 0x0001}, {0, 8, 0, 0x0020}};
  for (auto& c : cases) EXPECT_EQ(PackPixel(c.r, c.g, c.b), c.stored) << int(c.r) << "," << int(c.g);
}

class Packs : public ScreenTest {
 protected:
  void SetUp() override {
    plat::UseNoticeSink(true);
    plat::ClearNotices();
    mkdir((ExeDir() + "/" + kDir).c_str(), 0755);
    mkdir((ExeDir() + "/" + kDir + "/BMP").c_str(), 0755);
    // princess: white, (4,4,4) and black; enemy: red-ish and a dark blue.
    ASSERT_TRUE(WriteBmp24(Native("BMP/princess.bmp"), 3, 1, {0xFFFFFF, 0x040404, 0}));
    ASSERT_TRUE(WriteBmp24(Native("BMP/enemy00_00.bmp"), 2, 2,
                           {0x000008, 0xFF0000, 0x00FF00, 0x0000FF}));
  }
  void TearDown() override {
    ScreenTest::TearDown();
    plat::UseNoticeSink(false);
    packPath[0] = 0;
    std::error_code ignored;
    std::filesystem::remove_all(ExeDir() + "/" + kDir, ignored);
  }
  std::string LastError() const {
    const auto& n = plat::Notices();
    return n.empty() ? std::string() : n.back().text;
  }
  void Build() {
    ASSERT_EQ(Convert((kDir + "\\all.pak").c_str(), (kDir + "\\bmp").c_str(), 1), 1);
    SelectPack((kDir + "\\all.pak").c_str());
  }
};

TEST_F(Packs, BuildsInNameOrderAndFindsEitherNameInAnyCase) {
  Open(32, 32);
  Build();
  // Sorted by upper-cased name: ENEMY00_00.BMP, then PRINCESS.BMP.
  FILE* f = fopen(Native("all.pak").c_str(), "rb");
  ASSERT_TRUE(f);
  PackEntry e;
  ASSERT_TRUE(FindPackEntry(f, "PRINCESS.BMP", &e));
  EXPECT_EQ(e.headerOffset, 4 + 15 + 2 * 2 * 2);  // after the enemy's header and pixels
  ASSERT_TRUE(FindPackEntry(f, "ENEMY00_00.BMP", &e));
  EXPECT_EQ(e.headerOffset, 0);
  fclose(f);

  int32_t p = LoadPack("Princess.BMP", 2);
  int32_t q = LoadPack("enemy00_00.bmp", 2);
  ASSERT_GE(p, 4);
  ASSERT_GE(q, 4);
  EXPECT_STREQ(imageObjects[p].name, "PRINCESS.BMP");
  EXPECT_EQ(imageObjects[p].fromPack, 1);
  EXPECT_EQ(imageObjects[q].width, 2);
  plat::Surface* s = ObjectSurface(p);
  EXPECT_EQ(At(s, 0, 0), 0xFFDF);  // stored 0x7FFF: green's lowest bit stays 0
  EXPECT_EQ(At(s, 1, 0), 0x0001);  // near-black kept visible, blue 1
  EXPECT_EQ(At(s, 2, 0), 0x0000);
  EXPECT_TRUE(plat::Notices().empty());
}

TEST_F(Packs, Rgb555KeepsTheStoredValue) {
  Open(32, 32, plat::PixelLayout::RGB555);
  Build();
  int32_t p = LoadPack("PRINCESS.BMP", 2);
  ASSERT_GE(p, 4);
  EXPECT_EQ(At(ObjectSurface(p), 0, 0), 0x7FFF);
}

TEST_F(Packs, AppendingAddsEveryEntryAgainAndTheFirstIsFound) {
  Open(32, 32);
  Build();
  long once = std::filesystem::file_size(Native("all.pak"));
  ASSERT_EQ(Convert((kDir + "\\all.pak").c_str(), (kDir + "\\BMP").c_str(), 0), 1);
  EXPECT_EQ(long(std::filesystem::file_size(Native("all.pak"))), 2 * once);
  FILE* f = fopen(Native("all.pak").c_str(), "rb");
  PackEntry e;
  ASSERT_TRUE(FindPackEntry(f, "ENEMY00_00.BMP", &e));
  EXPECT_EQ(e.headerOffset, 0);
  fclose(f);
}

TEST_F(Packs, ErrorsNameTheirCause) {
  Open(32, 32);
  EXPECT_EQ(LoadPack("PRINCESS.BMP", 2), 0);
  EXPECT_EQ(LastError(), KO_CP932("koDraw::LoadPack : パックファイル名が指定されていません"));
  Build();
  EXPECT_EQ(LoadPack("NOBODY.BMP", 2), 0);
  EXPECT_EQ(LastError(), KO_CP932("koDraw::LoadPack : BMPファイルを読み込めません"));
  EXPECT_EQ(SwapPack("NOBODY.BMP", 4, 2), 0);
  EXPECT_EQ(LastError(), KO_CP932("koDraw::SwapPack : BMPファイルを読み込めません"));
}

TEST_F(Packs, ConvertSkipsAnUnreadableBmpAndSaysAPackItCannotWrite) {
  Open(32, 32);  // a 16-bit display: converting is not refused
  {
    FILE* f = fopen(Native("BMP/broken.bmp").c_str(), "wb");
    ASSERT_TRUE(f);
    fputs("BM\x10", f);  // a truncated header
    fclose(f);
  }
  ASSERT_EQ(Convert((kDir + "\\all.pak").c_str(), (kDir + "\\bmp").c_str(), 1), 1);
  ASSERT_EQ(plat::Notices().size(), 1u);  // the broken file's own load box
  EXPECT_NE(LastError().find("koDraw::LoadObject"), std::string::npos) << LastError();
  SelectPack((kDir + "\\all.pak").c_str());
  EXPECT_GE(LoadPack("PRINCESS.BMP", 2), 4);
  EXPECT_GE(LoadPack("ENEMY00_00.BMP", 2), 4);

  // A folder, or a pack in a folder that does not exist: said once, naming it, and 0.
  for (std::string pack : {kDir, kDir + "\\missing\\x.pak"}) {
    SCOPED_TRACE(pack);
    plat::ClearNotices();
    EXPECT_EQ(Convert(pack.c_str(), (kDir + "\\bmp").c_str(), 0), 0);
    ASSERT_EQ(plat::Notices().size(), 2u);  // the broken file's box, then the pack's
    EXPECT_EQ(LastError(), KO_CP932("koDraw::Convert : パックファイル ") + pack + KO_CP932(" に書き込めません"));
  }
}

TEST_F(Packs, SwapKeepsTheNumberAndLossReloadsFromThePack) {
  Open(32, 32);
  Build();
  SetKeyFromCorner();
  int32_t obj = LoadPack("ENEMY00_00.BMP", 2);
  ASSERT_GE(obj, 4);
  uint16_t key = 0;
  plat::GetColorKey(ObjectSurface(obj), &key);
  EXPECT_EQ(key, At(ObjectSurface(obj), 0, 0));  // keyed from its own corner
  EXPECT_EQ(imageObjects[obj].colorKey, -1);

  plat::LoseVideoSurfaces();
  RestoreSurfaces();
  plat::Surface* s = ObjectSurface(obj);
  ASSERT_TRUE(s);
  EXPECT_FALSE(plat::IsLost(s));
  EXPECT_STREQ(imageObjects[obj].name, "ENEMY00_00.BMP");
  EXPECT_EQ(At(s, 1, 0), 0x001F);
  plat::GetColorKey(s, &key);
  EXPECT_EQ(key, At(s, 0, 0));

  EXPECT_EQ(SwapPack("PRINCESS.BMP", obj, 2), obj);
  EXPECT_EQ(imageObjects[obj].width, 3);
  EXPECT_EQ(At(ObjectSurface(obj), 0, 0), 0xFFDF);
}

// A free slot that is also the lowest free one: the temporary object must go elsewhere.
TEST_F(Packs, SwapIntoAFreeSlotLeavesItsPicture) {
  Open(32, 32);
  Build();
  ASSERT_EQ(imageObjects[4].name[0], 0);
  EXPECT_EQ(SwapPack("PRINCESS.BMP", 4, 2), 4);
  plat::Surface* s = ObjectSurface(4);
  ASSERT_TRUE(s);
  EXPECT_STREQ(imageObjects[4].name, "PRINCESS.BMP");
  EXPECT_EQ(At(s, 0, 0), 0xFFDF);
  EXPECT_EQ(At(s, 1, 0), 0x0001);
  EXPECT_EQ(imageObjects[5].name[0], 0);
  EXPECT_FALSE(ObjectSurface(5));
  EXPECT_TRUE(plat::Notices().empty());
}

// Damaged files end in the not-found box and never read past the end of the file.
TEST_F(Packs, DamagedPacksAreRefused) {
  Open(32, 32);
  auto entry = [](uint16_t w, uint16_t h, const std::string& name, size_t pixelBytes) {
    std::string b;
    b += char(w & 0xFF);
    b += char(w >> 8);
    b += char(h & 0xFF);
    b += char(h >> 8);
    b += name;
    b += '\0';
    b += std::string(pixelBytes, '\x11');
    return b;
  };
  std::string good = entry(1, 1, "A.BMP", 2);
  struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"header cut short", good + std::string("\x01\x00\x01", 3)},
      {"name without a zero", good + std::string("\x01\x00\x01\x00", 4) + std::string(200, 'N')},
      {"pixels past the end", good + entry(4, 4, "B.BMP", 31)},
      {"absurd size", good + entry(65535, 65535, "B.BMP", 16)},
  };
  for (auto& c : cases) {
    FILE* f = fopen(Native("bad.pak").c_str(), "wb");
    fwrite(c.bytes.data(), 1, c.bytes.size(), f);
    fclose(f);
    SelectPack((kDir + "\\bad.pak").c_str());
    plat::ClearNotices();
    EXPECT_EQ(LoadPack("B.BMP", 2), 0) << c.what;
    EXPECT_EQ(LastError(), KO_CP932("koDraw::LoadPack : BMPファイルを読み込めません")) << c.what;
  }
  // The entry before the damage is still found.
  EXPECT_GE(LoadPack("a.bmp", 2), 4);
}

}  // namespace
