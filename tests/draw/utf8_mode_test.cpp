// SPDX-License-Identifier: Zlib
// UTF-8 mode: the same text given in CP932 and in UTF-8 draws the same pixels frame by frame;
// characters without a CP932 form become "・"; formats and their %s arguments, file names,
// error boxes and the texts given back follow the mode; the default converts nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "draw/layout.h"
#include "draw/layout_smooth.h"
#include "draw/text.h"
#include "draw_fixture.h"
#include "ko/cp932.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/notices.h"
#include "system/errors.h"
#include "system/reset.h"
#include "system/textenc.h"
#include "system/utils.h"

using namespace drawtest;

namespace {

// The tests switch the global text encoding and compare drawn pixels, converted strings and
// recorded boxes with what CP932 gives. Frames runs a draw function under one encoding and keeps a
// copy of the back buffer, made by Pixels, after each frame, so that two runs can be compared with
// ==. Format does the like for the formatter's output. The fixture diverts boxes into a list of
// notices and puts CP932 back afterwards, because the encoding outlives a test.
std::vector<uint16_t> Pixels(plat::Surface* s) {
  std::vector<uint16_t> v;
  for (int32_t y = 0; y < s->height; ++y)
    for (int32_t x = 0; x < s->width; ++x) v.push_back(At(s, x, y));
  return v;
}

// Passes its arguments on as the va_list that FormatText takes. The return value is built from the
// local buffer up to its first zero byte, so results can be stored side by side.
std::string Format(const char* format, ...) {
  char out[260];
  va_list args;
  va_start(args, format);
  koSystem::FormatText(out, sizeof out, format, args);
  va_end(args);
  return out;
}

class Utf8Mode : public ScreenTest {
 protected:
  void SetUp() override {
    plat::UseNoticeSink(true);
    // Tests check the exact number of notices, so the list must start empty.
    plat::ClearNotices();
    Open(320, 240);
  }
  void TearDown() override {
    // DefaultModeConvertsNothing asserts CP932 at its start and would fail after a test that left
    // UTF-8 on.
    koSystem::SetTextEncoding(koSystem::TextCp932);
    ScreenTest::TearDown();
    plat::UseNoticeSink(false);
  }
  // The back buffer after each of `frames` frames of draw(), which is given the CP932 or the
  // UTF-8 form of the text.
  std::vector<std::vector<uint16_t>> Frames(int32_t encoding, const char* text, int frames,
                                            void (*draw)(const char* text, int frame)) {
    koSystem::SetTextEncoding(encoding);
    std::vector<std::vector<uint16_t>> out;
    for (int f = 0; f < frames; ++f) {
      draw(text, f);
      out.push_back(Pixels(koDraw::backBuffer));
    }
    // Nothing is cleared between the frames of one run, so they build on each other; the clear
    // comes only here, so the next run doesn't draw over this one.
    koSystem::SetTextEncoding(koSystem::TextCp932);
    koDraw::Clear();
    return out;
  }
};

TEST_F(Utf8Mode, SameTextDrawsTheSamePixels) {
  struct Case {
    const char* what;
    const char* cp932;
    const char* utf8;
    int frames;
    // A plain function pointer: the lambdas below capture nothing and get all they need from the
    // text and the frame number.
    void (*draw)(const char* text, int frame);
  };
  const Case cases[] = {
      {"Print", KO_CP932("ベルモコ！ abc"), "ベルモコ！ abc", 1,
       [](const char* t, int) { koDraw::Print(4, 4, t); }},
      {"Printf %s", KO_CP932("あたった！！"), "あたった！！", 1,
       [](const char* t, int) { koDraw::Printf(4, 20, "%s", t); }},
      {"PutText, PutTextBox", KO_CP932("行末では「、」や「。」がはみ出す"),
       "行末では「、」や「。」がはみ出す", 1,
       [](const char* t, int) {
         koDraw::SetFont(0, 16, 0, 400, 0, 0);
         koDraw::SetTextColors(0xFFFFFF, 0, 1);
         koDraw::PutText(0, 0, t);
         koDraw::PutTextBox(10, 40, 120, 200, t, 1);
         koDraw::EndText();
       }},
      {"typewriter", KO_CP932("一文字ずつ現れる、タイプライター表示。\n二行目です"),
       "一文字ずつ現れる、タイプライター表示。\n二行目です", 12,
       [](const char* t, int frame) {
         // The text is laid out in frame 0 only; the later frames reveal more of that stored
         // layout and never look at t again.
         if (frame == 0) {
           koDraw::SetFont(1, 14, 0, 400, 0, 0);
           koDraw::SetTextColors(0xE0F0FF, 0, 1);
           koDraw::PrepareText(8, 8, 150, 230, t, 2 | koDraw::kTextShadow);
           koDraw::EndText();
         }
         // A fixed frame time in place of a measured one makes both runs advance equally: 12
         // frames of 0.05 add up to 0.6.
         koSystem::frameTime = 0.05f;
         koDraw::RevealText(0.04f);
       }},
      {"smooth", KO_CP932("滑らかな表示があります。"), "滑らかな表示があります。", 1,
       [](const char* t, int) {
         koDraw::SetBufferFont(0, 20);
         koDraw::LayoutSmoothText(4, 4, 300, 200, t, 0);
         koDraw::EndBufferText();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto cp932 = Frames(koSystem::TextCp932, c.cp932, c.frames, c.draw);
    // Taken before the UTF-8 run can change the count.
    int32_t cp932Count = koDraw::textRectCount;
    auto utf8 = Frames(koSystem::TextUtf8, c.utf8, c.frames, c.draw);
    EXPECT_EQ(koDraw::textRectCount, cp932Count);
    ASSERT_EQ(cp932.size(), utf8.size());
    for (size_t f = 0; f < cp932.size(); ++f) EXPECT_TRUE(cp932[f] == utf8[f]) << "frame " << f;
    // Two blank screens would be equal as well, so the last frame must also hold more than 20
    // pixels that are not 0.
    size_t ink = 0;
    for (uint16_t p : cp932.back()) ink += p != 0;
    EXPECT_GT(ink, 20u) << "something was drawn";
  }
}

TEST_F(Utf8Mode, CharactersWithoutCp932FormBecomeMiddleDots) {
  koSystem::SetTextEncoding(koSystem::TextUtf8);
  struct Case {
    const char* utf8;
    const char* cp932;
  };
  // A character that decodes gives one dot whatever its length: the emoji's four bytes and the two
  // of "é" each become one. Bytes that don't decode give one dot each, as does the lone lead byte
  // C3 at the end of the third case.
  const Case cases[] = {
      {"a😀b", KO_CP932("a・b")},
      {"café", KO_CP932("caf・")},
      {"x\xFFy\xC3", KO_CP932("x・y・")},      // bytes that are not UTF-8
      {"\xED\xA0\x80!", KO_CP932("・・・!")},   // a surrogate, byte by byte
      {"\xC0\xAF", KO_CP932("・・")},           // an overlong '/'
      {"ｱ～＼", KO_CP932("ｱ～＼")},
  };
  for (const Case& c : cases) EXPECT_STREQ(koSystem::TextIn(c.utf8), c.cp932) << c.utf8;
  // Drawn as that character.
  auto draw = [](const char* t, int) { koDraw::Print(0, 0, t); };
  auto dots = Frames(koSystem::TextCp932, KO_CP932("絵・文字"), 1, draw);
  auto emoji = Frames(koSystem::TextUtf8, "絵😀文字", 1, draw);
  EXPECT_TRUE(dots == emoji);
}

TEST_F(Utf8Mode, DefaultModeConvertsNothing) {
  ASSERT_EQ(koSystem::GetTextEncoding(), koSystem::TextCp932);
  const char* bytes[] = {"\x83\x78", "\xFF\xFE broken", "caf\xC3\xA9"};
  for (const char* b : bytes) {
    // TextIn returns a C string, so this compares addresses, not contents: the default mode must
    // hand back the very pointer it was given.
    EXPECT_EQ(koSystem::TextIn(b), b);
    EXPECT_EQ(koSystem::NameIn(b), b);
    EXPECT_EQ(koSystem::TextOut(b), b);
  }
  // The width counts bytes: the two-byte character gets 4 - 2 = 2 spaces. The lone FF passes
  // through unchanged.
  EXPECT_EQ(Format("%s|%4s", "\xFF", "\x83\x78"), "\xFF|  \x83\x78");
  EXPECT_STREQ(koSystem::DayName(1), KO_CP932("月"));
}

TEST_F(Utf8Mode, FormatsAndTheirArgumentsAreConverted) {
  koSystem::SetTextEncoding(koSystem::TextUtf8);
  struct Case {
    std::string got;
    const char* expected;  // CP932
  };
  // The Format calls run while this array is built, so the encoding has to be set before it. "あい"
  // is 6 bytes in UTF-8 but 4 in CP932, so %6s still adds two spaces, and %.2s keeps one whole
  // character. Each * takes an int ahead of its value: 3 and 1 print "  1", 3 and "か" print "か ".
  const Case cases[] = {
      {Format("%s", "あ"), KO_CP932("あ")},
      {Format("[%6s]", "あい"), KO_CP932("[  あい]")},      // widths count CP932 bytes
      {Format("[%-5s]", "あ"), KO_CP932("[あ   ]")},
      {Format("[%.2s]", "あいう"), KO_CP932("[あ]")},
      {Format("敵HP:%d %5.1f %x %c %%", 42, 2.25, 255u, 'z'), KO_CP932("敵HP:42   2.2 ff z %")},
      {Format("%ld %lld %zu %*d|%-*s|", 7L, -8LL, size_t{9}, 3, 1, 3, "か"),
       KO_CP932("7 -8 9   1|か |")},
      {Format("%s/%s", "😀", static_cast<const char*>(nullptr)), KO_CP932("・/(null)")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
  // The message box and the question take the same way.
  koSystem::MessageBox("%s: %4s", "場所", "い");
  // The answer has to be waiting before the question is asked, as nobody is there to click.
  plat::QueueAnswer(1);
  EXPECT_EQ(koSystem::AskYesNo("%sですか？", "はい"), 1);
  ASSERT_EQ(plat::Notices().size(), 2u);
  // Three spaces: one from the format and two from padding the two-byte "い" to 4. The closing CR
  // LF is added by the box, not by the format.
  EXPECT_EQ(plat::Notices()[0].text, KO_CP932("場所:   い\r\n"));
  EXPECT_EQ(plat::Notices()[0].caption, KO_CP932("メッセージ"));
  EXPECT_EQ(plat::Notices()[1].text, KO_CP932("はいですか？\r\n"));
}

TEST_F(Utf8Mode, ErrorBoxesTakeTheProgramsTextsAndKeepTheLibrarysOwn) {
  koSystem::SetTextEncoding(koSystem::TextUtf8);
  koSystem::ErrorBox("ゲーム::読み込み", "絵がありません", 0);
  EXPECT_EQ(koDraw::LoadObject("", 2), 0);  // the library's own box, in CP932 as always
  ASSERT_EQ(plat::Notices().size(), 2u);
  EXPECT_EQ(plat::Notices()[0].caption, KO_CP932("エラー発生"));
  EXPECT_EQ(plat::Notices()[0].text, KO_CP932("ゲーム::読み込み : 絵がありません"));
  // This text is CP932 already; a second conversion that read it as UTF-8 would put dots in place
  // of its Japanese characters.
  EXPECT_EQ(plat::Notices()[1].text, KO_CP932("koDraw::LoadObject : BMPファイルを読み込めません"));
}

TEST_F(Utf8Mode, FileNamesAreUtf8AndOneWithoutCp932FormIsMissing) {
  // The process id keeps test processes that run at the same time out of each other's folder. The
  // library gets the name relative to the program's folder, the file system calls get the full
  // path.
  const std::string dir = "u" + std::to_string(getpid());
  const std::string native = ExeDir() + "/" + dir;
  std::filesystem::create_directories(native);
  // A picture whose name has a CP932 form, and one named "・" that an emoji must not reach.
  ASSERT_TRUE(WriteBmp24(native + "/絵.bmp", 2, 2, {0x00C000, 0x00C000, 0x00C000, 0}));
  ASSERT_TRUE(WriteBmp24(native + "/・.bmp", 2, 2, {0x00C000, 0x00C000, 0x00C000, 0}));
  koSystem::SetTextEncoding(koSystem::TextUtf8);
  EXPECT_GE(koDraw::LoadObject((dir + "\\絵.bmp").c_str(), 2), 4);
  EXPECT_EQ(plat::Notices().size(), 0u);
  EXPECT_EQ(koDraw::LoadObject((dir + "\\😀.bmp").c_str(), 2), 0);
  EXPECT_EQ(koSystem::ReadNumber((dir + "\\😀.bmp").c_str()), 0);
  // Still one notice, from LoadObject: ReadNumber answers 0 for the missing file without a box.
  ASSERT_EQ(plat::Notices().size(), 1u);
  EXPECT_EQ(plat::Notices()[0].text, KO_CP932("koDraw::LoadObject : BMPファイルを読み込めません"));
  // A number file written by its UTF-8 name has that name on disk.
  EXPECT_EQ(koSystem::WriteNumberChecked((dir + "\\数.txt").c_str(), 5), 1);
  // Looked up without the library, because a write and a read that both used the same wrong name
  // would still agree with each other.
  EXPECT_TRUE(std::filesystem::exists(native + "/数.txt"));
  EXPECT_EQ(koSystem::ReadNumber((dir + "\\数.txt").c_str()), 5);
  std::filesystem::remove_all(native);
}

TEST_F(Utf8Mode, TextsGivenBackAreUtf8) {
  koSystem::SetTextEncoding(koSystem::TextUtf8);
  EXPECT_STREQ(koSystem::DayName(0), "日");
  EXPECT_STREQ(koSystem::DayName(6), "土");
  // Filled with ones so that the terminator must come from GetDate. A weekday character takes
  // three bytes in UTF-8, which with the zero fills the array exactly; in CP932 the length would
  // be 2.
  char day[4] = {1, 1, 1, 1};
  koSystem::GetDate(nullptr, nullptr, nullptr, day);
  EXPECT_EQ(std::strlen(day), 3u);
  std::string folder;
  // GetExeFolderCp932 stays in CP932 while the mode is UTF-8, so converting its result gives the
  // expected value.
  ASSERT_TRUE(plat::Cp932ToUtf8(koSystem::GetExeFolderCp932(0), &folder));
  EXPECT_EQ(koSystem::GetExeFolder(0), folder);
  // UTF-8 is on at this point, so the check below shows that an unknown value selects CP932 and
  // does not just keep the current mode.
  koSystem::SetTextEncoding(7);  // not an encoding: the default
  EXPECT_EQ(koSystem::GetTextEncoding(), koSystem::TextCp932);
}

// A plain TEST without the fixture, so no TearDown is involved and the reset alone has to bring
// CP932 back.
TEST(Utf8ModeReset, TheShellsResetReturnsToCp932) {
  koSystem::SetTextEncoding(koSystem::TextUtf8);
  koSystem::ResetSystemModule();
  EXPECT_EQ(koSystem::GetTextEncoding(), koSystem::TextCp932);
}

}  // namespace
