// SPDX-License-Identifier: Zlib
// Start values, the frame pass's order and bookkeeping, the blink phase, the cursor rule,
// the command line and the instance lock.
#include <unistd.h>

#include <string>
#include <vector>

#include "ko/cp932.h"
#include "system/shell_fixture.h"

using namespace koSystem;

TEST_F(ShellTest, StartValues) {
  mouseX = leftClicked = lastKeyPressed = countedKeyReleases = windowOptions = 7;
  plat::SetManualTime(5000);
  InitState();
  EXPECT_EQ(mainWindow, nullptr);
  EXPECT_EQ(instanceMutex, 0);
  EXPECT_EQ(mouseX + leftClicked + lastKeyPressed + countedKeyReleases + windowOptions, 0);
  EXPECT_EQ(currentScene + previousScene + pendingScene + sceneChanged, 0);
  EXPECT_EQ(frameTime, 0.0f);
  EXPECT_EQ(blinkOn, 1);
  EXPECT_EQ(fullScreen, 1);
  EXPECT_EQ(cursorShown, 1);
  EXPECT_EQ(lastFrameTick, 5000u);
  EXPECT_EQ(blinkToggleTick, 6000u);
}

TEST_F(ShellTest, FirstPassSeesTheNewSceneAndOnlyTimeSinceTheReset) {
  static int32_t seenChanged, seenPrevious;
  static float seenTime;
  SetSceneFrame([] {
    seenChanged = sceneChanged;
    seenPrevious = previousScene;
    seenTime = frameTime;
  });
  timerWaitEnabled = 0;
  currentScene = 1;
  previousScene = 0;
  plat::AdvanceManualClock(500);  // set-up time
  ResetFrameClock();
  plat::AdvanceManualClock(7);
  FramePass();
  EXPECT_EQ(seenChanged, 1);
  EXPECT_EQ(seenPrevious, 1);
  EXPECT_FLOAT_EQ(seenTime, 0.007f);
  EXPECT_EQ(sceneChanged, 0) << "cleared at the end of the first pass";
  FramePass();
  EXPECT_EQ(seenChanged, 0);
}

TEST_F(ShellTest, FrameTimeIsUnsignedAcrossTheWrap) {
  plat::SetManualTime(0xFFFFFFFBu);
  ResetFrameClock();
  plat::SetManualTime(0x00000005u);
  MeasureFrameTime();
  EXPECT_FLOAT_EQ(frameTime, 0.010f);
}

TEST_F(ShellTest, SceneTwoRunsNoFrameAndNoWait) {
  static int frames;
  frames = 0;
  SetSceneFrame([] {
    ++frames;
    currentScene = 2;
  });
  plat::SetManualStep(1);  // lets the frame wait's spin end
  SetFrameRate(75);
  currentScene = 1;
  FramePass();
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(sceneChanged, 1);
  EXPECT_EQ(previousScene, 2);
  plat::ClearSleepLog();
  FramePass();
  FramePass();
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(plat::ManualSleepLog().calls, 0u) << "no frame wait for a scene without a frame";
  EXPECT_EQ(sceneChanged, 0);
}

TEST_F(ShellTest, BlinkPhase) {
  // 1 for 1000 ms, 0 for 200 ms, advancing only in frame passes.
  timerWaitEnabled = 0;
  const struct {
    uint32_t at;
    int32_t on;
  } steps[] = {{999, 1}, {1000, 0}, {1199, 0}, {1200, 1}, {2199, 1}, {2250, 0}, {2450, 1}};
  for (auto s : steps) {
    plat::SetManualTime(100000 + s.at);
    FramePass();
    EXPECT_EQ(blinkOn, s.on) << s.at;
  }
}

TEST_F(ShellTest, CursorHidesOverTheClientAndShowsOffIt) {
  timerWaitEnabled = 0;
  fullScreen = 0;
  clientOriginX = 100;
  clientOriginY = 50;
  int32_t base = plat::ShowCursor(1);
  plat::ShowCursor(0);  // base - 1 now, with cursorShown 1
  const struct {
    int32_t x, y, shown, counter;
  } steps[] = {
      {100, 50, 0, -1},  {899, 649, 0, -1}, {899, 649, 0, -1},  // no second hide
      {900, 300, 1, 0},  {50, 300, 1, 0},   {500, 650, 1, 0},   // no second show
      {500, 649, 0, -1},
  };
  for (auto s : steps) {
    SCOPED_TRACE(testing::Message() << s.x << "," << s.y);
    plat::SetCursorPos(s.x, s.y);
    FramePass();
    EXPECT_EQ(cursorShown, s.shown);
    EXPECT_EQ(plat::ShowCursor(1) - 1, base - 1 + s.counter);
    plat::ShowCursor(0);
  }
  // A message box keeps it visible; full screen leaves it to the window procedure.
  cursorShown = 1;
  plat::SetCursorPos(400, 300);
  for (int i = 0; i < 2; ++i) {
    messageBoxOpen = i == 0;
    fullScreen = i == 1;
    FramePass();
    EXPECT_EQ(cursorShown, 1);
  }
}

TEST_F(ShellTest, InactiveLoopWaitsWithoutMeasuring) {
  // With bit 2 clear and the application inactive, no pass runs until activation comes.
  static int frames;
  frames = 0;
  SetSceneFrame([] {
    ++frames;
    plat::PostMessage(plat::WM_CLOSE, 0, 0);
  });
  openWindow();
  plat::ClearMessageQueue();
  timerWaitEnabled = 0;
  windowOptions = 1;
  appActive = 0;
  currentScene = 1;
  static int pumps;
  pumps = 0;
  // The pump hook plays the part of the user: after a few idle looks at the queue it
  // activates the application.
  plat::AddPumpHook([] {
    if (++pumps == 5) plat::PostMessage(plat::WM_ACTIVATEAPP, 1, 0);
  });
  frameTime = 9.0f;
  EXPECT_EQ(MainLoop(), 0);
  EXPECT_GE(pumps, 5);
  EXPECT_EQ(frames, 1);
}

TEST_F(ShellTest, CommandLineIsCutAt255Bytes) {
  std::string longLine(400, 'a');
  longLine[254] = 'b';
  longLine[255] = 'c';
  char guard[8] = "guard";
  SetCommandLine(longLine.c_str());
  EXPECT_EQ(std::string(GetCommandLine()), longLine.substr(0, 255));
  EXPECT_EQ(commandLine[255], '\0');
  EXPECT_STREQ(guard, "guard");
  SetCommandLine("--frames 3");
  EXPECT_STREQ(GetCommandLine(), "--frames 3");
  SetCommandLine(nullptr);
  EXPECT_STREQ(GetCommandLine(), "");
}

// The arguments after the program name as one CP932 text, quoted where a blank would split
// them. The expected texts are CP932 literals; the arguments are UTF-8 as argv brings them.
TEST_F(ShellTest, CommandLineFromTheArguments) {
  const struct {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{}, ""},
      {{"--frames", "3", "--headless"}, "--frames 3 --headless"},
      {{"--keys", "my keys.txt", "tab\there", "a\"b", "say \"hi\"", ""},
       "--keys \"my keys.txt\" \"tab\there\" a\\\"b \"say \\\"hi\\\"\" \"\""},
      // ベルモコ in UTF-8, a character CP932 lacks (U+1F600), a byte that is not UTF-8.
      {{"\xE3\x83\x99\xE3\x83\xAB\xE3\x83\xA2\xE3\x82\xB3", "x\xF0\x9F\x98\x80y", "\xFF"},
       KO_CP932("ベルモコ x?y ?")},
      // 254 bytes and a two-byte character: cut before it, not through it.
      {{std::string(254, 'a') + "\xE3\x83\x99"}, std::string(254, 'a')},
      {{std::string(253, 'a') + "\xE3\x83\x99"}, std::string(253, 'a') + KO_CP932("ベ")},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "belmoko");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    SetCommandLineFromArgs(static_cast<int>(args.size()), argv.data());
    EXPECT_EQ(std::string(GetCommandLine()), c.line);
  }
}

TEST_F(ShellTest, SecondCopyIsRefusedAndTheFirstIsAskedToComeForward) {
  std::string title = "ko-test-" + std::to_string(::getpid());
  ASSERT_EQ(LockInstance(title.c_str()), 1);
  EXPECT_NE(instanceMutex, 0);
  int32_t held = instanceMutex;
  int32_t raises = plat::RaiseCount();
  // A second lock on the same name, as a second process would try it.
  EXPECT_EQ(LockInstance(title.c_str()), 0);
  EXPECT_EQ(instanceMutex, held);
  plat::Msg m;
  plat::PeekMessage(&m);  // the pump hook takes the request
  EXPECT_EQ(plat::RaiseCount(), raises + 1);
  // The shutdown gives up the handle, not the lock: a third start is still refused.
  Shutdown();
  EXPECT_EQ(instanceMutex, 0);
  EXPECT_EQ(LockInstance(title.c_str()), 0);
  // In a shared folder the name carries the user id.
  const char* run = getenv("XDG_RUNTIME_DIR");
  const char* tmp = getenv("TMPDIR");
  std::string path = run && run[0] == '/'
                         ? std::string(run) + "/" + title + ":KoMutex"
                         : std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/" + title +
                               ":KoMutex." + std::to_string(::getuid());
  EXPECT_EQ(access(path.c_str(), F_OK), 0) << path;
  unlink(path.c_str());
}
