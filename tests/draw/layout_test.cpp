// SPDX-License-Identifier: Zlib
// Laid-out text: entries, line feeds, hanging punctuation, the bottom limit, the colour
// guard, shadow and thickening, the reveal, the reduction and the smooth layout.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "draw/layout.h"
#include "draw/layout_smooth.h"
#include "ko/cp932.h"
#include "platform/dc.h"
#include "platform/font.h"
#include "system/shell.h"
#include "text_support.h"

namespace {

using koDraw::textRectCount;
using koDraw::textRects;

// Entry 0 is only ever widened, across layouts too: each test starts it empty.
void OpenGothic(uint32_t color = 0xFFFFFF, uint32_t back = 0x0000FF) {
  textRects[0] = {0, 0, 0, 0};
  koDraw::SetFont(1, 12, 0, 0, 0, 0);
  koDraw::SetTextColors(color, back, 1);
}

int Width(const char* s) {
  plat::Size sz{};
  plat::GetTextExtentPoint32(koDraw::textDC, s, static_cast<int32_t>(strlen(s)), &sz);
  return sz.cx;
}

void ExpectRect(const koDraw::TextRect& r, int l, int t, int rr, int b) {
  EXPECT_EQ(r.left, l);
  EXPECT_EQ(r.top, t);
  EXPECT_EQ(r.right, rr);
  EXPECT_EQ(r.bottom, b);
}

TEST(LayoutPlain, LettersSideBySideAndCopied) {
  TextScreen screen;
  OpenGothic();
  int wa = Width("a"), wb = Width("b"), wc = Width("c");
  koDraw::LayoutText(40, 30, 400, 300, "abc", 0);
  EXPECT_EQ(textRectCount, 4);
  ExpectRect(textRects[1], 40, 30, 40 + wa, 42);
  ExpectRect(textRects[2], 40 + wa, 30, 40 + wa + wb, 42);
  ExpectRect(textRects[3], 40 + wa + wb, 30, 40 + wa + wb + wc, 42);
  ExpectRect(textRects[0], 40, 30, 40 + wa + wb + wc, 42);
  EXPECT_EQ(koDraw::textContextOn, koDraw::kTextOnBackBuffer);
  EXPECT_EQ(koDraw::textDC->surface, koDraw::backBuffer);
  koDraw::EndText();
  // The message lies in the Font object and was copied onto the back buffer.
  plat::Rect box{40, 30, textRects[0].right, 42};
  int ink = TextScreen::CountNot(koDraw::imageObjects[koDraw::kFontObject].surface, box, 0);
  EXPECT_GT(ink, 10);
  EXPECT_EQ(TextScreen::CountNot(koDraw::backBuffer, box, 0), ink);
  EXPECT_EQ(TextScreen::CountNot(koDraw::backBuffer, {0, 0, 800, 600}, 0), ink);
}

TEST(LayoutPlain, LineFeedStartsANewLineWithoutAnEntry) {
  TextScreen screen;
  OpenGothic();
  int wa = Width("a"), wb = Width("b");
  koDraw::LayoutText(10, 20, 400, 300, "a\nb", 3);  // 3 pixels of extra spacing
  EXPECT_EQ(textRectCount, 3);
  ExpectRect(textRects[1], 10, 20, 10 + wa, 32);
  ExpectRect(textRects[2], 10, 35, 10 + wb, 47);
  koDraw::EndText();
}

TEST(LayoutPlain, HangingFullStopStaysPastTheEdge) {
  TextScreen screen;
  OpenGothic();
  int w = Width(KO_CP932("あ"));
  // Room for two characters; the third passes the right edge.
  koDraw::LayoutText(0, 0, 2 * w, 300, KO_CP932("ああ。い"), 0);
  EXPECT_EQ(textRectCount, 4);  // あ, あ, い: the hanging stop has no entry
  ExpectRect(textRects[3], 0, 12, Width(KO_CP932("い")), 24);
  EXPECT_EQ(textRects[0].right, 3 * w) << "the copied box includes it";
  EXPECT_GT(TextScreen::CountNot(koDraw::backBuffer, {2 * w, 0, 3 * w, 12}, 0), 0);
  // A character that may not hang moves to the next line.
  koDraw::LayoutText(0, 0, 2 * w, 300, KO_CP932("ああい"), 0);
  EXPECT_EQ(textRectCount, 4);
  ExpectRect(textRects[3], 0, 12, Width(KO_CP932("い")), 24);
  koDraw::EndText();
}

TEST(LayoutPlain, StopsBeforeALineThatWouldReachTheBottom) {
  TextScreen screen;
  OpenGothic();
  // Lines at 0, 12, 24: the third's bottom (36) reaches the edge at 30.
  koDraw::LayoutText(0, 0, 400, 30, "ab\ncd\nef", 0);
  EXPECT_EQ(textRectCount, 5);
  EXPECT_EQ(textRects[4].top, 12);
  EXPECT_EQ(textRects[0].bottom, 24);
  // A character wider than the box can never be placed: the layout ends at once.
  koDraw::LayoutText(0, 0, 3, 1 << 30, KO_CP932("ああ"), 0);
  EXPECT_EQ(textRectCount, 1);
  koDraw::EndText();
}

TEST(LayoutPlain, ColourGuardKeepsDarkTextVisible) {
  struct Case {
    uint32_t given, kept;
  } cases[] = {{0x000000, 0x101010}, {0x0F0F0F, 0x101010}, {0x100000, 0x100000}, {0x0F100F, 0x0F100F}};
  for (auto& c : cases) {
    TextScreen screen;
    OpenGothic(c.given, c.given);
    koDraw::LayoutText(0, 0, 400, 300, "a", 0);
    EXPECT_EQ(koDraw::textColor, c.kept);
    EXPECT_EQ(koDraw::textBackColor, c.kept);
    koDraw::EndText();
  }
  TextScreen screen;
  OpenGothic(0, 0);
  koDraw::LayoutText(0, 0, 400, 300, "a", 0);
  koDraw::EndText();
  const uint16_t dark = plat::ColorToPixel(0x101010, plat::PixelLayout::RGB565);
  int n = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) n += TextScreen::FontObj(x, y) == dark;
  EXPECT_GT(n, 5);
}

// The Font object after a one-letter layout with flags, next to the letter drawn by hand.
TEST(LayoutPlain, ShadowAndThickening) {
  struct Case {
    int flags, dx, dy, growX, growY;
  } cases[] = {{0x100, 1, 1, 1, 1}, {0x300, 2, 1, 2, 1}, {0x500, 1, 2, 1, 2}, {0x600, 0, 0, 1, 1}};
  for (auto& c : cases) {
    TextScreen screen;
    OpenGothic(0xFFFFFF, 0x0000FF);
    int w = Width("A");
    koDraw::LayoutText(20, 20, 400, 300, "A", c.flags);
    ExpectRect(textRects[1], 20, 20, 20 + w + c.growX, 32 + c.growY);
    koDraw::EndText();

    plat::Surface* want = plat::CreateSurface(800, 600, plat::DDSCAPS_SYSTEMMEMORY);
    plat::BltFill(want, nullptr, 0);
    plat::Dc dc;
    plat::GetDC(want, &dc);
    plat::SelectFont(&dc, koDraw::textFont ? koDraw::textFont : plat::CreateFontIndirect(*koDraw::fontRecord));
    dc.bkMode = plat::BK_TRANSPARENT;
    if (c.flags & 0x100) {
      dc.textColor = 0x0000FF;
      plat::TextOut(&dc, 20 + c.dx, 20 + c.dy, "A", 1);
    }
    dc.textColor = 0xFFFFFF;
    plat::TextOut(&dc, 20, 20, "A", 1);
    if (c.flags & 0x200) plat::TextOut(&dc, 21, 20, "A", 1);
    if ((c.flags & 0x600) == 0x600) plat::TextOut(&dc, 21, 21, "A", 1);
    if (c.flags & 0x400) plat::TextOut(&dc, 20, 21, "A", 1);
    plat::ReleaseDC(&dc);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x)
        ASSERT_EQ(TextScreen::FontObj(x, y), TextScreen::At(want, x, y)) << c.flags << " at " << x << "," << y;
    plat::ReleaseSurface(want);
  }
}

TEST(LayoutReveal, TypewriterTimingsAtHalfASecond) {
  TextScreen screen;
  OpenGothic();
  koDraw::PrepareText(0, 0, 400, 300, "abc", 0);
  koDraw::EndText();
  EXPECT_EQ(TextScreen::CountNot(koDraw::backBuffer, {0, 0, 800, 600}, 0), 0) << "prepared, not shown";
  EXPECT_EQ(koDraw::textAutoCopy, 1);
  koSystem::frameTime = 1.0f / 60;
  int firstSeen[3] = {-1, -1, -1}, doneAt = -1;
  for (int frame = 1; frame <= 200 && doneAt < 0; ++frame) {
    plat::BltFill(koDraw::backBuffer, nullptr, 0);
    int done = koDraw::RevealText(0.5f);
    for (int k = 0; k < 3; ++k) {
      const auto& r = textRects[k + 1];
      if (firstSeen[k] < 0 && TextScreen::CountNot(koDraw::backBuffer, {r.left, r.top, r.right, r.bottom}, 0))
        firstSeen[k] = frame;
    }
    if (done) doneAt = frame;
  }
  // About one second, one and a half, two; the whole box after two and a half.
  EXPECT_NEAR(firstSeen[0], 61, 1);
  EXPECT_NEAR(firstSeen[1], 91, 1);
  EXPECT_NEAR(firstSeen[2], 121, 1);
  EXPECT_NEAR(doneAt, 151, 1);
  EXPECT_EQ(koDraw::RevealText(0.5f), 1);
}

TEST(LayoutReveal, ZeroIntervalShowsAllAtOnce) {
  TextScreen screen;
  OpenGothic();
  koDraw::PrepareText(0, 0, 400, 300, "abc", 0);
  koDraw::EndText();
  EXPECT_EQ(koDraw::RevealText(0), 1);
  EXPECT_GT(TextScreen::CountNot(koDraw::backBuffer, {0, 0, 800, 600}, 0), 10);
}

TEST(LayoutShrink, EmptySourceChangesNothingAndFullCoverBrightens) {
  TextScreen screen;
  plat::Surface* buf = koDraw::imageObjects[koDraw::kFontBufferObject].surface;
  plat::Surface* font = koDraw::imageObjects[koDraw::kFontObject].surface;
  plat::BltFill(koDraw::backBuffer, nullptr, 0x1234);
  EXPECT_EQ(koDraw::ShrinkText(10, 10, 0, 0, 40, 40), 1);
  EXPECT_EQ(TextScreen::CountNot(font, {0, 0, 800, 600}, 0), 0);
  // (31, 63, 31) everywhere in 565: nine samples plus one maximum, over eight, limited.
  plat::BltFill(buf, nullptr, 0xFFDF);  // 5-bit green 31 with the low green bit clear
  plat::BltFill(buf, nullptr, 0xFFFF);
  EXPECT_EQ(koDraw::ShrinkText(10, 10, 0, 0, 40, 40), 1);
  EXPECT_EQ(TextScreen::FontObj(15, 15), (31 << 11) | (62 << 5) | 31);
  EXPECT_EQ(TextScreen::FontObj(9, 9), 0);
  EXPECT_EQ(TextScreen::FontObj(30, 30), 0);
}

TEST(LayoutShrink, EdgesMixTextAndBackground) {
  TextScreen screen;
  plat::Surface* buf = koDraw::imageObjects[koDraw::kFontBufferObject].surface;
  const uint16_t red = 31 << 11, blue = 31;
  plat::BltFill(koDraw::backBuffer, nullptr, blue);
  // One covered sample in the 3x3 around source (2, 2): output (1, 1).
  TextScreen::Set(buf, 3, 3, red);
  EXPECT_EQ(koDraw::ShrinkText(0, 0, 0, 0, 8, 8), 1);
  // red (31 + 31) >> 3 = 7, green (0 + 31) >> 3 = 3, blue (0 + 31 + 7 * 31) >> 3 = 31.
  const uint16_t mixed = (7 << 11) | (3 << 6) | 31;
  EXPECT_EQ(TextScreen::FontObj(1, 1), mixed);
  // Output (2, 2) has its centre at (4, 4): the sample at (3, 3) is a neighbour there too.
  EXPECT_EQ(TextScreen::FontObj(2, 2), mixed);
  // Output (0, 0) skips its left column and top row, so (1, 1) is the only neighbour.
  TextScreen::Set(buf, 1, 1, red);
  koDraw::ShrinkText(0, 0, 0, 0, 2, 2);
  EXPECT_EQ(TextScreen::FontObj(0, 0), mixed);
  // A lost back buffer: nothing written, 0.
  plat::BltFill(koDraw::imageObjects[koDraw::kFontObject].surface, nullptr, 0);
  plat::LoseVideoSurfaces();
  EXPECT_EQ(koDraw::ShrinkText(0, 0, 0, 0, 8, 8), 0);
  EXPECT_EQ(TextScreen::CountNot(koDraw::imageObjects[koDraw::kFontObject].surface, {0, 0, 800, 600}, 0), 0);
  plat::Restore(koDraw::backBuffer);
  EXPECT_EQ(koDraw::ShrinkText(0, 0, 0, 0, 8, 8), 1);
}

TEST(LayoutShrink, ClipsToTheClipRectangle) {
  TextScreen screen;
  plat::BltFill(koDraw::imageObjects[koDraw::kFontBufferObject].surface, nullptr, 0xFFFF);
  koDraw::clipRect = {20, 20, 30, 30};
  koDraw::ShrinkText(10, 10, 0, 0, 60, 60);
  plat::Surface* font = koDraw::imageObjects[koDraw::kFontObject].surface;
  EXPECT_EQ(TextScreen::CountNot(font, {0, 0, 800, 600}, 0), 100);
  EXPECT_EQ(TextScreen::CountNot(font, {20, 20, 30, 30}, 0), 100);
}

TEST(LayoutSmooth, HalfSizeEntriesAndTheBottomCut) {
  TextScreen screen;
  textRects[0] = {0, 0, 0, 0};
  koDraw::SetBufferFont(1, 12);
  koDraw::SetTextColors(0xFFFFFF, 0, 1);
  plat::Size sz{};
  plat::GetTextExtentPoint32(koDraw::textDC, "a", 1, &sz);
  int cx = sz.cx + (sz.cx & 1);
  // Lines at 10 and 22 (cells of 24 halved); the second is cut at 28; the third never starts.
  koDraw::LayoutSmoothText(10, 10, 400, 28, "a\nb\nc", 0);
  EXPECT_EQ(koDraw::textContextOn, koDraw::kTextOnFontBuffer);
  EXPECT_EQ(textRectCount, 3);
  ExpectRect(textRects[1], 10, 10, 10 + cx / 2, 22);
  EXPECT_EQ(textRects[2].left, 10);
  EXPECT_EQ(textRects[2].top, 22);
  EXPECT_EQ(textRects[0].bottom, 28);
  plat::Surface* font = koDraw::imageObjects[koDraw::kFontObject].surface;
  EXPECT_GT(TextScreen::CountNot(font, {10, 10, 30, 22}, 0), 5);
  EXPECT_GT(TextScreen::CountNot(font, {10, 22, 30, 28}, 0), 0);
  EXPECT_EQ(TextScreen::CountNot(font, {0, 28, 800, 600}, 0), 0);
  // Copied onto the back buffer with the key: what is not transparent arrives.
  EXPECT_EQ(TextScreen::CountNot(koDraw::backBuffer, {0, 0, 800, 600}, 0),
            TextScreen::CountNot(font, {0, 0, 800, 600}, 0));
  koDraw::EndBufferText();
}

TEST(LayoutSmooth, WrapsAtTheRightEdge) {
  TextScreen screen;
  textRects[0] = {0, 0, 0, 0};
  koDraw::SetBufferFont(1, 12);
  koDraw::SetTextColors(0xFFFFFF, 0, 1);
  plat::Size sz{};
  plat::GetTextExtentPoint32(koDraw::textDC, KO_CP932("あ"), 2, &sz);
  int half = (sz.cx + (sz.cx & 1)) / 2;
  // Room for two whole characters and a little; the third starts the second line.
  koDraw::LayoutSmoothText(0, 0, 2 * half + 3, 300, KO_CP932("あいう"), 0);
  EXPECT_EQ(textRectCount, 4);
  ExpectRect(textRects[2], half, 0, 2 * half, 12);
  EXPECT_EQ(textRects[3].left, 0);
  EXPECT_EQ(textRects[3].top, 12);
  koDraw::EndBufferText();
}

// A character that no piece can hold ends the layout: too wide for the Font buffer after a
// line already split at its width (this never returned), or too wide for a line of its own,
// where the empty lines down to the bottom edge raise the box to that edge.
TEST(LayoutSmooth, CharacterNoPieceCanHoldEndsTheLayout) {
  struct Case {
    int32_t size, left, top, right, bottom;
    const char* text;
    int32_t count, boxBottom;
  } cases[] = {
      {431, 10, 10, 790, 590, KO_CP932("a漢"), 2, -1},
      {100, 10, 10, 60, 300, KO_CP932("漢"), 1, 300},
      {100, 10, 10, 60, 300, KO_CP932("漢a"), 1, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextScreen screen;
    textRects[0] = {0, 0, 0, 0};
    koDraw::SetBufferFont(1, c.size);
    koDraw::SetTextColors(0xFFFFFF, 0, 1);
    koDraw::LayoutSmoothText(c.left, c.top, c.right, c.bottom, c.text, 0);
    EXPECT_EQ(textRectCount, c.count);
    if (c.boxBottom >= 0) {
      EXPECT_EQ(textRects[0].bottom, c.boxBottom);
    }
    EXPECT_EQ(koDraw::textContextOn, koDraw::kTextOnFontBuffer);
    koDraw::EndBufferText();
  }
}

TEST(LayoutBadInput, LeadByteAtTheEndStaysInside) {
  TextScreen screen;
  OpenGothic();
  std::vector<char> text = {'a', '\x82', 0};
  koDraw::LayoutText(0, 0, 400, 300, text.data(), 0);
  EXPECT_EQ(textRectCount, 3);
  koDraw::EndText();
  koDraw::SetBufferFont(1, 12);
  koDraw::LayoutSmoothText(0, 0, 400, 300, text.data(), 0);
  EXPECT_EQ(textRectCount, 3);
  koDraw::EndBufferText();
}

}  // namespace
