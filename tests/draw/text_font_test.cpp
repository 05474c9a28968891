// SPDX-License-Identifier: Zlib
// The font list, the font record each font call writes, the text context, the one-shot
// text in the standard style, the boxed text calls and the frames-per-second line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "draw/fps.h"
#include "draw/layout.h"
#include "ko/cp932.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "text_support.h"

namespace {

using koDraw::fontList;
using koDraw::fontRecord;

// Puts a made-up list of installed fonts in place for as long as the object lives. The module's
// list is filled while the screen is set up, so a FakeFonts has to be declared before the
// TextScreen that should see it.
struct FakeFonts {
  std::vector<std::string> names;
  std::vector<const char*> ptrs;
  std::vector<uint8_t> sets;
  FakeFonts(int n, const std::vector<uint8_t>& pattern) {
    for (int i = 0; i < n; ++i) {
      names.push_back("Face" + std::to_string(1000 + i));
      sets.push_back(pattern[i % pattern.size()]);
    }
    // Pointers are taken only once names is complete: growing the vector moves the strings, and
    // pointers taken earlier could dangle.
    for (auto& s : names) ptrs.push_back(s.c_str());
    plat::SetFontListForTests(ptrs.data(), sets.data(), n);
  }
  // A count of -1 takes the made-up list away again, so later tests see the installed fonts.
  ~FakeFonts() { plat::SetFontListForTests(nullptr, nullptr, -1); }
};

TEST(TextFontList, InstalledFacesInEnumerationOrder) {
  TextScreen screen;
  ASSERT_GT(koDraw::fontCount, 0);
  // Also keeps fontList[fontCount], read below as the first unused entry, inside the array.
  ASSERT_LT(koDraw::fontCount, koDraw::kFontListSize);
  bool gothic = false;
  for (int i = 0; i < koDraw::fontCount; ++i) {
    if (strcmp(fontList[i].faceName, KO_CP932("IPAゴシック")) == 0) {
      gothic = true;
      EXPECT_EQ(fontList[i].kind, 1);
      EXPECT_EQ(fontList[i].charSet, 128);
    }
  }
  EXPECT_TRUE(gothic);
  const auto& unused = fontList[koDraw::fontCount];
  EXPECT_EQ(unused.faceName[0], 0);
  EXPECT_EQ(unused.kind, -1);
  EXPECT_EQ(unused.charSet, 0);
  EXPECT_EQ(koDraw::textAutoCopy, 1);
}

TEST(TextFontList, KindsAndTheCapOf200) {
  // The four character sets repeat through 205 faces: 128 gives kind 1, 2 gives kind 3, and both 0
  // and 77 give kind 2. The last five faces find no room, so entry 199 is Face1199.
  FakeFonts fake(205, {128, 2, 0, 77});
  TextScreen screen;
  EXPECT_EQ(koDraw::fontCount, 200);
  EXPECT_STREQ(fontList[0].faceName, "Face1000");
  EXPECT_STREQ(fontList[199].faceName, "Face1199");
  const int kinds[] = {1, 3, 2, 2};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(fontList[i].kind, kinds[i % 4]) << i;
    EXPECT_EQ(fontList[i].charSet, fake.sets[i]) << i;
  }
}

TEST(TextFontRecord, FieldsEachCallWrites) {
  TextScreen screen;
  ASSERT_NE(fontRecord, nullptr);
  // The very first call with face 2 keeps the empty face of the fresh record.
  koDraw::SetFont(2, 20, 0, 0, 0, 0);
  EXPECT_STREQ(fontRecord->faceName, "");
  koDraw::EndText();
  // The first six fields are the arguments of SetFont, the rest what the record must hold.
  // Escapement is the angle times ten, so -45 gives -450. Weight 0 becomes 400, 1 becomes 700, and
  // 2 or -1 become 0. Italic and underline keep their low byte: 0x101 is stored as 1, 0x200 as 0.
  // The rows run in order on one record, and the second relies on the face left by the first.
  struct Case {
    int face, height, angle, weight, italic, underline;
    const char* faceName;
    int escapement, lfWeight;
    uint8_t lfItalic, lfUnderline;
  } cases[] = {
      {0, 16, 0, 0, 0, 0, KO_CP932("標準明朝"), 0, 400, 0, 0},
      {2, 16, 0, 1, 0, 0, KO_CP932("標準明朝"), 0, 700, 0, 0},  // face 2 keeps the previous face
      {1, 12, 90, 2, 1, 1, KO_CP932("標準ゴシック"), 900, 0, 1, 1},
      {1, -9, -45, -1, 0x101, 0x200, KO_CP932("標準ゴシック"), -450, 0, 1, 0},
  };
  for (auto& c : cases) {
    koDraw::SetFont(c.face, c.height, c.angle, c.weight, c.italic, c.underline);
    EXPECT_STREQ(fontRecord->faceName, c.faceName);
    EXPECT_EQ(fontRecord->height, c.height);
    EXPECT_EQ(koDraw::fontHeight, c.height);
    EXPECT_EQ(fontRecord->width, 0);
    EXPECT_EQ(fontRecord->escapement, c.escapement);
    EXPECT_EQ(fontRecord->weight, c.lfWeight);
    EXPECT_EQ(fontRecord->italic, c.lfItalic);
    EXPECT_EQ(fontRecord->underline, c.lfUnderline);
    EXPECT_EQ(fontRecord->charSet, 128);
    EXPECT_EQ(fontRecord->orientation, 0);
    EXPECT_EQ(fontRecord->quality, 0);
    EXPECT_EQ(koDraw::textContextOn, koDraw::kTextOnBackBuffer);
    ASSERT_NE(koDraw::textDC, nullptr);
    // The font must be selected into the open context, not merely created, or text would come out
    // in another face.
    EXPECT_EQ(koDraw::textDC->font, koDraw::textFont);
    koDraw::EndText();
    EXPECT_EQ(koDraw::textContextOn, koDraw::kTextClosed);
    EXPECT_EQ(koDraw::textDC, nullptr);
  }
}

TEST(TextFontRecord, CharsetFromTheList) {
  const char* names[] = {"Latin Face", "Kana Face"};
  const uint8_t sets[] = {0, 128};
  plat::SetFontListForTests(names, sets, 2);
  TextScreen screen;
  // The made-up list can go as soon as the screen is up: the lookups below work on what fontList
  // kept. A face missing from it, such as "Not Listed", gets character set 128.
  plat::SetFontListForTests(nullptr, nullptr, -1);
  struct Case {
    const char* face;
    uint8_t charSet;
  } cases[] = {{"Latin Face", 0}, {"Kana Face", 128}, {"Not Listed", 128}, {"", 0}};
  for (auto& c : cases) {
    koDraw::SetFontName(c.face, 12, 0, 0, 0, 0);
    EXPECT_EQ(fontRecord->charSet, c.charSet) << c.face;
    EXPECT_STREQ(fontRecord->faceName, c.face);
    koDraw::EndText();
    koDraw::SetBufferFontName(c.face, 12);
    EXPECT_EQ(fontRecord->charSet, c.charSet) << c.face;
    koDraw::EndBufferText();
  }
  // A face that is not installed still draws, in a substitute.
  koDraw::SetFontName("Not Listed", 12, 0, 0, 0, 0);
  // Background colour 0 equals the cleared buffer, so the count below sees glyph pixels alone.
  koDraw::SetTextColors(0xFFFFFF, 0, 1);
  koDraw::PutText(0, 0, KO_CP932("あA"));
  koDraw::EndText();
  EXPECT_GT(TextScreen::CountNot(koDraw::backBuffer, {0, 0, 40, 12}, 0), 20);
  // A name longer than the record's face field is cut, not overrun.
  koDraw::SetFontName("A face name that is far longer than thirty-one bytes", 12, 0, 0, 0, 0);
  EXPECT_EQ(strlen(fontRecord->faceName), 31u);
  koDraw::EndText();
}

TEST(TextContext, BufferFontOpensOnTheFontBuffer) {
  TextScreen screen;
  // The buffer font is made at twice the height asked for: 14 gives a record of 28.
  koDraw::SetBufferFont(1, 14);
  EXPECT_EQ(fontRecord->height, 28);
  EXPECT_EQ(koDraw::fontHeight, 28);
  EXPECT_EQ(fontRecord->weight, 400);
  EXPECT_STREQ(fontRecord->faceName, KO_CP932("標準ゴシック"));
  ASSERT_EQ(koDraw::textContextOn, koDraw::kTextOnFontBuffer);
  EXPECT_EQ(koDraw::textDC->surface, koDraw::imageObjects[koDraw::kFontBufferObject].surface);
  koDraw::EndText();  // closes only a context on the back buffer
  EXPECT_EQ(koDraw::textContextOn, koDraw::kTextOnFontBuffer);
  koDraw::SetTextColors(0xFFFFFF, 0, 1);
  koDraw::PutText(0, 0, KO_CP932("あ"));
  koDraw::EndBufferText();
  EXPECT_EQ(koDraw::textContextOn, koDraw::kTextClosed);
  // The text must land in the font buffer, object 3, and leave the back buffer untouched.
  EXPECT_GT(TextScreen::CountNot(koDraw::imageObjects[3].surface, {0, 0, 30, 30}, 0), 20);
  EXPECT_EQ(TextScreen::CountNot(koDraw::backBuffer, {0, 0, 800, 600}, 0), 0);
}

TEST(TextPrint, PrintfDrawsWhiteOnDarkBlueAtThePoint) {
  TextScreen screen;
  koDraw::Printf(500, 200, "%d", 42);
  EXPECT_EQ(koDraw::textContextOn, koDraw::kTextClosed);
  // The same line drawn straight with the standard style's font.
  plat::Surface* want = plat::CreateSurface(800, 600, plat::DDSCAPS_SYSTEMMEMORY);
  plat::BltFill(want, nullptr, 0);
  plat::Dc dc;
  plat::GetDC(want, &dc);
  plat::LogFont lf{};
  lf.height = 12;
  lf.weight = 400;
  lf.charSet = 128;
  strcpy(lf.faceName, KO_CP932("標準ゴシック"));
  plat::SelectFont(&dc, plat::CreateFontIndirect(lf));
  dc.textColor = 0xFFFFFF;
  dc.bkColor = 0x800000;
  dc.bkMode = plat::BK_OPAQUE;
  plat::TextOut(&dc, 500, 200, "42", 2);
  plat::Size sz;
  plat::GetTextExtentPoint32(&dc, "42", 2, &sz);
  plat::ReleaseDC(&dc);
  // Blue 0x80 cut to 5 bits is 0x10, the lowest field of a 565 pixel, hence 0x0010.
  const uint16_t blue = plat::ColorToPixel(0x800000, plat::PixelLayout::RGB565);
  EXPECT_EQ(blue, 0x0010);
  EXPECT_EQ(TextScreen::Back(500, 200), blue);
  int white = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      ASSERT_EQ(TextScreen::Back(x, y), TextScreen::At(want, x, y)) << x << "," << y;
      white += TextScreen::Back(x, y) == 0xFFFF;
    }
  EXPECT_GT(white, 10);
  // The opaque background colours the whole text cell, so its nonzero pixels number exactly width
  // times the 12 rows.
  EXPECT_EQ(TextScreen::CountNot(koDraw::backBuffer, {500, 200, 500 + sz.cx, 212}, 0), sz.cx * 12);
  plat::ReleaseSurface(want);
  EXPECT_EQ(koDraw::textColor, 0xFFFFFFu);
  EXPECT_EQ(koDraw::textBackColor, 0x800000u);
}

TEST(TextPrint, LongResultIsCutAt259Characters) {
  // The screen must be wide enough to show the 260th character, or the pictures for 259 and 260
  // could not differ. Print is the yardstick because it does not cut at 259.
  TextScreen screen(1700, 20);
  std::string line(300, 'l');
  koDraw::Printf(0, 0, "%s", line.c_str());
  std::vector<uint16_t> got(plat::Pixels(koDraw::backBuffer), plat::Pixels(koDraw::backBuffer) + 1700 * 20);
  auto drawn = [&](size_t n) {
    plat::BltFill(koDraw::backBuffer, nullptr, 0);
    koDraw::Print(0, 0, line.substr(0, n).c_str());
    return std::vector<uint16_t>(plat::Pixels(koDraw::backBuffer), plat::Pixels(koDraw::backBuffer) + 1700 * 20);
  };
  EXPECT_EQ(got, drawn(259));
  EXPECT_NE(got, drawn(260));
}

TEST(TextPrint, LostBackBufferDrawsNothingAndTheNextCallDraws) {
  TextScreen screen;
  plat::LoseVideoSurfaces();
  koDraw::Printf(0, 0, "%s", KO_CP932("あ"));
  EXPECT_EQ(koDraw::textContextOn, koDraw::kTextClosed);
  // Restored by hand, since the failed Printf leaves the surface lost and its pixels are checked
  // next.
  plat::Restore(koDraw::backBuffer);
  EXPECT_EQ(TextScreen::CountNot(koDraw::backBuffer, {0, 0, 800, 600}, 0), 0);
  koDraw::Printf(0, 0, "%s", KO_CP932("あ"));
  EXPECT_GT(TextScreen::CountNot(koDraw::backBuffer, {0, 0, 20, 12}, 0), 100);
}

TEST(TextBox, AlignsMeasuresAndRefusesOtherAlignments) {
  TextScreen screen;
  // Opens the context that the box and measuring calls share until EndText; they do not choose a
  // font themselves.
  koDraw::SetFont(1, 12, 0, 0, 0, 0);
  koDraw::SetTextColors(0xFFFFFF, 0, 1);
  for (int align : {3, -1}) {
    koDraw::PutTextBox(10, 10, 200, 100, "abc", align);
    EXPECT_EQ(TextScreen::CountNot(koDraw::backBuffer, {0, 0, 800, 600}, 0), 0) << align;
  }
  // A refused alignment draws nothing, yet the box rectangle has been stored.
  EXPECT_EQ(koDraw::textBoxRect.right, 200);
  EXPECT_EQ(koDraw::MeasureTextBox(10, 10, 200, 11, "abc"), 12);
  EXPECT_EQ(koDraw::measureRect.bottom, 22);
  // The box is 30 wide, too narrow for two words side by side, so three lines of 12 give 36. The
  // single word in the next call cannot be broken: it stays one line, and the measured rectangle
  // grows past the right edge instead.
  EXPECT_EQ(koDraw::MeasureTextBox(10, 10, 40, 11, "aaaa bbbb cccc"), 36);
  EXPECT_EQ(koDraw::MeasureTextBox(10, 10, 12, 11, "wide"), 12);
  EXPECT_GT(koDraw::measureRect.right, 12);
  EXPECT_EQ(TextScreen::CountNot(koDraw::backBuffer, {0, 0, 800, 600}, 0), 0);
  // Left, centre and right: the line's ink starts further right each time.
  int firstInk[3];
  for (int align = 0; align < 3; ++align) {
    plat::BltFill(koDraw::backBuffer, nullptr, 0);
    koDraw::PutTextBox(100, 50, 300, 80, "abc", align);
    plat::Rect r{0, 0, 800, 600};
    firstInk[align] = 800;
    // Scans columns from the left and stops after the first one with ink; 800 stands for none
    // found yet.
    for (int x = 0; x < 800 && firstInk[align] == 800; ++x)
      for (int y = 50; y < 62; ++y)
        if (TextScreen::Back(x, y)) firstInk[align] = x;
    (void)r;
  }
  EXPECT_GE(firstInk[0], 100);
  EXPECT_LT(firstInk[0], 105);
  EXPECT_GT(firstInk[1], 170);
  EXPECT_LT(firstInk[1], 200);
  EXPECT_GT(firstInk[2], 270);
  koDraw::EndText();
}

TEST(TextFps, TwoSecondWindowsHalved) {
  TextScreen screen;
  koDraw::fpsFrames = 0;
  koDraw::fpsNextTime = 0;
  koDraw::fps = koDraw::fpsMax = 0;
  // The minimum starts high and the maximum at 0, so the first finished window sets both.
  koDraw::fpsMin = 999.9f;
  // With a step of 0 time moves only when the test moves it, so many calls can fall within one
  // instant.
  plat::UseManualClock(1000, 0);
  koDraw::ShowFps();
  EXPECT_STREQ(koDraw::fpsText, "0.0 fps ( max 0.0 / min 999.9 )");
  EXPECT_GT(TextScreen::CountNot(koDraw::backBuffer, {0, 0, 200, 12}, 0), 100);
  EXPECT_EQ(koDraw::textContextOn, koDraw::kTextClosed);
  // 60 frames a second: the figures change once the window has passed.
  for (int f = 1; f <= 120; ++f) {
    // Frame 119 falls at 2983 and frame 120 at 3000, which ends the window opened at 1000: 120
    // frames halved are 60.0.
    plat::SetManualTime(1000 + f * 1000 / 60);
    koDraw::ShowFps();
    if (f < 120) {
      ASSERT_STREQ(koDraw::fpsText, "0.0 fps ( max 0.0 / min 999.9 )") << f;
    }
  }
  EXPECT_STREQ(koDraw::fpsText, "60.0 fps ( max 60.0 / min 60.0 )");
  // More than 999 frames in one window count as 999.
  for (int f = 0; f < 1500; ++f) koDraw::ShowFps();
  plat::AdvanceManualClock(2000);
  koDraw::ShowFps();
  // 999 halved is 499.5, which becomes the new maximum, while the minimum keeps 60.0 from the
  // window before.
  EXPECT_STREQ(koDraw::fpsText, "499.5 fps ( max 499.5 / min 60.0 )");
  plat::UseRealClock();
}

}  // namespace
