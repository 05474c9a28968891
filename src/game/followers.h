// SPDX-License-Identifier: Zlib
// The three followers: joining the princess, keeping formation slots around her, flying off
// when her swing strikes them, lying down, and gathering on her for a room change.
#pragma once
#include <cstdint>

constexpr int32_t kFollowerCount = 3;

struct Follower {
  float x, y;  // top-left of the 56 x 56 frame; centre +28
  float vx, vy;
  float heading;
  float animTimer;
  int32_t walkFrame;
  int32_t sheetRow;  // 0 down, 1 right, 2 up, 3 left
  int32_t flightFrame;
  float downTimer;
  int32_t effectOffsetX, effectOffsetY;
  float waitTimer;
  int32_t slotOffsetX, slotOffsetY;
  int32_t flightDirection;
  int32_t flightColumn;
  int32_t struck;
  float flightDistance;
  int32_t strikeOffsetX, strikeOffsetY;
  uint8_t blocked;
  float gatherSpeedX, gatherSpeedY;
  bool operator==(const Follower&) const = default;
};

// This file's variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct FollowersState {
  // States: 0 absent, 1 following, 2 waiting, 3 idle, 4 flying, 5 down, 6 gathering,
  // 7 gathered, 8 returning.
  int32_t followerState[kFollowerCount] = {};
  int32_t followerSlot[kFollowerCount] = {};  // 0 above, 1 right, 2 below, 3 left; -1 none
  Follower followers[kFollowerCount] = {};
  // The gathering's own bookkeeping: passes across her centre, frames spent, and the frame
  // a replay of the motion says it arrives on (0 not replayed yet, -1 never).
  int32_t gatherPasses[kFollowerCount] = {};
  int32_t gatherFrames[kFollowerCount] = {};
  float gatherLastDx[kFollowerCount] = {}, gatherLastDy[kFollowerCount] = {};
  int32_t gatherArrival[kFollowerCount] = {};
  bool operator==(const FollowersState&) const = default;
};
extern FollowersState followersState;
inline constexpr auto& followerState = followersState.followerState;
inline constexpr auto& followerSlot = followersState.followerSlot;
inline constexpr auto& followers = followersState.followers;

// How a gathering that would never arrive by itself is ended: after this many passes across
// her centre on either axis, or after this much gathering time in seconds, the follower is
// set on her. Whether it would arrive is learnt by replaying its motion this many frames
// ahead at most (a minute of game time); one that arrives by itself is left alone.
constexpr int32_t kGatherPassLimit = 3;
constexpr double kGatherTimeLimit = 1.0;
constexpr int32_t kGatherReplayFrames = 3600;

// Step 4 of the game frame.
void UpdateFollowers();
// The princess's call key: followers following or idle within 174 px start following.
void CallFollowers();
// A flying follower touching the enemy whose frame is at (ex, ey); followers 1 and 2 drop.
bool FollowerHitsEnemy(int32_t i, float ex, float ey);
int32_t EnemyBlocksFollower(int32_t i, float nx, float ny, float ex, float ey);
// Start of a room change: state 6 with speeds twice the distance to her, per axis.
void StartGathering(int32_t i);
// The gathering part of a frame for a follower in state 6, after its move and without its
// drawing: the aim at her, and state 7 on arrival or by the end rule above.
void UpdateGathering(int32_t i);
// Slot offset from the princess's centre; (0, 0) for a follower without a slot.
void SlotOffset(int32_t slot, int32_t* dx, int32_t* dy);

void SpawnFollower(int32_t i);
void UpdateFollower(int32_t i);
void FollowOrWait(int32_t i);
void CallFollower(int32_t i);
int32_t NearestFreeSlot(int32_t excludedA, int32_t excludedB, int32_t count, float fx, float fy);
int32_t NearestFreeSlotFor(int32_t i);
