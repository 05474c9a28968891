// SPDX-License-Identifier: Zlib
// The room camera: start cases and their order, the formation slots, the end of a change and
// the gathering that must always finish.
#include <cmath>

#include "game/camera.h"
#include "game/followers.h"
#include "game/princess.h"
#include "game/world.h"
#include "game_fixture.h"

namespace {

class CameraRules : public GameRules {
 protected:
  void SetUp() override {
    GameRules::SetUp();
    worldLoaded = 1;  // no map reading or pre-render in these tests
    InitPrincess();
    UpdateFollowers();  // spawns the three followers
  }
  // One frame of the parts a room change involves, in the game frame's order.
  void Frame() {
    UpdateRoomCamera();
    UpdateFollowers();
  }
};

struct StartCase {
  float px, py;
  int column, row;
  int direction;  // 0 none
  int newColumn, newRow;
  float speed;
};

TEST_F(CameraRules, StartCasesAndTheirOrder) {
  const StartCase cases[] = {
      {737, 430, 0, 0, 1, 1, 0, -737},          // right from (0, 0)
      {300, -37, 0, 0, 0, 0, 0, 0},             // up from row 0: nothing
      {300, -37, 0, 2, 3, 0, 1, 545},           // up: 508 - py
      {300, 541, 1, 1, 4, 1, 2, -541},          // down
      {-33, 300, 2, 0, 2, 1, 0, 737},           // left: 704 - px
      {737, 300, 3, 0, 0, 3, 0, 0},             // right from the last column
      {737, -37, 1, 1, 3, 1, 0, 545},           // vertical wins over horizontal
      {-33, 541, 1, 1, 4, 1, 2, -541},          // down before left
      {736, 540, 1, 1, 0, 1, 1, 0},             // thresholds are strict
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.px << "," << c.py << " in " << c.column << "," << c.row);
    ResetGameState();
    worldLoaded = 1;
    InitPrincess();
    UpdateFollowers();
    princess.x = c.px;
    princess.y = c.py;
    roomColumn = c.column;
    roomRow = c.row;
    cameraX = c.column * 768;
    cameraY = c.row * 576;
    UpdateRoomCamera();
    EXPECT_EQ(scrollDirection, c.direction);
    EXPECT_EQ(roomScrolling, c.direction ? 1 : 0);
    EXPECT_EQ(roomColumn, c.newColumn);
    EXPECT_EQ(roomRow, c.newRow);
    if (c.direction) {
      EXPECT_FLOAT_EQ(princessScrollSpeed, c.speed);
      for (int i = 0; i < kFollowerCount; ++i) EXPECT_EQ(followerState[i], 6);
    }
    // Nothing scrolls while the followers gather.
    EXPECT_FLOAT_EQ(cameraX, c.column * 768);
    EXPECT_FLOAT_EQ(cameraY, c.row * 576);
  }
}

TEST_F(CameraRules, GatheringSpeedsAreTwiceTheDistance) {
  princess.x = 737;
  UpdateRoomCamera();
  for (int i = 0; i < kFollowerCount; ++i) {
    EXPECT_FLOAT_EQ(followers[i].gatherSpeedX, std::fabs(737 + 48 - (followers[i].x + 28)) * 2);
    EXPECT_FLOAT_EQ(followers[i].gatherSpeedY, std::fabs(430 + 48 - (240 + 28)) * 2);
  }
}

struct FormationCase {
  int index;
  float a, b, c;  // x (up/down) or y (right/left) of followers 0, 1, 2
  int slot0, slot1, slot2;
};

TEST_F(CameraRules, AssignFormationSlots) {
  const FormationCase cases[] = {
      {0, 280, 390, 500, 3, 0, 1},  // up: greatest right, smallest left, middle ahead
      {2, 240, 240, 240, 2, 1, 1},  // right, all equal: follower 0 below, the others right
      {1, 500, 280, 390, 1, 3, 2},
      {3, 100, 300, 200, 0, 2, 3},
      {0, 300, 300, 100, 1, 0, 3},  // equal greatest: the lower number takes it
  };
  for (const FormationCase& c : cases) {
    SCOPED_TRACE(c.index);
    float values[3] = {c.a, c.b, c.c};
    for (int i = 0; i < 3; ++i) {
      followers[i].x = (c.index <= 1) ? values[i] : 0;
      followers[i].y = (c.index <= 1) ? 0 : values[i];
    }
    AssignFormation(c.index);
    EXPECT_EQ(followerSlot[0], c.slot0);
    EXPECT_EQ(followerSlot[1], c.slot1);
    EXPECT_EQ(followerSlot[2], c.slot2);
  }
}

TEST_F(CameraRules, RoomChangeRightGathersScrollsAndSnaps) {
  princess.x = 737;
  int frames = 0;
  int firstScroll = -1, gatheredAt = -1;
  Frame();
  EXPECT_EQ(scrollDirection, 1);
  while (scrollDirection != 0 && frames < 1000) {
    bool gathered = followerState[0] == 7 && followerState[1] == 7 && followerState[2] == 7;
    if (gathered && gatheredAt < 0) gatheredAt = frames;
    float camera = cameraX;
    Frame();
    ++frames;
    if (firstScroll < 0 && cameraX != camera) firstScroll = frames;
  }
  ASSERT_EQ(scrollDirection, 0);
  // The scroll starts on the frame after the last follower reached state 7.
  EXPECT_EQ(firstScroll, gatheredAt + 1);
  EXPECT_EQ(roomColumn, 1);
  EXPECT_EQ(roomScrolling, 0);
  EXPECT_EQ(cameraX, 768.0f);
  EXPECT_EQ(cameraY, 0.0f);
  EXPECT_EQ(cameraVelocityX, 0.0f);
  // Carried for 61 frames at -737 px/s: just past the left edge.
  EXPECT_NEAR(princess.x, 737 - 737.0 * 61 / 60, 0.01);
  // The followers see the end and return to their slots.
  for (int i = 0; i < kFollowerCount; ++i) EXPECT_EQ(followerState[i], 8);
  for (int f = 0; f < 300; ++f) Frame();
  for (int i = 0; i < kFollowerCount; ++i) EXPECT_EQ(followerState[i], 2);
}

TEST_F(CameraRules, WalkingUpInRowZeroStartsNothing) {
  princess.y = -200;
  Frame();
  EXPECT_EQ(scrollDirection, 0);
  EXPECT_EQ(roomScrolling, 0);
}

TEST_F(CameraRules, GatheringThatWouldOscillateEnds) {
  // A follower 7 px to the side and 433 px below her moves more than the 10 px arrival
  // window per frame along y.
  princess.x = 300;
  princess.y = -40;
  roomRow = 1;
  cameraY = 576;
  float cx = princess.x + 48 + 7, cy = princess.y + 48 + 433;
  for (int i = 0; i < kFollowerCount; ++i) {
    followers[i].x = cx - 28;
    followers[i].y = cy - 28;
  }
  Frame();
  ASSERT_EQ(scrollDirection, 3);
  int frames = 0;
  while (!(followerState[0] == 7 && followerState[1] == 7 && followerState[2] == 7) &&
         frames < 600) {
    Frame();
    ++frames;
  }
  EXPECT_LE(frames, 60);  // within a second
  while (scrollDirection != 0 && frames < 600) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(scrollDirection, 0);
  EXPECT_EQ(roomRow, 0);
  EXPECT_EQ(cameraY, 0.0f);
}

}  // namespace
