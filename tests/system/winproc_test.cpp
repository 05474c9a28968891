// SPDX-License-Identifier: Zlib
// The window procedure: mouse table, window position, activation, cursor, system commands
// and the close sequences from the close box and from Escape.
#include "draw/screen.h"
#include "system/shell_fixture.h"

using namespace koSystem;
using plat::MakeLParam;

// Calls the procedure directly, without queue or window, so its effects are there on return.
// Messages it posts itself stay queued until drained.
static intptr_t send(uint32_t m, uintptr_t w = 0, intptr_t l = 0) {
  return WindowProc(nullptr, m, w, l);
}

// The click flag outlives the release, so a click shorter than one frame still reaches the next
// pass, while the button state already reads as up.
TEST_F(ShellTest, ClickAndReleaseBetweenTwoFramePasses) {
  send(plat::WM_LBUTTONDOWN);
  send(plat::WM_LBUTTONUP);
  EXPECT_EQ(leftClicked, 1);
  EXPECT_EQ(leftButtonDown, 0);
  EXPECT_EQ(leftPressLatch, 1);
  EXPECT_EQ(lastMouseButton, 1);
  FramePass();
  EXPECT_EQ(leftClicked, 0) << "one-shot flags end with the pass";
  EXPECT_EQ(leftPressLatch, 1) << "only InitState clears the latch";
}

// One slot holds the latest press, 1 for left and 2 for right. Left then right gives 2, the left
// release does not match it, and the right release sets 0.
TEST_F(ShellTest, HeldButtonFollowsTheLastPress) {
  send(plat::WM_LBUTTONDOWN);
  send(plat::WM_RBUTTONDOWN);
  EXPECT_EQ(heldMouseButton, 2);
  send(plat::WM_LBUTTONUP);
  EXPECT_EQ(heldMouseButton, 2) << "a left release clears only a held left";
  send(plat::WM_RBUTTONUP);
  EXPECT_EQ(heldMouseButton, 0);
  EXPECT_EQ(lastMouseButton, 2);
  EXPECT_EQ(rightClicked, 1);
  EXPECT_EQ(rightPressLatch, 1);
}

TEST_F(ShellTest, DoubleClickSetsOnlyItsFlag) {
  for (int right = 0; right < 2; ++right) {
    InitState();
    uint32_t down = right ? plat::WM_RBUTTONDOWN : plat::WM_LBUTTONDOWN;
    send(down);
    // The tests rely on the message numbers running press, release, double click for each button,
    // so down + 1 is the release and down + 2 the double click.
    send(down + 1);
    // This pass clears the click flag of the first press; what is checked below then comes from
    // the double click alone.
    FramePass();
    EXPECT_EQ(send(down + 2), 0);
    // A reference, so that the check after the next pass reads the flag's new value.
    int32_t& dbl = right ? rightDoubleClicked : leftDoubleClicked;
    EXPECT_EQ(dbl, 1);
    EXPECT_EQ(right ? rightClicked : leftClicked, 0);
    EXPECT_EQ(right ? rightButtonDown : leftButtonDown, 0);
    EXPECT_EQ(heldMouseButton, 0);
    FramePass();
    EXPECT_EQ(dbl, 0);
  }
}

TEST_F(ShellTest, LockedInputMouse) {
  LockInput();
  send(plat::WM_LBUTTONDOWN);
  EXPECT_EQ(lockedLeftButtonDown, 1);
  EXPECT_EQ(leftButtonDown + leftClicked + leftPressLatch + heldMouseButton + lastMouseButton, 0);
  send(plat::WM_RBUTTONDOWN);
  send(plat::WM_RBUTTONDBLCLK);
  send(plat::WM_LBUTTONDBLCLK);
  EXPECT_EQ(rightButtonDown + rightClicked + rightPressLatch + heldMouseButton, 0);
  EXPECT_EQ(leftDoubleClicked + rightDoubleClicked, 0);
  // Releases still clear, whatever the lock.
  leftButtonDown = rightButtonDown = 1;
  // Set by hand, because a press under the lock would not record a held button for the releases to
  // clear.
  heldMouseButton = 2;
  send(plat::WM_RBUTTONUP);
  send(plat::WM_LBUTTONUP);
  EXPECT_EQ(leftButtonDown + rightButtonDown + heldMouseButton + lockedLeftButtonDown, 0);
}

TEST_F(ShellTest, MouseMoveTakesUnsignedWords) {
  send(plat::WM_MOUSEMOVE, 0, MakeLParam(799, 599));
  EXPECT_EQ(mouseX, 799);
  EXPECT_EQ(mouseY, 599);
  // -1 is packed as the word 0xFFFF and read back unsigned, hence 65535.
  send(plat::WM_MOUSEMOVE, 0, MakeLParam(-1, 3));
  EXPECT_EQ(mouseX, 65535);
  // This pass makes (65535, 3) the old position. The move to (65525, 13) then gives the deltas -10
  // and 10.
  FramePass();
  send(plat::WM_MOUSEMOVE, 0, MakeLParam(65535 - 10, 13));
  FramePass();
  EXPECT_EQ(mouseDeltaX, -10);
  EXPECT_EQ(mouseDeltaY, 10);
}

TEST_F(ShellTest, MoveGivesSignedOriginAndPresentRect) {
  koDraw::screenWidth = 640;
  koDraw::screenHeight = 480;
  // Here the same packed words are read as signed, unlike the mouse position, since a window can
  // lie left of or above the screen. The rectangle then ends at 610 and 475.
  send(plat::WM_MOVE, 0, MakeLParam(-30, -5));
  EXPECT_EQ(clientOriginX, -30);
  EXPECT_EQ(clientOriginY, -5);
  EXPECT_EQ(presentRect.left, -30);
  EXPECT_EQ(presentRect.top, -5);
  EXPECT_EQ(presentRect.right, -30 + 640);
  EXPECT_EQ(presentRect.bottom, -5 + 480);
}

TEST_F(ShellTest, ActivationAndCursor) {
  cursorShown = 0;
  appActive = 1;
  // ShowCursor returns the counter after its change. From n this gives n + 1, and the next call
  // goes back to n. If deactivation shows the cursor once, hiding it again returns n, which is
  // counter - 1.
  int32_t counter = plat::ShowCursor(1);
  plat::ShowCursor(0);
  EXPECT_EQ(send(plat::WM_ACTIVATEAPP, 0), 0);
  EXPECT_EQ(appActive, 0);
  EXPECT_EQ(cursorShown, 1);
  EXPECT_EQ(plat::ShowCursor(0), counter - 1) << "one ShowCursor(TRUE)";
  plat::ShowCursor(1);
  send(plat::WM_ACTIVATEAPP, 0);
  EXPECT_EQ(plat::ShowCursor(0), counter - 1) << "not shown twice";
  plat::ShowCursor(1);
  // Activation restarts the frame clock, so the time spent in the background does not reach the
  // next frame as one huge step.
  frameTime = 1.0f;
  plat::SetManualTime(777777);
  EXPECT_EQ(send(plat::WM_ACTIVATEAPP, 1), 0);
  EXPECT_EQ(appActive, 1);
  EXPECT_EQ(frameTime, 0.0f);
  EXPECT_EQ(lastFrameTick, 777777u);
}

// Clipping follows the window while enabled: a move or activation sets it, deactivation lifts it,
// and each right double click flips it.
TEST_F(ShellTest, CursorClipFollowsActivationMovesAndRightDoubleClick) {
  cursorClipEnabled = 1;
  send(plat::WM_MOVE, 0, MakeLParam(10, 20));
  EXPECT_EQ(cursorClipped, 1);
  send(plat::WM_ACTIVATEAPP, 0);
  EXPECT_EQ(cursorClipped, 0);
  send(plat::WM_ACTIVATEAPP, 1);
  EXPECT_EQ(cursorClipped, 1);
  send(plat::WM_RBUTTONDBLCLK);
  EXPECT_EQ(cursorClipped, 0);
  send(plat::WM_RBUTTONDBLCLK);
  EXPECT_EQ(cursorClipped, 1);
  cursorClipEnabled = 0;
  send(plat::WM_RBUTTONDBLCLK);
  EXPECT_EQ(cursorClipped, 1) << "no toggle while clipping is off";
  EXPECT_EQ(FreeCursor(), 0) << "no window here: the platform's result is passed back";
  EXPECT_EQ(IsCursorClipped(), 0);
}

TEST_F(ShellTest, SetCursorHidesOnlyInFullScreen) {
  fullScreen = 1;
  // A result of 1 tells the system the cursor is dealt with; 0 leaves it to the default handling.
  EXPECT_EQ(send(plat::WM_SETCURSOR), 1);
  messageBoxOpen = 1;
  EXPECT_EQ(send(plat::WM_SETCURSOR), 0) << "default while a box is up";
  fullScreen = 0;
  messageBoxOpen = 0;
  EXPECT_EQ(send(plat::WM_SETCURSOR), 0);
}

TEST_F(ShellTest, ScreenSaverIsRefusedOtherCommandsPass) {
  EXPECT_EQ(send(plat::WM_SYSCOMMAND, plat::SC_SCREENSAVE), 0);
  // Windows uses the low four bits of a system command itself, so they must be ignored when the
  // command is compared.
  EXPECT_EQ(send(plat::WM_SYSCOMMAND, plat::SC_SCREENSAVE | 0x3), 0);
  EXPECT_TRUE(drain().empty());
  // SC_CLOSE goes to the default handling, which closes the window through WM_CLOSE.
  send(plat::WM_SYSCOMMAND, plat::SC_CLOSE);
  EXPECT_EQ(closeState, 2);
  EXPECT_EQ(shutdownDone, 1);
}

TEST_F(ShellTest, CloseBoxRunsTheShutdownOnceWithoutASecondClose) {
  EXPECT_EQ(send(plat::WM_CLOSE), 0);
  EXPECT_EQ(shutdownDone, 1);
  EXPECT_EQ(closeState, 2);
  // Only messages posted by the procedure itself can be here, as send bypasses the queue.
  auto msgs = drain();
  for (auto& m : msgs) EXPECT_NE(m.message, plat::WM_CLOSE) << "no second close is posted";
  send(plat::WM_CLOSE);
  EXPECT_EQ(closeState, 2);
}

TEST_F(ShellTest, EscapeRunsTheShutdownThenTheLoopEnds) {
  int frames = 0;
  // The scene frame lambda captures nothing, so it reaches the local counter through a static
  // pointer.
  static int* counter;
  counter = &frames;
  SetSceneFrame([] { ++*counter; });
  openWindow();
  currentScene = 1;
  // Includes bit 2, with which the loop does not hold back passes while the application is
  // inactive.
  windowOptions = 3;
  // The key is queued before the loop starts, so it is handled ahead of the first frame.
  plat::InjectKey(plat::VK_ESCAPE, 1);
  // The loop handles Escape (shutdown, WM_CLOSE posted), then WM_CLOSE (no second
  // shutdown), the destruction's WM_QUIT, and returns without running a frame.
  EXPECT_EQ(MainLoop(), 0);
  EXPECT_EQ(shutdownDone, 1);
  EXPECT_EQ(closeState, 2);
  EXPECT_EQ(frames, 0);
}

TEST_F(ShellTest, LoopRunsFramesUntilClosed) {
  static int frames;
  frames = 0;
  SetSceneFrame([] {
    // The close is posted, not sent: the third frame finishes first, and the loop takes the
    // message before a fourth can start.
    if (++frames == 3) plat::PostMessage(plat::WM_CLOSE, 0, 0);
  });
  // Without the timer wait, passes follow each other even though the manual clock stands still.
  timerWaitEnabled = 0;
  openWindow();
  currentScene = 1;
  windowOptions = 3;
  EXPECT_EQ(MainLoop(), 0);
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(shutdownDone, 1);
}
