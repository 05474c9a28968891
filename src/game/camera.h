// SPDX-License-Identifier: Zlib
// The room camera: which of the 4 x 4 rooms is on show, and the room change that gathers the
// followers, scrolls the world by one room in a second and carries the princess across.
#pragma once
#include <cstdint>

extern int32_t roomColumn, roomRow;
extern int32_t scrollDirection;  // 0 none, 1 right, 2 left, 3 up, 4 down
extern int32_t roomScrolling;    // 1 from the start of a room change to its end
extern float scrollProgressX, scrollProgressY;
extern float princessScrollSpeed;
extern float princessScrollVelocityX, princessScrollVelocityY;

// Step 3 of the game frame: loads the world once, starts, scrolls and ends room changes, and
// draws the world.
void UpdateRoomCamera();
// Gives each follower its formation slot at the start of a change: index 0 up, 1 down,
// 2 right, 3 left.
void AssignFormation(int32_t index);
