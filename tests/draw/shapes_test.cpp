// SPDX-License-Identifier: Zlib
// Shapes and pixels on the back buffer through a drawing context.
#include <gtest/gtest.h>

#include "draw/shapes.h"
#include "draw_fixture.h"

using namespace drawtest;
using namespace koDraw;

namespace {

// Colours are laid out 0x00BBGGRR, so the low byte is red and the high one blue.
constexpr uint32_t kRed = 0x0000FF, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

class Shapes : public ScreenTest {
 protected:
  // Converts through the back buffer's own layout, so an expectation holds in 565 and 555 alike.
  // Needs an open screen.
  uint16_t Px(uint32_t color) { return plat::ColorToPixel(color, backBuffer->layout); }
};

TEST_F(Shapes, PixelsRoundTripThroughTheConversion) {
  for (plat::PixelLayout layout : {plat::PixelLayout::RGB565, plat::PixelLayout::RGB555}) {
    Release();
    Open(8, 8, layout);
    // Red 0x41 keeps 5 bits and reads back as 0x40, blue 0xFF as 0xF8. Green 0x86 gives 0x84 with
    // 6 bits and 0x80 with 5.
    EXPECT_EQ(WritePixel(1, 1, 0x00FF8641), 0);
    int32_t r, g, b;
    ReadPixel(1, 1, &r, &g, &b);
    EXPECT_EQ(r, 0x40);
    EXPECT_EQ(g, layout == plat::PixelLayout::RGB565 ? 0x84 : 0x80);
    EXPECT_EQ(b, 0xF8);
    EXPECT_EQ(Back(1, 1), Px(0x00FF8641));
    ReadPixel(8, 0, &r, &g, &b);  // outside: the invalid colour
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 255);
  }
}

TEST_F(Shapes, LineLeavesOutItsEndPoint) {
  Open(16, 4);
  EXPECT_EQ(Line(0, 0, 10, 0, kRed, 1), 0);
  for (int x = 0; x < 10; x++) EXPECT_EQ(Back(x, 0), Px(kRed)) << x;
  EXPECT_EQ(Back(10, 0), 0);
  EXPECT_EQ(Back(0, 1), 0);
}

TEST_F(Shapes, BoxFillsAndOutlines) {
  Open(12, 10);
  // Right and bottom are exclusive: with 8 and 6 the last outline pixel is (7, 5).
  EXPECT_EQ(Box(2, 2, 8, 6, kWhite, kRed, 1), 0);
  EXPECT_EQ(Back(2, 2), Px(kRed));
  EXPECT_EQ(Back(7, 5), Px(kRed));
  EXPECT_EQ(Back(4, 4), Px(kWhite));
  EXPECT_EQ(Back(8, 6), 0);
  EXPECT_EQ(Back(1, 1), 0);
}

TEST_F(Shapes, PolygonFillModes) {
  const Point square[] = {{2, 2}, {30, 2}, {30, 30}, {2, 30}};
  struct Case {
    int mode;
    bool hatch, background;
  } cases[] = {{0, false, false}, {2, true, false}, {1, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Release();
    Open(32, 32);
    // 0x0007 matches neither pen nor background colour, so pixels the fill leaves alone can be
    // counted.
    FillColor(0, 0, 32, 32, 0x0007);
    EXPECT_EQ(Polygon(square, 4, kRed, kBlue, 1, c.mode), 0);
    EXPECT_EQ(Back(2, 2), Px(kRed));  // outline
    int red = 0, blue = 0, kept = 0;
    // The 20 x 20 sample starts four pixels inside the outline, so red found here comes from the
    // hatch. The sum of 400 proves no fourth colour appears.
    for (int y = 6; y < 26; y++) {
      for (int x = 6; x < 26; x++) {
        uint16_t p = Back(x, y);
        red += p == Px(kRed);
        blue += p == Px(kBlue);
        kept += p == 0x0007;
      }
    }
    EXPECT_EQ(red > 0, c.hatch);
    EXPECT_EQ(blue > 0, c.background);
    EXPECT_EQ(kept > 0, !c.background);
    EXPECT_EQ(red + blue + kept, 400);
  }
}

TEST_F(Shapes, BezierCurvesJoin) {
  Open(32, 8);
  const Point one[] = {{0, 2}, {3, 2}, {6, 2}, {9, 2}};
  EXPECT_EQ(Bezier(one, 4, kRed, 1), 0);
  EXPECT_EQ(Back(4, 2), Px(kRed));
  EXPECT_EQ(Back(20, 5), 0);
  // Each further curve takes three more points and starts where the last one ended: 4 points make
  // one curve, 7 make two, joined at (9, 5).
  const Point two[] = {{0, 5}, {3, 5}, {6, 5}, {9, 5}, {14, 5}, {19, 5}, {24, 5}};
  EXPECT_EQ(Bezier(two, 7, kRed, 1), 0);
  EXPECT_EQ(Back(4, 5), Px(kRed));
  EXPECT_EQ(Back(20, 5), Px(kRed));
}

TEST_F(Shapes, NothingDrawnWhileLost) {
  Open(8, 8);
  plat::LoseVideoSurfaces();
  EXPECT_NE(Line(0, 0, 8, 0, kRed, 1), 0);
  EXPECT_TRUE(plat::IsLost(backBuffer));  // shapes do not restore
}

}  // namespace
