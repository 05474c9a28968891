// SPDX-License-Identifier: Zlib
// The public API: CP932 literals made while compiling agree with the converter the library
// runs, and the programs built on the library (the game, kodemo, the examples) include
// nothing but the public headers and their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "ko/cp932.h"
#include "platform/codepage.h"

namespace fs = std::filesystem;

namespace {

TEST(PublicApi, Cp932LiteralsMatchTheRunTimeConverter) {
  struct Case {
    const char* utf8;
    const char* cp932;
  };
  // Kana, kanji, full-width and half-width forms, the wave dash and the yen-or-backslash
  // byte, whose UTF-8 forms CP932 converters disagree on.
  const Case cases[] = {
      {"", KO_CP932("")},
      {"abc\\~", KO_CP932("abc\\~")},
      {"エラー発生", KO_CP932("エラー発生")},
      {"ｱｲｳ｡", KO_CP932("ｱｲｳ｡")},
      {"1～4の数字", KO_CP932("1～4の数字")},
      {"＼￥－∥¬", KO_CP932("＼￥－∥¬")},
      {"①Ⅹ㈱", KO_CP932("①Ⅹ㈱")},
      {"日月火水木金土", KO_CP932(u8"日月火水木金土")},
  };
  for (const Case& c : cases) {
    std::string expected;
    ASSERT_EQ(plat::Utf8ToCp932(c.utf8, &expected), 1) << c.utf8;
    EXPECT_EQ(std::string(c.cp932), expected) << c.utf8;
  }
}

TEST(PublicApi, Cp932ArrayHoldsTheTextThenZeros) {
  static const char title[] = KO_CP932_ARRAY("ベルモコ！");
  EXPECT_EQ(sizeof title, 64u);
  EXPECT_STREQ(title, "\x83\x78\x83\x8B\x83\x82\x83\x52\x81\x49");
  for (size_t i = 10; i < sizeof title; ++i) EXPECT_EQ(title[i], 0) << i;
}

// Every #include "..." of the programs names a public header or a file of the program's own.
TEST(PublicApi, ProgramsIncludeOnlyPublicHeaders) {
  const fs::path root = fs::path(KO_TEST_DATA).parent_path().parent_path();
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  int files = 0;
  for (const char* folder : {"src/game", "demo", "examples"}) {
    for (auto& e : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = e.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      ++files;
      std::ifstream in(e.path());
      std::string line;
      while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string name = m[1];
        bool own = fs::exists(e.path().parent_path() / name) ||
                   (std::string(folder) == "src/game" && name.rfind("game/", 0) == 0);
        EXPECT_TRUE(name.rfind("ko/", 0) == 0 || own) << e.path() << ": " << line;
      }
    }
  }
  EXPECT_GT(files, 10);
}

}  // namespace
