// SPDX-License-Identifier: Zlib
// The fixture of suites whose tests check what a process of their own does (the game, a tool,
// an X server, a forked child): the tests run before them in this program cannot change that,
// so the whole and shuffled runs of scripts/test_orders.sh, which set KO_ORDER_RUN, leave them
// to ctest, which runs each of them once. A fixture with its own SetUp calls this one first
// and returns when the test is skipped.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>

class OwnProcessTest : public testing::Test {
 protected:
  void SetUp() override {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "starts its own process: a wasm program under node has none";
#endif
    if (std::getenv("KO_ORDER_RUN")) GTEST_SKIP() << "starts its own process: ctest runs it";
  }
};
