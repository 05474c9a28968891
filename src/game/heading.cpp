// SPDX-License-Identifier: Zlib
// Headings towards a point and the sheet rows derived from them.
// Pi is the single-precision 3.141592 throughout, as the rules fix it.
#include "game/heading.h"

#include <cmath>

#include "ko/math.h"

float HeadingTo(float& dx, float dy) {
  if (dx == 0) dx = 0.00000001;
  float heading = koMath::Atan(static_cast<double>(dy / dx));
  if (dx < 0) heading += 3.141592f;
  return heading;
}

int32_t FollowerRowFor(float heading, int32_t currentRow) {
  double h = heading;
  int32_t row = currentRow;
  if (h >= -1 && h <= 0.5) row = 1;
  if (h >= 0.5 && h <= 2) row = 0;
  if (h >= 2 && h <= 4) row = 3;
  if (h >= 4 || h <= -1) row = 2;
  return row;
}

int32_t EnemyRowFor(float heading, int32_t currentRow) {
  double h = heading;
  int32_t row = currentRow;
  if (h >= -1 && h <= 0.5) row = 2;
  if (h >= 0.5 && h <= 2) row = 0;
  if (h >= 2 && h <= 4) row = 1;
  if (h >= 4 || h <= -1) row = 3;
  return row;
}

int32_t WalkColumn(int32_t walkFrame) {
  static const int32_t columns[4] = {2, 3, 4, 5};
  // The counters stay within 0 to 3; anything else would read past the table.
  return (walkFrame >= 0 && walkFrame < 4) ? columns[walkFrame] : 2;
}

int32_t DirectionSlot(int32_t code) {
  switch (code) {
    case 1: return 0;
    case 10: return 1;
    case 11: return 2;
    case 100: return 3;
    case 110: return 4;
    case 1000: return 5;
    case 1001: return 6;
    case 1100: return 7;
    default: return -1;
  }
}

int32_t DirectionDegrees(int32_t slot) {
  static const int32_t kDegrees[8] = {270, 0, 315, 90, 45, 180, 225, 135};
  return slot >= 0 && slot < 8 ? kDegrees[slot] : 400;
}
