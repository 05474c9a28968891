// SPDX-License-Identifier: Zlib
// The four enemies: walkers 1 and 3 that wander and chase, shooter 2 that fires at the
// princess, sentry 4 that stands. Flying followers (and the digit keys 1 to 4) knock them
// down; they blink, vanish and come back at their spawn points.
#pragma once
#include <cstdint>

constexpr int32_t kEnemyCount = 4;
constexpr int32_t kEnemyDown = 99;  // knocked-down state of every kind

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
  bool operator==(const Walker&) const = default;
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
  bool operator==(const Shooter&) const = default;
};

struct Sentry {
  int32_t state;
  int32_t animFrame, sheetRow;
  float animTimer;
  bool operator==(const Sentry&) const = default;
};

// This file's variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct EnemiesState {
  // Positions of enemies 1 to 4 (index k - 1): top-left of the 48 x 48 frame.
  float enemyX[kEnemyCount] = {}, enemyY[kEnemyCount] = {};
  float respawnTimer[kEnemyCount] = {};
  // Each enemy's own digit key state (enemy k polls key k).
  int32_t enemyKey[kEnemyCount] = {};
  Walker walkers[2] = {};  // enemy 1, enemy 3
  Shooter shooter = {};    // enemy 2
  Sentry sentry = {};      // enemy 4
  bool operator==(const EnemiesState&) const = default;
};
extern EnemiesState enemiesState;
inline constexpr auto& enemyX = enemiesState.enemyX;
inline constexpr auto& enemyY = enemiesState.enemyY;
inline constexpr auto& respawnTimer = enemiesState.respawnTimer;
inline constexpr auto& enemyKey = enemiesState.enemyKey;
inline constexpr auto& walkers = enemiesState.walkers;
inline constexpr auto& shooter = enemiesState.shooter;
inline constexpr auto& sentry = enemiesState.sentry;
extern int32_t wanderTable[2][100];

// One enemy's frame: act (and draw), decide, knock-down test. k is the enemy number 1 to 4.
void UpdateWalker(int32_t k);
void UpdateShooter();
void UpdateSentry();
void RespawnEnemy(int32_t k);
// The record state of enemy k (0, 1, 2 or 99).
int32_t EnemyState(int32_t k);
