// SPDX-License-Identifier: Zlib
// Closing transitions through the main loop's frame passes: only presents run until the
// last step, then the pending scene becomes current in that same pass.
#include <gtest/gtest.h>

#include "draw/fx_curtain.h"
#include "draw/present.h"
#include "draw_fixture.h"
#include "platform/clock.h"
#include "system/shell.h"

using namespace drawtest;
using namespace koDraw;

namespace {

int sceneFrames = 0;
void CountingFrame() { sceneFrames++; }

class SceneTransition : public ScreenTest {
 protected:
  void SetUp() override {
    plat::UseManualClock(1000, 1);
    Open(64, 48);
    plat::Surface* s = ObjectSurface(kScreenObject);
    for (int y = 0; y < 48; y++) {
      for (int x = 0; x < 64; x++) At(s, x, y) = Pattern(x, y);
    }
    koSystem::SetSceneFrame(CountingFrame);
    koSystem::currentScene = koSystem::previousScene = 1;
    sceneFrames = 0;
    transitionType = 11;
    transitionSteps = 10;
  }
  void TearDown() override {
    koSystem::SetSceneFrame(nullptr);
    koSystem::currentScene = koSystem::previousScene = koSystem::pendingScene = 0;
    transitionType = transitionSteps = transitionStep = transitionDirection = 0;
    clipEffectState = 0;
    plat::UseRealClock();
    ScreenTest::TearDown();
  }
};

TEST_F(SceneTransition, ClosingStepsThenThePendingScene) {
  koSystem::pendingScene = 2;
  clipEffectState = 1;
  savedClipRect = {0, 0, 64, 48};
  SetClip(0, 0, 64, 30);  // the curtain's narrowed rectangle
  CloseTransition();
  for (int pass = 1; pass <= 9; pass++) {
    koSystem::FramePass();
    EXPECT_EQ(koSystem::currentScene, 1) << pass;
    EXPECT_EQ(transitionStep, pass + 1);
  }
  EXPECT_EQ(sceneFrames, 0);
  EXPECT_EQ(Back(6 * 9 - 1, 10), Pattern(6 * 9 - 1, 10));  // 64 / 10 = 6 columns a step
  EXPECT_EQ(Back(6 * 9, 10), 0);
  koSystem::FramePass();
  EXPECT_EQ(transitionDirection, 0);
  EXPECT_EQ(koSystem::currentScene, 2);
  EXPECT_EQ(koSystem::sceneChanged, 1);
  EXPECT_EQ(clipEffectState, 0);  // a running curtain is cancelled, clipRect restored
  EXPECT_EQ(clipRect.bottom, 48);
  EXPECT_EQ(sceneFrames, 0);
  koSystem::FramePass();  // scene 2 has no frame
  EXPECT_EQ(koSystem::sceneChanged, 0);
  EXPECT_EQ(sceneFrames, 0);
}

TEST_F(SceneTransition, SameSceneEndsWithoutAChange) {
  koSystem::pendingScene = 1;
  CloseTransition();
  for (int pass = 0; pass < 10; pass++) koSystem::FramePass();
  EXPECT_EQ(transitionDirection, 0);
  EXPECT_EQ(koSystem::currentScene, 1);
  EXPECT_EQ(koSystem::sceneChanged, 0);
  EXPECT_EQ(sceneFrames, 0);
  // An opening transition runs inside the scene's own frames.
  OpenTransition();
  koSystem::FramePass();
  EXPECT_EQ(sceneFrames, 1);
}

}  // namespace
