// SPDX-License-Identifier: Zlib
// The princess: keys, direction table, movement, the three animation modes, the range
// circles and her strike areas.
#include "game/princess.h"

#include <cmath>

#include "game/camera.h"
#include "game/followers.h"
#include "game/game.h"
#include "game/heading.h"
#include "ko/draw.h"
#include "ko/input.h"
#include "ko/math.h"
#include "ko/system.h"

// Runs her once per game frame: the polled key states drive the call, the swing, the heading, the
// position and the picture drawn. Standing, walking and swinging share animFrame and animTimer in
// the one princess record, so a change of mode starts animFrame again at 0. A swing shuts out
// steering until its third frame ends. The strike test only reads the record, so its answer
// depends on whether it is asked before or after the frame's step.
PrincessState princessState;

// Virtual-key codes of her keys: the arrows, V (call) and C (swing).
static constexpr int32_t kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28;
static constexpr int32_t kVkCall = 0x56, kVkAttack = 0x43;

void RunPrincess() {
  if (princessStarted == 0) {
    InitPrincess();
    princessStarted += 1;
  }
  UpdatePrincess();
}

void InitPrincess() {
  princess.x = 300;
  princess.y = 430;
  princess.animFrame = 0;
  princess.facing = 0;
  princess.walkStep = 1;
  princess.animTimer = 0;
}

void PollPrincessKeys() {
  koSystem::UpdateKeyState(kVkUp, &princess.keyUp);
  koSystem::UpdateKeyState(kVkDown, &princess.keyDown);
  koSystem::UpdateKeyState(kVkLeft, &princess.keyLeft);
  koSystem::UpdateKeyState(kVkRight, &princess.keyRight);
  koSystem::UpdateKeyState(kVkCall, &princess.keyCall);
  koSystem::UpdateKeyState(kVkAttack, &princess.keyAttack);
}

void UpdatePrincess() {
  // During a room change the key states keep their last values.
  if (roomScrolling == 0) PollPrincessKeys();
  // Runs during a room change too, so that she is still animated and drawn; the step itself holds
  // back her movement then.
  StepPrincess();
}

static void DrawPrincessColumn(int32_t column) {
  Princess& p = princess;
  // Sheet columns 0 and 1 are standing, 2 to 5 walking and 6 to 8 the swing; the row is her
  // facing.
  koDraw::Draw(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), princessImage, 96 * column,
               96 * p.facing, 96 * column + 96, 96 * p.facing + 96);
}

void StepPrincess() {
  Princess& p = princess;
  float frameTime = koSystem::frameTime;

  if (p.keyCall == 1) CallFollowers();

  if (p.keyAttack == 1 && p.attacking == 0) {
    p.attacking = 1;
    p.animTimer = 0;
    p.animFrame = 0;
  }

  if (p.attacking == 0) {
    // Only held keys count: a key pushed this very frame (state 1) moves her from the next.
    p.directionCode = 0;
    if (p.keyRight == 3) p.directionCode += 10;
    if (p.keyLeft == 3) p.directionCode += 1000;
    if (p.keyUp == 3) p.directionCode += 1;
    if (p.keyDown == 3) p.directionCode += 100;
    static const int32_t kFacing[8] = {2, 1, 5, 0, 4, 3, 7, 6};
    // Right and down held give 110, slot 4, 45 degrees and facing 4. Left and right together give
    // 1010, which has no slot: the angle becomes 400, she stays put and keeps her last facing.
    const int32_t slot = DirectionSlot(p.directionCode);
    p.moveAngle = DirectionDegrees(slot);
    if (slot >= 0) p.facing = kFacing[slot];
    if (p.directionCode != 0 && p.moveAngle < 400 && roomScrolling == 0) {
      float a = p.moveAngle * 3.141592f / 180;
      p.x += koMath::Cos(static_cast<double>(a)) * frameTime * 100;
      p.y += koMath::Sin(static_cast<double>(a)) * frameTime * 100;
    }
  }

  if (debugView == 1) {
    int32_t x = static_cast<int32_t>(p.x), y = static_cast<int32_t>(p.y);
    // Both circles share her centre: -102 + 300 / 2 and -28 + 152 / 2 are both 48.
    koDraw::Draw(x - 102, y - 102, outerCircleImage, 0, 0, 300, 300);
    koDraw::Draw(x - 28, y - 28, innerCircleImage, 0, 0, 152, 152);
  }

  auto edge = [](int32_t s) { return s == 1 || s == 2; };
  if (edge(p.keyUp) || edge(p.keyDown) || edge(p.keyLeft) || edge(p.keyRight)) {
    p.animFrame = 0;
    // Must go back to 1 together with the frame: from 0 with a step of -1 the walk would swing
    // between -1 and 0 for ever.
    p.walkStep = 1;
  }

  if (p.attacking == 1) {
    DrawPrincessColumn(p.animFrame + 6);
    p.animTimer += frameTime;
    if (p.animTimer > 0.2) {
      p.animTimer = 0;
      p.animFrame += 1;
      if (p.animFrame >= 3) {
        p.attacking = 0;
        p.animFrame = 0;
        p.walkStep = 1;
      }
    }
  } else if (p.keyUp != 0 || p.keyDown != 0 || p.keyLeft != 0 || p.keyRight != 0) {
    p.animTimer += frameTime;
    if (p.animTimer > 0.3) {
      p.animTimer = 0;
      p.animFrame += p.walkStep;
      // Turns round at both ends, so the frames run 0, 1, 2, 3, 2, 1, 0.
      if (p.animFrame >= 3 || p.animFrame <= 0) p.walkStep = -p.walkStep;
    }
    DrawPrincessColumn(WalkColumn(p.animFrame));
  } else {
    p.animTimer += frameTime;
    if (p.animTimer > 0.3) {
      p.animTimer = 0;
      p.animFrame += 1;
      if (p.animFrame > 1) p.animFrame = 0;
    }
    DrawPrincessColumn(p.animFrame);
  }

  koDraw::Printf(500, 200, "%d", p.animFrame);
}

namespace {
struct StrikeArea {
  int32_t cx, cy, hx, hy;
};
// Per facing: up to two areas, centre relative to her position and extra half size.
const StrikeArea kStrikeAreas[8][2] = {
    {{12, 60, 12, 36}, {0, 0, -1, -1}},  {{60, 84, 36, 12}, {0, 0, -1, -1}},
    {{84, 36, 12, 36}, {0, 0, -1, -1}},  {{36, 12, 36, 12}, {0, 0, -1, -1}},
    {{12, 72, 12, 24}, {36, 84, 12, 12}}, {{84, 72, 12, 24}, {60, 84, 12, 12}},
    {{24, 12, 24, 12}, {12, 36, 12, 12}}, {{72, 12, 24, 12}, {84, 36, 12, 12}},
};
}  // namespace

int32_t PrincessStrikeTest(int32_t tx, int32_t ty, int32_t tw, int32_t th, int32_t bw,
                           int32_t bh, int32_t* facing) {
  const Princess& p = princess;
  *facing = p.facing;
  if (p.attacking != 1 || p.animFrame != 2) return 0;
  if (p.facing < 0 || p.facing > 7) return 0;
  float targetX = static_cast<float>(tx + tw / 2);
  float targetY = static_cast<float>(ty + th / 2);
  for (const StrikeArea& area : kStrikeAreas[p.facing]) {
    // A negative half size marks an unused second area.
    if (area.hx < 0) continue;
    float ax = p.x + area.cx, ay = p.y + area.cy;
    // The target's own size only places its centre; bw and bh set the reach. Facing down at x 300
    // with bw 20, the centre must lie less than 10 + 12 = 22 px from 312.
    if (std::fabs(ax - targetX) < bw / 2 + area.hx && std::fabs(ay - targetY) < bh / 2 + area.hy)
      return 1;
  }
  return 0;
}
