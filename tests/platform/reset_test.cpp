// SPDX-License-Identifier: Zlib
// The platform reset leaves nothing of what a test set up: no window, hook, queued message or
// pressed key, no sounding buffer, no surface, lock, notice or manual time, and SDL shut down.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/instance.h"
#include "platform/messages.h"
#include "platform/notices.h"
#include "platform/reset.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace {

// A looping full-scale 16-bit mono buffer at the mix rate, playing.
plat::SoundBuffer PlayingBuffer() {
  uint8_t fmt[18] = {1, 0, 1, 0};
  uint32_t rate = plat::kMixRate, avg = rate * 2;
  std::memcpy(fmt + 4, &rate, 4);
  std::memcpy(fmt + 8, &avg, 4);
  fmt[12] = 2;
  fmt[14] = 16;
  plat::SoundBuffer b = 0;
  EXPECT_EQ(plat::AudioCreateBuffer(fmt, sizeof fmt, 960, 0, &b), plat::DS_OK);
  void *p1, *p2;
  uint32_t n1, n2;
  EXPECT_EQ(plat::AudioLock(b, 0, 960, &p1, &n1, &p2, &n2), plat::DS_OK);
  std::memset(p1, 0x40, n1);
  plat::AudioUnlock(b, p1, n1, p2, n2);
  plat::AudioPlay(b, 1);
  return b;
}

float Loudest(int frames) {
  std::vector<float> out(2 * frames);
  plat::AudioRender(out.data(), frames);
  float m = 0;
  for (float v : out) m = std::max(m, std::fabs(v));
  return m;
}

int32_t CountFonts() {
  return plat::EnumFonts([](const char*, uint8_t, void*) { return true; }, nullptr);
}

TEST(PlatformReset, LeavesNothingOfAFinishedTest) {
  const std::string lockName = "ko-reset-" + std::to_string(getpid()) + ":KoMutex";
  // What tests leave behind.
  plat::SetClockBase(0x7FFFFFFFu);
  plat::UseManualClock(5, 1);
  plat::UseNoticeSink(true);
  plat::ShowErrorNotice("text", "caption");
  plat::QueueAnswer(1);
  plat::SetWindowProc([](void*, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; });
  ASSERT_NE(plat::CreateMainWindow("reset", 320, 240, 0), nullptr);
  // A hook that posts on every pump: left in place it makes every later drain endless.
  plat::AddPumpHook([] { plat::PostMessage(plat::WM_USER + 3, 0, 0); });
  plat::PostMessage(plat::WM_USER + 1, 0, 0);
  plat::SetKeyDown('A', 1);
  plat::AudioSetManual(1);
  ASSERT_EQ(plat::AudioOpen(), 1);
  plat::SoundBuffer b = PlayingBuffer();
  ASSERT_GT(Loudest(64), 0.4f);
  plat::SetDisplayLayout(plat::PixelLayout::RGB555);
  ASSERT_NE(plat::CreateSurface(16, 16, plat::DDSCAPS_OFFSCREENPLAIN), nullptr);
  const char* names[] = {"Fake"};
  const uint8_t sets[] = {0};
  plat::SetFontListForTests(names, sets, 1);
  int32_t handle = 0;
  ASSERT_EQ(plat::AcquireInstanceLock(lockName.c_str(), &handle), 1);

  plat::ResetPlatform();

  EXPECT_FALSE(plat::ManualClockOn());
  EXPECT_LT(plat::timeGetTime(), 0x7FFFFFFFu) << "base back to 0";
  EXPECT_FALSE(plat::NoticeSinkOn());
  EXPECT_TRUE(plat::Notices().empty());
  EXPECT_EQ(plat::SdlWindow(), nullptr);
  EXPECT_EQ(SDL_WasInit(0), 0u);
  plat::Msg m;
  EXPECT_EQ(plat::PeekMessage(&m), 0) << "message " << m.message << " still queued or posted";
  EXPECT_EQ(plat::GetKeyState('A'), 0);
  EXPECT_EQ(plat::AudioIsOpen(), 0);
  EXPECT_EQ(plat::DisplayLayout(), plat::PixelLayout::RGB565);
  EXPECT_GT(CountFonts(), 1) << "the installed faces, not the test list";

  // The device opens again, and the old buffer is gone rather than still sounding.
  plat::AudioSetManual(1);
  ASSERT_EQ(plat::AudioOpen(), 1);
  uint32_t status = 0;
  EXPECT_NE(plat::AudioGetStatus(b, &status), plat::DS_OK);
  EXPECT_EQ(Loudest(64), 0.0f);
  // The lock was let go: the same name can be taken again.
  EXPECT_EQ(plat::AcquireInstanceLock(lockName.c_str(), &handle), 1);
  plat::ResetPlatform();
  unlink((std::string(getenv("XDG_RUNTIME_DIR") ? getenv("XDG_RUNTIME_DIR") : "/tmp") + "/" +
          lockName)
             .c_str());
}

}  // namespace
