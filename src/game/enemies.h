// SPDX-License-Identifier: Zlib
// The four enemies: walkers 1 and 3 that wander and chase, shooter 2 that fires at the
// princess, sentry 4 that stands. Flying followers (and the digit keys 1 to 4) knock them
// down; they blink, vanish and come back at their spawn points.
#pragma once
#include <cstdint>

constexpr int32_t kEnemyCount = 4;
constexpr int32_t kEnemyDown = 99;  // knocked-down state of every kind

// Positions of enemies 1 to 4 (index k - 1): top-left of the 48 x 48 frame.
extern float enemyX[kEnemyCount], enemyY[kEnemyCount];
extern float respawnTimer[kEnemyCount];
// Each enemy's own digit key state (enemy k polls key k).
extern int32_t enemyKey[kEnemyCount];

struct Walker {
  int32_t state;  // 0, 1 wandering, 2 chasing, 99
  int32_t directionCode;
  int32_t animFrame;
  int32_t sheetRow;  // 0 down, 1 left, 2 right, 3 up, 4 knocked down
  int32_t attackPhase;
  int32_t directionChosen;
  float animTimer;
  float wanderTimer;
  float vx, vy;
  float heading;  // degrees while wandering (400 = none), radians while chasing
  int32_t moving;
  float dx, dy;
  float distance;
  int32_t randomIndex;
  int32_t wanderType;
};

struct Shooter {
  int32_t state;
  float heading;
  int32_t firing;
  int32_t animFrame, sheetRow;
  float dx, dy, distance;
  float animTimer;
  float fireTimer;
  int32_t shotKind;
};

struct Sentry {
  int32_t state;
  int32_t animFrame, sheetRow;
  float animTimer;
};

extern Walker walkers[2];  // enemy 1, enemy 3
extern Shooter shooter;    // enemy 2
extern Sentry sentry;      // enemy 4
extern int32_t wanderTable[2][100];

// One enemy's frame: act (and draw), decide, knock-down test. k is the enemy number 1 to 4.
void UpdateWalker(int32_t k);
void UpdateShooter();
void UpdateSentry();
void RespawnEnemy(int32_t k);
// The record state of enemy k (0, 1, 2 or 99).
int32_t EnemyState(int32_t k);
