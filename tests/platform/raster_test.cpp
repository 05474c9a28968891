// SPDX-License-Identifier: Zlib
// GDI drawing on contexts: pixels, stretched copies, inversion, lines of a width,
// rectangles, polygons with the alternate rule and the diagonal-cross hatch, Bezier curves.
// Pictures are compared as text: one character per pixel.
#include "platform/raster.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using plat::Point;

// Each test draws on a small Canvas and compares it with rows of text. The Canvas makes a surface,
// fills it with paper and keeps a drawing context open on it with a one-pixel pen and a solid
// brush; the drawing calls go through that context, and Picture() reads the surface back pixel by
// pixel and names the colours. Tests change the pen, brush or background in the context between
// calls. Colours hold red in the low byte, so the pen is red and the background colour blue.
constexpr uint32_t kPen = 0x0000FF, kFill = 0x00FF00, kBack = 0xFF0000, kPaper = 0xFFFFFF;

// A Canvas owns both its surface and its context, and they last until the end of the scope.
struct Canvas {
  plat::Surface* s;
  plat::Dc dc;
  Canvas(int w, int h, plat::PixelLayout layout = plat::PixelLayout::RGB565) {
    // The surface takes the global layout when it is created, so the layout is set around that one
    // call and put back to RGB565 at once.
    plat::SetDisplayLayout(layout);
    s = plat::CreateSurface(w, h, plat::DDSCAPS_OFFSCREENPLAIN);
    plat::SetDisplayLayout(plat::PixelLayout::RGB565);
    plat::BltFill(s, nullptr, plat::ColorToPixel(kPaper, s->layout));
    plat::GetDC(s, &dc);
    dc.pen = plat::Pen{plat::PS_SOLID, 1, kPen};
    dc.brush = plat::Brush{plat::BS_SOLID, kFill, 0};
  }
  ~Canvas() {
    // The context goes first because it still refers to the surface.
    plat::ReleaseDC(&dc);
    plat::ReleaseSurface(s);
  }
  // '#' pen, 'o' brush, 'b' background colour, '.' paper, '?' anything else.
  std::vector<std::string> Picture() const {
    std::map<uint32_t, char> names = {{kPen, '#'}, {kFill, 'o'}, {kBack, 'b'}, {kPaper, '.'}};
    std::vector<std::string> rows;
    for (int y = 0; y < s->height; y++) {
      std::string row;
      for (int x = 0; x < s->width; x++) {
        // GetPixel returns a colour that went through 16 bits, so each named colour takes the same
        // trip before comparing. Paper 0xFFFFFF, for example, comes back as 0xF8FCF8 in RGB565 and
        // would otherwise show as '?'.
        uint32_t c = plat::GetPixel(&dc, x, y);
        char ch = '?';
        for (auto& [color, name] : names)
          if (plat::PixelToColor(plat::ColorToPixel(color, s->layout), s->layout) == c) ch = name;
        row += ch;
      }
      rows.push_back(row);
    }
    return rows;
  }
  int Count(char ch) const {
    int n = 0;
    for (auto& row : Picture())
      for (char c : row) n += c == ch;
    return n;
  }
};

TEST(Pixels, SetAndGetThroughTheConversionInBothLayouts) {
  for (auto layout : {plat::PixelLayout::RGB565, plat::PixelLayout::RGB555}) {
    Canvas c(4, 3, layout);
    // SetPixel returns the colour as stored. Of 0x123456 red 0x56 becomes 0x50 and blue 0x12
    // becomes 0x10; green 0x34 survives in 6 bits but drops to 0x30 in 5.
    uint32_t set = plat::SetPixel(&c.dc, 3, 2, 0x123456);
    uint32_t want = layout == plat::PixelLayout::RGB565 ? 0x103450u : 0x103050u;
    EXPECT_EQ(set, want);
    EXPECT_EQ(plat::GetPixel(&c.dc, 3, 2), want);
    EXPECT_EQ(plat::GetPixel(&c.dc, 4, 0), plat::CLR_INVALID);
    EXPECT_EQ(plat::GetPixel(&c.dc, 0, -1), plat::CLR_INVALID);
    EXPECT_EQ(plat::SetPixel(&c.dc, -1, 0, 0), plat::CLR_INVALID);
    // 4 x 3 pixels less the one that was set: the refused calls drew nothing.
    EXPECT_EQ(c.Count('.'), 11);
  }
}

TEST(StretchBlt, PictureScalesByNearestPixelAndClipsToTheSurface) {
  plat::Bitmap bmp;
  bmp.width = 3;
  bmp.height = 2;
  bmp.colors = {kPen, kFill, kBack, kFill, kBack, kPen};
  Canvas c(7, 5);
  // Each source pixel covers 2 x 2 target pixels from column -1 on, so the first column of the
  // stretched picture falls off the left edge and "##oobb" shows as "#oobb".
  ASSERT_EQ(plat::StretchBlt(&c.dc, -1, 1, 6, 4, bmp, 0, 0, 3, 2), 1);
  std::vector<std::string> want = {
      ".......",
      "#oobb..",
      "#oobb..",
      "obb##..",
      "obb##..",
  };
  EXPECT_EQ(c.Picture(), want);
  // Source pixels outside the picture are skipped; bad sizes are refused.
  ASSERT_EQ(plat::StretchBlt(&c.dc, 5, 0, 2, 1, bmp, 2, 1, 2, 1), 1);
  EXPECT_EQ(c.Picture()[0], ".....#.");
  EXPECT_EQ(plat::StretchBlt(&c.dc, 0, 0, 0, 1, bmp, 0, 0, 1, 1), 0);
  EXPECT_EQ(plat::StretchBlt(&c.dc, 0, 0, 1, 1, bmp, 0, 0, -1, 1), 0);
}

TEST(StretchBlt, SurfaceToItselfReadsTheOriginal) {
  Canvas c(6, 1);
  plat::SetPixel(&c.dc, 0, 0, kPen);
  plat::SetPixel(&c.dc, 1, 0, kFill);
  // Each source pixel becomes three. Copying in place from the left would put the pen colour over
  // pixel 1 before it was read for x = 3, and the whole row would become '#'.
  ASSERT_EQ(plat::StretchBlt(&c.dc, 0, 0, 6, 1, &c.dc, 0, 0, 2, 1), 1);
  EXPECT_EQ(c.Picture()[0], "###ooo");
}

TEST(InvertRect, FlipsEveryBitInsideTheClippedRectangle) {
  Canvas c(5, 3, plat::PixelLayout::RGB555);
  uint16_t* row = plat::WritePixels(c.s);
  row[1] = 0x1234;
  // Clipping leaves columns 1 to 4 of row 0. Row 0 starts at the pointer itself, so the results
  // can be read through row.
  ASSERT_EQ(plat::InvertRect(&c.dc, plat::Rect{1, -2, 9, 1}), 1);
  EXPECT_EQ(row[1], 0xEDCB);
  EXPECT_EQ(row[0], 0x7FFF);
  // Paper is 0x7FFF in RGB555; its inverse 0x8000 shows that the unused top bit is flipped too.
  EXPECT_EQ(row[4], 0x8000);
  EXPECT_EQ(plat::InvertRect(&c.dc, plat::Rect{3, 0, 2, 3}), 1);  // inverted: nothing
  plat::InvertRect(&c.dc, plat::Rect{0, 0, 5, 3});
  plat::InvertRect(&c.dc, plat::Rect{0, 0, 5, 3});
  // Two inversions of the whole surface cancel out, so the value is the one from the first call.
  EXPECT_EQ(row[1], 0xEDCB);
}

TEST(Lines, WidthOneLeavesOutTheEndPoint) {
  Canvas c(12, 1);
  plat::MoveToEx(&c.dc, 0, 0, nullptr);
  ASSERT_EQ(plat::LineTo(&c.dc, 10, 0), 1);
  EXPECT_EQ(c.Picture()[0], "##########..");
  // The position moves to the end point although that pixel is not drawn, so a following LineTo
  // starts there and draws it.
  EXPECT_EQ(c.dc.curX, 10);

  Canvas d(7, 5);
  struct Seg {
    int x0, y0, x1, y1;
  } segs[] = {{0, 0, 6, 3}, {6, 4, 0, 4}, {1, 4, 1, 0}};
  // The first segment climbs half a row per column: at x = 1 the exact y is 0.5 and row 1 is
  // drawn. The other two leave out (0, 4) and (1, 0), their own end points.
  for (auto& s : segs) {
    plat::MoveToEx(&d.dc, s.x0, s.y0, nullptr);
    plat::LineTo(&d.dc, s.x1, s.y1);
  }
  std::vector<std::string> want = {
      "#......",  // halves round toward the end point
      ".##....",
      ".#.##..",
      ".#...#.",
      ".######",
  };
  EXPECT_EQ(d.Picture(), want);
}

TEST(Lines, FarOutsideTheSurfaceAreClippedQuickly) {
  Canvas c(8, 3);
  // The line spans 4000000000 pixels, more than a 32-bit int holds, and must still come out exact
  // on the surface.
  plat::MoveToEx(&c.dc, -2000000000, 1, nullptr);
  plat::LineTo(&c.dc, 2000000000, 1);
  EXPECT_EQ(c.Picture()[1], "########");
  plat::Point prev;
  plat::MoveToEx(&c.dc, 3, -1000000000, &prev);
  // The previous position is the unclipped end of the line before.
  EXPECT_EQ(prev.x, 2000000000);
  c.dc.pen.width = 3;
  // Width 3 around x = 3 covers columns 2 to 4.
  plat::LineTo(&c.dc, 3, 1000000000);
  EXPECT_EQ(c.Picture()[0], "..###...");
  c.dc.pen.width = 1 << 30;  // absurd widths cover the surface and stay fast
  plat::LineTo(&c.dc, 0, 0);
  EXPECT_EQ(c.Count('#'), 24);
}

TEST(Lines, WiderPensAreRoundAndExactlyAsThickAsTheirWidth) {
  Canvas c(10, 7);
  c.dc.pen.width = 3;
  plat::MoveToEx(&c.dc, 2, 2, nullptr);
  plat::LineTo(&c.dc, 6, 2);
  c.dc.pen.width = 2;
  plat::MoveToEx(&c.dc, 2, 6, nullptr);
  plat::LineTo(&c.dc, 8, 6);
  // With a wide pen the end point is covered as well: the line from x = 2 to 6 fills columns 1 to
  // 7. An even width has no middle pixel, so width 2 at y = 6 takes rows 5 and 6, the extra one
  // lying above.
  std::vector<std::string> want = {
      ".........." ,
      ".#######..",
      ".#######..",
      ".#######..",
      "..........",
      ".########.",
      ".########.",
  };
  EXPECT_EQ(c.Picture(), want);

  Canvas d(20, 20);
  d.dc.pen.width = 7;
  plat::MoveToEx(&d.dc, 10, 10, nullptr);
  plat::LineTo(&d.dc, 10, 10);  // a dot: a disc of diameter 7
  // The disc spans rows and columns 7 to 13. Its rows are 3, 5, 7, 7, 7, 5 and 3 pixels long, 37
  // in all.
  std::vector<std::string> dot = d.Picture();
  EXPECT_EQ(dot[6], "....................");
  EXPECT_EQ(dot[7], ".........###........");
  EXPECT_EQ(dot[8], "........#####.......");
  EXPECT_EQ(dot[10], ".......#######......");
  EXPECT_EQ(dot[13], ".........###........");
  EXPECT_EQ(dot[14], "....................");
  EXPECT_EQ(d.Count('#'), 37);
}

TEST(Rectangle, OutlinesWithThePenAndFillsInsideWithTheBrush) {
  Canvas c(8, 6);
  // The right and bottom edges are left out: x from 1 to 6 and y from 0 to 5 draw columns 1 to 5
  // and rows 0 to 4.
  ASSERT_EQ(plat::Rectangle(&c.dc, 6, 5, 1, 0), 1);  // corners in either order
  std::vector<std::string> want = {
      ".#####..",
      ".#ooo#..",
      ".#ooo#..",
      ".#ooo#..",
      ".#####..",
      "........",
  };
  EXPECT_EQ(c.Picture(), want);
  Canvas d(4, 3);
  d.dc.pen.style = plat::PS_NULL;
  // Without a pen the brush takes the place of the outline too, and fills the full 2 x 2.
  plat::Rectangle(&d.dc, 1, 0, 3, 2);
  EXPECT_EQ(d.Picture(), (std::vector<std::string>{".oo.", ".oo.", "...."}));
  d.dc.pen.style = plat::PS_SOLID;
  plat::Rectangle(&d.dc, 0, 2, 4, 3);  // one pixel high: a line with both ends
  EXPECT_EQ(d.Picture()[2], "####");
}

TEST(Polygon, FillsByTheAlternateRule) {
  Canvas c(9, 9);
  c.dc.pen.style = plat::PS_NULL;
  // A square traced twice the same way would fill under winding; the alternate rule
  // leaves the inner square of this path empty.
  Point pts[] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}, {2, 2}, {2, 6}, {6, 6}, {6, 2}, {2, 2}};
  // Left of pixel (3, 3) lie the edges at x = 0 and x = 2, an even number, so it stays empty; (1,
  // 3) has one and is filled. The link between (0, 0) and (2, 2) is walked both ways and cancels
  // itself.
  ASSERT_EQ(plat::Polygon(&c.dc, pts, 10), 1);
  std::vector<std::string> want = {
      "oooooooo.", "oooooooo.", "oo....oo.", "oo....oo.", "oo....oo.",
      "oo....oo.", "oooooooo.", "oooooooo.", ".........",
  };
  EXPECT_EQ(c.Picture(), want);

  Canvas t(7, 6);
  t.dc.pen.style = plat::PS_NULL;
  Point tri[] = {{0, 0}, {6, 6}, {0, 6}};
  // The last point is joined to the first without being repeated. Row y fills the columns below y,
  // so row 3 gets three pixels and the slanted edge itself stays empty.
  plat::Polygon(&t.dc, tri, 3);
  std::vector<std::string> triangle = {
      ".......", "o......", "oo.....", "ooo....", "oooo...", "ooooo..",
  };
  EXPECT_EQ(t.Picture(), triangle);
  EXPECT_EQ(plat::Polygon(&t.dc, tri, 1), 0);
}

TEST(Polygon, HollowAndDiagonalCrossHatchOnEitherBackground) {
  Point box[] = {{0, 0}, {9, 0}, {9, 9}, {0, 9}};
  Canvas hollow(10, 10);
  hollow.dc.brush.style = plat::BS_NULL;
  plat::Polygon(&hollow.dc, box, 4);
  // An outline of 10 x 10 has 4 * 9 = 36 pixels, which leaves 8 * 8 = 64 untouched inside.
  EXPECT_EQ(hollow.Count('#'), 36);
  EXPECT_EQ(hollow.Count('.'), 64);

  for (int mode : {plat::BK_TRANSPARENT, plat::BK_OPAQUE}) {
    Canvas c(10, 10);
    c.dc.pen.color = kFill;  // the pen as the game passes it: the hatch's colour
    c.dc.brush = plat::Brush{plat::BS_HATCHED, kFill, plat::HS_DIAGCROSS};
    c.dc.bkMode = mode;
    c.dc.bkColor = kBack;
    plat::Polygon(&c.dc, box, 4);
    std::vector<std::string> pic = c.Picture();
    // The pixels between hatch lines take the background colour in opaque mode and keep the paper
    // in transparent mode.
    char gap = mode == plat::BK_OPAQUE ? 'b' : '.';
    std::string g(1, gap);
    // Row 1 inside the outline: marks at x == 1 (x == y) and x == 6 (x + y == 7).
    EXPECT_EQ(pic[1], "oo" + g + g + g + g + "o" + g + g + "o") << mode;
    // In row 4 the two diagonals meet side by side: x = 3 from x + y == 7 and x = 4 from x == y.
    EXPECT_EQ(pic[4], "o" + g + g + "oo" + g + g + g + g + "o") << mode;
    EXPECT_EQ(pic[0], "oooooooooo");
    EXPECT_EQ(pic[9], "oooooooooo");
  }
}

TEST(Bezier, CurvesJoinPassThroughEndsAndLeaveOutTheLast) {
  Canvas c(12, 3);
  Point line[] = {{0, 1}, {3, 1}, {7, 1}, {10, 1}};
  ASSERT_EQ(plat::PolyBezier(&c.dc, line, 4), 1);
  EXPECT_EQ(c.Picture()[1], "##########..");
  // A call needs one start point and three more per curve, so 4 and 7 points are accepted while 3
  // and 5 return 0.
  EXPECT_EQ(plat::PolyBezier(&c.dc, line, 3), 0);
  EXPECT_EQ(plat::PolyBezier(&c.dc, line, 5), 0);

  Canvas d(30, 20);
  // Both curves use (14, 10): it ends the first and starts the second, so it must be drawn
  // although each end point is left out.
  Point two[] = {{1, 10}, {1, 0}, {14, 0}, {14, 10}, {14, 20}, {28, 11}, {28, 1}};
  ASSERT_EQ(plat::PolyBezier(&d.dc, two, 7), 1);
  std::vector<std::string> pic = d.Picture();
  EXPECT_EQ(pic[10][1], '#');   // the start
  EXPECT_EQ(pic[10][14], '#');  // the joint
  EXPECT_EQ(pic[1][28], '.');   // the end point is left out
  EXPECT_EQ(pic[2][28], '#');
  // The first curve peaks at y = 2.5 (rounded to 3) around x = 7.5.
  EXPECT_EQ(pic[3], ".....######.................#.");
  EXPECT_EQ(pic[2].substr(0, 27), std::string(27, '.'));
  // The drawn pixels form one 8-connected path: no gaps between the flattened pieces.
  std::vector<std::string> seen = pic;
  // A flood fill starts at the curve's first pixel and marks visited ones 'x' in a copy, so each
  // is counted once. If the count equals the number of pen pixels, none lies apart from the rest.
  std::vector<std::pair<int, int>> todo = {{1, 10}};
  seen[10][1] = 'x';
  int reached = 1;
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++) {
        int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= 30 || ny >= 20 || seen[ny][nx] != '#') continue;
        seen[ny][nx] = 'x';
        reached++;
        todo.push_back({nx, ny});
      }
  }
  EXPECT_EQ(reached, d.Count('#'));
}

TEST(Shapes, RefusedOnAContextWithoutASurface) {
  // A default context belongs to no surface; each call must return 0 instead of drawing.
  plat::Dc none;
  Point p[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  EXPECT_EQ(plat::LineTo(&none, 3, 3), 0);
  EXPECT_EQ(plat::Rectangle(&none, 0, 0, 3, 3), 0);
  EXPECT_EQ(plat::Polygon(&none, p, 4), 0);
  EXPECT_EQ(plat::PolyBezier(&none, p, 4), 0);
  EXPECT_EQ(plat::InvertRect(&none, plat::Rect{0, 0, 1, 1}), 0);
}

}  // namespace
