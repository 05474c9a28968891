// SPDX-License-Identifier: Zlib
// The C library's rand and srand, kept by the library itself. The library's interface link
// options wrap both names (--wrap=rand,--wrap=srand), so every call from the library, the
// game and the program lands here, while shared libraries in the process (a sound server's
// client draws numbers while it makes its folders) still reach the C library's own
// generator and can no longer move the game's sequence.
//
// The generator is the additive feedback one of the GNU C library, so a seed gives the
// numbers it always gave, now on any C library: 31 words, the first the seed (0 taken as 1)
// and each next 16807 times the one before modulo 2^31 - 1; then each step adds the word
// three places behind into the current one (modulo 2^32) and returns its top 31 bits. The
// first 310 steps after seeding are thrown away. Without a seed it is seeded with 1.
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace {

constexpr int kWords = 31;
constexpr int kLag = 3;
constexpr int kDiscarded = 10 * kWords;

struct Generator {
  uint32_t word[kWords] = {};
  int front = kLag;  // the word that is added into and returned
  int back = 0;      // the word added
};

constexpr int Step(Generator& g) {
  uint32_t v = g.word[g.front] += g.word[g.back];
  if (++g.front == kWords) g.front = 0;
  if (++g.back == kWords) g.back = 0;
  return static_cast<int>(v >> 1);
}

constexpr Generator Seeded(unsigned seed) {
  Generator g;
  if (seed == 0) seed = 1;
  g.word[0] = seed;
  // 16807 x mod (2^31 - 1) by Schrage's split, the seed read as a signed 32-bit number.
  // For a seed above 2^31 - 1 that is not the true residue, and must not be: these are the
  // words the C library makes.
  int64_t x = static_cast<int32_t>(seed);
  for (int i = 1; i < kWords; ++i) {
    int64_t hi = x / 127773, lo = x % 127773;
    x = 16807 * lo - 2836 * hi;
    if (x < 0) x += 2147483647;
    g.word[i] = static_cast<uint32_t>(x);
  }
  for (int i = 0; i < kDiscarded; ++i) Step(g);
  return g;
}

// Constant-initialised, so that a call before main already finds the seed-1 state.
constinit Generator generator = Seeded(1);
// The C library's rand may be called from any thread; so may this one.
constinit std::mutex generatorLock;

static_assert(RAND_MAX == 2147483647, "the sequence's range is the 31-bit one");

}  // namespace

extern "C" int __wrap_rand(void) {
  std::lock_guard<std::mutex> hold(generatorLock);
  return Step(generator);
}

extern "C" void __wrap_srand(unsigned seed) {
  Generator fresh = Seeded(seed);
  std::lock_guard<std::mutex> hold(generatorLock);
  generator = fresh;
}
