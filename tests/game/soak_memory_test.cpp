// SPDX-License-Identifier: Zlib
// Memory stays flat while the game runs: after the first thousand frames (and once every
// picture has been drawn, so the blitter's per-picture caches exist) the heap in use does not
// grow, whatever keys are pressed.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "draw/objects.h"
#include "draw/blit.h"
#include "draw/text.h"
#include "game/game.h"
#include "ko/cp932.h"
#include "platform/input.h"
#include "platform/notices.h"
#include "platform/window.h"
#include "support/sanitizer.h"
#include "system/pacing.h"
#include "system/shell.h"
#include "system/winproc.h"

#if defined(KO_UNDER_ASAN)
// GCC ships no header for the allocator interface; the runtime has the function.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
static size_t HeapInUse() { return __sanitizer_get_current_allocated_bytes(); }
#elif defined(__EMSCRIPTEN__)
static size_t HeapInUse() { return mallinfo().uordblks; }  // its allocator has no mallinfo2
#else
static size_t HeapInUse() { return mallinfo2().uordblks; }
#endif

namespace {

TEST(GameMemory, HeapFlatOverManyFramesWithRandomKeys) {
  ASSERT_EQ(chdir(KO_BUILD_DIR), 0);  // map_data.txt is read from the working folder
  plat::SetNoticesToStderr(true);
  plat::SetWindowProc(koSystem::WindowProc);
  koSystem::InitState();
  koSystem::windowWidth = 800;
  koSystem::windowHeight = 600;
  koSystem::mainWindow = plat::CreateMainWindow(GameTitle, 800, 600, 0);
  ASSERT_NE(koSystem::mainWindow, nullptr);
  plat::ShowMainWindow(1);
  std::srand(3);
  GameSetup();

  const int keys[] = {0x25, 0x26, 0x27, 0x28, 'V', 'C', '1', '2', '3', '4'};
  bool down[10] = {};
  std::mt19937 rng(11);
  auto frame = [&] {
    if (rng() % 5 == 0) {
      int k = static_cast<int>(rng() % 10);
      down[k] = !down[k];
      plat::SetKeyDown(keys[k], down[k]);
    }
    GameFrame();
  };
  for (int i = 0; i < 1000; ++i) frame();
  // Pictures first drawn later (a room not yet visited, the flight effect) build their
  // blitter caches once, on their second blit; draw each twice now, and every text glyph
  // the game uses.
  for (int pass = 0; pass < 2; ++pass) {
    for (int object = koDraw::kFirstUserObject; object < koDraw::kImageObjectCount; ++object) {
      const koDraw::ImageObject& o = koDraw::imageObjects[object];
      if (o.surface) koDraw::Draw(0, 0, object, 0, 0, o.width, o.height);
    }
  }
  koDraw::Printf(0, 0, KO_CP932("あたった！！ -0123456789."));
  size_t before = HeapInUse();
#if defined(KO_UNDER_ASAN) || defined(__EMSCRIPTEN__)
  const int frames = 5000;  // a shorter soak where each frame costs several times more
#else
  const int frames = 20000;
#endif
  for (int i = 0; i < frames; ++i) frame();
  size_t after = HeapInUse();
  EXPECT_LT(after, before + 8192) << before << " bytes in use after 1000 frames, " << after
                                  << " after " << frames << " more";
  EXPECT_EQ(gameFrameCount, 1000 + frames);
}

}  // namespace
