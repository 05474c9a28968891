// SPDX-License-Identifier: Zlib
// The frame pacing on the real clock: the real main loop with an empty frame at rate 75 on
// SDL's dummy window for a few seconds. Prints the mean period against the 13 ms it aims
// at, the spread, and how much of one core the sleep-then-spin wait costs.
#include "machine_info.h"
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "system/pacing.h"
#include "system/shell.h"
#include "system/winproc.h"

static std::vector<double> starts;
static size_t wanted = 0;

static double nowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

static double cpuMs() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
         (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

static void emptyFrame() {
  starts.push_back(nowMs());
  if (starts.size() == wanted) plat::PostMessage(plat::WM_CLOSE, 0, 0);
}

int main(int argc, char** argv) {
  PrintMachineInfo();
  double seconds = argc > 1 ? std::atof(argv[1]) : 4.0;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  koSystem::InitState();
  plat::SetWindowProc(koSystem::WindowProc);
  koSystem::windowOptions = 3;
  koSystem::fullScreen = 0;
  koSystem::mainWindow = plat::CreateMainWindow("pacing", 800, 600, 0);
  if (!koSystem::mainWindow) {
    std::fprintf(stderr, "no window\n");
    return 1;
  }
  plat::ShowMainWindow(1);
  koSystem::SetFrameRate(75);
  koSystem::currentScene = 1;
  koSystem::SetSceneFrame(emptyFrame);
  wanted = static_cast<size_t>(seconds * 1000.0 / koSystem::framePeriodMs) + 1;
  starts.reserve(wanted);
  koSystem::ResetFrameClock();
  double cpu0 = cpuMs(), wall0 = nowMs();
  koSystem::MainLoop();
  double cpu = cpuMs() - cpu0, wall = nowMs() - wall0;

  // The first period starts at the rate's set-up, not at a frame: leave it out.
  std::vector<double> periods;
  for (size_t i = 1; i < starts.size(); ++i) periods.push_back(starts[i] - starts[i - 1]);
  double sum = 0, sq = 0;
  for (double p : periods) sum += p;
  double mean = sum / periods.size();
  for (double p : periods) sq += (p - mean) * (p - mean);
  std::sort(periods.begin(), periods.end());
  double sd = std::sqrt(sq / periods.size());
  auto pct = [&](double q) { return periods[static_cast<size_t>(q * (periods.size() - 1))]; };
  std::printf("info pacing_frames %zu frames\n", starts.size());
  std::printf("info pacing_period_mean %.4f ms\n", mean);
  std::printf("info pacing_period_stddev %.4f ms\n", sd);
  std::printf("info pacing_period_min %.4f ms\n", periods.front());
  std::printf("info pacing_period_p01 %.4f ms\n", pct(0.01));
  std::printf("info pacing_period_p99 %.4f ms\n", pct(0.99));
  std::printf("info pacing_period_max %.4f ms\n", periods.back());
  std::printf("info pacing_cpu_share %.4f core\n", cpu / wall);
  std::printf("ratio pacing_period_vs_13ms %.4f\n", mean / 13.0);
  return 0;
}
