// SPDX-License-Identifier: Zlib
// The shot pool: aiming, launching, moving and drawing shots.
// Searched linearly both ways; nothing is allocated while the game runs.
#include "game/shots.h"

#include <cmath>

#include "game/game.h"
#include "game/princess.h"
#include "ko/draw.h"
#include "ko/math.h"
#include "ko/system.h"

ShotsState shotsState;

void FireShot(double x, double y, int32_t kind) {
  if (kind != kShotKind) return;
  double ax = (princess.x + 43) - x;
  double ay = (princess.y + 43) - y;
  if (ax == 0) ax = 0.00000001;
  float angle = static_cast<float>(koMath::Atan(ay / ax));
  if (ax < 0) angle += 3.141592f;
  int32_t degrees = static_cast<int32_t>(angle * 57.29579143313326);
  for (int32_t i = 0; i < kShotCount; ++i) {
    if (LaunchShot(shotPool[i], x, y, degrees) == 1) break;
  }
}

int32_t LaunchShot(Shot& shot, double x, double y, int32_t degrees) {
  if (shot.active == 1) return 0;
  double r = degrees * 3.141592 / 180;
  shot.vx = static_cast<float>(koMath::Cos(r)) * 200;
  shot.vy = static_cast<float>(koMath::Sin(r)) * 200;
  shot.x = static_cast<float>(x);
  shot.y = static_cast<float>(y);
  shot.active = 1;
  return 1;
}

void UpdateShots() {
  for (int32_t i = 0; i < kShotCount; ++i) {
    if (shotPool[i].active == 1) UpdateShot(shotPool[i]);
  }
}

void UpdateShot(Shot& shot) {
  // Freed once it starts an update outside the area, after one last move and draw.
  if (shot.y > 640 || shot.y < -40 || shot.x > 840 || shot.x < -40) shot.active = 0;
  float frameTime = koSystem::frameTime;
  shot.x += frameTime * shot.vx;
  shot.y += frameTime * shot.vy;
  shot.animTimer += frameTime;
  if (shot.animTimer > 0.1) {
    shot.animTimer = 0;
    shot.animFrame += 1;
    if (shot.animFrame > 1) shot.animFrame = 0;
  }
  koDraw::Draw(static_cast<int32_t>(shot.x), static_cast<int32_t>(shot.y), shotImage, 0,
               10 * shot.animFrame, 10, 10 * shot.animFrame + 10);
}

int32_t CountActiveShots() {
  int32_t count = 0;
  for (int32_t i = 0; i < kShotCount; ++i) count += shotPool[i].active == 1;
  return count;
}
