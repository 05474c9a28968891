// SPDX-License-Identifier: Zlib
// The room camera: the start cases of a room change, the scroll step and its end, and the
// formation the followers take when the change is over.
#include "game/camera.h"

#include "game/followers.h"
#include "game/princess.h"
#include "game/world.h"
#include "ko/system.h"

// Runs a room change in stages, called once per frame. The first stage fixes the target room, the
// princess's carry speed and the followers' formation, and sends the followers into gathering. The
// next waits until all three are in state 7, then the scroll adds velocities into the progress
// sums, and the last stage clears the change and moves cameraX and cameraY. A nonzero
// scrollDirection keeps a second change from starting during one, and clearing roomScrolling
// releases the followers.
CameraState cameraState;

// Start test: the first case that applies, vertical before horizontal.
static void StartRoomChange() {
  float px = princess.x, py = princess.y;
  int32_t formation;
  if (py < -36 && roomRow != 0) {
    roomRow -= 1;
    scrollDirection = 3;
    // The scroll lasts one second, so this speed is also the distance she is carried: from py =
    // -40 it is 548, which leaves her near 508, by the bottom edge of the new room.
    princessScrollSpeed = 544 - (py + 36);
    formation = 0;
  } else if (py > 540 && roomRow != 3) {
    roomRow += 1;
    scrollDirection = 4;
    princessScrollSpeed = -py;
    formation = 1;
  } else if (px < -32 && roomColumn != 0) {
    roomColumn -= 1;
    scrollDirection = 2;
    princessScrollSpeed = 736 - (px + 32);
    formation = 3;
  } else if (px > 736 && roomColumn != 3) {
    roomColumn += 1;
    scrollDirection = 1;
    princessScrollSpeed = -px;
    formation = 2;
  } else {
    return;
  }
  roomScrolling = 1;
  for (int32_t i = 0; i < kFollowerCount; ++i) StartGathering(i);
  AssignFormation(formation);
}

void UpdateRoomCamera() {
  LoadWorldMap();
  if (scrollDirection == 0) StartRoomChange();

  float frameTime = koSystem::frameTime;
  if (-768 < scrollProgressX && scrollProgressX < 768 && -576 < scrollProgressY &&
      scrollProgressY < 576) {
    if (followerState[0] == 7 && followerState[1] == 7 && followerState[2] == 7) {
      switch (scrollDirection) {
        case 1: cameraVelocityX = 768; princessScrollVelocityX = princessScrollSpeed; break;
        case 2: cameraVelocityX = -768; princessScrollVelocityX = princessScrollSpeed; break;
        case 3: cameraVelocityY = -576; princessScrollVelocityY = princessScrollSpeed; break;
        case 4: cameraVelocityY = 576; princessScrollVelocityY = princessScrollSpeed; break;
        default: break;
      }
    }
    scrollProgressX += frameTime * cameraVelocityX;
    scrollProgressY += frameTime * cameraVelocityY;
    princess.x += frameTime * princessScrollVelocityX;
    princess.y += frameTime * princessScrollVelocityY;
  } else {
    // A full room covered: snap to the new room, whatever the float sums gave.
    roomScrolling = 0;
    scrollProgressX = 0;
    scrollProgressY = 0;
    scrollDirection = 0;
    // The scrolling branch runs every frame, change or not, so a velocity left over here would
    // make the room drift.
    cameraVelocityX = 0;
    cameraVelocityY = 0;
    princessScrollVelocityX = 0;
    princessScrollVelocityY = 0;
    cameraX = roomColumn * 768;
    cameraY = roomRow * 576;
  }
  DrawWorld();
}

void AssignFormation(int32_t index) {
  static const int32_t slotA[4] = {1, 1, 2, 2};  // greatest value
  static const int32_t slotB[4] = {0, 2, 1, 3};  // the others
  static const int32_t slotC[4] = {3, 3, 0, 0};  // smallest value
  if (index < 0 || index > 3) return;
  float values[kFollowerCount];
  for (int32_t i = 0; i < kFollowerCount; ++i)
    values[i] = (index <= 1) ? followers[i].x : followers[i].y;
  // With x values 280, 390 and 500 on an upward change, follower 2 gets slot 1, follower 1 slot 0
  // and follower 0 slot 3, so they keep their left-to-right order.
  int32_t greatest = 0, smallest = 0;
  for (int32_t i = 1; i < kFollowerCount; ++i) {
    if (values[i] > values[greatest]) greatest = i;
    if (values[i] < values[smallest]) smallest = i;
  }
  for (int32_t i = 0; i < kFollowerCount; ++i) {
    if (i == greatest) followerSlot[i] = slotA[index];
    else if (i == smallest) followerSlot[i] = slotC[index];
    else followerSlot[i] = slotB[index];
  }
}
