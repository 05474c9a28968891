// SPDX-License-Identifier: Zlib
// The room camera: which of the 4 x 4 rooms is on show, and the room change that gathers the
// followers, scrolls the world by one room in a second and carries the princess across.
#pragma once
#include <cstdint>

// This file's variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct CameraState {
  int32_t roomColumn = 0, roomRow = 0;
  int32_t scrollDirection = 0;  // 0 none, 1 right, 2 left, 3 up, 4 down
  int32_t roomScrolling = 0;    // 1 from the start of a room change to its end
  float scrollProgressX = 0, scrollProgressY = 0;
  float princessScrollSpeed = 0;
  float princessScrollVelocityX = 0, princessScrollVelocityY = 0;
  bool operator==(const CameraState&) const = default;
};
extern CameraState cameraState;
inline constexpr auto& roomColumn = cameraState.roomColumn;
inline constexpr auto& roomRow = cameraState.roomRow;
inline constexpr auto& scrollDirection = cameraState.scrollDirection;
inline constexpr auto& roomScrolling = cameraState.roomScrolling;
inline constexpr auto& scrollProgressX = cameraState.scrollProgressX;
inline constexpr auto& scrollProgressY = cameraState.scrollProgressY;
inline constexpr auto& princessScrollSpeed = cameraState.princessScrollSpeed;
inline constexpr auto& princessScrollVelocityX = cameraState.princessScrollVelocityX;
inline constexpr auto& princessScrollVelocityY = cameraState.princessScrollVelocityY;

// Step 3 of the game frame: loads the world once, starts, scrolls and ends room changes, and
// draws the world.
void UpdateRoomCamera();
// Gives each follower its formation slot at the start of a change: index 0 up, 1 down,
// 2 right, 3 left.
void AssignFormation(int32_t index);
