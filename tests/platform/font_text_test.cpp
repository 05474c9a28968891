// SPDX-License-Identifier: Zlib
// Face list, face mapping, cell metrics, one-line text, styles, decoding and the glyph cache.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "font_support.h"
#include "ko/cp932.h"
#include "platform/font_decode.h"
#include "platform/font_glyph.h"
#include "platform/font_list.h"
#include "platform/font_symbol_check.h"
#include "platform/reset.h"

namespace {

// Checks the font layer from the listing of faces down to single glyph pixels, using fonts that
// must be installed for the tests to pass. Drawing tests create a font from a record, select it
// into a canvas, draw, and then read pixels, extents or font fields. Cache tests read a running
// counter before and after a step, since only the difference shows whether work was repeated. The
// counters, the display layout and fonts shared by equal records outlive a single test, so
// readings are relative and a changed layout is put back.
struct Listed {
  std::string name;
  uint8_t cs;
};

std::vector<Listed> ListFonts() {
  std::vector<Listed> out;
  plat::EnumFonts(
      [](const char* name, uint8_t cs, void* user) {
        // The lambda captures nothing, so the vector comes in through the user pointer. Returning
        // true asks for the next face.
        static_cast<std::vector<Listed>*>(user)->push_back({name, cs});
        return true;
      },
      &out);
  return out;
}

TEST(FontList, FamiliesOnceWithCharsetSortedByName) {
  auto list = ListFonts();
  ASSERT_FALSE(list.empty());
  auto find = [&](const char* n) {
    return std::find_if(list.begin(), list.end(), [&](const Listed& l) { return l.name == n; });
  };
  // The Japanese names are the listed ones; their faces cover Japanese.
  ASSERT_NE(find(KO_CP932("IPAゴシック")), list.end());
  EXPECT_EQ(find(KO_CP932("IPAゴシック"))->cs, 128);
  ASSERT_NE(find(KO_CP932("IPA明朝")), list.end());
  EXPECT_EQ(find(KO_CP932("IPA明朝"))->cs, 128);
  // The family goes by its Japanese name alone; a second entry under the English name would list
  // it twice.
  EXPECT_EQ(find("IPAGothic"), list.end());
  ASSERT_NE(find("DejaVu Sans"), list.end());
  EXPECT_EQ(find("DejaVu Sans")->cs, 0);
  for (size_t i = 0; i < list.size(); ++i) {
    EXPECT_LE(list[i].name.size(), 31u);
    EXPECT_NE(list[i].name[0], '@');
    if (i) {
      // The strict comparison covers both rules: a repeated name would compare as 0 and fail just
      // as a misplaced one would.
      EXPECT_LT(strcmp(list[i - 1].name.c_str(), list[i].name.c_str()), 0) << "sorted, no repeats";
    }
  }
}

TEST(FontList, StopsWhenTheCallbackSaysSo) {
  int seen = 0;
  // The first call counts to 1 and returns true, the second counts to 2 and returns false, so a
  // third call would show up as 3.
  plat::EnumFonts([](const char*, uint8_t, void* u) { return ++*static_cast<int*>(u) < 2; }, &seen);
  EXPECT_EQ(seen, 2);
}

// The symbol-only check opens a face with FreeType; its answer is kept per file across
// resets and asked again once the file's size or modification time changes.
TEST(FontList, SymbolChecksAreKeptPerFileAcrossResets) {
  const auto first = ListFonts();
  // Taken after the first listing, so each answer that listing needed has already been asked for
  // and kept.
  const uint64_t asked = plat::SymbolChecksAskedOfFreeType();
  EXPECT_GT(plat::KeptSymbolCheckCount(), 0u);
  plat::ResetPlatform();
  const auto again = ListFonts();
  EXPECT_EQ(plat::SymbolChecksAskedOfFreeType(), asked) << "the reset dropped the kept answers";
  ASSERT_EQ(again.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(again[i].name, first[i].name);
    EXPECT_EQ(again[i].cs, first[i].cs) << again[i].name;
  }

  plat::FaceChoice face{};
  ASSERT_TRUE(plat::MatchFace("DejaVu Sans", nullptr, false, false, false, &face));
  // mkdtemp writes the final name into this array, which therefore can't be a string literal.
  char dirTemplate[] = "/tmp/ko_fontcheck_XXXXXX";
  ASSERT_NE(mkdtemp(dirTemplate), nullptr);
  const std::string dir = dirTemplate, copy = dir + "/face.ttf";
  // The test restamps, lengthens and deletes the file, so it works on a copy and leaves the
  // installed font alone.
  std::filesystem::copy_file(face.file, copy);
  // Gives how many times one query went to FreeType: 1 when the file had to be opened, 0 when the
  // kept answer served. The running total can't be compared directly, as earlier listings have
  // raised it.
  auto askedFor = [&] {
    const uint64_t before = plat::SymbolChecksAskedOfFreeType();
    EXPECT_FALSE(plat::CachedFaceIsSymbolOnly(copy.c_str(), 0));
    return plat::SymbolChecksAskedOfFreeType() - before;
  };
  // Fixed stamps make the changes certain; two writes in quick succession might otherwise end up
  // with the same time.
  auto setModified = [&](time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, copy.c_str(), times, 0), 0);
  };
  setModified(1000000000);
  EXPECT_EQ(askedFor(), 1u);
  EXPECT_EQ(askedFor(), 0u);
  plat::ResetPlatform();
  EXPECT_EQ(askedFor(), 0u);
  setModified(1000000001);
  EXPECT_EQ(askedFor(), 1u) << "a newer file";
  // Another size with the time it had: asked again too.
  { std::ofstream(copy, std::ios::app) << "x"; }
  // Appending moved the modification time as well. Setting it back leaves the size as the sole
  // difference from the kept entry.
  setModified(1000000001);
  EXPECT_EQ(askedFor(), 1u) << "a longer file";
  EXPECT_EQ(askedFor(), 0u);
  // A file that is gone is asked every time and never kept.
  const size_t kept = plat::KeptSymbolCheckCount();
  std::filesystem::remove_all(dir);
  EXPECT_EQ(askedFor(), 1u);
  EXPECT_EQ(askedFor(), 1u);
  EXPECT_EQ(plat::KeptSymbolCheckCount(), kept);
}

TEST(FontMapping, StandardNamesAndSubstitutes) {
  struct Case {
    const char* face;
    const char* family;
  } cases[] = {
      {KO_CP932("標準明朝"), "IPAMincho"},
      {KO_CP932("標準ゴシック"), "IPAGothic"},
      {KO_CP932("IPAゴシック"), "IPAGothic"},
      {"DejaVu Sans", "DejaVu Sans"},
  };
  for (auto& c : cases) {
    plat::Font* f = plat::CreateFontIndirect(MakeLogFont(c.face, 12));
    ASSERT_NE(f, nullptr) << c.face;
    plat::FontFacts facts{};
    ASSERT_TRUE(plat::GetFontFacts(f, &facts));
    // The facts report the English family name even where the font was asked for by a Japanese
    // one, unlike the names in the listing.
    EXPECT_STREQ(facts.family, c.family) << c.face;
    plat::DeleteFont(f);
  }
  // A name that is not installed, or none, still gives a face that covers Japanese.
  for (const char* face : {"NoSuchFaceAnywhere", ""}) {
    plat::Font* f = plat::CreateFontIndirect(MakeLogFont(face, 12));
    ASSERT_NE(f, nullptr) << face;
    // The second canvas shows what a missing glyph looks like in the same face. Without it, a face
    // lacking Japanese could pass by drawing enough box pixels.
    TextCanvas c(64, 16), dot(64, 16);
    for (TextCanvas* t : {&c, &dot}) {
      plat::SelectFont(&t->dc, f);
      t->dc.textColor = 0xFFFFFF;
      t->dc.bkMode = plat::BK_TRANSPARENT;
    }
    ASSERT_TRUE(plat::TextOut(&c.dc, 0, 0, KO_CP932("あ"), 2));
    plat::TextOut(&dot.dc, 0, 0, "\x01", 1);  // the face's missing-glyph box
    EXPECT_GT(c.Count(0xFFFF), 10) << face;
    EXPECT_FALSE(c.SameAs(dot)) << face;
  }
}

TEST(FontMetrics, CellHeightFromWindowsMetrics) {
  // IPA Gothic: 2048 units, win ascent 1802, descent 401.
  plat::Font* f = plat::CreateFontIndirect(MakeLogFont(KO_CP932("標準ゴシック"), 12));
  ASSERT_NE(f, nullptr);
  // A positive height asks for the whole cell: 12 * 2048 / (1802 + 401) is about 11.2, giving 11
  // pixels per em. The ascent is then 1802 * 11 / 2048, about 9.7, rounded to 10.
  EXPECT_EQ(f->ppem, 11);
  EXPECT_EQ(f->ascent, 10);
  EXPECT_EQ(f->cellHeight, 12);
  // A negative height asks for the em size itself, so 11 is taken as it stands and the cell height
  // follows from it.
  plat::Font* em = plat::CreateFontIndirect(MakeLogFont(KO_CP932("標準ゴシック"), -11));
  EXPECT_EQ(em->ppem, 11);
  EXPECT_EQ(em->cellHeight, 12);  // 10 + round(401 * 11 / 2048)
  plat::Font* def = plat::CreateFontIndirect(MakeLogFont(KO_CP932("標準ゴシック"), 0));
  EXPECT_EQ(def->cellHeight, plat::kDefaultCellHeight);

  TextCanvas c(8, 8);
  plat::SelectFont(&c.dc, f);
  plat::Size sz{};
  // Lengths are in bytes: two for the Japanese character and one for the letter.
  ASSERT_TRUE(plat::GetTextExtentPoint32(&c.dc, KO_CP932("あa"), 3, &sz));
  EXPECT_EQ(sz.cy, 12);
  EXPECT_EQ(sz.cx, Extent(&c.dc, KO_CP932("あ")) + Extent(&c.dc, "a"));
  EXPECT_EQ(Extent(&c.dc, KO_CP932("あ")), 11);  // a full-width character is one em
  EXPECT_TRUE(plat::GetTextExtentPoint32(&c.dc, "", 0, &sz));
  EXPECT_EQ(sz.cx, 0);
}

TEST(FontDraw, OpaqueCellsAndGlyphsInTheTextColour) {
  for (plat::PixelLayout layout : {plat::PixelLayout::RGB565, plat::PixelLayout::RGB555}) {
    plat::SetDisplayLayout(layout);
    TextCanvas c(120, 40, 0x1234);
    plat::SelectFont(&c.dc, plat::CreateFontIndirect(MakeLogFont(KO_CP932("標準ゴシック"), 12)));
    c.dc.textColor = 0xFFFFFF;
    c.dc.bkColor = 0x800000;
    c.dc.bkMode = plat::BK_OPAQUE;
    const char* text = KO_CP932("42あ");
    int w = Extent(&c.dc, text);
    ASSERT_TRUE(plat::TextOut(&c.dc, 30, 10, text, 4));
    uint16_t fg = plat::ColorToPixel(0xFFFFFF, layout), bg = plat::ColorToPixel(0x800000, layout);
    int glyph = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 120; ++x) {
        // The cell covers the text's full extent and 12 rows, 10 to 21. Inside it opaque mode must
        // leave no old pixel, and outside it nothing may change.
        bool in = x >= 30 && x < 30 + w && y >= 10 && y < 22;
        uint16_t p = c.At(x, y);
        if (!in) {
          ASSERT_EQ(p, 0x1234) << x << "," << y;
        } else {
          ASSERT_TRUE(p == fg || p == bg) << x << "," << y;
          glyph += p == fg;
        }
      }
    EXPECT_GT(glyph, 20);
    EXPECT_EQ(c.At(30, 10), bg) << "the cell's top-left corner is background";
  }
  // The layout is shared by the whole program, and the next test counts red as 0xF800, its RGB565
  // value.
  plat::SetDisplayLayout(plat::PixelLayout::RGB565);
}

TEST(FontDraw, TransparentWritesOnlyGlyphPixelsAndClipsToTheSurface) {
  TextCanvas c(20, 10, 0x0011);
  plat::SelectFont(&c.dc, plat::CreateFontIndirect(MakeLogFont(KO_CP932("標準ゴシック"), 12)));
  c.dc.textColor = 0x0000FF;
  c.dc.bkMode = plat::BK_TRANSPARENT;
  // Starts left of and above the surface and runs past its right and bottom edges.
  ASSERT_TRUE(plat::TextOut(&c.dc, -5, -3, KO_CP932("ああああ"), 8));
  // Colours hold red in the low byte, so 0x0000FF becomes 0xF800. The two counts must add up to
  // all 20 * 10 pixels, which rules out any background or blended colour.
  int red = c.Count(0xF800), kept = c.Count(0x0011);
  EXPECT_GT(red, 10);
  EXPECT_EQ(red + kept, 200);
}

TEST(FontDraw, CutLeadByteAndBrokenSequencesShowTheMiddleDot) {
  TextCanvas a(40, 16), b(40, 16);
  plat::Font* f = plat::CreateFontIndirect(MakeLogFont(KO_CP932("標準ゴシック"), 12));
  for (TextCanvas* c : {&a, &b}) {
    plat::SelectFont(&c->dc, f);
    c->dc.textColor = 0xFFFFFF;
    c->dc.bkMode = plat::BK_TRANSPARENT;
  }
  // Exactly sized heap copy, so a read past the end would be caught by the sanitizer.
  std::vector<char> cut = {'A', '\x82'};
  ASSERT_TRUE(plat::TextOut(&a.dc, 0, 0, cut.data(), 2));
  ASSERT_TRUE(plat::TextOut(&b.dc, 0, 0, KO_CP932("A・"), 3));
  EXPECT_TRUE(a.SameAs(b));
  // Extent measures with strlen, so the text is one byte long here and the lead byte has no trail
  // to read.
  EXPECT_EQ(Extent(&a.dc, "\x82"), Extent(&a.dc, KO_CP932("・")));
}

TEST(FontDecode, CodePages) {
  // Charsets 128 and 77 read CP932 pairs here, 0 reads single Windows-1252 bytes, and 2 moves a
  // byte up by 0xF000, so 'A' (0x41) becomes 0xF041. Undecodable input gives the middle dot,
  // 0x30FB.
  struct Case {
    const char* bytes;
    int len;
    uint8_t cs;
    uint32_t cp;
    int used;
  } cases[] = {
      {KO_CP932("あ"), 2, 128, 0x3042, 2},      {KO_CP932("～"), 2, 128, 0xFF5E, 2},
      {"\xB1", 1, 128, 0xFF71, 1},    {"A", 1, 128, 'A', 1},
      {"\x82", 1, 128, 0x30FB, 1},    {"\x82\x20", 2, 128, 0x30FB, 1},
      {"\xA0", 1, 128, 0x30FB, 1},    {"\x82\xA0", 2, 77, 0x3042, 2},
      {"\x80", 1, 0, 0x20AC, 1},      {"\xE9", 1, 0, 0xE9, 1},
      {"\x82\xA0", 2, 0, 0x201A, 1},  {"\x81", 1, 0, 0x30FB, 1},
      {"A", 1, 2, 0xF041, 1},
  };
  for (auto& c : cases) {
    int32_t used = 0;
    EXPECT_EQ(plat::DecodeChar(reinterpret_cast<const uint8_t*>(c.bytes), c.len, c.cs, &used), c.cp)
        << c.bytes << " charset " << int(c.cs);
    // A caller steps on by this count. For 0x82 0x20 it is 1, so the space after the broken lead
    // byte is still decoded by itself.
    EXPECT_EQ(used, c.used);
  }
}

TEST(FontStyles, BoldItalicUnderline) {
  // Measures after selecting, since the extent depends on the font in the context, and returns the
  // font so that its underline position can be read.
  auto draw = [](const plat::LogFont& lf, TextCanvas* c, int* width) {
    plat::Font* f = plat::CreateFontIndirect(lf);
    plat::SelectFont(&c->dc, f);
    c->dc.textColor = 0xFFFFFF;
    c->dc.bkMode = plat::BK_TRANSPARENT;
    plat::TextOut(&c->dc, 2, 2, "Hill", 4);
    *width = Extent(&c->dc, "Hill");
    return f;
  };
  TextCanvas plain(80, 20), bold(80, 20), italic(80, 20), under(80, 20);
  int wPlain, wBold, wItalic, wUnder;
  draw(MakeLogFont(KO_CP932("標準ゴシック"), 12), &plain, &wPlain);
  draw(MakeLogFont(KO_CP932("標準ゴシック"), 12, 700), &bold, &wBold);
  draw(MakeLogFont(KO_CP932("標準ゴシック"), 12, 400, 0, true), &italic, &wItalic);
  plat::Font* uf = draw(MakeLogFont(KO_CP932("標準ゴシック"), 12, 400, 0, false, true), &under, &wUnder);
  EXPECT_EQ(wBold, wPlain + 4) << "one pixel more per character";
  EXPECT_GT(bold.Count(0xFFFF), plain.Count(0xFFFF));
  EXPECT_EQ(wItalic, wPlain);
  EXPECT_FALSE(italic.SameAs(plain));
  EXPECT_EQ(wUnder, wPlain);
  // The underline is a full row across the advances, inside the cell.
  int row = 2 + uf->underlineTop;
  EXPECT_LT(uf->underlineTop, 12);
  EXPECT_GT(uf->underlineTop, uf->ascent - 1);
  for (int x = 2; x < 2 + wUnder; ++x) EXPECT_EQ(under.At(x, row), 0xFFFF) << x;
  EXPECT_EQ(under.At(1, row), 0);
  EXPECT_EQ(under.At(2 + wUnder, row), 0);
}

TEST(FontStyles, EscapementTurnsTheLineUpwards) {
  TextCanvas c(60, 80);
  // The escapement is in tenths of a degree, counter-clockwise: 900 is a quarter turn.
  plat::SelectFont(&c.dc, plat::CreateFontIndirect(MakeLogFont(KO_CP932("標準ゴシック"), 12, 400, 900)));
  c.dc.textColor = 0xFFFFFF;
  c.dc.bkColor = 0x0000FF;
  c.dc.bkMode = plat::BK_OPAQUE;
  int w = Extent(&c.dc, KO_CP932("ああああ"));
  ASSERT_TRUE(plat::TextOut(&c.dc, 20, 60, KO_CP932("ああああ"), 8));
  plat::Rect r;
  // The opaque background is red and the canvas is 0, so the bounds are those of the whole cell,
  // not merely of the glyphs.
  ASSERT_TRUE(c.Bounds(0, &r));
  // The cell turned by 90 degrees about its top-left: up from y, the cell height to the right.
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.right, 32);
  EXPECT_EQ(r.bottom, 60);
  EXPECT_EQ(r.top, 60 - w);
  EXPECT_GT(c.Count(0xFFFF), 40);
}

TEST(FontCache, SecondDrawRendersNothingNew) {
  TextCanvas c(200, 16);
  plat::SelectFont(&c.dc, plat::CreateFontIndirect(MakeLogFont(KO_CP932("標準ゴシック"), 12)));
  c.dc.textColor = 0xFFFFFF;
  const char* text = KO_CP932("キャッシュ test 123");
  plat::TextOut(&c.dc, 0, 0, text, static_cast<int32_t>(strlen(text)));
  // Read after the first draw, which has rendered each glyph of the text once.
  uint64_t before = plat::GlyphRenderCount();
  plat::Font* again = plat::CreateFontIndirect(MakeLogFont(KO_CP932("標準ゴシック"), 12));
  EXPECT_EQ(again, c.dc.font) << "an equal record shares the font";
  plat::TextOut(&c.dc, 0, 0, text, static_cast<int32_t>(strlen(text)));
  EXPECT_EQ(plat::GlyphRenderCount(), before);
}

}  // namespace

namespace {

// Fonts nobody holds go with their glyphs when the library releases its fonts; a held font
// keeps its cache.
TEST(FontCache, ReleasingUnheldFontsEmptiesTheirGlyphs) {
  TextCanvas c(64, 32);
  c.dc.textColor = 0xFFFFFF;
  // No other test here uses height 23. Equal records share a font, so a size still held elsewhere
  // would survive the release below.
  const plat::LogFont lf = MakeLogFont(KO_CP932("標準ゴシック"), 23);
  const char* text = KO_CP932("解放");
  auto draw = [&](plat::Font* f) {
    plat::SelectFont(&c.dc, f);
    plat::TextOut(&c.dc, 0, 0, text, static_cast<int32_t>(strlen(text)));
    // Deselecting leaves the hold from CreateFontIndirect as the one that decides whether the font
    // is kept.
    plat::SelectFont(&c.dc, nullptr);
  };
  plat::Font* f = plat::CreateFontIndirect(lf);
  draw(f);
  plat::DeleteFont(f);
  plat::ReleaseUnusedFonts();
  // Read after the release, so the next draw has to raise it if the glyphs really went.
  uint64_t before = plat::GlyphRenderCount();
  f = plat::CreateFontIndirect(lf);
  draw(f);
  EXPECT_GT(plat::GlyphRenderCount(), before) << "the released glyphs are rendered anew";
  // The font is held this time, as DeleteFont has not been called since it was created again.
  plat::ReleaseUnusedFonts();
  before = plat::GlyphRenderCount();
  draw(f);
  EXPECT_EQ(plat::GlyphRenderCount(), before) << "a held font keeps its glyphs";
  plat::DeleteFont(f);
}

}  // namespace
