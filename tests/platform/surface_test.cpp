// SPDX-License-Identifier: Zlib
// Software surfaces: colour conversion, refused rectangles, keyed and solid copies,
// overlapping copies, fills, stretches and the lost state, in both 16-bit layouts.
#include "platform/surface.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/bmp.h"
#include "platform/dc.h"
#include "platform/font.h"
#include "platform/raster.h"
#include "platform/raster_rows.h"

namespace {

using plat::Rect;
using plat::Surface;

// The tests draw with the surface calls and compare every pixel with a value worked out in a plain
// loop. Surfaces makes and releases the pictures, Pattern() fills them, and At() and Snapshot()
// read them back. At() steps by the pitch in bytes and goes through WritePixels, so even reading
// with it counts as a write; a test that must not disturb the count reads through Pixels instead.
// The display layout and the choice of baseline kernels are global, and tests that change them put
// them back.
uint16_t& At(Surface* s, int x, int y) {
  return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(plat::WritePixels(s)) + y * s->pitch)[x];
}

// Every pixel gets a distinct value derived from its position and a seed.
void Pattern(Surface* s, uint16_t seed) {
  // Two pixels can share a value only if their columns differ by a multiple of 97, because 97 and
  // 3 have no common factor. The pictures here are narrower than that, so a pixel copied from the
  // wrong place shows.
  for (int y = 0; y < s->height; y++)
    for (int x = 0; x < s->width; x++) At(s, x, y) = uint16_t(seed + y * 97 + x * 3 + 1);
}

// Only the visible pixels are taken, row by row, so surfaces of different pitch can be compared.
std::vector<uint16_t> Snapshot(Surface* s) {
  std::vector<uint16_t> v;
  for (int y = 0; y < s->height; y++)
    for (int x = 0; x < s->width; x++) v.push_back(At(s, x, y));
  return v;
}

// The surfaces are released at the end of the scope, also when an ASSERT leaves the test early,
// and the layout goes back to RGB565 for the next test.
struct Surfaces {
  std::vector<Surface*> list;
  Surface* Make(int w, int h, uint32_t caps = plat::DDSCAPS_OFFSCREENPLAIN) {
    Surface* s = plat::CreateSurface(w, h, caps);
    list.push_back(s);
    return s;
  }
  ~Surfaces() {
    for (Surface* s : list) plat::ReleaseSurface(s);
    plat::SetDisplayLayout(plat::PixelLayout::RGB565);
  }
};

TEST(ColourConversion, TruncatesAndWidensInBothLayouts) {
  struct Case {
    plat::PixelLayout layout;
    uint32_t color;
    uint16_t pixel;
    uint32_t back;
  } cases[] = {
      {plat::PixelLayout::RGB565, 0xFFFFFF, 0xFFFF, 0xF8FCF8},
      {plat::PixelLayout::RGB555, 0xFFFFFF, 0x7FFF, 0xF8F8F8},
      {plat::PixelLayout::RGB565, 0x0000FF, 0xF800, 0x0000F8},  // red is the low byte
      {plat::PixelLayout::RGB565, 0xFF0000, 0x001F, 0xF80000},
      {plat::PixelLayout::RGB565, 0x000400, 0x0020, 0x000400},  // green keeps 6 bits
      {plat::PixelLayout::RGB555, 0x000400, 0x0000, 0x000000},
      {plat::PixelLayout::RGB565, 0x070307, 0x0000, 0x000000},  // all below one step
      {plat::PixelLayout::RGB555, 0xFF00FF, 0x7C1F, 0xF800F8},
      {plat::PixelLayout::RGB565, 0x123456, 0x51A2, 0x103450},
  };
  // 0x123456 has red 0x56, green 0x34 and blue 0x12. Cut to 5, 6 and 5 bits they are 10, 13 and 2,
  // which make 0x51A2. On the way back the lost low bits stay 0, so white returns as 0xF8FCF8.
  for (const Case& c : cases) {
    EXPECT_EQ(plat::ColorToPixel(c.color, c.layout), c.pixel) << std::hex << c.color;
    EXPECT_EQ(plat::PixelToColor(c.pixel, c.layout), c.back) << std::hex << c.color;
  }
  uint32_t r, g, b;
  plat::LayoutMasks(plat::PixelLayout::RGB555, &r, &g, &b);
  // Red 0x7C00 and green 0x03E0 are packed into one number to check both at once.
  EXPECT_EQ(r | g << 16, 0x03E07C00u);
  EXPECT_EQ(b, 0x1Fu);
}

TEST(SurfaceCreate, ExactSizesInTheCurrentLayout) {
  Surfaces ss;
  for (int w : {1, 7, 10, 800}) {
    Surface* s = ss.Make(w, 3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, w);
    EXPECT_EQ(s->height, 3);
    // The pitch may include padding at the end of a row, so only its lower bound is fixed; code
    // that walks the rows must use it and not the width.
    EXPECT_GE(s->pitch, w * 2);
    EXPECT_EQ(s->layout, plat::PixelLayout::RGB565);
  }
  plat::SetDisplayLayout(plat::PixelLayout::RGB555);
  EXPECT_EQ(ss.Make(2, 2)->layout, plat::PixelLayout::RGB555);
  EXPECT_EQ(plat::CreateSurface(0, 5, 0), nullptr);
  EXPECT_EQ(plat::CreateSurface(5, -1, 0), nullptr);
  // 2^40 pixels are refused with a null pointer, like a zero or negative size.
  EXPECT_EQ(plat::CreateSurface(1 << 20, 1 << 20, 0), nullptr);
}

TEST(SurfaceLock, GivesMemoryAndCountsUnlockAsWrite) {
  Surfaces ss;
  Surface* s = ss.Make(4, 4);
  uint16_t* mem = nullptr;
  int32_t pitch = 0;
  ASSERT_EQ(plat::Lock(s, &mem, &pitch), plat::DD_OK);
  EXPECT_EQ(mem, plat::Pixels(s));
  EXPECT_EQ(pitch, s->pitch);
  // The count is taken after Lock, so the change can only come from Unlock. Tests compare counts
  // for being different, not for a certain step.
  uint32_t before = plat::WriteCount(s);
  plat::Unlock(s);
  EXPECT_NE(plat::WriteCount(s), before);
  uint16_t key = 0;
  EXPECT_EQ(plat::GetColorKey(s, &key), plat::DDERR_NOCOLORKEY);
  EXPECT_EQ(plat::SetColorKey(s, 0x1234), plat::DD_OK);
  EXPECT_EQ(plat::GetColorKey(s, &key), plat::DD_OK);
  EXPECT_EQ(key, 0x1234);
}

TEST(BltFast, KeyedSkipsKeyPixelsAndSolidCopiesAll) {
  for (bool baseline : {false, true}) {
    // Both sets of row kernels must give the same picture.
    plat::UseBaselineKernels(baseline);
    Surfaces ss;
    // Wide enough for whole vectors and a tail on every path.
    Surface* src = ss.Make(37, 3);
    Surface* dst = ss.Make(40, 6);
    Pattern(src, 100);
    // The key pixels spread over all three rows. Columns 1 and 36 are the first and last that the
    // copy takes, so both ends of a row are tested.
    for (int x : {1, 3, 4, 9, 17, 18, 30, 36}) At(src, x, x % 3) = 0xF81F;
    plat::SetColorKey(src, 0xF81F);
    for (bool keyed : {false, true}) {
      plat::BltFill(dst, nullptr, 0x0777);
      ASSERT_EQ(plat::BltFast(dst, 2, 1, src, Rect{1, 0, 37, 3}, keyed), plat::DD_OK);
      for (int y = 0; y < 6; y++)
        for (int x = 0; x < 40; x++) {
          bool inside = x >= 2 && x < 38 && y >= 1 && y < 4;
          uint16_t want = 0x0777;
          if (inside) {
            // The copy starts at source column 1 and lands at x = 2, y = 1, so the source pixel is
            // one less in both directions.
            uint16_t p = At(src, x - 1, y - 1);
            if (!keyed || p != 0xF81F) want = p;
          }
          EXPECT_EQ(At(dst, x, y), want) << keyed << " " << x << "," << y;
        }
    }
  }
  // The switch is not tied to the surfaces; left on, it would carry over into later tests.
  plat::UseBaselineKernels(false);
}

TEST(BltFast, KeyedCopySeesLaterWritesAndKeyChanges) {
  Surfaces ss;
  Surface* src = ss.Make(64, 4);
  Surface* dst = ss.Make(64, 4);
  plat::BltFill(src, nullptr, 0);
  Rect band{10, 0, 30, 4};
  plat::BltFill(src, &band, 0x1111);
  plat::SetColorKey(src, 0);
  // Repeated copies of an unchanged picture let the table of opaque spans be built, so that the
  // changes below meet one already in use.
  for (int i = 0; i < 3; i++) plat::BltFast(dst, 0, 0, src, Rect{0, 0, 64, 4}, true);
  EXPECT_EQ(At(dst, 40, 2), 0);
  // Written through a lock: the next keyed copy must show it.
  uint16_t* mem;
  int32_t pitch;
  plat::Lock(src, &mem, &pitch);
  // The pitch is in bytes and mem counts 16-bit pixels, so two rows down is 2 * pitch / 2
  // elements.
  mem[40 + 2 * pitch / 2] = 0x2222;
  // The opposite change: a pixel inside the opaque band gets the key colour and must let the
  // background through.
  mem[15] = 0;
  plat::Unlock(src);
  plat::BltFill(dst, nullptr, 0x0505);
  plat::BltFast(dst, 0, 0, src, Rect{0, 0, 64, 4}, true);
  EXPECT_EQ(At(dst, 40, 2), 0x2222);
  EXPECT_EQ(At(dst, 15, 0), 0x0505);
  EXPECT_EQ(At(dst, 16, 0), 0x1111);
  // A new key makes the former key colour opaque.
  plat::SetColorKey(src, 0x1111);
  plat::BltFill(dst, nullptr, 0x0505);
  plat::BltFast(dst, 0, 0, src, Rect{0, 0, 64, 4}, true);
  // Pixel 15 holds 0, the former key, and is now copied; pixel 16 holds the new key 0x1111 and is
  // skipped.
  EXPECT_EQ(At(dst, 15, 0), 0);
  EXPECT_EQ(At(dst, 16, 0), 0x0505);
  EXPECT_EQ(At(dst, 40, 2), 0x2222);
}

TEST(BltFast, KeyedCopyFromASurfaceBeingDrawnSeesEveryChange) {
  // Pixels written while a lock or a drawing context is open are not yet counted as
  // writes; keyed copies taken meanwhile must still show them.
  Surfaces ss;
  Surface* src = ss.Make(16, 2);
  Surface* dst = ss.Make(16, 2);
  plat::BltFill(src, nullptr, 0x0300);
  plat::SetColorKey(src, 0);
  plat::Dc dc;
  ASSERT_TRUE(plat::GetDC(src, &dc));
  uint16_t* mem;
  int32_t pitch;
  // A lock is granted while a context is open on the same surface; the surface counts as busy
  // until both are given back.
  ASSERT_EQ(plat::Lock(src, &mem, &pitch), plat::DD_OK);
  for (int i = 0; i < 4; i++) {
    // The fourth round writes the key colour, so the picture changes from opaque to transparent as
    // well as from colour to colour.
    mem[i] = uint16_t(i == 3 ? 0 : 0x0400 + i);
    // Clearing the target each round keeps a pixel of the round before from passing for a new one.
    plat::BltFill(dst, nullptr, 0x0707);
    plat::BltFast(dst, 0, 0, src, Rect{0, 0, 16, 2}, true);
    EXPECT_EQ(At(dst, i, 0), i == 3 ? 0x0707 : 0x0400 + i) << i;
    EXPECT_EQ(At(dst, 15, 1), 0x0300);
  }
  plat::Unlock(src);
  plat::ReleaseDC(&dc);
  EXPECT_FALSE(plat::IsBusy(src));
  plat::Unlock(src);  // an Unlock too many does not go below zero
  EXPECT_FALSE(plat::IsBusy(src));
}

TEST(BltFast, KeyedSubRectanglesOfAnUnchangedSheetStayExact) {
  // Repeated keyed blits of one picture go through its table of opaque spans; rows with
  // many spans, spans cut by the rectangle and whole-width rectangles must all match.
  Surfaces ss;
  Surface* sheet = ss.Make(101, 9);
  Surface* dst = ss.Make(120, 12);
  uint32_t seed = 7;
  for (int y = 0; y < 9; y++)
    for (int x = 0; x < 101; x++) {
      // A fixed linear congruential sequence gives the same irregular picture on every run; its
      // upper bits decide, and about one pixel in three becomes transparent.
      seed = seed * 1103515245 + 12345;
      // Opaque values reach at most 1 + 100 + 1600 = 1701, below the key 0x0BAD = 2989, so none is
      // transparent by accident.
      At(sheet, x, y) = (seed >> 16) % 3 == 0 ? 0x0BAD : uint16_t(1 + x + 200 * y);
    }
  plat::SetColorKey(sheet, 0x0BAD);
  // The whole sheet, a single column, a part cut on both sides, a part reaching the right edge,
  // and the last row alone.
  Rect rects[] = {{0, 0, 101, 9}, {3, 1, 4, 8}, {17, 2, 90, 5}, {50, 0, 101, 9}, {0, 8, 37, 9}};
  // The rectangles are repeated so that each is drawn both early and after the sheet has been
  // blitted many times unchanged.
  for (int pass = 0; pass < 3; pass++)
    for (const Rect& r : rects) {
      plat::BltFill(dst, nullptr, 0x0777);
      ASSERT_EQ(plat::BltFast(dst, 5, 2, sheet, r, true), plat::DD_OK);
      for (int y = 0; y < 12; y++)
        for (int x = 0; x < 120; x++) {
          // Target pixels are traced back to the sheet: with the rectangle starting at (17, 2), x
          // = 5 and y = 2 give column 17 of row 2.
          int sx = x - 5 + r.left, sy = y - 2 + r.top;
          uint16_t want = 0x0777;
          if (sx >= r.left && sx < r.right && sy >= r.top && sy < r.bottom &&
              At(sheet, sx, sy) != 0x0BAD)
            want = At(sheet, sx, sy);
          ASSERT_EQ(At(dst, x, y), want) << pass << " " << r.left << " " << x << "," << y;
        }
    }
}

// The run table of a keyed picture is trusted while its write count stands still, so every
// way of writing pixels must move it: each writer changes a picture whose table is in use,
// and the next keyed blit must show the picture as it now is.
TEST(BltFast, EveryWriterRefreshesTheKeyedRunTable) {
  constexpr uint16_t kKey = 0x0BAD;
  // Read without counting a write, so a stale table cannot be hidden by the check itself.
  auto peek = [](const Surface* s, int x, int y) {
    return reinterpret_cast<const uint16_t*>(
        reinterpret_cast<const uint8_t*>(plat::Pixels(s)) + y * s->pitch)[x];
  };
  auto withDc = [](Surface* s, const std::function<void(plat::Dc*)>& draw) {
    plat::Dc dc;
    // ASSERT_TRUE only leaves this lambda. The write is then skipped, and the check that something
    // changed fails as well.
    ASSERT_TRUE(plat::GetDC(s, &dc));
    dc.textColor = 0xFFFFFF;
    dc.bkMode = plat::BK_TRANSPARENT;
    dc.pen.color = 0x00FF00;
    dc.brush.color = 0x0000FF;
    draw(&dc);
    // Closing the context is part of each case, because that is when the drawing is counted as a
    // write.
    plat::ReleaseDC(&dc);
  };
  // Each entry changes the first surface by one route. A new way to write pixels needs an entry
  // here, or a stale run table behind it goes unnoticed.
  const struct {
    const char* writer;
    std::function<void(Surface* s, Surface* other)> write;
  } cases[] = {
      {"Lock", [](Surface* s, Surface*) {
         uint16_t* mem = nullptr;
         int32_t pitch = 0;
         ASSERT_EQ(plat::Lock(s, &mem, &pitch), plat::DD_OK);
         // One pixel takes a new colour and another becomes transparent; the second needs a change
         // in the spans themselves.
         mem[1] = 0x1111, mem[2] = kKey;
         plat::Unlock(s);
       }},
      {"WritePixels", [](Surface* s, Surface*) { plat::WritePixels(s)[3] = 0x2222; }},
      {"BltFast solid", [](Surface* s, Surface* o) { plat::BltFast(s, 1, 1, o, Rect{0, 0, 5, 3}, false); }},
      {"BltFast keyed", [](Surface* s, Surface* o) { plat::BltFast(s, 2, 0, o, Rect{0, 0, 6, 4}, true); }},
      {"BltFast onto itself", [](Surface* s, Surface*) { plat::BltFast(s, 0, 0, s, Rect{4, 2, 12, 6}, false); }},
      {"BltFill", [](Surface* s, Surface*) {
         Rect r{3, 1, 9, 4};
         // Filling with the key colour makes a whole block transparent, so spans must shrink or
         // split.
         plat::BltFill(s, &r, kKey);
       }},
      {"BltStretch", [](Surface* s, Surface* o) { plat::BltStretch(s, Rect{0, 0, 16, 6}, o, Rect{0, 0, 6, 4}, false); }},
      {"lost and restored", [](Surface* s, Surface*) {
         // Losing a video surface clears its pixels, which is a write without any drawing call. It
         // must be restored, as a lost surface refuses the blit that follows.
         plat::LoseVideoSurfaces();
         plat::Restore(s);
       }},
      {"SetPixel", [&](Surface* s, Surface*) { withDc(s, [](plat::Dc* dc) { plat::SetPixel(dc, 5, 5, 0xFFFFFF); }); }},
      {"LineTo", [&](Surface* s, Surface*) {
         withDc(s, [](plat::Dc* dc) {
           plat::MoveToEx(dc, 0, 0, nullptr);
           plat::LineTo(dc, 15, 7);
         });
       }},
      {"Rectangle", [&](Surface* s, Surface*) { withDc(s, [](plat::Dc* dc) { plat::Rectangle(dc, 2, 2, 12, 7); }); }},
      {"InvertRect", [&](Surface* s, Surface*) { withDc(s, [](plat::Dc* dc) { plat::InvertRect(dc, Rect{0, 0, 8, 8}); }); }},
      {"TextOut", [&](Surface* s, Surface*) { withDc(s, [](plat::Dc* dc) { plat::TextOut(dc, 0, -4, "W", 1); }); }},
      {"DrawText", [&](Surface* s, Surface*) {
         withDc(s, [](plat::Dc* dc) {
           Rect r{0, -4, 16, 8};
           plat::DrawText(dc, "M", 1, &r, 0);
         });
       }},
      {"StretchBlt between contexts", [&](Surface* s, Surface* o) {
         // The source context stays open while the other surface is drawn on, and is released
         // after the target's.
         plat::Dc from;
         ASSERT_TRUE(plat::GetDC(o, &from));
         withDc(s, [&](plat::Dc* dc) { plat::StretchBlt(dc, 0, 0, 16, 8, &from, 0, 0, 6, 4); });
         plat::ReleaseDC(&from);
       }},
      {"a bitmap copied in", [](Surface* s, Surface*) {
         plat::Bitmap bmp;
         bmp.width = 2, bmp.height = 2;
         bmp.colors = {0xFFFFFF, 0x00FF00, 0xFF0000, 0x0000FF};
         plat::CopyBitmapToSurface(s, bmp);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.writer);
    Surfaces ss;
    Surface* pic = ss.Make(16, 8);
    Surface* other = ss.Make(6, 4);
    Surface* dst = ss.Make(16, 8, plat::DDSCAPS_SYSTEMMEMORY);  // never lost
    Pattern(pic, 5);
    Pattern(other, 900);
    // Row 4 gets key pixels in columns 0, 3, 6 and so on to 15, which makes many short spans.
    for (int x = 0; x < 16; x += 3) At(pic, x, 4) = kKey;
    plat::SetColorKey(pic, kKey);
    // Two keyed blits of the unchanged picture: the second builds its table.
    for (int i = 0; i < 3; ++i) plat::BltFast(dst, 0, 0, pic, Rect{0, 0, 16, 8}, true);
    std::vector<uint16_t> before;
    // The picture is saved through peek: reading it with At() would count as a write and refresh
    // the table before the writer under test has run.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) before.push_back(peek(pic, x, y));
    c.write(pic, other);
    bool changed = false;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) changed |= peek(pic, x, y) != before[y * 16 + x];
    // If a writer left the picture as it was, an old table would still be right and the case would
    // pass without testing anything.
    EXPECT_TRUE(changed) << "the writer changed nothing: the case shows nothing";
    plat::BltFill(dst, nullptr, 0x0777);
    ASSERT_EQ(plat::BltFast(dst, 0, 0, pic, Rect{0, 0, 16, 8}, true), plat::DD_OK);
    // Wrong pixels are counted, so a stale table gives one message for its writer instead of up to
    // 128.
    int stale = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) {
        uint16_t p = peek(pic, x, y);
        stale += peek(dst, x, y) != (p == kKey ? 0x0777 : p);
      }
    EXPECT_EQ(stale, 0) << "pixels of the old picture";
  }
}

TEST(BltFast, RefusesRectanglesOutsideEitherSurface) {
  Surfaces ss;
  Surface* src = ss.Make(10, 10);
  Surface* dst = ss.Make(20, 20);
  // The lowest value in the pattern is 2, so any copied pixel differs from the cleared target.
  Pattern(src, 1);
  struct Case {
    int x, y;
    Rect r;
    int32_t result;
  } cases[] = {
      {0, 0, {0, 0, 11, 5}, plat::DDERR_INVALIDRECT},  // past the source's right
      {0, 0, {-1, 0, 5, 5}, plat::DDERR_INVALIDRECT},  // before its left
      {0, 0, {0, 0, 5, 11}, plat::DDERR_INVALIDRECT},
      {0, 0, {6, 0, 5, 5}, plat::DDERR_INVALIDRECT},  // inverted
      {0, 0, {0, 6, 5, 5}, plat::DDERR_INVALIDRECT},
      {16, 0, {0, 0, 5, 5}, plat::DDERR_INVALIDRECT},  // past the destination's right
      {-1, 0, {0, 0, 5, 5}, plat::DDERR_INVALIDRECT},
      {0, 16, {0, 0, 5, 5}, plat::DDERR_INVALIDRECT},
      {0, -3, {0, 0, 5, 5}, plat::DDERR_INVALIDRECT},
      {0, 0, {3, 3, 3, 8}, plat::DD_OK},  // empty: nothing, no error
      {20, 20, {0, 0, 0, 0}, plat::DD_OK},
      {15, 15, {5, 5, 10, 10}, plat::DD_OK},  // exactly fits the corner
  };
  for (const Case& c : cases) {
    // The source has no colour key here, and keyed copies must still give the same results as
    // solid ones.
    for (bool keyed : {false, true}) {
      plat::BltFill(dst, nullptr, 0);
      EXPECT_EQ(plat::BltFast(dst, c.x, c.y, src, c.r, keyed), c.result)
          << c.x << "," << c.y << " " << c.r.left << "," << c.r.top << "," << c.r.right << ","
          << c.r.bottom;
      bool drawn = false;
      for (uint16_t p : Snapshot(dst)) drawn |= p != 0;
      // A refused rectangle leaves the target empty: it is not clipped to the part that would fit.
      EXPECT_EQ(drawn, c.result == plat::DD_OK && c.r.right > c.r.left && c.r.bottom > c.r.top);
    }
  }
  // This relies on the last case of the table, which puts source pixel (9, 9) into the target's
  // corner (19, 19).
  EXPECT_EQ(At(dst, 19, 19), At(src, 9, 9));
  EXPECT_EQ(plat::BltFast(nullptr, 0, 0, src, Rect{0, 0, 1, 1}, false), plat::DDERR_INVALIDPARAMS);
}

TEST(BltFast, OverlappingCopyOnOneSurfaceReadsTheOriginal) {
  Surfaces ss;
  Surface* s = ss.Make(12, 12);
  Surface* ref = ss.Make(12, 12);
  struct Case {
    int x, y;
    Rect r;
  } cases[] = {{3, 2, {1, 1, 9, 8}}, {0, 0, {2, 3, 12, 12}}, {1, 0, {0, 0, 11, 12}}};
  // The copies move down and right, up and left, and one column to the right within the same rows.
  // No single direction of copying is right for all three: going left to right would smear the
  // last one.
  for (const Case& c : cases) {
    for (bool keyed : {false, true}) {
      // Both surfaces are filled anew each time, because the copy before has changed them.
      Pattern(s, 7);
      At(s, 4, 4) = At(s, 5, 3) = 0x0BAD;
      plat::SetColorKey(s, 0x0BAD);
      Pattern(ref, 7);
      At(ref, 4, 4) = At(ref, 5, 3) = 0x0BAD;
      plat::SetColorKey(ref, 0x0BAD);
      // The reference copies from a separate, unchanged surface.
      Surface* orig = ss.Make(12, 12);
      // orig is a full copy of ref, so the copy from orig to ref has a source it cannot overwrite,
      // and its result shows what the overlapping copy must give.
      plat::BltFast(orig, 0, 0, ref, Rect{0, 0, 12, 12}, false);
      plat::SetColorKey(orig, 0x0BAD);
      ASSERT_EQ(plat::BltFast(s, c.x, c.y, s, c.r, keyed), plat::DD_OK);
      plat::BltFast(ref, c.x, c.y, orig, c.r, keyed);
      EXPECT_EQ(Snapshot(s), Snapshot(ref)) << c.x << "," << c.y << " keyed " << keyed;
    }
  }
}

TEST(BltFill, FillsRectangleOrWholeAndRefusesOutside) {
  Surfaces ss;
  for (auto layout : {plat::PixelLayout::RGB565, plat::PixelLayout::RGB555}) {
    // The RGB565 round runs the default kernels and the RGB555 round the baseline ones, so one
    // loop covers both.
    plat::UseBaselineKernels(layout == plat::PixelLayout::RGB555);
    plat::SetDisplayLayout(layout);
    Surface* s = ss.Make(41, 5);
    EXPECT_EQ(plat::BltFill(s, nullptr, 0x1234), plat::DD_OK);
    Rect r{2, 1, 39, 3};
    EXPECT_EQ(plat::BltFill(s, &r, 0x00FF), plat::DD_OK);
    for (int y = 0; y < 5; y++)
      for (int x = 0; x < 41; x++)
        EXPECT_EQ(At(s, x, y), (x >= 2 && x < 39 && y >= 1 && y < 3) ? 0x00FF : 0x1234);
    plat::UseBaselineKernels(false);
    Rect bad[] = {{0, 0, 42, 5}, {-1, 0, 3, 3}, {5, 0, 4, 3}, {0, 0, 41, 6}};
    // A rectangle one pixel too wide, too far left, inverted or too tall is refused, not clipped.
    for (const Rect& b : bad) EXPECT_EQ(plat::BltFill(s, &b, 0), plat::DDERR_INVALIDRECT);
    Rect empty{4, 4, 4, 5};
    // Equal left and right edges make an empty rectangle: success, and the pixel at its corner
    // keeps its value.
    EXPECT_EQ(plat::BltFill(s, &empty, 0), plat::DD_OK);
    EXPECT_EQ(At(s, 4, 4), 0x1234);
  }
}

TEST(BltStretch, SamplesNearestSourcePixelByTheStatedRule) {
  Surfaces ss;
  Surface* src = ss.Make(6, 4);
  Surface* dst = ss.Make(12, 10);
  Pattern(src, 50);
  // The key pixel lies inside the source rectangle, in the middle column of its upper row, so the
  // keyed cases must skip a whole block of target pixels.
  At(src, 2, 1) = 0x7E0;
  plat::SetColorKey(src, 0x7E0);
  Rect sr{1, 1, 4, 3};  // 3 x 2
  struct Case {
    Rect dr;
    bool keyed;
  } cases[] = {
      {{0, 0, 5, 7}, false}, {{2, 3, 12, 10}, true}, {{1, 1, 3, 2}, false}, {{0, 0, 12, 10}, true}};
  for (const Case& c : cases) {
    plat::BltFill(dst, nullptr, 0x0001);
    ASSERT_EQ(plat::BltStretch(dst, c.dr, src, sr, c.keyed), plat::DD_OK);
    int dw = c.dr.right - c.dr.left, dh = c.dr.bottom - c.dr.top;
    for (int y = 0; y < 10; y++)
      for (int x = 0; x < 12; x++) {
        uint16_t want = 0x0001;
        if (x >= c.dr.left && x < c.dr.right && y >= c.dr.top && y < c.dr.bottom) {
          // The offset is scaled and rounded down. For a target 5 wide, x = 0 to 4 give source
          // columns 1, 1, 2, 2 and 3; for a height of 7, the first four rows read source row 1 and
          // the last three row 2.
          int sx = 1 + (x - c.dr.left) * 3 / dw, sy = 1 + (y - c.dr.top) * 2 / dh;
          uint16_t p = At(src, sx, sy);
          if (!c.keyed || p != 0x7E0) want = p;
        }
        EXPECT_EQ(At(dst, x, y), want) << x << "," << y;
      }
  }
  EXPECT_EQ(plat::BltStretch(dst, Rect{0, 0, 13, 2}, src, sr, false), plat::DDERR_INVALIDRECT);
  EXPECT_EQ(plat::BltStretch(dst, Rect{0, 0, 2, 2}, src, Rect{0, 0, 7, 2}, false),
            plat::DDERR_INVALIDRECT);
  // An empty target is no error; the size must not be used as a divisor there.
  EXPECT_EQ(plat::BltStretch(dst, Rect{0, 0, 0, 2}, src, sr, false), plat::DD_OK);
}

TEST(LostSurfaces, OnlyVideoSurfacesAreLostClearedAndRestored) {
  Surfaces ss;
  Surface* video = ss.Make(4, 4, plat::DDSCAPS_OFFSCREENPLAIN);
  // The system memory flag decides: with it a surface keeps its pixels when the video surfaces are
  // lost.
  Surface* sys = ss.Make(4, 4, plat::DDSCAPS_OFFSCREENPLAIN | plat::DDSCAPS_SYSTEMMEMORY);
  plat::BltFill(video, nullptr, 0x4444);
  plat::BltFill(sys, nullptr, 0x5555);
  plat::LoseVideoSurfaces();
  EXPECT_TRUE(plat::IsLost(video));
  EXPECT_FALSE(plat::IsLost(sys));
  EXPECT_EQ(At(video, 3, 3), 0);
  EXPECT_EQ(At(sys, 3, 3), 0x5555);

  uint16_t* mem;
  int32_t pitch;
  plat::Dc dc;
  EXPECT_EQ(plat::Lock(video, &mem, &pitch), plat::DDERR_SURFACELOST);
  // A copy is refused whether the lost surface is its source or its target.
  EXPECT_EQ(plat::BltFast(sys, 0, 0, video, Rect{0, 0, 2, 2}, false), plat::DDERR_SURFACELOST);
  EXPECT_EQ(plat::BltFast(video, 0, 0, sys, Rect{0, 0, 2, 2}, true), plat::DDERR_SURFACELOST);
  EXPECT_EQ(plat::BltFill(video, nullptr, 1), plat::DDERR_SURFACELOST);
  EXPECT_EQ(plat::BltStretch(sys, Rect{0, 0, 4, 4}, video, Rect{0, 0, 2, 2}, false),
            plat::DDERR_SURFACELOST);
  EXPECT_FALSE(plat::GetDC(video, &dc));
  // A refused context is left without a surface, so drawing calls on it return 0.
  EXPECT_EQ(dc.surface, nullptr);
  // The refused copies wrote nothing to the system surface.
  EXPECT_EQ(At(sys, 0, 0), 0x5555);

  EXPECT_EQ(plat::Restore(video), plat::DD_OK);
  EXPECT_FALSE(plat::IsLost(video));
  EXPECT_EQ(plat::BltFast(sys, 0, 0, video, Rect{0, 0, 2, 2}, false), plat::DD_OK);
  // Restoring makes the surface usable but does not bring the old picture back: 0 is copied, not
  // 0x4444. Whoever restores a surface must draw it again.
  EXPECT_EQ(At(sys, 1, 1), 0);
  EXPECT_EQ(plat::Restore(sys), plat::DD_OK);  // harmless when not lost
  EXPECT_EQ(At(sys, 3, 3), 0x5555);
}

TEST(DrawingContext, StartsFromDefaultsAndCountsAsWrite) {
  Surfaces ss;
  Surface* s = ss.Make(3, 3);
  plat::Dc dc;
  // Values left from earlier use are set on purpose; GetDC must replace them with the defaults.
  dc.bkMode = plat::BK_TRANSPARENT;
  dc.curX = 9;
  ASSERT_TRUE(plat::GetDC(s, &dc));
  EXPECT_EQ(dc.surface, s);
  EXPECT_EQ(dc.bkMode, plat::BK_OPAQUE);
  EXPECT_EQ(dc.curX, 0);
  EXPECT_EQ(dc.brush.color, 0xFFFFFFu);
  // The count is read after GetDC, so the change below comes from the release.
  uint32_t before = plat::WriteCount(s);
  EXPECT_EQ(plat::ReleaseDC(&dc), plat::DD_OK);
  EXPECT_NE(plat::WriteCount(s), before);
  EXPECT_EQ(dc.surface, nullptr);
  // The first release cleared the surface pointer, so a second one is reported as an error and
  // touches no surface.
  EXPECT_EQ(plat::ReleaseDC(&dc), plat::DDERR_INVALIDPARAMS);
  EXPECT_FALSE(plat::GetDC(nullptr, &dc));
}

}  // namespace
