// SPDX-License-Identifier: Zlib
// Clipped fast blits, keyed versus solid copies, fills, the half-tone and both stretch paths.
#include <gtest/gtest.h>

#include "draw_fixture.h"

using namespace drawtest;
using namespace koDraw;

namespace {

struct ClipCase {
  const char* what;
  plat::Rect clip;
  int32_t x, y;
  plat::Rect src;
  // expected drawn area on the back buffer and the source pixel at its top-left
  plat::Rect drawn;
  int32_t srcX, srcY;
};

class Blits : public ScreenTest {};

TEST_F(Blits, FastBlitClipping) {
  const ClipCase cases[] = {
      {"left edge", {0, 0, 200, 150}, -10, 5, {0, 0, 48, 48}, {0, 5, 38, 53}, 10, 0},
      {"bottom right", {0, 0, 200, 150}, 180, 140, {0, 0, 48, 48}, {180, 140, 200, 150}, 0, 0},
      {"inner clip, top left", {20, 30, 100, 100}, 10, 20, {4, 2, 40, 30}, {20, 30, 46, 48},
       14, 12},
      {"entirely left", {0, 0, 200, 150}, -48, 0, {0, 0, 48, 48}, {0, 0, 0, 0}, 0, 0},
      {"far left", {0, 0, 200, 150}, -60, 0, {0, 0, 48, 48}, {0, 0, 0, 0}, 0, 0},
      {"starts at the right edge", {0, 0, 200, 150}, 200, 10, {0, 0, 48, 48}, {0, 0, 0, 0}, 0, 0},
      {"starts below", {0, 0, 200, 150}, 10, 160, {0, 0, 48, 48}, {0, 0, 0, 0}, 0, 0},
      {"inside", {0, 0, 200, 150}, 30, 40, {8, 8, 24, 16}, {30, 40, 46, 48}, 8, 8},
  };
  Open(200, 150);
  int32_t obj = MakeObject(48, 48, Pattern);
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    SetClip(c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
    DrawSolid(c.x, c.y, obj, c.src.left, c.src.top, c.src.right, c.src.bottom);
    int wrong = 0;
    for (int y = 0; y < 150; y++) {
      for (int x = 0; x < 200; x++) {
        bool inside = x >= c.drawn.left && x < c.drawn.right && y >= c.drawn.top &&
                      y < c.drawn.bottom;
        uint16_t want = inside ? Pattern(c.srcX + x - c.drawn.left, c.srcY + y - c.drawn.top) : 0;
        if (Back(x, y) != want && wrong++ < 3) {
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << Back(x, y) << " not " << want;
        }
      }
    }
  }
}

TEST_F(Blits, DrawToClipsAgainstClipRectNotTheTarget) {
  Open(64, 48);
  int32_t src = MakeObject(16, 16, Pattern);
  int32_t dst = MakeObject(32, 32, [](int, int) { return uint16_t(0); });
  // Clipped by clipRect to what fits in the target: drawn.
  SetClip(0, 0, 32, 32);
  DrawSolidTo(dst, 24, 24, src, 0, 0, 16, 16);
  EXPECT_EQ(At(ObjectSurface(dst), 24, 24), Pattern(0, 0));
  EXPECT_EQ(At(ObjectSurface(dst), 31, 31), Pattern(7, 7));
  // clipRect larger than the target: the copy reaches outside it and is refused whole.
  SetClip(0, 0, 64, 48);
  ClearObject(dst);
  DrawSolidTo(dst, 24, 24, src, 0, 0, 16, 16);
  EXPECT_EQ(At(ObjectSurface(dst), 24, 24), 0);
}

TEST_F(Blits, KeyedAndSolidCopiesInBothLayouts) {
  for (plat::PixelLayout layout : {plat::PixelLayout::RGB565, plat::PixelLayout::RGB555}) {
    SCOPED_TRACE(layout == plat::PixelLayout::RGB565 ? "565" : "555");
    Release();
    Open(32, 16, layout);
    const uint16_t magenta = plat::ColorToPixel(0xFF00FF, layout);
    EXPECT_EQ(magenta, layout == plat::PixelLayout::RGB565 ? 0xF81F : 0x7C1F);
    int32_t obj = MakeObject(8, 8, [&](int x, int y) { return (x + y) % 2 ? magenta : uint16_t(0x1234); });
    EXPECT_EQ(SetObjectKeyColor(obj, 0xFF00FF), 0);
    EXPECT_EQ(imageObjects[obj].colorKey, 0xFF00FF);
    FillColor(0, 0, 32, 16, 0x0007);
    Draw(0, 0, obj, 0, 0, 8, 8);
    DrawSolid(16, 0, obj, 0, 0, 8, 8);
    EXPECT_EQ(Back(0, 0), 0x1234);
    EXPECT_EQ(Back(1, 0), 0x0007);  // key pixel left the background
    EXPECT_EQ(Back(16, 0), 0x1234);
    EXPECT_EQ(Back(17, 0), magenta);  // solid copies the key colour too
    // Keyed on black: black is transparent, magenta drawn.
    SetObjectKeyColor(obj, 0);
    Draw(8, 8, obj, 0, 0, 8, 8);
    EXPECT_EQ(Back(9, 8), magenta);
  }
}

TEST_F(Blits, GrabScreenIsUnclipped) {
  Open(64, 48);
  int32_t obj = MakeObject(16, 16, [](int, int) { return uint16_t(0); });
  FillColor(40, 30, 56, 46, 0x0F0F);
  SetClip(0, 0, 1, 1);
  GrabScreen(obj, 40, 30, 56, 46);
  EXPECT_EQ(At(ObjectSurface(obj), 0, 0), 0x0F0F);
  EXPECT_EQ(At(ObjectSurface(obj), 15, 15), 0x0F0F);
}

TEST_F(Blits, Fills) {
  Open(16, 12);
  EXPECT_EQ(ClearWhite(), 0);
  EXPECT_EQ(Back(15, 11), 0xFFFF);
  EXPECT_EQ(FrameBlack(2, 2, 10, 8), 0);
  EXPECT_EQ(Back(2, 2), 0);
  EXPECT_EQ(Back(9, 7), 0);
  EXPECT_EQ(Back(9, 2), 0);
  EXPECT_EQ(Back(2, 7), 0);
  EXPECT_EQ(Back(3, 3), 0xFFFF);
  EXPECT_EQ(Back(10, 8), 0xFFFF);
  EXPECT_EQ(FillColor(4, 4, 6, 5, 0x1111), 0);
  EXPECT_EQ(Back(4, 4), 0x1111);
  EXPECT_EQ(Back(6, 4), 0xFFFF);
  // The platform's answer reaches the caller: a rectangle past the buffer is refused whole.
  EXPECT_EQ(FillBlack(10, 10, 20, 20), plat::DDERR_INVALIDRECT);
  EXPECT_EQ(Back(10, 10), 0xFFFF);
  EXPECT_EQ(Clear(), 0);
  EXPECT_EQ(Back(15, 11), 0);
}

TEST_F(Blits, HalfTone) {
  struct Case {
    plat::PixelLayout layout;
    uint16_t below, pixel, result;
  } cases[] = {
      {plat::PixelLayout::RGB565, 0xFFFF, 0x0000, 0x7BEF},
      {plat::PixelLayout::RGB565, 0x0000, 0xFFFF, 0x7BEF},
      {plat::PixelLayout::RGB565, 0xF800, 0x001F, 0x780F},
      {plat::PixelLayout::RGB555, 0x7FFF, 0x0000, 0x3DEF},
      {plat::PixelLayout::RGB555, 0x7FFF, 0x7FFF, 0x7BDE},
  };
  for (const Case& c : cases) {
    Release();
    Open(8, 8, c.layout);
    FillColor(0, 0, 8, 8, c.below);
    SetClip(2, 2, 6, 6);
    EXPECT_EQ(HalfTone(0, 0, 8, 8, c.pixel), 1);
    EXPECT_EQ(Back(2, 2), c.result);
    EXPECT_EQ(Back(5, 5), c.result);
    EXPECT_EQ(Back(1, 2), c.below);  // outside the clip: untouched
    EXPECT_EQ(Back(6, 5), c.below);
    // An empty clamp draws nothing and still answers 1.
    EXPECT_EQ(HalfTone(7, 7, 1, 1, c.pixel), 1);
  }
}

TEST_F(Blits, HalfToneFailsWhileLost) {
  Open(8, 8);
  FillColor(0, 0, 8, 8, 0xFFFF);
  plat::LoseVideoSurfaces();
  EXPECT_EQ(HalfTone(0, 0, 8, 8, 0), 0);
}

TEST_F(Blits, StretchOnBothPaths) {
  Open(32, 32);
  // 2 x 2 source: one key pixel (magenta), one black, two colours.
  const uint16_t magenta = plat::ColorToPixel(0xFF00FF, plat::PixelLayout::RGB565);
  int32_t obj = MakeObject(2, 2, [&](int x, int y) {
    return y == 0 ? (x == 0 ? magenta : uint16_t(0)) : uint16_t(0x1000 + x);
  });
  SetObjectKeyColor(obj, 0xFF00FF);
  SetClip(0, 0, 4, 4);

  // Surface stretch: the source's key, clipRect not consulted.
  FillColor(0, 0, 32, 32, 0x0005);
  DrawStretch(8, 8, obj, 0, 0, 2, 2, 4, 4);
  EXPECT_EQ(Back(8, 8), 0x0005);    // magenta: transparent
  EXPECT_EQ(Back(10, 8), 0);        // black drawn
  EXPECT_EQ(Back(11, 11), 0x1001);
  DrawStretchSolid(16, 16, obj, 0, 0, 2, 2, 4, 4);
  EXPECT_EQ(Back(16, 16), magenta);

  // Through the Buffer object: transparent on its black key and clipped like a fast blit.
  stretchSupported = 0;
  SetClip(0, 0, 6, 6);
  FillColor(0, 0, 32, 32, 0x0005);
  DrawStretch(0, 0, obj, 0, 0, 2, 2, 8, 8);
  EXPECT_EQ(Back(0, 0), magenta);
  EXPECT_EQ(Back(4, 0), 0x0005);    // black: transparent
  EXPECT_EQ(Back(5, 5), 0x1001);
  EXPECT_EQ(Back(6, 6), 0x0005);    // clipped
  DrawStretchSolid(0, 0, obj, 0, 0, 2, 2, 8, 8);
  EXPECT_EQ(Back(4, 0), 0);
  stretchSupported = 1;
}

TEST_F(Blits, LostSurfaceRestoresAndDrawsNothing) {
  Open(16, 16);
  int32_t obj = MakeObject(4, 4, Pattern);
  plat::LoseVideoSurfaces();
  Draw(0, 0, obj, 0, 0, 4, 4);  // answered lost: restores, does not repeat
  EXPECT_FALSE(plat::IsLost(backBuffer));
  EXPECT_FALSE(plat::IsLost(ObjectSurface(obj)));
  EXPECT_EQ(Back(0, 0), 0);
  // A slot without a surface draws nothing.
  Draw(0, 0, 300, 0, 0, 4, 4);
  Draw(0, 0, -1, 0, 0, 4, 4);
  Draw(0, 0, 9999, 0, 0, 4, 4);
  EXPECT_EQ(Back(0, 0), 0);
}

}  // namespace
