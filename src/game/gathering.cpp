// SPDX-License-Identifier: Zlib
// The gathering's motion and its replay. The replay runs the very steps the follower runs, so
// its answer is exact while the princess stands still, as she does during a gathering.
#include "game/gathering.h"

#include <cmath>
#include <cstring>

#include "game/heading.h"
#include "ko/math.h"

bool AimGathering(GatherMotion* m, float px, float py, float speedX, float speedY, float* dx,
                  float* dy) {
  float ax = (px + 48) - (m->x + 28);
  float ay = (py + 48) - (m->y + 28);
  *dx = ax;
  *dy = ay;
  bool arrived = std::fabs(ax) < 5 && std::fabs(ay) < 5;
  m->heading = HeadingTo(ax, ay);
  m->vx = koMath::Cos(static_cast<double>(m->heading)) * speedX;
  m->vy = koMath::Sin(static_cast<double>(m->heading)) * speedY;
  return arrived;
}

// Bit for bit, so that a state holding NaN is recognised too.
static bool SameState(const GatherMotion& a, const GatherMotion& b) {
  return std::memcmp(&a.x, &b.x, sizeof(float)) == 0 &&
         std::memcmp(&a.y, &b.y, sizeof(float)) == 0 &&
         std::memcmp(&a.vx, &b.vx, sizeof(float)) == 0 &&
         std::memcmp(&a.vy, &b.vy, sizeof(float)) == 0;
}

int32_t GatherArrivalFrames(GatherMotion m, float px, float py, float speedX, float speedY,
                            float frameTime, int32_t maxFrames) {
  // Brent's cycle search: the state is compared with one saved at growing powers of two, so
  // a repeat is found within a few lengths of the cycle, in constant memory.
  GatherMotion saved = m;
  int32_t power = 1, sinceSaved = 0;
  for (int32_t n = 1; n <= maxFrames; ++n) {
    m.x += frameTime * m.vx;
    m.y += frameTime * m.vy;
    float dx, dy;
    if (AimGathering(&m, px, py, speedX, speedY, &dx, &dy)) return n;
    // The same state again without an arrival in between: the same frames for ever.
    if (SameState(m, saved)) return -1;
    if (++sinceSaved == power) {
      saved = m;
      power *= 2;
      sinceSaved = 0;
    }
  }
  return -1;
}
