// SPDX-License-Identifier: Zlib
// CP932 conversion and scanning helpers, and library paths resolved without regard to case.
#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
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

// The C library's own conversion, run as the library once did: the tables must agree with
// it on every character and on how a failure is stood in for.
static int iconvConvert(const char* from, const char* to, const std::string& in, std::string* out,
                        const char* stand, bool utf8In) {
  out->clear();
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return -1;
  size_t inLeft = in.size();
  char* inPtr = const_cast<char*>(in.data());
  int ok = 1;
  while (inLeft > 0) {
    char buf[64];
    char* outPtr = buf;
    size_t outLeft = sizeof buf;
    size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    out->append(buf, outPtr - buf);
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      if (!stand) {
        ok = 0;
        break;
      }
      out->append(stand);
      size_t n = 1;
      auto* p = reinterpret_cast<const unsigned char*>(inPtr);
      if (utf8In) {  // one stand-in for a whole sequence, as the library skips it
        n = *p < 0xC2 ? 1 : *p < 0xE0 ? 2 : *p < 0xF0 ? 3 : *p < 0xF5 ? 4 : 1;
        if (n > inLeft) n = 1;
        for (size_t i = 1; i < n; ++i)
          if ((p[i] & 0xC0) != 0x80) n = 1;
      }
      inPtr += n;
      inLeft -= n;
    }
  }
  iconv_close(cd);
  if (!ok) out->clear();
  return ok;
}

TEST(Codepage, TablesAgreeWithTheCLibrary) {
  std::string want, got;
  // Every byte and every pair, alone and after an ASCII letter.
  for (int a = 1; a < 256; ++a)
    for (int b = 0; b < 256; ++b) {
      std::string in = b ? std::string{char(a), char(b)} : std::string{char(a)};
      int ok = iconvConvert("CP932", "UTF-8", in, &want, nullptr, false);
      ASSERT_NE(ok, -1) << "no CP932 in this C library";
      ASSERT_EQ(plat::Cp932ToUtf8(in.c_str(), &got), ok) << a << " " << b;
      ASSERT_EQ(got, want) << a << " " << b;
    }
  // Every code point of the basic plane and a few beyond it, encoded.
  for (uint32_t cp = 1; cp < 0x11000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string in;
    if (cp < 0x80) in = {char(cp)};
    else if (cp < 0x800) in = {char(0xC0 | cp >> 6), char(0x80 | (cp & 0x3F))};
    else if (cp < 0x10000) in = {char(0xE0 | cp >> 12), char(0x80 | (cp >> 6 & 0x3F)), char(0x80 | (cp & 0x3F))};
    else in = {char(0xF0 | cp >> 18), char(0x80 | (cp >> 12 & 0x3F)), char(0x80 | (cp >> 6 & 0x3F)), char(0x80 | (cp & 0x3F))};
    int ok = iconvConvert("UTF-8", "CP932", in, &want, nullptr, true);
    ASSERT_EQ(plat::Utf8ToCp932(in.c_str(), &got), ok) << std::hex << cp;
    ASSERT_EQ(got, want) << std::hex << cp;
  }
  // Random texts, malformed ones included, both ways and both lossy and strict.
  std::mt19937 rng(932);
  for (int i = 0; i < 20000; ++i) {
    std::string in(1 + rng() % 12, ' ');
    for (char& c : in) c = char(1 + rng() % 255);
    int ok = iconvConvert("CP932", "UTF-8", in, &want, nullptr, false);
    EXPECT_EQ(plat::Cp932ToUtf8(in.c_str(), &got), ok);
    EXPECT_EQ(got, want);
    iconvConvert("CP932", "UTF-8", in, &want, "\xEF\xBF\xBD", false);
    EXPECT_EQ(plat::Cp932ToUtf8Lossy(in.c_str()), want);
    ok = iconvConvert("UTF-8", "CP932", in, &want, nullptr, true);
    EXPECT_EQ(plat::Utf8ToCp932(in.c_str(), &got), ok);
    EXPECT_EQ(got, want);
    iconvConvert("UTF-8", "CP932", in, &want, "?", true);
    EXPECT_EQ(plat::Utf8ToCp932Lossy(in.c_str()), want) << i;
  }
}

TEST(Codepage, LeadBytesAndAsciiUpperCase) {
  // The values sit on both sides of the edges of the two lead ranges, 0x81 to 0x9F and 0xE0 to
  // 0xFC.
  const struct {
    unsigned char c;
    int lead;
  } cases[] = {{0x80, 0}, {0x81, 1}, {0x9F, 1}, {0xA0, 0}, {0xDF, 0}, {0xE0, 1}, {0xFC, 1}, {0xFD, 0}, {'a', 0}};
  for (auto c : cases) EXPECT_EQ(plat::IsDBCSLeadByte(c.c), c.lead) << int(c.c);
  // ａ (0x82 0x81) and 'ソ' (0x83 0x5C) keep their trail bytes; 0x83 0x61 ('ャ') too.
  char text[] = "ab\x83\x61z\x83\x5C" "c";
  // The trail byte 0x61 equals 'a'; upper-casing it to 0x41 would turn the pair into another
  // character.
  plat::UpperAscii(text);
  EXPECT_STREQ(text, "AB\x83\x61Z\x83\x5C" "C");
  // The lead byte is followed by the terminator, which must not be skipped as its trail byte.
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
  // Only the folder is converted; the rest comes from literals already in CP932.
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
  // Read back under the name on disk, which shows that the existing file was overwritten.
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
  // This variable takes precedence over HOME. Its trailing slash is dropped and the space kept.
  setenv("XDG_CONFIG_HOME", "/tmp/ko cfg/", 1);
  EXPECT_EQ(plat::WindowsFolderCp932(), "\\tmp\\ko cfg");
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(plat::WindowsFolderCp932(), "\\home\\someone\\.config");
}
