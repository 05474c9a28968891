// SPDX-License-Identifier: Zlib
// The enemies: spawning, the wander draw, the chase radius, the shooter's range and firing
// rhythm, the knocked-down lying column and the comeback.
#include <cmath>
#include <cstdlib>

#include "game/enemies.h"
#include "game/game.h"
#include "game/followers.h"
#include "game/princess.h"
#include "game/shots.h"
#include "game_fixture.h"

namespace {

class EnemyRules : public GameRules {
 protected:
  void SetUp() override {
    GameRules::SetUp();
    InitPrincess();
    princess.x = 2000;  // out of every range unless a test moves her
    princess.y = 2000;
  }
  // The enemy steps of one game frame, in the frame's order.
  static void Frame() { UpdateEnemiesAndShots(); }
};

TEST_F(EnemyRules, SpawnedOnTheFirstFrameAfterTheirUpdates) {
  UpdateShooter();
  EXPECT_EQ(shooter.state, 0);  // the update before the respawn finds it absent
  RespawnEnemy(2);
  EXPECT_EQ(shooter.state, 1);
  EXPECT_EQ(shooter.shotKind, 401);
  UpdateSentry();
  RespawnEnemy(4);
  UpdateWalker(1);
  RespawnEnemy(1);
  UpdateWalker(3);
  RespawnEnemy(3);
  const float spawn[4][2] = {{300, 240}, {340, 240}, {380, 240}, {340, 310}};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(EnemyState(k), 1) << k;
    EXPECT_EQ(enemyX[k - 1], spawn[k - 1][0]);
    EXPECT_EQ(enemyY[k - 1], spawn[k - 1][1]);
  }
  // Nothing of the first frame moved a walker: its wander starts on the second.
  EXPECT_EQ(walkers[0].wanderTimer, 0);
  UpdateWalker(1);
  EXPECT_GT(walkers[0].wanderTimer, 0);
}

TEST_F(EnemyRules, WanderDrawOfTheLastFourEntriesStands) {
  // Find a seed whose first draw is entry 96 to 99.
  unsigned seed = 1;
  for (; seed < 100000; ++seed) {
    std::srand(seed);
    if (std::rand() % 100 >= 96) break;
  }
  ASSERT_LT(seed, 100000u);
  Frame();  // spawn
  std::srand(seed);
  float x = enemyX[0], y = enemyY[0];
  for (int f = 0; f < 119; ++f) UpdateWalker(1);
  EXPECT_GE(walkers[0].randomIndex, 96);
  EXPECT_EQ(walkers[0].wanderType, 0);
  EXPECT_EQ(walkers[0].moving, 0);
  EXPECT_EQ(enemyX[0], x);
  EXPECT_EQ(enemyY[0], y);
  // Standing shows columns 0 and 1 only.
  EXPECT_LE(walkers[0].animFrame, 1);
}

TEST_F(EnemyRules, WanderCycleWalksTwoSecondsAndStandsOne) {
  Frame();
  Walker& w = walkers[0];
  UpdateWalker(1);
  w.wanderType = 1;  // right, whatever the draw gave
  float x = enemyX[0];
  int moves = 0;
  for (int f = 0; f < 170; ++f) {
    float before = enemyX[0];
    UpdateWalker(1);
    if (enemyX[0] != before) ++moves;
    if (f == 0) EXPECT_EQ(w.sheetRow, 2);
  }
  EXPECT_GT(enemyX[0], x);
  // 2 s of the 3 s cycle at 50 px/s.
  EXPECT_NEAR(moves, 118, 2);
  EXPECT_NEAR(enemyX[0] - x, 50 * 118 / 60.0, 3);
  EXPECT_EQ(w.wanderType, 0);
}

TEST_F(EnemyRules, WalkerAtTheRightLimitWalksOnTheSpot) {
  Frame();
  Walker& w = walkers[1];
  enemyX[2] = 740;
  w.sheetRow = 3;
  w.wanderTimer = 0.5;
  w.directionChosen = 1;
  w.wanderType = 1;
  for (int f = 0; f < 40; ++f) UpdateWalker(3);
  EXPECT_EQ(enemyX[2], 740);
  EXPECT_EQ(w.sheetRow, 3);
  EXPECT_EQ(w.moving, 1);
  EXPECT_GE(w.animFrame, 1);  // walking columns 1 and 2
}

TEST_F(EnemyRules, ChaseRadiusIs150) {
  Frame();
  // Centre distance = (300 + 24) - (px + 48) horizontally.
  // Her position is set from the walker's, which may have moved less than 1 px since.
  princess.y = enemyY[0] + 24 - 48;
  princess.x = enemyX[0] + 24 - 48 + 149;
  UpdateWalker(1);
  EXPECT_EQ(walkers[0].state, 2);
  princess.y = enemyY[0] + 24 - 48;
  princess.x = enemyX[0] + 24 - 48 + 151;
  UpdateWalker(1);
  EXPECT_EQ(walkers[0].state, 1);
  EXPECT_EQ(walkers[0].attackPhase, 0);
}

TEST_F(EnemyRules, ChasingWalkerHeadsForHerAndPlaysTheCloseRangeColumns) {
  Frame();
  princess.y = 240 + 24 - 48;
  princess.x = 300 + 24 - 48 + 100;
  UpdateWalker(1);
  ASSERT_EQ(walkers[0].state, 2);
  float x = enemyX[0];
  for (int f = 0; f < 30; ++f) UpdateWalker(1);
  EXPECT_GT(enemyX[0], x);
  EXPECT_EQ(walkers[0].sheetRow, 2);  // right
  // Close by (under 24 px): it stands and counts columns up to 5.
  enemyX[0] = princess.x + 48 - 24 - 10;
  enemyY[0] = princess.y + 48 - 24;
  UpdateWalker(1);
  x = enemyX[0];
  int highest = 0;
  for (int f = 0; f < 200; ++f) {
    UpdateWalker(1);
    if (walkers[0].animFrame > highest) highest = walkers[0].animFrame;
  }
  EXPECT_EQ(enemyX[0], x);
  EXPECT_EQ(highest, 5);
}

TEST_F(EnemyRules, ShooterFiresAt272NotAt273) {
  Frame();
  princess.y = 240 + 24 - 48;
  princess.x = 340 + 24 - 48 + 273;
  UpdateShooter();
  EXPECT_EQ(shooter.firing, 0);
  princess.x = 340 + 24 - 48 + 272;
  UpdateShooter();
  EXPECT_EQ(shooter.firing, 1);
}

TEST_F(EnemyRules, FirstShotOneAndAHalfToTwoSecondsThenEveryTwoAndAHalf) {
  Frame();
  // She stands below the shooter, well within range.
  princess.x = 340 + 24 - 48;
  princess.y = 240 + 24 - 48 + 200;
  int shotFrames[3];
  int shots = 0;
  int frame = 0;
  while (shots < 3 && frame < 1000) {
    int before = CountActiveShots();
    UpdateShooter();
    ++frame;
    if (CountActiveShots() > before) shotFrames[shots++] = frame;
  }
  ASSERT_EQ(shots, 3);
  EXPECT_GE(shotFrames[0], 90);
  EXPECT_LE(shotFrames[0], 121);
  EXPECT_NEAR(shotFrames[1] - shotFrames[0], 150, 2);
  EXPECT_NEAR(shotFrames[2] - shotFrames[1], 150, 2);
  // Aimed down at her: the shot flies straight down.
  EXPECT_NEAR(shotPool[0].vy, 200, 0.1);
}

TEST_F(EnemyRules, KnockedDownEnemiesLieBlinkAndComeBack) {
  Frame();
  walkers[0].sheetRow = 2;  // facing right
  walkers[1].sheetRow = 0;  // facing down
  for (Walker& w : walkers) {  // standing this cycle, so the row stays
    w.directionChosen = 1;
    w.wanderType = 0;
  }
  // Flying follower 1 right on both walkers' paths.
  followerState[1] = 4;
  followers[1].x = 300 + 24 - 28;
  followers[1].y = 240 + 24 - 28;
  UpdateWalker(1);
  EXPECT_EQ(walkers[0].state, kEnemyDown);
  EXPECT_EQ(followerState[1], 5);  // followers 1 and 2 drop on a hit
  followerState[1] = 4;
  followers[1].x = 380 + 24 - 28;
  UpdateWalker(3);
  EXPECT_EQ(walkers[1].state, kEnemyDown);
  followerState[1] = 3;
  UpdateWalker(1);
  UpdateWalker(3);
  EXPECT_EQ(walkers[0].sheetRow, 4);
  EXPECT_EQ(walkers[0].animFrame, 1);
  EXPECT_EQ(walkers[1].sheetRow, 4);
  EXPECT_EQ(walkers[1].animFrame, 0);
  // Two seconds of lying, then absent, then back at the spawn point within 0.1 s.
  enemyX[0] = 100;
  int frames = 1;
  while (walkers[0].state == kEnemyDown && frames < 500) {
    UpdateWalker(1);
    RespawnEnemy(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 121, 1);
  int absent = 0;
  while (walkers[0].state == 0 && absent < 100) {
    UpdateWalker(1);
    RespawnEnemy(1);
    ++absent;
  }
  EXPECT_LE(absent, 7);
  EXPECT_EQ(walkers[0].state, 1);
  EXPECT_EQ(enemyX[0], 300);
}

}  // namespace
