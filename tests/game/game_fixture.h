// SPDX-License-Identifier: Zlib
// Shared set-up for the game's rule tests: every game record back to its start, the fixed
// frame step, all keys up.
#pragma once
#include <gtest/gtest.h>

#include "game/game.h"
#include "platform/input.h"
#include "system/shell.h"

class GameRules : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    koSystem::frameTime = 1.0f / 60;
    plat::ClearKeyTable();
  }
};

// Runs n game frames' worth of a step function.
template <typename F>
void RunFrames(int n, F step) {
  for (int i = 0; i < n; ++i) step();
}
