// SPDX-License-Identifier: Zlib
// The clip curtain: opening, closing, hiding, refusal while running, every pattern's end.
#include <gtest/gtest.h>

#include <cstdlib>

#include "draw/fx_curtain.h"
#include "draw/fx_mix.h"
#include "fx_fixture.h"
#include "system/shell.h"

using fxtest::FxScreen;

namespace {

bool SameRect(const plat::Rect& a, const plat::Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Updates until the curtain stops; the number of updates, or -1 past the limit.
int RunToEnd(int limit) {
  for (int n = 1; n <= limit; ++n) {
    koDraw::UpdateClipCurtain();
    // States 1 and 2 are a curtain opening and closing; 0 and -1 are its two resting ends. The
    // count includes the update that reaches the end.
    if (koDraw::clipEffectState != 1 && koDraw::clipEffectState != 2) return n;
  }
  return -1;
}

// State 0 must be set before each start: a running curtain refuses a new one, and a hidden one
// would bring back its saved rectangle instead of this one.
void Reset(const plat::Rect& full) {
  koDraw::clipEffectState = 0;
  koDraw::clipRect = full;
}

}  // namespace

TEST(FxCurtain, OpeningStepsAndEnds) {
  const plat::Rect full = {0, 0, 800, 600};
  Reset(full);
  koSystem::frameTime = 1.0f / 60;
  ASSERT_EQ(koDraw::StartClipCurtain(0, 1, 0.0f, 0), 1);
  EXPECT_EQ(koDraw::clipRect.top, 600);
  koDraw::UpdateClipCurtain();
  EXPECT_EQ(koDraw::clipRect.top, 599);  // speed 0 still moves one pixel
  // The 600 rows open one per update, and one update has already run.
  EXPECT_EQ(RunToEnd(1000), 599);
  EXPECT_EQ(koDraw::clipEffectState, 0);
  EXPECT_TRUE(SameRect(koDraw::clipRect, full));

  Reset(full);
  ASSERT_EQ(koDraw::StartClipCurtain(0, 5, 9.0f * 60, 0), 1);  // trunc(9) + 1 = 10 a frame
  // 30 updates of 10 pixels cover 300, half of the 600 rows.
  EXPECT_EQ(RunToEnd(1000), 30);
  EXPECT_TRUE(SameRect(koDraw::clipRect, full));
  EXPECT_EQ(koDraw::UpdateClipCurtain(), 0);
}

TEST(FxCurtain, RefusedWhileRunning) {
  const plat::Rect full = {10, 20, 110, 220};
  Reset(full);
  // With no frame time the step stays at one pixel, so the curtain is still far from its end when
  // the second start comes.
  koSystem::frameTime = 0;
  ASSERT_EQ(koDraw::StartClipCurtain(0, 7, 0.0f, 0), 1);
  koDraw::UpdateClipCurtain();
  // Taken after one update, so a refused start that reset the rectangle would show.
  const plat::Rect now = koDraw::clipRect;
  EXPECT_EQ(koDraw::StartClipCurtain(1, 2, 50.0f, 8), 0);
  EXPECT_TRUE(SameRect(koDraw::clipRect, now));
  EXPECT_EQ(koDraw::curtainPattern, 7);
  EXPECT_EQ(koDraw::clipEffectState, 1);
}

TEST(FxCurtain, ClosingHidesUntilTheNextStart) {
  FxScreen scr(40, 30);
  int32_t obj = scr.Object(4, 4, std::vector<uint16_t>(16, 0xFFFF));
  const plat::Rect full = {0, 0, 40, 30};
  Reset(full);
  koSystem::frameTime = 0.5f;
  ASSERT_EQ(koDraw::StartClipCurtain(1, 4, 10.0f, 0), 1);  // 6 pixels a frame
  EXPECT_TRUE(SameRect(koDraw::clipRect, full));
  // Six updates cover 36 of the 40 columns; the seventh passes the edge and hides the clip.
  EXPECT_EQ(RunToEnd(100), 7);
  EXPECT_EQ(koDraw::clipEffectState, -1);
  scr.Fill(0);
  // The object is white over a black screen, so a pixel that got through the hidden clip would
  // show.
  koDraw::HalfBlit(0, 0, obj, 0, 0, 4, 4);
  EXPECT_EQ(scr.At(0, 0), 0);
  // The next start brings the full rectangle back first.
  ASSERT_EQ(koDraw::StartClipCurtain(1, 1, 0.0f, 0), 1);
  EXPECT_TRUE(SameRect(koDraw::savedClipRect, full));
  EXPECT_TRUE(SameRect(koDraw::clipRect, full));

  Reset(full);
  koDraw::HideClip();
  EXPECT_EQ(koDraw::clipEffectState, -1);
  EXPECT_EQ(koDraw::clipRect.right, koDraw::clipRect.left);
  EXPECT_EQ(koDraw::clipRect.bottom, koDraw::clipRect.top);
  EXPECT_TRUE(SameRect(koDraw::savedClipRect, full));
}

TEST(FxCurtain, EveryPatternOpensAndClosesToItsEnd) {
  const plat::Rect full = {4, 8, 324, 248};  // 320 x 240, middle (164, 128)
  koSystem::frameTime = 1.0f / 60;
  for (int pattern = 1; pattern <= 9; ++pattern) {
    // At 1/60 second these speeds step 1, 6 and 1667 pixels: the slowest case, an ordinary one,
    // and one that passes the whole rectangle in a single update.
    for (float speed : {0.0f, 300.0f, 100000.0f}) {
      Reset(full);
      ASSERT_EQ(koDraw::StartClipCurtain(0, pattern, speed, 20), 1);
      int n = RunToEnd(2000);
      EXPECT_GT(n, 0) << "opening pattern " << pattern << " speed " << speed;
      // An overshooting step must still land on the exact full rectangle.
      EXPECT_TRUE(SameRect(koDraw::clipRect, full)) << "pattern " << pattern;

      Reset(full);
      ASSERT_EQ(koDraw::StartClipCurtain(1, pattern, speed, 20), 1);
      n = RunToEnd(2000);
      EXPECT_GT(n, 0) << "closing pattern " << pattern << " speed " << speed;
      EXPECT_EQ(koDraw::clipEffectState, -1) << "pattern " << pattern;
      const plat::Rect& c = koDraw::clipRect;
      // A closed clip may be empty on either axis, and its edges may have crossed, so equality
      // would be too strict.
      EXPECT_TRUE(c.left >= c.right || c.top >= c.bottom) << "pattern " << pattern;
    }
  }
  // The slit patterns open as a band of the given size first, then widen.
  Reset(full);
  koDraw::StartClipCurtain(0, 8, 0.0f, 20);
  // The band of 20 is centred on 164, giving 154 to 174.
  EXPECT_EQ(koDraw::clipRect.left, 154);
  EXPECT_EQ(koDraw::clipRect.right, 174);
  koDraw::UpdateClipCurtain();
  // The height opens from the middle row 128 by one pixel, while the sides wait at the band.
  EXPECT_EQ(koDraw::clipRect.top, 127);
  EXPECT_EQ(koDraw::clipRect.left, 154);
  // Closing pattern 9 narrows top and bottom to the band, then closes sideways.
  Reset(full);
  koSystem::frameTime = 1.0f;
  koDraw::StartClipCurtain(1, 9, 1000.0f, 20);
  koDraw::UpdateClipCurtain();
  // The step is 1001 pixels, yet top and bottom stop at the band, 128 less and plus 10. The excess
  // does not carry into the sideways phase, so the left edge has not moved.
  EXPECT_EQ(koDraw::clipRect.top, 118);
  EXPECT_EQ(koDraw::clipRect.bottom, 138);
  EXPECT_EQ(koDraw::clipRect.left, 4);
  koDraw::UpdateClipCurtain();
  EXPECT_EQ(koDraw::clipEffectState, -1);
}

TEST(FxCurtain, PatternZeroPicksOneToNine) {
  // A fixed seed makes picks taken from std::rand repeat from run to run.
  std::srand(3);
  for (int i = 0; i < 30; ++i) {
    // Without this the second start would be refused and the loop would keep checking the first
    // pick.
    Reset({0, 0, 100, 100});
    koDraw::StartClipCurtain(0, 0, 0.0f, 0);
    EXPECT_GE(koDraw::curtainPattern, 1);
    EXPECT_LE(koDraw::curtainPattern, 9);
  }
}

// The main loop's side: a scene change cancels a running curtain and leaves a hidden one.
TEST(FxCurtain, SceneChangeCancelsRunningButNotHidden) {
  const plat::Rect full = {0, 0, 200, 100};
  for (int32_t state : {1, 2, -1}) {
    Reset(full);
    koDraw::StartClipCurtain(state == 1 ? 0 : 1, 4, 0.0f, 0);
    if (state == -1) koDraw::HideClip();
    // Taken after HideClip, so for the hidden case it is the collapsed rectangle that must survive
    // the pass.
    const plat::Rect before = koDraw::clipRect;
    koSystem::currentScene = 2;  // a scene without a frame: the pass only keeps the books
    // The two scene numbers must differ for the pass to see a change.
    koSystem::previousScene = 1;
    koSystem::FramePass();
    if (state == -1) {
      EXPECT_EQ(koDraw::clipEffectState, -1);
      EXPECT_TRUE(SameRect(koDraw::clipRect, before));
    } else {
      EXPECT_EQ(koDraw::clipEffectState, 0) << state;
      // Cancelling puts the full rectangle back as well as stopping the curtain, whichever way it
      // was moving.
      EXPECT_TRUE(SameRect(koDraw::clipRect, full)) << state;
    }
  }
  // These are globals, so they are put back for the tests that follow.
  koSystem::currentScene = koSystem::previousScene = 0;
}
