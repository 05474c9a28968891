// SPDX-License-Identifier: Zlib
// The shooter's shots: a fixed pool of 1000 records that fly straight at 200 px/s until they
// leave the screen area. They hit nothing.
#pragma once
#include <cstdint>

struct Shot {
  int32_t active;
  float vx, vy;
  float x, y;
  int32_t animFrame;
  float animTimer;
  bool operator==(const Shot&) const = default;
};

constexpr int32_t kShotCount = 1000;
constexpr int32_t kShotKind = 401;  // the only kind FireShot accepts
// This file's variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct ShotsState {
  Shot shotPool[kShotCount] = {};
  bool operator==(const ShotsState&) const = default;
};
extern ShotsState shotsState;
inline constexpr auto& shotPool = shotsState.shotPool;

// Fires one shot from (x, y) aimed just up-left of the princess's centre; other kinds do nothing.
void FireShot(double x, double y, int32_t kind);
// 1 when the record was free and now flies at the given whole-degree angle, else 0.
int32_t LaunchShot(Shot& shot, double x, double y, int32_t degrees);
// Moves and draws every live shot; once per game frame.
void UpdateShots();
void UpdateShot(Shot& shot);
int32_t CountActiveShots();
