// SPDX-License-Identifier: Zlib
// The library's own rand and srand against the C library's (reached as __real_rand and
// __real_srand, since this program is linked with the names wrapped): the same numbers for
// every seed, the same start without a seed, and draws from the C library's generator no
// longer move ours.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

extern "C" int __real_rand(void);
extern "C" void __real_srand(unsigned seed);

namespace {

// Drawn while the program starts, before any test seeds the generator.
const std::array<int, 64> drawnUnseeded = [] {
  std::array<int, 64> v{};
  for (int& n : v) n = std::rand();
  return v;
}();

std::vector<int> Ours(unsigned seed, int n) {
  std::srand(seed);
  std::vector<int> v(n);
  for (int& x : v) x = std::rand();
  return v;
}

std::vector<int> Theirs(unsigned seed, int n) {
  __real_srand(seed);
  std::vector<int> v(n);
  for (int& x : v) x = __real_rand();
  return v;
}

TEST(CRand, EverySeedGivesTheCLibrarysSequence) {
  // 0 is taken as 1; seeds above 2^31 - 1 count as negative in the seeding.
  const unsigned seeds[] = {0,          1,          2,          3,          7,          42,
                            127773,     16807,      1000003,    1767225600, 2147483646, 2147483647,
                            2147483648, 3000000000, 4294967294, 4294967295};
  for (unsigned seed : seeds) {
    std::vector<int> ours = Ours(seed, 5000), theirs = Theirs(seed, 5000);
    ASSERT_EQ(ours, theirs) << "seed " << seed;
    for (int x : ours) ASSERT_TRUE(x >= 0 && x <= RAND_MAX) << x;
  }
  EXPECT_EQ(RAND_MAX, 2147483647);
  EXPECT_EQ(Ours(0, 100), Ours(1, 100));
  EXPECT_NE(Ours(1, 100), Ours(2, 100));
  // A long run, well past the state's 31 words many times over.
  EXPECT_EQ(Ours(20260103, 1000000), Theirs(20260103, 1000000));
}

TEST(CRand, UnseededStartsAsSeedOne) {
  std::vector<int> first(drawnUnseeded.begin(), drawnUnseeded.end());
  EXPECT_EQ(first, Ours(1, 64));
  EXPECT_EQ(first, Theirs(1, 64));
}

// Reseeding starts over wherever the sequence was; the C library's draws leave ours be.
TEST(CRand, OnlyOurOwnCallsMoveTheSequence) {
  std::vector<int> straight = Ours(99, 200);
  std::srand(99);
  std::vector<int> mixed(200);
  __real_srand(5);
  for (int i = 0; i < 200; ++i) {
    for (int k = 0; k < i % 4; ++k) __real_rand();
    mixed[i] = std::rand();
  }
  EXPECT_EQ(mixed, straight);
  std::srand(99);
  for (int i = 0; i < 77; ++i) std::rand();
  EXPECT_EQ(Ours(99, 200), straight);
}

}  // namespace
