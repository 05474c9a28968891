// SPDX-License-Identifier: Zlib
// Game frames headless and without pacing, against the 13 ms frame period the game's frame
// rate of 75 gives: with the present, without it, and the one-off world pre-render.
#include "machine_info.h"
#include <unistd.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "game/game.h"
#include "game/world.h"
#include "platform/notices.h"
#include "platform/window.h"
#include "system/pacing.h"
#include "system/shell.h"
#include "system/winproc.h"

// <chrono> cannot be built with the CP932 execution character set (its micro sign).
static double NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

int main() {
  PrintMachineInfo();
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (chdir(KO_BUILD_DIR) != 0) {
    std::fprintf(stderr, "cannot enter %s\n", KO_BUILD_DIR);
    return 1;
  }
  plat::SetNoticesToStderr(true);
  plat::SetWindowProc(koSystem::WindowProc);
  koSystem::InitState();
  koSystem::windowWidth = 800;
  koSystem::windowHeight = 600;
  koSystem::mainWindow = plat::CreateMainWindow(GameTitle, 800, 600, 0);
  plat::ShowMainWindow(1);
  std::srand(1);
  GameSetup();
  koSystem::timerWaitEnabled = 0;

  // The first frame reads the map and pre-renders it; time the pre-render on its own.
  GameFrame();
  double start = NowMs();
  PrerenderWorld();
  double prerenderMs = (NowMs() - start);

  const int frames = 3000;
  const double periodMs = 1000 / 75;  // the frame wait's integer period
  start = NowMs();
  for (int i = 0; i < frames; ++i) GameFrame();
  double withPresent = (NowMs() - start) / frames;
  start = NowMs();
  for (int i = 0; i < frames; ++i) GameFrameSteps();
  double withoutPresent = (NowMs() - start) / frames;

  std::printf("mean frame %.4f ms with the present, %.4f ms without\n", withPresent,
              withoutPresent);
  std::printf("ratio game_frame_vs_period %.4f\n", withPresent / periodMs);
  std::printf("ratio game_frame_nopresent_vs_period %.4f\n", withoutPresent / periodMs);
  std::printf("info prerender_ms %.2f ms\n", prerenderMs);
  return 0;
}
