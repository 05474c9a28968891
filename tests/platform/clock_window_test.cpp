// SPDX-License-Identifier: Zlib
// The clock, and SDL events translated into window messages on the dummy driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "ko/cp932.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/window.h"

// The base of 0xFFFFFFF0 leaves 16 ms before the 32-bit count wraps, so the 30 ms sleep must cross
// zero. Unsigned subtraction drops the wrap: with c = 0xFFFFFFF0 and d = 0x0E, d - c is 30.
TEST(Clock, RealClockCountsFromTheStartAndCrossesTheWrap) {
  plat::UseRealClock();
  uint32_t a = plat::timeGetTime();
  EXPECT_LT(a, 600000u) << "counted from the process start";
  plat::Sleep(20);
  uint32_t b = plat::timeGetTime();
  EXPECT_GE(b - a, 20u);
  plat::SetClockBase(0xFFFFFFF0u);
  uint32_t c = plat::timeGetTime();
  EXPECT_GE(c, 0xFFFFFFF0u);
  plat::Sleep(30);
  uint32_t d = plat::timeGetTime();
  EXPECT_LT(d, 0x100u) << "wrapped";
  EXPECT_GE(d - c, 30u) << "differences stay right across the wrap";
  // The base is process-wide, so a later test would otherwise start near the wrap.
  plat::SetClockBase(0);
}

TEST(Clock, SpinPauseLastsToTheNextTick) {
  plat::UseRealClock();
  for (int i = 0; i < 5; ++i) {
    uint32_t before = plat::timeGetTime();
    plat::SpinPause();
    EXPECT_NE(plat::timeGetTime(), before) << "the read after a pause sees the next tick";
  }
  // A step of 0 keeps the reads themselves from moving the clock, so a change could come only from
  // the pause.
  plat::UseManualClock(40, 0);
  plat::SpinPause();
  EXPECT_EQ(plat::timeGetTime(), 40u) << "the manual clock does not move";
  EXPECT_EQ(plat::ManualSleepLog().pauses, 1u);
  EXPECT_EQ(plat::ManualSleepLog().calls, 0u) << "and logs no sleep";
  plat::UseRealClock();
}

// The clock moves by the step after each read: 10, then 12, leaving 14; the sleeps add 5 and 0, so
// the third read gives 19. Sleep(0) still counts as a call and becomes the last length logged.
TEST(Clock, ManualClockStepsAndRecordsSleeps) {
  plat::UseManualClock(10, 2);
  EXPECT_EQ(plat::timeGetTime(), 10u);
  EXPECT_EQ(plat::timeGetTime(), 12u);
  plat::Sleep(5);
  plat::Sleep(0);
  EXPECT_EQ(plat::timeGetTime(), 19u);
  EXPECT_EQ(plat::ManualSleepLog().calls, 2u);
  EXPECT_EQ(plat::ManualSleepLog().totalMs, 5u);
  EXPECT_EQ(plat::ManualSleepLog().lastMs, 0u);
  plat::UseRealClock();
}

// Each test gets a fresh window whose procedure logs what reaches it. SDL events pushed by a test
// turn into messages when PeekMessage pumps them, and they reach the procedure only if the test
// dispatches them. So take() shows what was queued, while seen shows what was sent directly or
// dispatched.
class WindowTest : public ::testing::Test {
 protected:
  // Logs before forwarding, so a message sent from inside the default handling lands after the one
  // that caused it. Being static, it has no test object, which is why seen is static too.
  static intptr_t record(void*, uint32_t m, uintptr_t w, intptr_t l) {
    seen.push_back({m, w, l});
    return plat::DefWindowProc(m, w, l);
  }
  void SetUp() override {
    // seen outlives each test object, so it must be emptied before creation sends its first
    // messages.
    seen.clear();
    plat::SetWindowProc(record);
    ASSERT_NE(plat::CreateMainWindow(KO_CP932("ベルモコ！"), 800, 600, 0), nullptr);
    plat::ShowMainWindow(1);
    // Drops whatever creation and showing queued, since the tests count messages exactly.
    plat::ClearMessageQueue();
    plat::ClearKeyTable();
  }
  void TearDown() override {
    // Also runs after tests that have already destroyed the window themselves.
    plat::DestroyWindow();
    plat::ClearMessageQueue();
  }
  // Takes messages off without dispatching them, so neither the procedure nor the key table
  // changes.
  std::vector<plat::Msg> take() {
    std::vector<plat::Msg> out;
    plat::Msg m;
    while (plat::PeekMessage(&m)) out.push_back(m);
    return out;
  }
  // The modifiers travel in the event itself, so a case can claim Alt is held without an earlier
  // Alt press.
  static void pushKey(bool down, SDL_Keycode sym, SDL_Scancode scan, Uint16 mod) {
    SDL_Event e = {};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scan;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  static inline std::vector<plat::Msg> seen;
};

TEST_F(WindowTest, CreationAndShowingCallTheProcedureDirectly) {
  // SetUp has already made a window; it goes first, and the log is emptied, so that entries 0 and
  // 1 belong to the new one.
  plat::DestroyWindow();
  seen.clear();
  ASSERT_NE(plat::CreateMainWindow("t", 800, 600, 0), nullptr);
  plat::ShowMainWindow(1);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0].message, plat::WM_MOVE);
  EXPECT_EQ(seen[1].message, plat::WM_ACTIVATEAPP);
  EXPECT_EQ(seen[1].wParam, 1u);
  int w = 0, h = 0;
  SDL_GetWindowSize(plat::SdlWindow(), &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  EXPECT_STREQ(SDL_GetWindowTitle(plat::SdlWindow()), "t");
  seen.clear();
  plat::DestroyWindow();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].message, plat::WM_DESTROY);
  EXPECT_EQ(plat::SdlWindow(), nullptr);
}

TEST_F(WindowTest, TitleIsConvertedToUtf8) {
  // SetUp passes the title as CP932, while SDL holds UTF-8. Escaped bytes keep the expected text
  // independent of the source encoding.
  EXPECT_STREQ(SDL_GetWindowTitle(plat::SdlWindow()),
               "\xE3\x83\x99\xE3\x83\xAB\xE3\x83\xA2\xE3\x82\xB3\xEF\xBC\x81");
}

TEST_F(WindowTest, KeysBecomeKeyAndSystemKeyMessages) {
  // Alt makes a key a system key, but Ctrl held with it makes it ordinary again. F10 is a system
  // key without Alt, and releasing Alt is one even though its modifier is already gone. Left and
  // right modifier keys share one code.
  const struct {
    bool down;
    SDL_Keycode sym;
    SDL_Scancode scan;
    Uint16 mod;
    uint32_t message;
    uintptr_t vk;
  } cases[] = {
      {true, SDLK_LEFT, SDL_SCANCODE_LEFT, 0, plat::WM_KEYDOWN, plat::VK_LEFT},
      {false, SDLK_LEFT, SDL_SCANCODE_LEFT, 0, plat::WM_KEYUP, plat::VK_LEFT},
      // Letters from the keycode (an AZERTY 'a' sits where Q is).
      {true, SDLK_a, SDL_SCANCODE_Q, 0, plat::WM_KEYDOWN, 'A'},
      {true, SDLK_1, SDL_SCANCODE_1, 0, plat::WM_KEYDOWN, '1'},
      {true, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT, plat::WM_KEYDOWN, plat::VK_SHIFT},
      {true, SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL, plat::WM_KEYDOWN, plat::VK_CONTROL},
      {true, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, plat::WM_SYSKEYDOWN, plat::VK_MENU},
      {false, SDLK_LALT, SDL_SCANCODE_LALT, 0, plat::WM_SYSKEYUP, plat::VK_MENU},
      {true, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT, plat::WM_SYSKEYDOWN, plat::VK_F4},
      {true, SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT | KMOD_LCTRL, plat::WM_KEYDOWN, plat::VK_F4},
      {true, SDLK_F10, SDL_SCANCODE_F10, 0, plat::WM_SYSKEYDOWN, plat::VK_F10},
      {true, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, plat::WM_KEYDOWN, plat::VK_ESCAPE},
  };
  for (auto c : cases) pushKey(c.down, c.sym, c.scan, c.mod);
  auto msgs = take();
  // One message per event; the loop below indexes both lists, so a mismatch has to stop the test
  // here.
  ASSERT_EQ(msgs.size(), std::size(cases));
  for (size_t i = 0; i < msgs.size(); ++i) {
    EXPECT_EQ(msgs[i].message, cases[i].message) << i;
    EXPECT_EQ(msgs[i].wParam, cases[i].vk) << i;
  }
}

TEST_F(WindowTest, KeyTableFollowsDispatchNotArrival) {
  pushKey(true, SDLK_c, SDL_SCANCODE_C, 0);
  plat::Msg m;
  ASSERT_EQ(plat::PeekMessage(&m), 1);
  // 0x80 is the down bit; the mask leaves the toggle bit out of the check.
  EXPECT_EQ(plat::GetKeyState('C') & 0x80, 0) << "taken, not yet handed to the procedure";
  plat::DispatchMessage(m);
  EXPECT_NE(plat::GetKeyState('C') & 0x80, 0);
  plat::InjectKey('C', 0);
  ASSERT_EQ(plat::PeekMessage(&m), 1);
  EXPECT_EQ(m.message, plat::WM_KEYUP);
  plat::DispatchMessage(m);
  EXPECT_EQ(plat::GetKeyState('C') & 0x80, 0);
}

TEST_F(WindowTest, MouseEventsAndDoubleClicks) {
  SDL_Event e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 5;
  e.motion.y = 7;
  SDL_PushEvent(&e);
  // A second click becomes a double click, a third is a plain press again, and a release ignores
  // the count.
  const struct {
    Uint8 button, clicks;
    bool down;
    uint32_t message;
  } buttons[] = {
      {SDL_BUTTON_LEFT, 1, true, plat::WM_LBUTTONDOWN},
      {SDL_BUTTON_LEFT, 1, false, plat::WM_LBUTTONUP},
      {SDL_BUTTON_LEFT, 2, true, plat::WM_LBUTTONDBLCLK},
      {SDL_BUTTON_LEFT, 3, true, plat::WM_LBUTTONDOWN},
      {SDL_BUTTON_RIGHT, 2, true, plat::WM_RBUTTONDBLCLK},
      {SDL_BUTTON_RIGHT, 2, false, plat::WM_RBUTTONUP},
  };
  for (auto b : buttons) {
    SDL_Event be = {};
    be.type = b.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    be.button.button = b.button;
    be.button.clicks = b.clicks;
    be.button.x = 3;
    be.button.y = 4;
    SDL_PushEvent(&be);
  }
  auto msgs = take();
  // The motion gives two messages, so the button messages start at index 2.
  ASSERT_EQ(msgs.size(), 2 + std::size(buttons));
  EXPECT_EQ(msgs[0].message, plat::WM_SETCURSOR) << "before each move inside the client";
  EXPECT_EQ(msgs[1].message, plat::WM_MOUSEMOVE);
  EXPECT_EQ(msgs[1].lParam, plat::MakeLParam(5, 7));
  for (size_t i = 0; i < std::size(buttons); ++i) {
    EXPECT_EQ(msgs[2 + i].message, buttons[i].message) << i;
    EXPECT_EQ(msgs[2 + i].lParam, plat::MakeLParam(3, 4));
  }
}

TEST_F(WindowTest, PostedMessagesKeepTheirPlaceAndHooksRun) {
  pushKey(true, SDLK_v, SDL_SCANCODE_V, 0);
  // The key press is still an SDL event at this point. Posting pumps SDL first, so the press is
  // queued ahead of the posted message and the release after it.
  plat::PostMessage(plat::WM_USER + 1, 2, 3);
  pushKey(false, SDLK_v, SDL_SCANCODE_V, 0);
  // Static, so the hook can reach it without a capture; the reset covers a repeated run in the
  // same process.
  static int hookRuns;
  hookRuns = 0;
  plat::AddPumpHook([] { ++hookRuns; });
  auto msgs = take();
  ASSERT_EQ(msgs.size(), 3u);
  EXPECT_EQ(msgs[0].message, plat::WM_KEYDOWN);
  EXPECT_EQ(msgs[1].message, plat::WM_USER + 1);
  EXPECT_EQ(msgs[2].message, plat::WM_KEYUP);
  EXPECT_GT(hookRuns, 0);
}

TEST_F(WindowTest, CloseEventsAndFocus) {
  SDL_Event e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&e);  // already active since showing: no second activation
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&e);
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&e);
  auto msgs = take();
  // Four events give three messages, because the first focus gain changes nothing.
  ASSERT_EQ(msgs.size(), 3u);
  EXPECT_EQ(msgs[0].message, plat::WM_ACTIVATEAPP);
  EXPECT_EQ(msgs[0].wParam, 0u);
  EXPECT_EQ(msgs[1].message, plat::WM_ACTIVATEAPP);
  EXPECT_EQ(msgs[1].wParam, 1u);
  EXPECT_EQ(msgs[2].message, plat::WM_CLOSE);
  // The default handling of the close destroys the window, which sends WM_DESTROY.
  seen.clear();
  plat::DispatchMessage(msgs[2]);
  // Entry 0 is the WM_CLOSE itself, logged before the default handling sends the second.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].message, plat::WM_DESTROY);
  EXPECT_EQ(plat::SdlWindow(), nullptr);
}

TEST_F(WindowTest, HookThatPostsDoesNotRecurse) {
  static int runs;
  runs = 0;
  plat::AddPumpHook([] {
    ++runs;
    plat::PostMessage(plat::WM_USER + 7, 0, 0);  // posting pumps again
  });
  // A single peek is enough: its pump runs the hook, whose post pumps again without running the
  // hook a second time. Draining with take() might not end, since a further pump can post another
  // message.
  plat::Msg m;
  ASSERT_EQ(plat::PeekMessage(&m), 1);
  EXPECT_EQ(m.message, plat::WM_USER + 7);
  EXPECT_EQ(runs, 1);
}
