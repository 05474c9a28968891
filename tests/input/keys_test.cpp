// SPDX-License-Identifier: Zlib
// Key edge states, the key-event variables, the Alt-key mode, the input lock, Escape and
// the press-and-release detector, fed through the window procedure as messages arrive.
#include <vector>

#include "draw/present.h"
#include "system/shell_fixture.h"

using namespace koSystem;

// Hands a key message to the dispatch, as the loop does (the key-down table follows it).
static void key(uint32_t message, int32_t vk) { plat::DispatchMessage({message, uintptr_t(vk), 0}); }
static void down(int32_t vk) { key(plat::WM_KEYDOWN, vk); }
static void up(int32_t vk) { key(plat::WM_KEYUP, vk); }

TEST_F(ShellTest, KeyEdgeSequences) {
  // Each step: the key's state before the update, then the value read after it.
  const struct {
    const char* name;
    std::vector<int> downAtUpdate;
    std::vector<KeyState> expect;
  } cases[] = {
      {"held three updates, released", {1, 1, 1, 0, 0}, {1, 3, 3, 2, 0}},
      {"down, up, down again", {1, 0, 1}, {1, 2, 3}},
      {"never pressed", {0, 0}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plat::ClearKeyTable();
    KeyState s = 0;
    for (size_t i = 0; i < c.downAtUpdate.size(); ++i) {
      if (c.downAtUpdate[i]) down('C'); else up('C');
      UpdateKeyState('C', &s);
      EXPECT_EQ(s, c.expect[i]) << "update " << i;
    }
  }
}

TEST_F(ShellTest, InjectedKeysTakeTheRealPath) {
  KeyState s = 0;
  plat::InjectKey(plat::VK_LEFT, 1);
  UpdateKeyState(plat::VK_LEFT, &s);
  EXPECT_EQ(s, 0) << "nothing is down until the message is handed on";
  plat::Msg m;
  ASSERT_EQ(plat::PeekMessage(&m), 1);
  EXPECT_EQ(m.message, plat::WM_KEYDOWN);
  EXPECT_EQ(m.wParam, uintptr_t(plat::VK_LEFT));
  plat::DispatchMessage(m);
  UpdateKeyState(plat::VK_LEFT, &s);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(lastKeyDown, plat::VK_LEFT);
  EXPECT_EQ(lastKeyPressed, plat::VK_LEFT);
}

TEST_F(ShellTest, LockedInputReadsZeroAndEscapeIsDiverted) {
  down('V');
  LockInput();
  KeyState s = 3;
  UpdateKeyState('V', &s);
  EXPECT_EQ(s, 0);
  down(plat::VK_ESCAPE);
  EXPECT_EQ(lockedKeyDown, plat::VK_ESCAPE);
  EXPECT_EQ(shutdownDone, 0) << "Escape does not start the shutdown while locked";
  EXPECT_NE(lastKeyPressed, plat::VK_ESCAPE);
  up(plat::VK_ESCAPE);
  EXPECT_EQ(lockedKeyDown, 0);
  // A key still down when the lock ends reads pushed at the first update after it.
  lastKeyDown = 'V';
  UnlockInput();
  EXPECT_EQ(lastKeyDown, 0);
  UpdateKeyState('V', &s);
  EXPECT_EQ(s, 1);
}

TEST_F(ShellTest, TransitionAndScrollViewSuppressKeyStates) {
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which ? "scroll view" : "transition");
    plat::ClearKeyTable();
    KeyState s = 0;
    down(plat::VK_UP);
    (which ? koDraw::scrollViewActive : koDraw::transitionStep) = which ? 1 : 4;
    UpdateKeyState(plat::VK_UP, &s);
    EXPECT_EQ(s, 0);
    UpdateKeyState(plat::VK_UP, &s);
    EXPECT_EQ(s, 0);
    koDraw::scrollViewActive = 0;
    koDraw::transitionStep = 0;
    UpdateKeyState(plat::VK_UP, &s);
    EXPECT_EQ(s, 1) << "a key held through the end reads pushed";
  }
}

TEST_F(ShellTest, ScrollViewTakesTheKeyDowns) {
  koDraw::scrollViewActive = 1;
  down(plat::VK_DOWN);
  EXPECT_EQ(koDraw::scrollViewKey, plat::VK_DOWN);
  EXPECT_EQ(lastKeyDown, 0);
  EXPECT_EQ(lastKeyPressed, 0);
  down(plat::VK_ESCAPE);
  EXPECT_EQ(shutdownDone, 1) << "Escape still ends the program";
  up(plat::VK_ESCAPE);
  EXPECT_EQ(koDraw::scrollViewKey, 0);
  koDraw::scrollViewActive = 0;
}

TEST_F(ShellTest, EscapeStartsTheShutdown) {
  down(plat::VK_ESCAPE);
  EXPECT_EQ(shutdownDone, 1);
  EXPECT_EQ(closeState, 2);
  auto msgs = drain();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].message, plat::WM_CLOSE);
}

TEST_F(ShellTest, KeyUpBookkeeping) {
  down('A');
  down('B');
  up('A');
  EXPECT_EQ(lastKeyDown, 'B') << "only the last key's release clears it";
  up('B');
  EXPECT_EQ(lastKeyDown, 0);
  EXPECT_EQ(lastKeyPressed, 'B');
  SetCountedKey('X');
  for (int i = 0; i < 3; ++i) {
    down('X');
    up('X');
  }
  EXPECT_EQ(GetCountedKeyReleases(), 3);
  SetCountedKey('X');
  EXPECT_EQ(GetCountedKeyReleases(), 0);
  down(plat::VK_SHIFT);
  up(plat::VK_SHIFT);
  EXPECT_EQ(shiftToggle, 1);
  up(plat::VK_SHIFT);
  EXPECT_EQ(shiftToggle, 0);
}

TEST_F(ShellTest, AltKeyModes) {
  const struct {
    int32_t mode, vk;
    intptr_t result;
    int32_t recorded;
  } cases[] = {
      {0, plat::VK_F4, 0, 0},   {0, plat::VK_F10, 0, 0},  {0, plat::VK_MENU, 0, 0},
      {2, plat::VK_MENU, 0, 0}, {2, 'X', 0, 'X'},         {1, plat::VK_MENU, 0, plat::VK_MENU},
  };
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.vk);
    lastKeyDown = 0;
    SetAltKeyMode(c.mode);
    EXPECT_EQ(WindowProc(nullptr, plat::WM_SYSKEYDOWN, c.vk, 0), c.result);
    EXPECT_EQ(lastKeyDown, c.recorded);
  }
  EXPECT_EQ(closeState, 0) << "Alt+F4 did nothing";
  // A system key-up is not examined: the key stays in lastKeyDown.
  SetAltKeyMode(1);
  WindowProc(nullptr, plat::WM_SYSKEYDOWN, 'Q', 0);
  WindowProc(nullptr, plat::WM_SYSKEYUP, 'Q', 0);
  EXPECT_EQ(lastKeyDown, 'Q');
  ResetSystemState();
  EXPECT_EQ(altKeyMode, 0);
  EXPECT_EQ(lastKeyDown, 0);
}

TEST_F(ShellTest, KeyClickReportsOnceAfterRelease) {
  EXPECT_EQ(KeyClick(13, 1, 0), 0);  // armed, nothing pressed
  down(13);
  EXPECT_EQ(KeyClick(13, 1, 0), 0);
  up(13);
  EXPECT_EQ(KeyClick(13, 1, 0), 13);
  EXPECT_EQ(KeyClick(13, 1, 0), 0);
  // A left click: press and release between two calls give one answer.
  WindowProc(nullptr, plat::WM_LBUTTONDOWN, 0, 0);
  WindowProc(nullptr, plat::WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(KeyClick(13, 1, 0), 1);
  EXPECT_EQ(lastMouseButton, 0);
  EXPECT_EQ(KeyClick(13, 1, 0), 0);
}

TEST_F(ShellTest, KeyClickStaysIdleWhileAnotherKeyIsHeld) {
  down('Z');
  EXPECT_EQ(KeyClick(13, 0), 0);
  EXPECT_EQ(clickState, 0);
  up('Z');
  // A listed key, then an unlisted one before the first is released: nothing.
  EXPECT_EQ(KeyClick(13, 0), 0);
  down(13);
  EXPECT_EQ(KeyClick(13, 0), 0);
  down('Z');
  EXPECT_EQ(KeyClick(13, 0), 0);
  up(13);
  EXPECT_EQ(KeyClick(13, 0), 0);
  up('Z');
  EXPECT_EQ(KeyClick(13, 0), 0);
}
