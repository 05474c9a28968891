// SPDX-License-Identifier: Zlib
// The shot pool: aiming with whole degrees, the kind check, a full pool, and freeing only
// after one more move and draw.
#include <cmath>

#include "game/princess.h"
#include "game/shots.h"
#include "game_fixture.h"

namespace {

class ShotRules : public GameRules {
 protected:
  void SetUp() override {
    GameRules::SetUp();
    InitPrincess();
  }
};

TEST_F(ShotRules, StraightAboveHerFiresStraightDown) {
  // ax = (x + 43) - shot x = 0 exactly.
  FireShot(princess.x + 43, princess.y - 100, kShotKind);
  ASSERT_EQ(CountActiveShots(), 1);
  const Shot& s = shotPool[0];
  double r = 90 * 3.141592 / 180;
  EXPECT_EQ(s.vx, static_cast<float>(std::cos(r)) * 200);
  EXPECT_EQ(s.vy, static_cast<float>(std::sin(r)) * 200);
  EXPECT_EQ(s.x, princess.x + 43);
}

TEST_F(ShotRules, DirectionsAreCutToWholeDegrees) {
  struct Case { double ax, ay; int degrees; };
  // ax, ay from the shot start to her aim point.
  const Case cases[] = {
      {100, -100, -45},  // up and right
      {100, 0, 0},       {-100, 0, 180}, {0.0, -50, -90},  // ax 0 becomes 0.00000001
      {100, 3, 1},       // 1.718 degrees truncates to 1
      {-100, -100, 225},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ax << "," << c.ay);
    ResetGameState();
    InitPrincess();
    FireShot(princess.x + 43 - c.ax, princess.y + 43 - c.ay, kShotKind);
    ASSERT_EQ(CountActiveShots(), 1);
    double r = c.degrees * 3.141592 / 180;
    EXPECT_EQ(shotPool[0].vx, static_cast<float>(std::cos(r)) * 200);
    EXPECT_EQ(shotPool[0].vy, static_cast<float>(std::sin(r)) * 200);
  }
}

TEST_F(ShotRules, OtherKindsAndAFullPoolFireNothing) {
  FireShot(100, 100, 402);
  FireShot(100, 100, 0);
  EXPECT_EQ(CountActiveShots(), 0);
  for (int i = 0; i < kShotCount; ++i) FireShot(100, 100, kShotKind);
  EXPECT_EQ(CountActiveShots(), kShotCount);
  float x = shotPool[kShotCount - 1].x;
  FireShot(500, 500, kShotKind);
  EXPECT_EQ(CountActiveShots(), kShotCount);
  EXPECT_EQ(shotPool[kShotCount - 1].x, x);
  // A freed record is the first one reused.
  shotPool[7].active = 0;
  FireShot(500, 500, kShotKind);
  EXPECT_EQ(shotPool[7].active, 1);
  EXPECT_EQ(shotPool[7].x, 500);
}

TEST_F(ShotRules, FreedOnlyAfterOneMoreMoveAndDraw) {
  Shot& s = shotPool[3];
  LaunchShot(s, -39, 300, 180);
  UpdateShots();
  EXPECT_EQ(s.active, 1);  // started at -39, inside
  float x = s.x;
  EXPECT_LT(x, -40);
  UpdateShots();
  EXPECT_EQ(s.active, 0);
  EXPECT_FLOAT_EQ(s.x, x - 200.0f / 60);  // it moved once more
  UpdateShots();
  EXPECT_FLOAT_EQ(s.x, x - 200.0f / 60);  // and then no longer
  // The same on every edge.
  const float starts[4][2] = {{300, 641}, {300, -41}, {841, 300}, {-41, 300}};
  for (const auto& start : starts) {
    Shot t{};
    LaunchShot(t, start[0], start[1], 0);
    UpdateShot(t);
    EXPECT_EQ(t.active, 0);
  }
  Shot inside{};
  LaunchShot(inside, 840, 640, 0);
  UpdateShot(inside);
  EXPECT_EQ(inside.active, 1);
}

TEST_F(ShotRules, AnimationSwapsFramesEverySixthOfASecond) {
  Shot& s = shotPool[0];
  LaunchShot(s, 400, 300, 0);
  int changes = 0, last = s.animFrame;
  for (int f = 0; f < 60; ++f) {
    UpdateShots();
    if (s.animFrame != last) ++changes;
    last = s.animFrame;
  }
  EXPECT_EQ(changes, 10);  // a step each time 0.1 s is passed: 6 frames
}

}  // namespace
