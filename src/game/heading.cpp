// SPDX-License-Identifier: Zlib
// Headings towards a point and the sheet rows derived from them.
// Pi is the single-precision 3.141592 throughout, as the rules fix it.
#include "game/heading.h"

#include <cmath>

float HeadingTo(float& dx, float dy) {
  if (dx == 0) dx = 0.00000001;
  float heading = std::atan(static_cast<double>(dy / dx));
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
