// SPDX-License-Identifier: Zlib
// One game frame on the real screen: the fixed 1/60 s step whatever time passed, the first
// frame bringing everything into play, and the key edge reaching the princess.
#include <gtest/gtest.h>

#include <cstring>

#include "game/enemies.h"
#include "game/followers.h"
#include "game/princess.h"
#include "game/world.h"
#include "game_screen.h"
#include "platform/input.h"
#include "system/shell.h"

namespace {

TEST(GameFrameOrder, FirstFramesAndTheFixedStep) {
  StartGameScreen();
  ResetGameState();
  plat::ClearKeyTable();
  koSystem::frameTime = 0.2f;  // a slow frame
  GameFrame();
  uint32_t bits;
  std::memcpy(&bits, &koSystem::frameTime, sizeof bits);
  EXPECT_EQ(bits, 0x3C888889u);
  EXPECT_EQ(worldLoaded, 1);
  EXPECT_EQ(princessStarted, 1);
  EXPECT_EQ(princess.x, 300);
  EXPECT_EQ(princess.y, 430);
  for (int i = 0; i < kFollowerCount; ++i) EXPECT_EQ(followerState[i], 3);
  for (int k = 1; k <= kEnemyCount; ++k) EXPECT_EQ(EnemyState(k), 1);

  // Right pushed: the frame of the push does not move her, the next moves 100/60 px, even
  // after 200 ms of real time.
  plat::SetKeyDown(0x27, 1);
  koSystem::frameTime = 0.2f;
  GameFrame();
  EXPECT_EQ(princess.keyRight, 1);
  EXPECT_EQ(princess.x, 300);
  koSystem::frameTime = 0.2f;
  GameFrame();
  EXPECT_EQ(princess.keyRight, 3);
  EXPECT_NEAR(princess.x, 300 + 100.0 / 60, 1e-4);
  EXPECT_EQ(princess.facing, 1);
  plat::SetKeyDown(0x27, 0);
  EXPECT_EQ(gameFrameCount, 3);
}

}  // namespace
