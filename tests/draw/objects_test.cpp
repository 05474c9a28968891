// SPDX-License-Identifier: Zlib
// The image table: slot hand-out and reuse, name limits, load failures, keys from a colour
// or from the top-left corner, swaps, and the rebuild after a surface loss.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bmp_writer.h"
#include "draw_fixture.h"
#include "draw/pack.h"
#include "ko/cp932.h"
#include "platform/files.h"
#include "platform/notices.h"

using namespace drawtest;
using namespace koDraw;

namespace {

constexpr uint32_t kMagenta = 0xFF00FF, kBlack = 0, kGreen = 0x00C000;

// Test programs run side by side: each writes its pictures into a folder of its own.
const std::string kDir = "o" + std::to_string(getpid());
// Library-side name with a backslash, relative to the program's folder. The folder part counts
// towards the name limit, so kDir has to stay short.
std::string Lib(const char* name) { return kDir + "\\" + name; }
// The same picture as a full host path with forward slashes, used to write the file that Lib later
// names.
std::string Native(const char* name) { return ExeDir() + "/" + kDir + "/" + name; }

class Objects : public ScreenTest {
 protected:
  // Notices go to a sink so that a test can read the error boxes, and the list is emptied first so
  // that LastError cannot see an earlier test's box. The pixel lists run from the top row down:
  // the first four values of corner.bmp are row 0.
  void SetUp() override {
    plat::UseNoticeSink(true);
    plat::ClearNotices();
    mkdir((ExeDir() + "/" + kDir).c_str(), 0755);
    // 4 x 2: magenta corner, black, green; a 2 x 2 plain picture.
    ASSERT_TRUE(WriteBmp24(Native("corner.bmp"), 4, 2,
                           {kMagenta, kBlack, kGreen, kMagenta, kBlack, kGreen, kGreen, kBlack}));
    ASSERT_TRUE(WriteBmp24(Native("small.bmp"), 2, 2, {kGreen, kGreen, kGreen, 0}));
    Open(16, 16);
  }
  // The screen closes before the pictures are deleted. The error_code overload keeps a failed
  // delete from throwing out of the teardown.
  void TearDown() override {
    ScreenTest::TearDown();
    plat::UseNoticeSink(false);
    std::error_code ignored;
    std::filesystem::remove_all(ExeDir() + "/" + kDir, ignored);
  }
  // The last error box, as "location : message".
  static std::string LastError() {
    const auto& n = plat::Notices();
    return n.empty() ? std::string() : n.back().text;
  }
  static std::string Box(const char* location, const char* message) {
    return std::string(location) + " : " + message;
  }
};

// The first loaded or created object gets 4, and an empty name marks a slot as free. Releasing 4
// while 5 and 6 are in use makes the next load return 4, not 7. Blank objects carry the name "*"
// because they have no file.
TEST_F(Objects, SlotsAreHandedOutLowestFirst) {
  EXPECT_EQ(LoadObject(Lib("small.bmp").c_str(), 2), 4);
  EXPECT_EQ(LoadObject(Lib("small.bmp").c_str(), 2), 5);
  EXPECT_EQ(CreateObject(3, 3, 2), 6);
  ReleaseObject(4);
  EXPECT_EQ(imageObjects[4].name[0], 0);
  EXPECT_EQ(LoadObject(Lib("small.bmp").c_str(), 2), 4);
  EXPECT_STREQ(imageObjects[4].name, Lib("small.bmp").c_str());
  EXPECT_EQ(imageObjects[4].width, 2);
  EXPECT_EQ(imageObjects[4].placement, 2);
  EXPECT_STREQ(imageObjects[6].name, "*");
  EXPECT_TRUE(plat::Notices().empty());
}

TEST_F(Objects, TableFullAt509th) {
  for (int i = 0; i < 508; i++) ASSERT_EQ(LoadObject(Lib("small.bmp").c_str(), 2), 4 + i);
  EXPECT_EQ(LoadObject(Lib("small.bmp").c_str(), 2), 0);
  EXPECT_EQ(LastError(), Box("koDraw::LoadObject", KO_CP932("オブジェクト数が多過ぎます")));
  EXPECT_EQ(CreateObject(2, 2, 2), 0);
  EXPECT_EQ(LastError(), Box("koDraw::CreateObject", KO_CP932("オブジェクト数が多過ぎます")));
  EXPECT_EQ(plat::Notices().back().caption, std::string(KO_CP932("エラー発生")));
}

TEST_F(Objects, NameLengthIsCheckedBeforeASlotIsTaken) {
  // 30 characters load (the file exists under that name); 31 are refused.
  const std::string name30 = Lib("corner.bmp");
  const std::string a30 = std::string(30 - kDir.size() - 5, 'a') + ".bmp";
  const std::string long30 = Lib(a30.c_str());
  ASSERT_EQ(long30.size(), 30u);
  ASSERT_TRUE(WriteBmp24(Native(a30.c_str()), 1, 1, {kGreen}));
  EXPECT_EQ(LoadObject(long30.c_str(), 2), 4);
  const std::string long31 = Lib(("a" + a30).c_str());
  EXPECT_EQ(LoadObject(long31.c_str(), 2), 0);
  EXPECT_EQ(LastError(), Box("koDraw::LoadObject", KO_CP932("ファイル名またはリソース名が長すぎます")));
  EXPECT_EQ(imageObjects[5].name[0], 0);
  EXPECT_EQ(LoadObject(name30.c_str(), 2), 5);
  EXPECT_EQ(SwapObject(long31.c_str(), 5, 2), 0);
  EXPECT_EQ(LastError(), Box("koDraw::SwapObject", KO_CP932("ファイル名またはリソース名が長すぎます")));
  EXPECT_STREQ(imageObjects[5].name, name30.c_str());
}

TEST_F(Objects, UnreadablePictureKeepsTheSlotReserved) {
  EXPECT_EQ(LoadObject(Lib("missing.bmp").c_str(), 2), 0);
  EXPECT_EQ(LastError(), Box("koDraw::LoadObject", KO_CP932("BMPファイルを読み込めません")));
  EXPECT_STREQ(imageObjects[4].name, Lib("missing.bmp").c_str());
  EXPECT_EQ(imageObjects[4].surface, nullptr);
  ReleaseObject(4);  // no surface: nothing changes
  EXPECT_STREQ(imageObjects[4].name, Lib("missing.bmp").c_str());
  EXPECT_EQ(LoadObject(Lib("small.bmp").c_str(), 2), 5);
  // A blank object whose surface cannot be made stays reserved as "*".
  EXPECT_EQ(CreateObject(0, 4, 2), 0);
  EXPECT_EQ(LastError(), Box("koDraw::CreateObject", KO_CP932("スプライトを作成できません")));
  EXPECT_STREQ(imageObjects[6].name, "*");
  EXPECT_EQ(CreateObject(-1, -1, 2), 0);
  EXPECT_EQ(imageObjects[7].surface, nullptr);
}

// A picture or pack that is not a regular file (a FIFO nobody writes to, a folder) is one
// that cannot be read: its error box and result, never a wait.
TEST_F(Objects, PicturesAndPacksThatAreNotFilesGetTheirBoxes) {
  ASSERT_EQ(mkfifo(Native("pipe.bmp").c_str(), 0600), 0);
  std::filesystem::create_directory(Native("folder.bmp"));
  for (const char* name : {"pipe.bmp", "folder.bmp"}) {
    SCOPED_TRACE(name);
    plat::ClearNotices();
    EXPECT_EQ(LoadObject(Lib(name).c_str(), 2), 0);
    EXPECT_EQ(LastError(), Box("koDraw::LoadObject", KO_CP932("BMPファイルを読み込めません")));
  }
  ASSERT_EQ(mkfifo(Native("pipe.pak").c_str(), 0600), 0);
  SelectPack(Lib("pipe.pak").c_str());
  plat::ClearNotices();
  EXPECT_EQ(LoadPack("SMALL.BMP", 2), 0);
  EXPECT_EQ(LastError(), Box("koDraw::LoadPack", KO_CP932("パックファイル名が指定されていません")));
  SelectPack("");
  std::filesystem::remove(Native("pipe.bmp"));
  std::filesystem::remove(Native("pipe.pak"));
  std::filesystem::remove(Native("folder.bmp"));
}

TEST_F(Objects, KeysFromColourOrCorner) {
  for (plat::PixelLayout layout : {plat::PixelLayout::RGB565, plat::PixelLayout::RGB555}) {
    SCOPED_TRACE(layout == plat::PixelLayout::RGB565 ? "565" : "555");
    // SetUp has already opened a screen, so it is released before opening one in the layout under
    // test.
    Release();
    Open(16, 16, layout);
    const uint16_t magenta = plat::ColorToPixel(kMagenta, layout);
    const uint16_t green = plat::ColorToPixel(kGreen, layout);
    SetKeyFromCorner();
    int32_t corner = LoadObject(Lib("corner.bmp").c_str(), 2);
    // A record of -1 means the key comes from the top-left pixel; any other value here is the
    // colour itself. The surface holds the converted 16-bit pixel instead.
    EXPECT_EQ(imageObjects[corner].colorKey, -1);
    EXPECT_EQ(ObjectSurface(corner)->key, magenta);
    SetKeyColor(0);
    int32_t black = LoadObject(Lib("corner.bmp").c_str(), 2);
    EXPECT_EQ(imageObjects[black].colorKey, 0);
    EXPECT_EQ(ObjectSurface(black)->key, 0);

    // The background 0x0009 matches no colour in the picture, so a skipped pixel can be told from
    // a drawn black one.
    FillColor(0, 0, 16, 16, 0x0009);
    Draw(0, 0, corner, 0, 0, 4, 2);
    Draw(0, 4, black, 0, 0, 4, 2);
    EXPECT_EQ(Back(0, 0), 0x0009);  // magenta transparent
    EXPECT_EQ(Back(1, 0), 0);       // black drawn
    EXPECT_EQ(Back(2, 0), green);
    EXPECT_EQ(Back(3, 0), 0x0009);
    EXPECT_EQ(Back(0, 4), magenta);
    EXPECT_EQ(Back(1, 4), 0x0009);  // black transparent

    // The colour value is the surface's own conversion; the corner pixel is put back.
    EXPECT_EQ(surfaceColorValue(ObjectSurface(black), kGreen), green);
    EXPECT_EQ(At(ObjectSurface(black), 0, 0), magenta);
    EXPECT_EQ(SetObjectKeyColor(black, kGreen), 0);
    EXPECT_EQ(ObjectSurface(black)->key, green);
    // The destination comes first: corner receives the key of black, which the line before set to
    // green.
    EXPECT_EQ(CopyColorKey(corner, black), 0);
    EXPECT_EQ(ObjectSurface(corner)->key, green);
    EXPECT_EQ(imageObjects[corner].colorKey, -1);  // the record stays
    EXPECT_EQ(SetObjectKeyFromCorner(black), 0);
    EXPECT_EQ(ObjectSurface(black)->key, magenta);
    EXPECT_EQ(imageObjects[black].colorKey, -1);
  }
}

TEST_F(Objects, CornerKeysSurviveASurfaceLoss) {
  SetKeyFromCorner();
  int32_t corner = LoadObject(Lib("corner.bmp").c_str(), 2);
  // Setting a colour also switches the corner rule off, so this load is keyed on green although
  // the corner is magenta.
  SetKeyColor(kGreen);
  int32_t green = LoadObject(Lib("corner.bmp").c_str(), 2);
  int32_t kept = LoadObject(Lib("corner.bmp").c_str(), 1);  // system memory: never lost
  int32_t blank = CreateObject(4, 4, 2);
  // Switched on again so that the final check of keyFromCorner shows a change made by the restore
  // itself.
  SetKeyFromCorner();
  plat::Surface* keptSurface = ObjectSurface(kept);
  plat::LoseVideoSurfaces();
  EXPECT_TRUE(plat::IsLost(ObjectSurface(corner)));
  RestoreSurfaces();
  const uint16_t magenta = plat::ColorToPixel(kMagenta, plat::DisplayLayout());
  EXPECT_FALSE(plat::IsLost(ObjectSurface(corner)));
  EXPECT_EQ(At(ObjectSurface(corner), 0, 0), magenta);  // reloaded
  EXPECT_EQ(ObjectSurface(corner)->key, magenta);
  EXPECT_EQ(imageObjects[corner].colorKey, -1);
  EXPECT_EQ(ObjectSurface(green)->key, plat::ColorToPixel(kGreen, plat::DisplayLayout()));
  // The same pointer shows that the system-memory surface was neither reloaded nor replaced.
  EXPECT_EQ(ObjectSurface(kept), keptSurface);
  EXPECT_FALSE(plat::IsLost(ObjectSurface(blank)));
  // The restore leaves the last reloaded object's key and the corner rule off.
  EXPECT_EQ(keyFromCorner, 0);
  EXPECT_EQ(keyColor, kGreen);
  EXPECT_TRUE(plat::Notices().empty());
}

TEST_F(Objects, SwapFillsAnyNumber) {
  EXPECT_EQ(SwapObject(Lib("small.bmp").c_str(), 20, 2), 1);
  EXPECT_STREQ(imageObjects[20].name, Lib("small.bmp").c_str());
  EXPECT_EQ(imageObjects[20].width, 2);
  EXPECT_EQ(SwapObject(Lib("corner.bmp").c_str(), kScreenObject, 2), 1);
  EXPECT_EQ(imageObjects[kScreenObject].width, 4);
  EXPECT_EQ(SwapObject(Lib("nothing.bmp").c_str(), 20, 2), 0);
  EXPECT_EQ(LastError(), Box("koDraw::SwapObject", KO_CP932("BMPファイルを読み込めません")));
  EXPECT_EQ(imageObjects[20].surface, nullptr);
  EXPECT_STREQ(imageObjects[20].name, Lib("nothing.bmp").c_str());
  // The first load still takes 4: slot 20 is not below it.
  EXPECT_EQ(LoadObject(Lib("small.bmp").c_str(), 2), 4);
}

}  // namespace

namespace {

class MalformedPictures : public Objects {};

// Every malformed fixture of the BMP reader ends in the load's error box, never a crash.
TEST_F(MalformedPictures, GiveTheErrorBox) {
  const std::string from = std::string(KO_TEST_DATA) + "/bmp/bad/";
  const std::string dir = "b" + std::to_string(getpid());
  mkdir((ExeDir() + "/" + dir).c_str(), 0755);
  int count = 0;
  for (const std::string& name : plat::ListFolder((std::string(KO_TEST_DATA) + "/bmp/bad").c_str(), "bmp")) {
    std::ifstream in(from + name, std::ios::binary);
    std::ofstream(ExeDir() + "/" + dir + "/" + std::to_string(count) + ".bmp", std::ios::binary)
        << in.rdbuf();
    std::string lib = dir + "\\" + std::to_string(count) + ".bmp";
    plat::ClearNotices();
    EXPECT_EQ(LoadObject(lib.c_str(), 2), 0) << name;
    EXPECT_EQ(LastError(), Box("koDraw::LoadObject", KO_CP932("BMPファイルを読み込めません"))) << name;
    count++;
  }
  EXPECT_GT(count, 20);
  std::error_code ignored;
  std::filesystem::remove_all(ExeDir() + "/" + dir, ignored);
}

}  // namespace
