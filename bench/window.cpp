// SPDX-License-Identifier: Zlib
// The real game in a real window: belmoko unpaced under a private Xvfb server (started here;
// skipped where Xvfb is missing), a short and a long run, so the difference is frames alone
// without start-up. Prints the mean frame against the 13 ms frame period, the cores the game
// process itself uses (not the X server) and its peak resident memory.
//   bench_window [PATH_TO_BELMOKO]   (default: the build's own)
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

double nowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

bool exists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

std::string cpuModel() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("model name", 0) == 0) {
      size_t colon = line.find(':');
      if (colon != std::string::npos) return line.substr(line.find_first_not_of(" \t", colon + 1));
    }
  }
  return "unknown";
}

// VmHWM of a running process in kB; 0 when it cannot be read (the process has ended).
long peakKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

struct Result {
  bool ok = false;
  int status = -1;
  double wallMs = 0, cpuMs = 0;
  long peakKb = 0;
  std::string presentLine;
};

// One run of the game for the given number of frames; its own CPU time from wait4 (the
// renderer check's short-lived child counts in too, and cancels out between two runs), its
// peak memory from /proc while it runs (the game process alone).
Result runGame(const std::string& game, const std::string& dir, const std::string& display, int frames,
               const std::string& errPath) {
  Result r;
  const std::string count = std::to_string(frames);
  double start = nowMs();
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!freopen(errPath.c_str(), "w", stderr)) _exit(126);
    if (!freopen("/dev/null", "w", stdout)) _exit(126);
    execl(game.c_str(), game.c_str(), "--no-wait", "--seed", "1", "--frames", count.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) return r;
  int status = 0;
  rusage use = {};
  for (;;) {
    long kb = peakKb(pid);
    r.peakKb = std::max(r.peakKb, kb);
    pid_t done = wait4(pid, &status, WNOHANG, &use);
    if (done == pid) break;
    if (nowMs() - start > 300000) {  // a hung game must not hang the benchmark
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &use);
      return r;
    }
    usleep(20000);
  }
  r.wallMs = nowMs() - start;
  r.cpuMs = (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1000.0 + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1000.0;
  r.status = status;
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::ifstream err(errPath);
  std::string line;
  while (std::getline(err, line)) {
    size_t at = line.find("present: ");
    if (at != std::string::npos && r.presentLine.empty()) r.presentLine = line.substr(at);
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  std::printf("info cpu %s\n", cpuModel().c_str());
  const std::string xvfb = "/usr/bin/Xvfb";
  if (access(xvfb.c_str(), X_OK) != 0) {
    std::printf("bench_window: Xvfb is not installed; skipped\n");
    return 0;
  }
  const std::string dir = KO_BUILD_DIR;
  std::string game = argc > 1 ? argv[1] : dir + "/belmoko";
  if (char* full = realpath(game.c_str(), nullptr)) {  // the game runs from the build folder
    game = full;
    std::free(full);
  }
  if (access(game.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "bench_window: cannot run %s\n", game.c_str());
    return 1;
  }

  int number = 0;
  for (int n = 400 + getpid() % 300; n < 800; n++) {
    if (!exists("/tmp/.X11-unix/X" + std::to_string(n)) && !exists("/tmp/.X" + std::to_string(n) + "-lock")) {
      number = n;
      break;
    }
  }
  if (number == 0) {
    std::fprintf(stderr, "bench_window: no free X display number\n");
    return 1;
  }
  const std::string display = ":" + std::to_string(number);
  std::printf("bench_window: starting Xvfb on %s (1024x768x24, no window manager)\n", display.c_str());
  std::fflush(stdout);
  pid_t server = fork();
  if (server == 0) {
    if (!freopen("/dev/null", "w", stderr)) _exit(126);
    execl(xvfb.c_str(), "Xvfb", display.c_str(), "-noreset", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
  for (int i = 0; i < 100 && !exists(socket); i++) usleep(50000);
  if (!exists(socket)) {
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    std::printf("bench_window: Xvfb did not start; skipped\n");
    return 0;
  }

  char errTemplate[] = "/tmp/ko_bench_window_XXXXXX";
  int fd = mkstemp(errTemplate);
  if (fd >= 0) close(fd);
  const std::string errPath = errTemplate;

  // Best of three for each length, alternating, so a busy moment hits both alike.
  const int shortFrames = 500, longFrames = 3500;
  Result bestShort, bestLong;
  bool failed = false;
  for (int round = 0; round < 3 && !failed; round++) {
    Result s = runGame(game, dir, display, shortFrames, errPath);
    Result l = runGame(game, dir, display, longFrames, errPath);
    if (!s.ok || !l.ok) {
      const Result& bad = s.ok ? l : s;
      std::fprintf(stderr, "bench_window: %s ended with status 0x%x\n", game.c_str(), bad.status);
      failed = true;
      break;
    }
    if (!bestShort.ok || s.wallMs < bestShort.wallMs) bestShort = s;
    if (!bestLong.ok || l.wallMs < bestLong.wallMs) bestLong = l;
  }
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  std::remove(errPath.c_str());
  if (failed) {
    std::fprintf(stderr, "bench_window: the game did not run to its last frame under Xvfb\n");
    return 1;
  }

  const double frames = longFrames - shortFrames;
  const double frameMs = (bestLong.wallMs - bestShort.wallMs) / frames;
  const double cores = (bestLong.cpuMs - bestShort.cpuMs) / (bestLong.wallMs - bestShort.wallMs);
  std::printf("# %s\n", bestLong.presentLine.empty() ? "(the game named no present path)" : bestLong.presentLine.c_str());
  std::printf("# %d frames unpaced: %.0f ms, %d frames: %.0f ms; %.3f ms a frame\n", longFrames, bestLong.wallMs,
              shortFrames, bestShort.wallMs, frameMs);
  std::printf("# goals without a GPU: ratio at most 0.06, at most 1.0 core, at most 90 MB\n");
  std::printf("ratio window_frame_vs_period %.4f\n", frameMs / 13.0);
  std::printf("info window_cpu_cores %.2f cores\n", cores);
  std::printf("info window_rss_mb %.1f MB\n", bestLong.peakKb / 1024.0);
  return 0;
}
