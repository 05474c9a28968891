// SPDX-License-Identifier: Zlib
// CP932 conversion and scanning helpers, and library paths resolved without regard to case.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "ko/cp932.h"
#include "platform/codepage.h"
#include "platform/files.h"

TEST(Codepage, RoundTripAndFailures) {
  std::string utf8, back;
  ASSERT_EQ(plat::Cp932ToUtf8(KO_CP932("ベルモコ！"), &utf8), 1);  // the literal is CP932 here
  EXPECT_EQ(utf8, "\xE3\x83\x99\xE3\x83\xAB\xE3\x83\xA2\xE3\x82\xB3\xEF\xBC\x81");
  ASSERT_EQ(plat::Utf8ToCp932(utf8.c_str(), &back), 1);
  EXPECT_EQ(back, KO_CP932("ベルモコ！"));
  // A lead byte cut off at the end, and a character CP932 does not have.
  EXPECT_EQ(plat::Cp932ToUtf8("a\x83", &utf8), 0);
  EXPECT_EQ(plat::Utf8ToCp932("\xF0\x9F\x98\x80", &back), 0);
  EXPECT_EQ(plat::Cp932ToUtf8Lossy("a\x83"), "a\xEF\xBF\xBD");
}

TEST(Codepage, LeadBytesAndAsciiUpperCase) {
  const struct {
    unsigned char c;
    int lead;
  } cases[] = {{0x80, 0}, {0x81, 1}, {0x9F, 1}, {0xA0, 0}, {0xDF, 0}, {0xE0, 1}, {0xFC, 1}, {0xFD, 0}, {'a', 0}};
  for (auto c : cases) EXPECT_EQ(plat::IsDBCSLeadByte(c.c), c.lead) << int(c.c);
  // ａ (0x82 0x81) and 'ソ' (0x83 0x5C) keep their trail bytes; 0x83 0x61 ('ャ') too.
  char text[] = "ab\x83\x61z\x83\x5C" "c";
  plat::UpperAscii(text);
  EXPECT_STREQ(text, "AB\x83\x61Z\x83\x5C" "C");
  char cut[] = "x\x83";
  plat::UpperAscii(cut);
  EXPECT_STREQ(cut, "X\x83");
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ko_files_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    mkdir((dir + "/BMP").c_str(), 0755);
    touch(dir + "/BMP/en.BMP");
    touch(dir + "/BMP/t_tama.bmp");
    // A name whose CP932 form has a 0x5C trail byte: 表.bmp
    touch(dir + "/BMP/\xE8\xA1\xA8.bmp");
  }
  void TearDown() override {
    std::string cmd = "rm -rf '" + dir + "'";
    (void)std::system(cmd.c_str());
  }
  static void touch(const std::string& p) { std::ofstream(p) << "x"; }
  std::string cp(const std::string& rest) {
    std::string out;
    plat::Utf8ToCp932(dir.c_str(), &out);
    return out + rest;
  }
  std::string dir;
};

TEST_F(FilesTest, BackslashesAndAnyCaseFindTheFile) {
  const struct {
    const char* given;
    const char* found;
  } cases[] = {
      {"\\BMP\\en.BMP", "/BMP/en.BMP"},   {"\\bmp\\EN.bmp", "/BMP/en.BMP"},
      {"\\bmp\\t_tama.bmp", "/BMP/t_tama.bmp"}, {"/Bmp/T_TAMA.BMP", "/BMP/t_tama.bmp"},
      {KO_CP932("\\BMP\\表.bmp"), "/BMP/\xE8\xA1\xA8.bmp"}, {KO_CP932("\\BMP\\表.BMP"), "/BMP/\xE8\xA1\xA8.bmp"},
  };
  for (auto c : cases) {
    EXPECT_EQ(plat::NativePath(cp(c.given).c_str()), dir + c.found) << c.given;
    EXPECT_EQ(plat::FileExists(cp(c.given).c_str()), 1) << c.given;
  }
  EXPECT_EQ(plat::NativePath(cp("\\bmp\\missing.bmp").c_str()), dir + "/bmp/missing.bmp")
      << "nothing matches: the name as given";
  EXPECT_EQ(plat::FileExists(cp("\\bmp\\missing.bmp").c_str()), 0);
}

TEST_F(FilesTest, WritingResolvesAnExistingFileFirst) {
  FILE* f = plat::OpenFile(cp("\\bmp\\EN.BMP").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("new", f);
  std::fclose(f);
  std::ifstream in(dir + "/BMP/en.BMP");
  std::string s;
  in >> s;
  EXPECT_EQ(s, "new");
  EXPECT_EQ(plat::RemoveFile(cp("\\BMP\\T_TAMA.bmp").c_str()), 1);
  EXPECT_NE(access((dir + "/BMP/t_tama.bmp").c_str(), F_OK), 0);
}

TEST_F(FilesTest, FolderListingIsSortedByUpperCasedName) {
  touch(dir + "/BMP/B.Bmp");
  touch(dir + "/BMP/a.txt");
  auto names = plat::ListFolder(cp("\\bmp\\").c_str(), "bmp");
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0], "B.Bmp");
  EXPECT_EQ(names[1], "en.BMP");
  EXPECT_EQ(names[2], "t_tama.bmp");
  EXPECT_EQ(names[3], KO_CP932("表.bmp"));
}

TEST(Files, SystemQueries) {
  std::string folder;
  ASSERT_EQ(plat::ExeFolderCp932(&folder), 1);
  EXPECT_EQ(folder.front(), '\\');
  EXPECT_EQ(folder.back(), '\\');
  EXPECT_EQ(folder.find('/'), std::string::npos);
  EXPECT_GT(plat::FreeMemory(), 0u);
  setenv("XDG_CONFIG_HOME", "/tmp/ko cfg/", 1);
  EXPECT_EQ(plat::WindowsFolderCp932(), "\\tmp\\ko cfg");
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(plat::WindowsFolderCp932(), "\\home\\someone\\.config");
}
