// SPDX-License-Identifier: Zlib
// The game's state as one JSON object, written at the end of a scripted run. Floats use
// "%.9g" so that a 32-bit float reads back exactly.
#include <cstdio>

#include "game/camera.h"
#include "game/enemies.h"
#include "game/followers.h"
#include "game/game.h"
#include "game/princess.h"
#include "game/shots.h"
#include "game/world.h"

// Writes the record piece by piece straight to the file, so the order of the calls is the order of
// the keys, and each piece brings its own commas and brackets. It changes no game state, and a
// null file writes nothing.
void WriteGameState(FILE* file) {
  if (!file) return;
  std::fprintf(file, "{\"frame\": %d, \"roomColumn\": %d, \"roomRow\": %d, ", gameFrameCount,
               roomColumn, roomRow);
  std::fprintf(file, "\"cameraX\": %.9g, \"cameraY\": %.9g, ", static_cast<double>(cameraX),
               static_cast<double>(cameraY));
  std::fprintf(file, "\"princess\": {\"x\": %.9g, \"y\": %.9g, \"facing\": %d, \"attacking\": %d}, ",
               static_cast<double>(princess.x), static_cast<double>(princess.y), princess.facing,
               static_cast<int>(princess.attacking));
  std::fprintf(file, "\"followers\": [");
  for (int32_t i = 0; i < kFollowerCount; ++i) {
    // The separator goes before each entry but the first, so no comma trails the last one.
    std::fprintf(file, "%s{\"x\": %.9g, \"y\": %.9g, \"state\": %d}", i ? ", " : "",
                 static_cast<double>(followers[i].x), static_cast<double>(followers[i].y),
                 followerState[i]);
  }
  std::fprintf(file, "], \"enemies\": [");
  // Enemies are numbered from 1, as EnemyState takes them, while the position arrays start at 0:
  // enemy 1 is enemyX[0].
  for (int32_t k = 1; k <= kEnemyCount; ++k) {
    std::fprintf(file, "%s{\"x\": %.9g, \"y\": %.9g, \"state\": %d}", k > 1 ? ", " : "",
                 static_cast<double>(enemyX[k - 1]), static_cast<double>(enemyY[k - 1]),
                 EnemyState(k));
  }
  // Shots appear only as the number in flight, not one by one.
  std::fprintf(file, "], \"shots\": %d}\n", CountActiveShots());
}
