// SPDX-License-Identifier: Zlib
// The princess: direction table, the frame of a newly pushed key, the swing and its strike
// areas.
#include <cmath>

#include "game/camera.h"
#include "game/princess.h"
#include "game_fixture.h"

namespace {

class PrincessRules : public GameRules {
 protected:
  void SetUp() override {
    GameRules::SetUp();
    InitPrincess();
  }
};

struct DirectionCase {
  int right, left, up, down;  // key states
  float angle;
  int facing;
  float dx, dy;  // expected sign of the move (0 none)
};

TEST_F(PrincessRules, DirectionTableMovesHeldKeysOnly) {
  const DirectionCase cases[] = {
      {0, 0, 3, 0, 270, 2, 0, -1},   {3, 0, 0, 0, 0, 1, 1, 0},    {3, 0, 3, 0, 315, 5, 1, -1},
      {0, 0, 0, 3, 90, 0, 0, 1},     {3, 0, 0, 3, 45, 4, 1, 1},   {0, 3, 0, 0, 180, 3, -1, 0},
      {0, 3, 3, 0, 225, 7, -1, -1},  {0, 3, 0, 3, 135, 6, -1, 1},
      // Opposite keys, three keys and no keys: no movement, facing kept.
      {3, 3, 0, 0, 400, 6, 0, 0},    {3, 3, 3, 0, 400, 6, 0, 0},  {0, 0, 3, 3, 400, 6, 0, 0},
      // A key pushed this very frame (state 1) does not count yet.
      {1, 0, 0, 0, 400, 6, 0, 0},
  };
  for (const DirectionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.right << c.left << c.up << c.down);
    princess.facing = 6;
    princess.x = 300;
    princess.y = 300;
    princess.keyRight = c.right;
    princess.keyLeft = c.left;
    princess.keyUp = c.up;
    princess.keyDown = c.down;
    StepPrincess();
    if (c.angle != 400) princess.facing = c.facing;  // keep the next case's start facing
    EXPECT_EQ(princess.moveAngle, c.angle);
    EXPECT_EQ(princess.facing, c.facing);
    float mx = princess.x - 300, my = princess.y - 300;
    EXPECT_EQ(mx > 0.01f ? 1 : mx < -0.01f ? -1 : 0, c.dx);
    EXPECT_EQ(my > 0.01f ? 1 : my < -0.01f ? -1 : 0, c.dy);
    EXPECT_NEAR(std::sqrt(mx * mx + my * my), c.angle == 400 ? 0 : 100.0 / 60, 1e-4);
  }
}

TEST_F(PrincessRules, KeyPushedWhileHoldingCountsFromTheNextFrame) {
  princess.keyRight = 3;
  princess.keyUp = 1;
  StepPrincess();
  EXPECT_EQ(princess.facing, 1);
  EXPECT_FLOAT_EQ(princess.y, 430);
  EXPECT_GT(princess.x, 300);
  princess.keyUp = 3;
  float x = princess.x, y = princess.y;
  StepPrincess();
  EXPECT_EQ(princess.facing, 5);
  EXPECT_EQ(princess.moveAngle, 315);
  EXPECT_GT(princess.x, x);
  EXPECT_LT(princess.y, y);
}

TEST_F(PrincessRules, FrozenDuringRoomChange) {
  roomScrolling = 1;
  princess.keyRight = 3;
  StepPrincess();
  EXPECT_FLOAT_EQ(princess.x, 300);
  EXPECT_EQ(princess.facing, 1);
}

TEST_F(PrincessRules, SwingStopsHerAndLastsThreeSteps) {
  princess.keyRight = 3;
  StepPrincess();
  princess.keyAttack = 1;
  float x = princess.x;
  StepPrincess();
  EXPECT_EQ(princess.attacking, 1);
  princess.keyAttack = 3;
  int frames = 1;
  while (princess.attacking == 1 && frames < 100) {
    // A second push during the swing does nothing.
    princess.keyAttack = (frames == 5) ? 1 : 3;
    int before = princess.animFrame;
    StepPrincess();
    if (princess.attacking == 1) {
      EXPECT_GE(princess.animFrame, before);
    }
    ++frames;
  }
  EXPECT_FLOAT_EQ(princess.x, x);
  // Three steps of just over 0.2 s: twelve 1/60 s steps sum to the float 0.200000003, which
  // is above the double 0.2.
  EXPECT_EQ(frames, 36);
  EXPECT_EQ(princess.animFrame, 0);
  EXPECT_EQ(princess.walkStep, 1);
}

TEST_F(PrincessRules, WalkCycleRunsUpAndDown) {
  princess.keyRight = 3;
  int seen[12];
  int n = 0;
  int last = -1;
  for (int f = 0; f < 400 && n < 12; ++f) {
    StepPrincess();
    if (princess.animFrame != last) seen[n++] = last = princess.animFrame;
  }
  const int expected[12] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(seen[i], expected[i]) << i;
}

struct StrikeCase {
  int facing;
  int cx, cy;  // target box centre relative to her position
  int hit;
};

TEST_F(PrincessRules, StrikeAreasForEveryFacing) {
  // With bw = bh = 48 an area reaches 24 + h from its centre, strictly.
  const StrikeCase cases[] = {
      {0, 12, 60, 1},   {0, 12 + 35, 60, 1},   {0, 12 + 36, 60, 0},  {0, 12, 60 + 59, 1},
      {0, 12, 60 + 60, 0},
      {1, 60, 84, 1},   {1, 60 + 59, 84, 1},   {1, 60 + 60, 84, 0},  {1, 60, 84 - 36, 0},
      {2, 84, 36, 1},   {2, 84, 36 - 59, 1},   {2, 84, 36 - 60, 0},  {2, 84 - 36, 36, 0},
      {3, 36, 12, 1},   {3, 36 - 59, 12, 1},   {3, 36 - 60, 12, 0},  {3, 36, 12 + 36, 0},
      {4, 12, 72, 1},   {4, 36, 84, 1},        {4, 36 + 36, 84, 0},  {4, 12, 72 - 48, 0},
      {4, 36 + 36, 72, 0},
      {5, 84, 72, 1},   {5, 60, 84, 1},        {5, 84, 72 - 48, 0},  {5, 60 - 36, 84, 0},
      {6, 24, 12, 1},   {6, 12, 36, 1},        {6, 24 + 48, 12, 0},  {6, 12 - 36, 36, 0},
      {7, 72, 12, 1},   {7, 84, 36, 1},        {7, 72 - 48, 12, 0},  {7, 84, 36 + 36, 0},
  };
  princess.x = 200;
  princess.y = 150;
  princess.attacking = 1;
  princess.animFrame = 2;
  for (const StrikeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "facing " << c.facing << " at " << c.cx << "," << c.cy);
    princess.facing = c.facing;
    int facing = -1;
    // A 56 x 56 box whose centre is (x + cx, y + cy).
    EXPECT_EQ(PrincessStrikeTest(200 + c.cx - 28, 150 + c.cy - 28, 56, 56, 48, 48, &facing), c.hit);
    EXPECT_EQ(facing, c.facing);
  }
}

TEST_F(PrincessRules, StrikeOnlyOnTheThirdSwingFrame) {
  princess.facing = 0;
  int x = static_cast<int>(princess.x), y = static_cast<int>(princess.y);
  int facing = -1;
  for (int frame = 0; frame < 3; ++frame) {
    princess.attacking = 1;
    princess.animFrame = frame;
    EXPECT_EQ(PrincessStrikeTest(x - 16, y + 32, 56, 56, 48, 48, &facing), frame == 2 ? 1 : 0);
  }
  princess.attacking = 0;
  princess.animFrame = 2;
  EXPECT_EQ(PrincessStrikeTest(x - 16, y + 32, 56, 56, 48, 48, &facing), 0);
  EXPECT_EQ(facing, 0);
}

}  // namespace
