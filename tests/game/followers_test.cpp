// SPDX-License-Identifier: Zlib
// The followers: spawn, call, follow and wait, the strike and flight, knocking enemies down,
// blocking and the nearest free slot.
#include <cmath>

#include "game/enemies.h"
#include "game/followers.h"
#include "game/princess.h"
#include "game_fixture.h"

namespace {

class FollowerRules : public GameRules {
 protected:
  void SetUp() override {
    GameRules::SetUp();
    InitPrincess();
    // Enemies far away, so that nothing blocks unless a test says so.
    for (int k = 0; k < kEnemyCount; ++k) enemyX[k] = enemyY[k] = 5000;
    UpdateFollowers();
  }
  // Puts follower i's centre at (cx, cy).
  static void PlaceCentre(int i, float cx, float cy) {
    followers[i].x = cx - 28;
    followers[i].y = cy - 28;
  }
};

TEST_F(FollowerRules, FirstFrameSpawnsThreeIdleFollowersOutOfCallRange) {
  for (int i = 0; i < kFollowerCount; ++i) {
    EXPECT_EQ(followerState[i], 3);
    EXPECT_FLOAT_EQ(followers[i].x, 280 + 110 * i);
    EXPECT_FLOAT_EQ(followers[i].y, 240);
  }
  CallFollowers();
  for (int i = 0; i < kFollowerCount; ++i) EXPECT_EQ(followerState[i], 3);
}

TEST_F(FollowerRules, CallKeyWithin174StartsFollowingToTheNearestFreeSlot) {
  // Follower 1 173 px right of her centre, follower 2 175 px.
  PlaceCentre(0, 5000, 5000);
  PlaceCentre(1, 348 + 173, 478);
  PlaceCentre(2, 348, 478 - 175);
  // The call key pushed this frame (held from the last frame it would do nothing).
  princess.keyCall = 3;
  StepPrincess();
  EXPECT_EQ(followerState[1], 3);
  princess.keyCall = 1;
  StepPrincess();
  EXPECT_EQ(followerState[0], 3);
  EXPECT_EQ(followerState[1], 1);
  EXPECT_EQ(followerSlot[1], 1);  // right
  EXPECT_EQ(followerState[2], 3);
}

TEST_F(FollowerRules, NearestFreeSlotSkipsTakenSlotsAndDefaultsToZero) {
  // Nothing closer than 800 px: slot 0.
  EXPECT_EQ(NearestFreeSlot(-1, -1, 0, 5000, 5000), 0);
  // Just right of her: slot 1 unless it is taken, then the next nearest.
  EXPECT_EQ(NearestFreeSlot(-1, -1, 0, 348 + 80, 478), 1);
  EXPECT_EQ(NearestFreeSlot(1, -1, 1, 348 + 80, 478 + 10), 2);
  EXPECT_EQ(NearestFreeSlot(1, 2, 2, 348 + 80, 478 + 10), 0);
  // The second exclusion only counts with a count of 2.
  EXPECT_EQ(NearestFreeSlot(2, 1, 1, 348 + 80, 478), 1);
}

TEST_F(FollowerRules, FollowingStopsNearHerAndStartsAgainHalfASecondAfterSheLeaves) {
  PlaceCentre(0, 348 + 150, 478);
  followerState[0] = 1;
  followerSlot[0] = 1;
  int frames = 0;
  while (followerState[0] == 1 && frames < 300) {
    UpdateFollowers();
    ++frames;
  }
  EXPECT_EQ(followerState[0], 2);
  // 150 - 76 px at 80 px/s is a little under a second.
  EXPECT_NEAR(frames, 56, 3);
  UpdateFollowers();  // waiting gives the slot up
  EXPECT_EQ(followerSlot[0], -1);
  // She walks away: it waits just over 0.5 s, then follows again.
  princess.x += 200;
  frames = 0;
  while (followerState[0] == 2 && frames < 300) {
    UpdateFollowers();
    ++frames;
  }
  EXPECT_EQ(followerState[0], 1);
  EXPECT_EQ(frames, 31);
  EXPECT_GE(followerSlot[0], 0);
}

TEST_F(FollowerRules, StruckFollowerFliesTheWaySheFacesThenLiesDownAndStandsUp) {
  // Facing right, area 1 centre (x + 60, y + 84).
  princess.facing = 1;
  princess.attacking = 1;
  princess.animFrame = 2;
  PlaceCentre(1, princess.x + 60, princess.y + 84);
  followerState[1] = 2;
  UpdateFollowers();
  EXPECT_EQ(followerState[1], 4);
  EXPECT_EQ(followers[1].flightDirection, 0);
  EXPECT_EQ(followers[1].flightColumn, 1);
  EXPECT_EQ(followers[1].sheetRow, 1);
  EXPECT_EQ(followers[1].strikeOffsetX, 52);
  princess.attacking = 0;
  float startX = followers[1].x, startY = followers[1].y;
  int frames = 1;
  while (followerState[1] == 4 && frames < 300) {
    UpdateFollowers();
    ++frames;
  }
  EXPECT_EQ(followerState[1], 5);
  // 300 px at 200 px/s; the velocity takes effect from the frame after the strike.
  EXPECT_EQ(frames, 91);
  EXPECT_NEAR(followers[1].x - startX, 300, 4);
  EXPECT_NEAR(followers[1].y, startY, 1e-3);
  frames = 0;
  while (followerState[1] == 5 && frames < 300) {
    UpdateFollowers();
    ++frames;
  }
  // The landing frame already counted once: 61 steps of 1/60 s pass 1 s.
  EXPECT_EQ(followerState[1], 3);
  EXPECT_EQ(frames, 60);
}

TEST_F(FollowerRules, StrikeTablesPerFacing) {
  struct Row { int direction, row, ex, ey, sx, sy; };
  const Row expected[8] = {{2, 0, -28, 0, 0, 52},    {0, 1, 0, -28, 52, 0},
                           {6, 2, -28, -56, 0, -52}, {4, 3, -56, -28, -52, 0},
                           {1, 1, 0, 0, 52, 52},     {7, 1, 0, -56, 52, -52},
                           {3, 3, -56, 0, -52, 52},  {5, 3, -56, -56, -52, -52}};
  const int area[8][2] = {{12, 60}, {60, 84}, {84, 36}, {36, 12},
                          {12, 72}, {84, 72}, {24, 12}, {72, 12}};
  for (int facing = 0; facing < 8; ++facing) {
    SCOPED_TRACE(facing);
    followerState[0] = 3;
    princess.facing = facing;
    princess.attacking = 1;
    princess.animFrame = 2;
    PlaceCentre(0, princess.x + area[facing][0], princess.y + area[facing][1]);
    followers[0].vx = followers[0].vy = 0;
    UpdateFollowers();
    const Follower& f = followers[0];
    EXPECT_EQ(followerState[0], 4);
    EXPECT_EQ(f.flightDirection, expected[facing].direction);
    EXPECT_EQ(f.sheetRow, expected[facing].row);
    EXPECT_EQ(f.effectOffsetX, expected[facing].ex);
    EXPECT_EQ(f.effectOffsetY, expected[facing].ey);
    EXPECT_EQ(f.strikeOffsetX, expected[facing].sx);
    EXPECT_EQ(f.strikeOffsetY, expected[facing].sy);
    // The flight velocity points at 45 degrees times the direction.
    double a = expected[facing].direction * 45 * 3.141592 / 180;
    EXPECT_NEAR(f.vx, std::cos(a) * 200, 1e-3);
    EXPECT_NEAR(f.vy, std::sin(a) * 200, 1e-3);
  }
}

TEST_F(FollowerRules, FlyingFollowersKnockEnemiesDown) {
  for (int i = 0; i < kFollowerCount; ++i) {
    followerState[i] = 4;
    PlaceCentre(i, 1000, 1000);
  }
  followers[0].strikeOffsetX = 52;
  followers[0].strikeOffsetY = 0;
  // Follower 0: 28 around the point 52 px ahead.
  EXPECT_TRUE(FollowerHitsEnemy(0, 1000 + 52 + 27 - 24, 1000 - 24));
  EXPECT_FALSE(FollowerHitsEnemy(0, 1000 + 52 + 28 - 24, 1000 - 24));
  EXPECT_FALSE(FollowerHitsEnemy(0, 1000 - 24, 1000 - 24));  // its own centre is not the point
  EXPECT_EQ(followerState[0], 4);                           // flies on
  // Followers 1 and 2: 48 around their centre, and they drop.
  followers[1].strikeOffsetX = 52;
  EXPECT_FALSE(FollowerHitsEnemy(1, 1000 + 48 - 24, 1000 - 24));
  EXPECT_EQ(followers[1].strikeOffsetX, 0);
  EXPECT_TRUE(FollowerHitsEnemy(1, 1000 + 47 - 24, 1000 - 24));
  EXPECT_EQ(followerState[1], 5);
  EXPECT_EQ(followers[1].downTimer, 0);
  // Not flying: no hit.
  followerState[2] = 3;
  EXPECT_FALSE(FollowerHitsEnemy(2, 1000 - 24, 1000 - 24));
}

TEST_F(FollowerRules, BlockedFollowerWalksOnTheSpotButFollowerZeroFliesThrough) {
  PlaceCentre(1, 600, 400);
  followerState[1] = 1;
  followerSlot[1] = 1;
  followers[1].vx = 80;
  // An enemy centre right beside it: blocked, even though the enemy is absent.
  enemyX[0] = 600 + 5 - 24;
  enemyY[0] = 400 - 24;
  float x = followers[1].x;
  int walkFrame = followers[1].walkFrame;
  for (int f = 0; f < 20; ++f) UpdateFollowers();
  EXPECT_EQ(followers[1].blocked, 1);
  EXPECT_FLOAT_EQ(followers[1].x, x);
  EXPECT_NE(followers[1].walkFrame, walkFrame);

  PlaceCentre(0, 600, 300);
  followerState[0] = 4;
  followers[0].flightDirection = 0;
  followers[0].vx = 200;
  enemyX[1] = 600 + 20 - 24;
  enemyY[1] = 300 - 24;
  x = followers[0].x;
  UpdateFollowers();
  EXPECT_EQ(followers[0].blocked, 0);
  EXPECT_GT(followers[0].x, x);
}

TEST_F(FollowerRules, StruckAgainDuringTheSameSwingRestartsTheFlight) {
  princess.facing = 0;
  princess.attacking = 1;
  princess.animFrame = 2;
  PlaceCentre(2, princess.x + 12, princess.y + 60);
  followers[2].vx = followers[2].vy = 0;
  UpdateFollowers();
  ASSERT_EQ(followerState[2], 4);
  // Still inside the area on the next frame (it moves 200/60 px down): struck again.
  UpdateFollowers();
  EXPECT_EQ(followerState[2], 4);
  EXPECT_FLOAT_EQ(followers[2].flightDistance, 200.0f / 60);
}

}  // namespace
