// SPDX-License-Identifier: Zlib
// The shell's reset: the start-up pacing and window values come back, and nothing a test
// registered (scene frame, loop hook, extra switch, writers) is still called afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "system/errors.h"
#include "system/options.h"
#include "system/pacing.h"
#include "system/reset.h"
#include "system/shell.h"
#include "system/winproc.h"

namespace {

using namespace koSystem;

int sceneFrames;
int32_t screenOption;

TEST(SystemReset, StartValuesComeBackAndNothingRegisteredRuns) {
  plat::UseManualClock(1000, 0);
  SetFrameRate(75);
  SetWaitMode(0);
  SetWait(3, 50);
  windowWidth = 640;
  windowHeight = 480;
  fullScreen = 1;
  currentScene = previousScene = 1;
  appActive = 1;
  closeState = 2;
  mouseX = 9;
  errorRaised = shutdownDone = 1;
  SetCommandLine("--frames 3");
  sceneFrames = 0;
  SetSceneFrame([] { ++sceneFrames; });
  SetRunHook([](int32_t) -> int32_t { return 1; });
  screenOption = -1;
  AddIntOption("--screen", &screenOption);
  runOptions.frames = 9;
  gameFramesRun = 4;
  captureWriter = [](const char*) -> int32_t { return 1; };
  plat::UseRealClock();

  ResetSystemModule();

  // The start-up frame timer's values: 60 frames, timer pacing, no vertical-blank wait.
  EXPECT_EQ(targetFrameRate, 60u);
  EXPECT_EQ(framePeriodMs, 16u);
  EXPECT_EQ(timerWaitEnabled, 1);
  EXPECT_EQ(koDraw::vblankWaitEnabled, 0);
  EXPECT_EQ(waitSlots[3], 0u);
  EXPECT_EQ(windowWidth, 800);
  EXPECT_EQ(windowHeight, 600);
  EXPECT_EQ(fullScreen + currentScene + previousScene + appActive + closeState + mouseX, 0);
  EXPECT_EQ(errorRaised + shutdownDone, 0);
  EXPECT_STREQ(GetCommandLine(), "");
  EXPECT_EQ(runOptions.frames, 0);
  EXPECT_EQ(gameFramesRun, 0);
  EXPECT_EQ(captureWriter, nullptr);

  // Scene 1 with no scene frame set: a frame pass runs nothing of the last test's.
  currentScene = 1;
  FramePass();
  EXPECT_EQ(sceneFrames, 0);
  // The extra switch is forgotten: it is refused and its old target stays untouched.
  std::vector<std::string> args = {"prog", "--screen", "7"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  testing::internal::CaptureStderr();
  EXPECT_EQ(ParseOptions(static_cast<int>(argv.size()), argv.data()), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(screenOption, -1);
}

}  // namespace
