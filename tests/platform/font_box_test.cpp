// SPDX-License-Identifier: Zlib
// Boxed text: line breaking (Latin words, Japanese characters, line-start and line-end
// rules, hard breaks), alignment, clipping and the calculate-rectangle mode.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "font_support.h"
#include "ko/cp932.h"

namespace {

constexpr int kCell = 12;

void UseGothic(TextCanvas* c) {
  plat::SelectFont(&c->dc, plat::CreateFontIndirect(MakeLogFont(KO_CP932("標準ゴシック"), kCell)));
  c->dc.textColor = 0xFFFFFF;
  c->dc.bkMode = plat::BK_TRANSPARENT;
}

// The lines as TextOut draws them, one cell apart, from (left, top).
void DrawLines(TextCanvas* c, int left, int top, const std::vector<std::string>& lines) {
  for (size_t i = 0; i < lines.size(); ++i)
    plat::TextOut(&c->dc, left, top + static_cast<int>(i) * kCell, lines[i].c_str(),
                  static_cast<int32_t>(lines[i].size()));
}

struct BreakCase {
  const char* text;
  const char* fitting;  // the box is exactly as wide as this text
  std::vector<std::string> lines;
};

TEST(FontBox, LineBreaks) {
  const BreakCase cases[] = {
      {"ab cd", "ab c", {"ab", "cd"}},                          // a Latin word moves whole
      {"ab  cd", "ab ", {"ab", "cd"}},                          // spaces at the break are not drawn
      {KO_CP932("あいうえお"), KO_CP932("あいう"), {KO_CP932("あいう"), KO_CP932("えお")}},               // Japanese breaks between characters
      {KO_CP932("あいう。え"), KO_CP932("あいう"), {KO_CP932("あい"), KO_CP932("う。え")}},               // "。" never starts a line
      {KO_CP932("あい「うえ"), KO_CP932("あい「"), {KO_CP932("あい"), KO_CP932("「うえ")}},               // "「" never ends a line
      {"ab\ncd", "abcdef", {"ab", "cd"}},                       // hard breaks
      {"ab\r\ncd\ref", "abcdef", {"ab", "cd", "ef"}},
      {"a\n\nb", "abcdef", {"a", "", "b"}},
      {"wideword x", "wid", {"wideword", "x"}},                  // too wide: stays whole, clipped
      {"ab", "a", {"ab"}},
  };
  for (const BreakCase& bc : cases) {
    TextCanvas box(120, 60), want(120, 60);
    UseGothic(&box);
    UseGothic(&want);
    int w = Extent(&box.dc, bc.fitting);
    plat::Rect r{4, 2, 4 + w, 60};
    int h = plat::DrawText(&box.dc, bc.text, -1, &r, plat::DT_NOPREFIX | plat::DT_WORDBREAK);
    EXPECT_EQ(h, static_cast<int>(bc.lines.size()) * kCell) << bc.text;
    DrawLines(&want, 4, 2, bc.lines);
    // The wanted drawing clipped to the box, as DrawText clips.
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 120; ++x)
        if (x >= r.right) reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(plat::WritePixels(want.s)) + y * want.s->pitch)[x] = 0;
    EXPECT_TRUE(box.SameAs(want)) << bc.text;
  }
}

TEST(FontBox, AlignmentCentreAndRight) {
  const char* text = "ab\nabcd";
  TextCanvas probe(8, 8);
  UseGothic(&probe);
  int wab = Extent(&probe.dc, "ab"), wabcd = Extent(&probe.dc, "abcd");
  struct Case {
    uint32_t flag;
    int x1, x2;
  } cases[] = {
      {0, 10, 10},
      {plat::DT_CENTER, 10 + (60 - wab) / 2, 10 + (60 - wabcd) / 2},
      {plat::DT_RIGHT, 70 - wab, 70 - wabcd},
  };
  for (auto& c : cases) {
    TextCanvas box(100, 40), want(100, 40);
    UseGothic(&box);
    UseGothic(&want);
    plat::Rect r{10, 5, 70, 40};
    plat::DrawText(&box.dc, text, -1, &r, 0x810 | c.flag);
    plat::TextOut(&want.dc, c.x1, 5, "ab", 2);
    plat::TextOut(&want.dc, c.x2, 5 + kCell, "abcd", 4);
    EXPECT_TRUE(box.SameAs(want)) << c.flag;
  }
}

TEST(FontBox, ClippedToTheRectangleWithOpaqueCells) {
  TextCanvas box(60, 40, 0x0101);
  UseGothic(&box);
  box.dc.bkMode = plat::BK_OPAQUE;
  box.dc.bkColor = 0x800000;
  plat::Rect r{5, 5, 30, 20};  // one full line and a part of the second
  plat::DrawText(&box.dc, KO_CP932("ああ ああ ああ ああ"), -1, &r, 0x810);
  plat::Rect drawn;
  ASSERT_TRUE(box.Bounds(0x0101, &drawn));
  EXPECT_GE(drawn.left, 5);
  EXPECT_GE(drawn.top, 5);
  EXPECT_LE(drawn.right, 30);
  EXPECT_EQ(drawn.bottom, 20);
}

TEST(FontBox, CalcRectMeasuresAndDrawsNothing) {
  TextCanvas box(100, 60, 0x0202);
  UseGothic(&box);
  int w = Extent(&box.dc, "abc");
  plat::Rect r{10, 10, 10 + w, 20};
  EXPECT_EQ(plat::DrawText(&box.dc, "abc", -1, &r, 0xC10), kCell);
  EXPECT_EQ(r.bottom, 10 + kCell);
  EXPECT_EQ(r.right, 10 + w);
  plat::Rect narrow{10, 10, 12, 20};
  EXPECT_EQ(plat::DrawText(&box.dc, "abc de", -1, &narrow, 0xC10), 2 * kCell);
  EXPECT_EQ(narrow.right, 10 + w) << "widened to the word that does not fit";
  EXPECT_EQ(narrow.bottom, 10 + 2 * kCell);
  plat::Rect empty{0, 0, 50, 50};
  EXPECT_EQ(plat::DrawText(&box.dc, "", -1, &empty, 0xC10), kCell);
  EXPECT_EQ(box.Count(0x0202), 6000);
}

}  // namespace
