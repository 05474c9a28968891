// SPDX-License-Identifier: Zlib
// The executable's folder with the save-folder redirection, number files and the day names.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "ko/cp932.h"
#include "platform/codepage.h"
#include "system/shell_fixture.h"
#include "system/utils.h"

using namespace koSystem;

// The CP932 form of a native path with "\" separators.
static std::string libraryPath(const std::string& native) {
  std::string cp;
  plat::Utf8ToCp932(native.c_str(), &cp);
  // The conversion comes first, then the swap byte by byte. A CP932 trail byte starts at 0x40, so
  // a 0x2F byte is a real slash and not half of a character.
  for (char& c : cp)
    if (c == '/') c = '\\';
  return cp;
}

#ifdef __EMSCRIPTEN__
const std::string kExeFolder = "/game";  // a wasm program's; node lends it the build folder
#else
const std::string kExeFolder = KO_BUILD_DIR;  // the suites live in the build folder
#endif

class UtilsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // mkdtemp overwrites the X's in place, so the template has to be a writable array.
    char tmpl[] = "/tmp/ko_utils_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    // The save folder is a global that outlives a test, so it is emptied before and after each
    // one; otherwise a redirection would carry over.
    saveFolder[0] = '\0';
  }
  void TearDown() override {
    saveFolder[0] = '\0';
    std::string cmd = "rm -rf '" + dir + "'";
    (void)std::system(cmd.c_str());
    ShellTest::TearDown();
  }
  std::string dir;
};

TEST_F(UtilsTest, ExeFolderAndItsRedirection) {
  std::string build = kExeFolder;
  std::string expect = libraryPath(build + "/");
  EXPECT_EQ(std::string(GetExeFolder(0)), expect);
  EXPECT_EQ(std::string(GetExeFolder(1)), expect) << "no save folder: the same";
  std::strcpy(saveFolder, "D:\\S");
  // For "/game", rfind gives 0 and the leaf is "game", so the redirected folder is D:\S\game\.
  std::string leaf = build.substr(build.rfind('/') + 1);
  EXPECT_EQ(std::string(GetExeFolder(1)), "D:\\S\\" + leaf + "\\");
  EXPECT_EQ(std::string(saveFolderLeaf), leaf + "\\");
  EXPECT_EQ(std::string(GetExeFolder(0)), expect) << "0 ignores the save folder";
}

TEST_F(UtilsTest, SaveFolderFileInTheWindowsFolder) {
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  const struct {
    const char* content;
    const char* folder;
  } cases[] = {
      {"D:\\S\\\r\nsecond line\n", "D:\\S"},
      {"D:\\S\n", "D:\\S"},
      {"D:\\S", "D:\\S"},
      {KO_CP932("\\tmp\\表\n"), KO_CP932("\\tmp\\表")},  // a trail byte 0x5C is not a separator
  };
  for (auto c : cases) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load.
    std::ofstream(dir + "/save.txt", std::ios::binary) << c.content;
    // Three cases expect the same folder. Without the "old" value, a load that changed nothing
    // would pass on the previous case's result.
    std::strcpy(saveFolder, "old");
    LoadSaveFolder("save.txt");
    EXPECT_EQ(std::string(saveFolder), c.folder) << c.content;
  }
  // A missing file empties the folder instead of keeping the one loaded before.
  LoadSaveFolder("missing.txt");
  EXPECT_EQ(saveFolder[0], '\0');
  unsetenv("XDG_CONFIG_HOME");
}

TEST_F(UtilsTest, NumberFilesGoToTheSaveFolder) {
  std::string build = kExeFolder;
  std::string leaf = build.substr(build.rfind('/') + 1);
  // The redirected path is the save folder plus the executable folder's leaf, so that subfolder
  // must exist before the first write.
  ASSERT_EQ(mkdir((dir + "/" + leaf).c_str(), 0755), 0);
  std::string folder = libraryPath(dir);
  std::strcpy(saveFolder, folder.c_str());
  WriteNumber("SCORE.DAT", 1200);
  // Reading through the native path checks the stored form itself: bare decimal digits without a
  // line end.
  std::ifstream in(dir + "/" + leaf + "/SCORE.DAT");
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "1200");
  EXPECT_EQ(ReadNumber("score.dat"), 1200) << "read back without regard to case";
  // The shorter number must replace the whole file: "-7" laid over "1200" without truncation would
  // read back as -700.
  EXPECT_EQ(WriteNumberChecked("SCORE.DAT", -7), 1);
  EXPECT_EQ(ReadNumber("SCORE.DAT"), -7);
  EXPECT_EQ(ReadNumber("NONE.DAT"), 0);
  std::ofstream(dir + "/" + leaf + "/TEXT.DAT") << "abc";
  // Text without a number reads as 0, just like a missing file, so a caller cannot tell either
  // from a stored 0.
  EXPECT_EQ(ReadNumber("TEXT.DAT"), 0);
  std::strcpy(saveFolder, "\\nonexistent\\ko");
  EXPECT_EQ(WriteNumberChecked("X.DAT", 1), 0);
  WriteNumber("X.DAT", 1);  // skipped silently
  EXPECT_TRUE(plat::Notices().empty());
}

TEST(Utils, DayNamesAndQueries) {
  const char* days[] = {KO_CP932("日"), KO_CP932("月"), KO_CP932("火"), KO_CP932("水"), KO_CP932("木"), KO_CP932("金"), KO_CP932("土")};
  for (int i = 0; i < 7; ++i) EXPECT_STREQ(DayName(i), days[i]);
  EXPECT_EQ(std::strlen(DayName(3)), 2u);
  // The start values lie outside the ranges checked below, so an output left unwritten fails the
  // test.
  int32_t y = 0, mo = 0, d = 0, h = -1, mi = -1, s = -1;
  char name[3] = {};
  GetDate(&y, &mo, &d, name);
  EXPECT_GE(y, 2024);
  EXPECT_TRUE(mo >= 1 && mo <= 12 && d >= 1 && d <= 31);
  EXPECT_EQ(std::strlen(name), 2u);
  GetTime(&h, &mi, &s);
  EXPECT_TRUE(h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s <= 60);
  EXPECT_EQ(GetWindowsVersion(), -1);
  EXPECT_GT(GetFreeMemory(), 0u);
}
