// SPDX-License-Identifier: Zlib
// The gathering of a room change against the rule as written: a gathering that arrives by
// itself ends on its own frame, one that never would is still ended within a second, and the
// replay that tells them apart.
#include <cmath>
#include <cstdio>

#include "game/followers.h"
#include "game/gathering.h"
#include "game/heading.h"
#include "game/princess.h"
#include "game_fixture.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// The gathering exactly as the rule has it, with nothing added: the frame (1 = the first)
// on which the follower arrives, or -1 when it has not within maxFrames.
int ArrivalByTheRule(float x, float y, float vx, float vy, float px, float py, float speedX,
                     float speedY, int maxFrames) {
  for (int n = 1; n <= maxFrames; ++n) {
    x += kFrame * vx;
    y += kFrame * vy;
    float dx = (px + 48) - (x + 28);
    float dy = (py + 48) - (y + 28);
    if (std::fabs(dx) < 5 && std::fabs(dy) < 5) return n;
    float heading = HeadingTo(dx, dy);
    vx = std::cos(static_cast<double>(heading)) * speedX;
    vy = std::sin(static_cast<double>(heading)) * speedY;
  }
  return -1;
}

class Gathering : public GameRules {
 protected:
  // Follower 0 gathering from (x, y) with velocity (vx, vy) on the princess at (px, py), run
  // through the game's own gathering step: the frame it reaches state 7, or -1.
  static int GatheredFrame(float x, float y, float vx, float vy, float px, float py,
                           int maxFrames) {
    princess.x = px;
    princess.y = py;
    followers[0] = Follower{};
    followers[0].x = x;
    followers[0].y = y;
    followers[0].vx = vx;
    followers[0].vy = vy;
    StartGathering(0);
    for (int n = 1; n <= maxFrames; ++n) {
      // The move every state makes first; a gathering follower is never blocked.
      followers[0].x += koSystem::frameTime * followers[0].vx;
      followers[0].y += koSystem::frameTime * followers[0].vy;
      UpdateGathering(0);
      if (followerState[0] == 7) return n;
    }
    return -1;
  }
};

struct Direction {
  const char* name;
  float px, py;  // where the princess stands when the change starts
};

TEST_F(Gathering, EndsOnItsOwnFrameOrWithinASecond) {
  // Each crossing's princess, and a 50 x 44 grid of follower starts over the room and a little
  // beyond, denser near her two axes, where the far, nearly aligned starts swing for ever.
  const Direction directions[] = {
      {"right", 737, 250}, {"left", -33, 250}, {"up", 350, -37}, {"down", 350, 541}};
  const int kColumns = 50, kRows = 44;
  auto axisGrid = [](int k, int count, float centre, float low, float high) {
    // Half the points spread evenly, half within 12 px of her centre line.
    if (k % 2 == 0) return low + (high - low) * (k / 2) / (count / 2 - 1);
    return centre - 12 + 24.0f * (k / 2) / (count / 2 - 1);
  };
  const int kLimit = 600;  // 10 s of game time
  int byThemselves = 0, byTheAddedRule = 0, longestAdded = 0;
  for (const Direction& d : directions) {
    SCOPED_TRACE(d.name);
    int perDirectionAdded = 0;
    for (int c = 0; c < kColumns; ++c) {
      for (int r = 0; r < kRows; ++r) {
        // Follower centres; its frame is 28 px up and left of them.
        float cx = axisGrid(c, kColumns, d.px + 48, -30, 800);
        float cy = axisGrid(r, kRows, d.py + 48, -30, 600);
        float x = cx - 28, y = cy - 28;
        // Idle followers, and every third one walking at 80 px/s.
        float vx = (c + r) % 3 == 0 ? 80 * 0.6f : 0, vy = (c + r) % 3 == 0 ? -80 * 0.8f : 0;
        float speedX = std::fabs((d.px + 48) - (x + 28)) / 0.5;
        float speedY = std::fabs((d.py + 48) - (y + 28)) / 0.5;
        int rule = ArrivalByTheRule(x, y, vx, vy, d.px, d.py, speedX, speedY, kLimit);
        int game = GatheredFrame(x, y, vx, vy, d.px, d.py, kLimit);
        if (rule > 0) {
          ++byThemselves;
          if (game != rule)
            ADD_FAILURE() << "from (" << x << ", " << y << "): frame " << game << ", by itself "
                          << rule;
        } else {
          ++byTheAddedRule;
          ++perDirectionAdded;
          if (game > longestAdded) longestAdded = game;
          if (game < 1 || game > 60)
            ADD_FAILURE() << "from (" << x << ", " << y << "): frame " << game
                          << ", never by itself";
        }
      }
    }
    EXPECT_GT(perDirectionAdded, 0) << "the grid holds no gathering that needs the rule";
  }
  std::printf("gatherings: %d end by themselves, %d by the added rule, in at most %d frames\n",
              byThemselves, byTheAddedRule, longestAdded);
}

}  // namespace
