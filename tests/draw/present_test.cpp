// SPDX-License-Identifier: Zlib
// Transitions, the scroll view and the copy to the window surface.
#include <gtest/gtest.h>

#include "draw/present.h"
#include "draw_fixture.h"
#include "platform/present.h"
#include "system/shell.h"

using namespace drawtest;
using namespace koDraw;

namespace {

class Transitions : public ScreenTest {
 protected:
  void TearDown() override {
    transitionStep = transitionDirection = transitionType = transitionSteps = 0;
    wipeImage = 0;
    ScreenTest::TearDown();
  }
  // Object 1 (the picture a transition brings in) filled with Pattern.
  void FillScreenObject() {
    plat::Surface* s = ObjectSurface(kScreenObject);
    for (int y = 0; y < s->height; y++) {
      for (int x = 0; x < s->width; x++) At(s, x, y) = Pattern(x, y);
    }
  }
};

TEST_F(Transitions, WipeDrawsStripFramesInOrder) {
  Open(640, 480);
  // Frame k of the strip is filled with k + 1.
  wipeImage = MakeObject(640, 48, [](int x, int) { return uint16_t(x / 64 + 1); });
  transitionType = 0;
  for (int direction : {1, -1}) {
    SCOPED_TRACE(direction);
    if (direction == 1) CloseTransition(); else OpenTransition();
    for (int i = 0; i < 10; i++) {
      int frame = direction == 1 ? i : 9 - i;
      EXPECT_EQ(transitionDirection, direction);
      Clear();
      Present();
      EXPECT_EQ(Back(0, 0), frame + 1);
      EXPECT_EQ(Back(639, 479), frame + 1);  // the last of the 10 x 10 cells
    }
    EXPECT_EQ(transitionStep, 0);
    EXPECT_EQ(transitionDirection, 0);
  }
  // Idle presents draw nothing.
  Clear();
  Present();
  EXPECT_EQ(Back(0, 0), 0);
}

TEST_F(Transitions, RowReplaceAtSteps) {
  Open(16, 12);
  FillScreenObject();
  transitionType = 1;
  CloseTransition();
  Present();  // step 1: every y mod 1 is 0
  for (int y = 0; y < 12; y++) EXPECT_EQ(Back(3, y), 0) << y;
  Present();  // step 2: odd rows
  for (int y = 0; y < 12; y++) EXPECT_EQ(Back(3, y), y % 2 ? Pattern(3, y) : 0) << y;
}

TEST_F(Transitions, WipeFromTheLeftReveals80ColumnsPerStep) {
  Open(800, 4);
  FillScreenObject();
  transitionType = 11;
  transitionSteps = 10;
  CloseTransition();
  for (int s = 1; s <= 10; s++) {
    Clear();
    Present();
    int edge = 80 * s;
    EXPECT_EQ(Back(edge - 1, 2), Pattern(edge - 1, 2)) << s;
    if (edge < 800) EXPECT_EQ(Back(edge, 2), 0) << s;
  }
}

TEST_F(Transitions, SlidesAndHalves) {
  struct Case {
    int type, step;
    int x, y;          // a back-buffer pixel
    int srcX, srcY;    // the Screen-object pixel it shows, or -1 for untouched
  } cases[] = {
      {5, 10, 0, 0, 0, 6},     // from above: at y = -6
      {6, 10, 0, 6, 0, 0},     // from below: at y = +6
      {6, 10, 0, 5, -1, -1},
      {7, 10, 0, 0, 8, 0},     // from the left: at x = -8
      {8, 10, 8, 0, 0, 0},
      {9, 10, 0, 0, 0, 3},     // halves: top at -3, bottom at 30 + 3
      {9, 10, 0, 30, -1, -1},
      {9, 10, 0, 33, 0, 30},
      {10, 10, 0, 0, 4, 0},    // halves sideways: left at -4, right at 40 + 4
      {10, 10, 44, 0, 40, 0},
      {10, 10, 42, 0, -1, -1},
      {12, 10, 7, 0, -1, -1},   // from the right: x0 = (80 / 10) x 1 at step 10
      {12, 10, 8, 0, 8, 0},
      {2, 1, 0, 0, 0, 0},      // bands of s + 1 rows every N rows
      {2, 1, 0, 1, 0, 1},
      {2, 1, 0, 2, -1, -1},
      {2, 1, 0, 10, 0, 10},
  };
  Open(80, 60);
  FillScreenObject();
  transitionSteps = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " step " << c.step << " at "
                                    << c.x << "," << c.y);
    transitionType = c.type;
    Clear();
    transitionStep = c.step;
    transitionDirection = 1;
    Present();
    EXPECT_EQ(Back(c.x, c.y), c.srcX < 0 ? 0 : Pattern(c.srcX, c.srcY));
  }
}

TEST_F(Transitions, NoDivisorDrawsNothing) {
  Open(16, 12);
  FillScreenObject();
  transitionSteps = 0;
  for (int type = 2; type <= 13; type++) {
    transitionType = type;
    transitionStep = 5;
    transitionDirection = 1;
    Clear();
    Present();
    EXPECT_EQ(Back(8, 6), 0) << type;
  }
}

class ScrollView : public ScreenTest {
 protected:
  void TearDown() override {
    scrollViewActive = 0;
    scrollViewKey = 0;
    scrollPanelHeight = 0;
    scrollPanelImage = scrollTileImage = 0;
    scrollPosition = 0;
    koSystem::frameTime = 1.0f / 60;
    ScreenTest::TearDown();
  }
};

TEST_F(ScrollView, LimitsAndKeys) {
  Open(64, 48);
  ToggleScrollView();
  EXPECT_EQ(scrollViewActive, 0);  // no panel: stays hidden

  scrollPanelImage = MakeObject(64, 200, Pattern);
  scrollTileImage = MakeObject(64, 48, [](int, int) { return uint16_t(0x0101); });
  scrollPanelHeight = 200;
  scrollPosition = 0;
  ToggleScrollView();
  ASSERT_EQ(scrollViewActive, 1);

  koSystem::frameTime = 1.0f / 60;
  scrollViewKey = 40;
  for (int i = 0; i < 60; i++) Present();
  EXPECT_NEAR(scrollPosition, 100.0f, 0.01f);
  // The panel is drawn at the clip origin from row trunc(position) of the last present.
  int shown = static_cast<int>(scrollPosition);
  Present();
  EXPECT_EQ(Back(0, 0), Pattern(0, shown));

  koSystem::frameTime = 1.0f;
  scrollViewKey = 39;  // right: 300 per second, stops at height - clip height
  Present();
  EXPECT_FLOAT_EQ(scrollPosition, 152.0f);
  scrollViewKey = 37;
  Present();
  EXPECT_FLOAT_EQ(scrollPosition, 0.0f);
  scrollViewKey = 0;

  // A panel shorter than the clip leaves the position at the negative limit.
  scrollPanelHeight = 20;
  Present();
  EXPECT_FLOAT_EQ(scrollPosition, -28.0f);

  ToggleScrollView();
  EXPECT_EQ(scrollViewActive, 0);
}

TEST_F(ScrollView, TilesDriftUpAndLeft) {
  Open(64, 48);
  scrollPanelImage = MakeObject(64, 48, [](int, int) { return uint16_t(0); });
  scrollTileImage = MakeObject(64, 48, Pattern);
  scrollPanelHeight = 48;
  scrollTileOffsetX = scrollTileOffsetY = 0;
  ToggleScrollView();
  koSystem::frameTime = 0.5f;
  Present();  // drawn at offset 0, then moves by -5
  EXPECT_EQ(Back(0, 0), Pattern(0, 0));
  Present();
  EXPECT_EQ(Back(0, 0), Pattern(5, 5));
  EXPECT_FLOAT_EQ(scrollTileOffsetX, -10.0f);
}

class PresentCopy : public ScreenTest {};

TEST_F(PresentCopy, CopiesToThePrimarySurfaceAndRestoresWhenLost) {
  Open(16, 12);
  FillColor(0, 0, 16, 12, 0x4321);
  Present();
  EXPECT_EQ(At(primarySurface, 15, 11), 0x4321);
  plat::LoseVideoSurfaces();
  Present();
  EXPECT_FALSE(plat::IsLost(primarySurface));
  EXPECT_FALSE(plat::IsLost(backBuffer));
}

}  // namespace
