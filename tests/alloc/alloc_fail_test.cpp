// SPDX-License-Identifier: Zlib
// Running out of memory while the game plays: this binary replaces the global operator new,
// and after the game's set-up a policy makes allocations fail (all above a size, or every
// n-th). The frames must go on without an abort, and where every drawing path has a fallback
// that needs no memory (all allocations above a size fail) they must show the same pictures
// as a run where nothing fails. Each run is a child process, so both start from a fresh game.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <vector>

#include "draw/objects.h"
#include "draw/pack.h"
#include "draw/screen.h"
#include "game/game.h"
#include "game/game_screen.h"
#include "ko/cp932.h"
#include "platform/input.h"
#include "platform/notices.h"
#include "platform/window.h"
#include "support/own_process.h"
#include "system/shell.h"
#include "system/winproc.h"

// ---- the allocation hook

namespace {
size_t failAbove = 0;      // 0: no size limit
uint64_t failEvery = 0;    // 0: no count policy
uint64_t allocations = 0;  // counted while a policy is on
uint64_t refused = 0;

bool Refuse(size_t size) {
  if (failAbove == 0 && failEvery == 0) return false;
  ++allocations;
  bool no = (failAbove && size > failAbove) || (failEvery && allocations % failEvery == 0);
  refused += no;
  return no;
}

void* Allocate(size_t size, bool nothrow) {
  void* p = Refuse(size) ? nullptr : std::malloc(size ? size : 1);
  if (!p && !nothrow) throw std::bad_alloc();
  return p;
}
}  // namespace

void* operator new(size_t size) { return Allocate(size, false); }
void* operator new[](size_t size) { return Allocate(size, false); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size, true); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size, true); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

// The game set up as its entry does, then `frames` frames with a fixed key script; writes
// one hash of the back buffer per frame to fd and the count of refused allocations last.
void PlayChild(int fd, int frames, size_t above, uint64_t every) {
  if (chdir(KO_BUILD_DIR) != 0) _exit(3);  // map_data.txt is read from the working folder
  std::srand(3);
  StartGameScreen();
  if (!koSystem::mainWindow) _exit(4);
  const int keys[] = {0x25, 0x26, 0x27, 0x28, 'V', 'C', '1', '2', '3', '4'};
  bool down[10] = {};
  std::mt19937 rng(11);
  failAbove = above;
  failEvery = every;
  for (int i = 0; i < frames; ++i) {
    if (rng() % 5 == 0) {
      int k = static_cast<int>(rng() % 10);
      down[k] = !down[k];
      plat::SetKeyDown(keys[k], down[k]);
    }
    GameFrame();
    uint64_t h = 1469598103934665603ull;
    uint16_t* mem = nullptr;
    int32_t pitch = 0;
    if (koDraw::LockBackBuffer(&mem, &pitch)) {
      // Four pixels a step: the sanitizer build runs this unoptimised, every frame.
      const size_t rowBytes = static_cast<size_t>(koDraw::screenWidth) * 2;
      for (int32_t y = 0; y < koDraw::screenHeight; ++y) {
        const uint8_t* row = reinterpret_cast<const uint8_t*>(mem) + static_cast<int64_t>(y) * pitch;
        size_t x = 0;
        for (; x + 8 <= rowBytes; x += 8) {
          uint64_t v;
          std::memcpy(&v, row + x, 8);
          h = (h ^ v) * 1099511628211ull;
        }
        for (; x < rowBytes; ++x) h = (h ^ row[x]) * 1099511628211ull;
      }
      koDraw::UnlockBackBuffer();
    }
    if (write(fd, &h, sizeof h) != sizeof h) _exit(5);
  }
  uint64_t n = refused;
  failAbove = 0, failEvery = 0;
  if (write(fd, &n, sizeof n) != sizeof n) _exit(5);
  _exit(0);
}

struct Outcome {
  int status = -1;
  std::vector<uint64_t> hashes;
  uint64_t refused = 0;
};

// A run under one policy: its own child process, started by Play.
struct Policy {
  size_t above;
  uint64_t every;
};

// Plays every policy at once, each in a child of its own, and gathers their outcomes in order.
std::vector<Outcome> Play(int frames, const std::vector<Policy>& policies) {
  struct Started {
    pid_t pid = -1;
    int fd = -1;
  };
  std::vector<Started> started;
  for (const Policy& policy : policies) {
    Started child;
    int fds[2];
    if (pipe(fds) == 0) {
      child.pid = fork();
      if (child.pid == 0) {
        close(fds[0]);
        for (const Started& other : started) close(other.fd);
        PlayChild(fds[1], frames, policy.above, policy.every);
      }
      close(fds[1]);
      if (child.pid > 0) {
        child.fd = fds[0];
      } else {
        close(fds[0]);
      }
    }
    started.push_back(child);
  }
  // A child writes a few kilobytes, less than a pipe holds: read one after another.
  std::vector<Outcome> outcomes;
  for (const Started& child : started) {
    Outcome run;
    std::vector<uint64_t> got;
    uint64_t v;
    if (child.fd >= 0) {
      while (read(child.fd, &v, sizeof v) == sizeof v) got.push_back(v);
      close(child.fd);
    }
    if (child.pid > 0) waitpid(child.pid, &run.status, 0);
    if (!got.empty()) {
      run.refused = got.back();
      got.pop_back();
    }
    run.hashes = got;
    outcomes.push_back(run);
  }
  return outcomes;
}

constexpr int kFrames = 600;

class OutOfMemory : public OwnProcessTest {};

TEST_F(OutOfMemory, GamePlaysOnWithTheSamePictures) {
  const std::vector<Policy> policies = {{0, 0}, {65536, 0}, {4096, 0}};
  const std::vector<Outcome> runs = Play(kFrames, policies);
  const Outcome& plain = runs[0];
  ASSERT_EQ(plain.status, 0);
  ASSERT_EQ(plain.hashes.size(), size_t(kFrames));
  for (size_t p = 1; p < policies.size(); ++p) {
    SCOPED_TRACE(policies[p].above);
    const Outcome& starved = runs[p];
    EXPECT_EQ(starved.status, 0) << "the game did not play to the end";
    EXPECT_GT(starved.refused, 0u) << "no allocation was refused: the policy proves nothing";
    ASSERT_EQ(starved.hashes.size(), size_t(kFrames));
    for (int i = 0; i < kFrames; ++i) ASSERT_EQ(starved.hashes[i], plain.hashes[i]) << "frame " << i;
  }
}

// Small allocations failing too, or every n-th one, reach the paths whose only fallback
// draws less (a font that cannot be made draws no text): the game still plays to the end.
TEST_F(OutOfMemory, GamePlaysOnWhenSmallAllocationsFail) {
  const std::vector<Policy> policies = {{256, 0}, {0, 2}, {0, 7}};
  const std::vector<Outcome> runs = Play(kFrames, policies);
  for (size_t p = 0; p < policies.size(); ++p) {
    SCOPED_TRACE(testing::Message() << policies[p].above << " " << policies[p].every);
    const Outcome& starved = runs[p];
    EXPECT_EQ(starved.status, 0) << "the game did not play to the end";
    EXPECT_GT(starved.refused, 0u);
    EXPECT_EQ(starved.hashes.size(), size_t(kFrames));
  }
}

// A picture load that cannot allocate fails with its own box; the program runs on and the
// same load succeeds once memory is there again. A pack build says it failed.
TEST_F(OutOfMemory, LoadWithoutMemoryShowsItsBox) {
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(KO_BUILD_DIR) != 0) _exit(3);
    plat::SetWindowProc(koSystem::WindowProc);
    koSystem::InitState();
    koSystem::windowWidth = 800;
    koSystem::windowHeight = 600;
    koSystem::mainWindow = plat::CreateMainWindow(GameTitle, 800, 600, 0);
    GameSetup();
    plat::UseNoticeSink(true);
    plat::ClearNotices();
    failAbove = 1024;
    int32_t starved = koDraw::LoadObject("BMP\\princess.bmp", 2);
    failAbove = 0;
    const auto& n = plat::Notices();
    bool boxed = n.size() == 1 && n[0].text == KO_CP932("koDraw::LoadObject : BMPファイルを読み込めません");
    int32_t fed = koDraw::LoadObject("BMP\\princess.bmp", 2);
    // Building a pack without memory for its names says so and fails.
    plat::ClearNotices();
    failAbove = 64;
    int32_t built = koDraw::Convert("starved.pak", "BMP", 0);
    failAbove = 0;
    bool told = n.size() == 1 && n[0].text.rfind("koDraw::Convert : ", 0) == 0;
    // With no memory at all, not even for the box's own text, the load still only fails.
    failEvery = 1;
    int32_t none = koDraw::LoadObject("BMP\\princess.bmp", 2);
    failEvery = 0;
    _exit(starved == 0 && boxed && fed > 0 && built == 0 && told && none == 0 ? 0 : 7);
  }
  int status = -1;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << "the load aborted";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
