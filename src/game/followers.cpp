// SPDX-License-Identifier: Zlib
// The followers: blocking by enemies, the nine states, the swing strike and flight, the call,
// the nearest free slot and the gathering of a room change.
#include "game/followers.h"

#include <cmath>

#include "game/camera.h"
#include "game/enemies.h"
#include "game/game.h"
#include "game/gathering.h"
#include "game/heading.h"
#include "game/princess.h"
#include "ko/draw.h"
#include "ko/math.h"
#include "ko/system.h"

// Moves and draws the followers through states 0 to 8. For each follower in index order, a frame
// tests the coming step against the enemies, fills an empty place, makes the step and runs the
// state's handler, then weighs following against waiting. A velocity set by a handler takes effect
// in the next frame's step, and the blocking test looks at that same step, so it has to run before
// the move. A room change leads through 6, 7 and 8, begun by the camera's call to StartGathering;
// a swing strike leads through 4 and 5 back to idle.
FollowersState followersState;

static constexpr auto& gatherPasses = followersState.gatherPasses;
static constexpr auto& gatherFrames = followersState.gatherFrames;
static constexpr auto& gatherLastDx = followersState.gatherLastDx;
static constexpr auto& gatherLastDy = followersState.gatherLastDy;
static constexpr auto& gatherArrival = followersState.gatherArrival;

// Per princess facing at the strike.
static const int32_t kFlightDirection[8] = {2, 0, 6, 4, 1, 7, 3, 5};
static const int32_t kFlightRow[8] = {0, 1, 2, 3, 1, 1, 3, 3};
static const int32_t kEffectOffsetX[8] = {-28, 0, -28, -56, 0, 0, -56, -56};
static const int32_t kEffectOffsetY[8] = {0, -28, -56, -28, 0, -56, 0, -56};
// These serve follower 0: they put its hit point 52 px ahead on each axis it flies along.
// FollowerHitsEnemy zeroes them for the others.
static const int32_t kStrikeOffsetX[8] = {0, 52, 0, -52, 52, 52, -52, -52};
static const int32_t kStrikeOffsetY[8] = {52, 0, -52, 0, 52, -52, 52, -52};

void SlotOffset(int32_t slot, int32_t* dx, int32_t* dy) {
  static const int32_t offsetX[4] = {0, 72, 0, -72};
  static const int32_t offsetY[4] = {-72, 0, 72, 0};
  bool valid = slot >= 0 && slot < 4;
  *dx = valid ? offsetX[slot] : 0;
  *dy = valid ? offsetY[slot] : 0;
}

static float Distance(float dx, float dy) {
  return static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

// Distance between the princess's centre and follower i's centre.
static float DistanceToPrincess(int32_t i) {
  float dx = (princess.x + 48) - (followers[i].x + 28);
  float dy = (princess.y + 48) - (followers[i].y + 28);
  return Distance(dx, dy);
}

int32_t EnemyBlocksFollower(int32_t i, float nx, float ny, float ex, float ey) {
  if (followerState[i] == 0) return 0;
  // The centres are compared at the place the follower is about to step to; at exactly 39 px it
  // still passes.
  return Distance((nx + 28) - (ex + 24), (ny + 28) - (ey + 24)) < 39 ? 1 : 0;
}

static void UpdateBlocking(int32_t i) {
  Follower& f = followers[i];
  // Gathering ignores enemies: the camera scrolls only once all three followers are in state 7, so
  // one held by an enemy would hold up the room change.
  if (followerState[i] == 6 || followerState[i] == 7) {
    f.blocked = 0;
    return;
  }
  float frameTime = koSystem::frameTime;
  float nx = f.x + frameTime * f.vx;
  float ny = f.y + frameTime * f.vy;
  int32_t count = 0;
  for (int32_t k = 0; k < kEnemyCount; ++k)
    count += EnemyBlocksFollower(i, nx, ny, enemyX[k], enemyY[k]);
  // Follower 0 is the striking piece: it flies through enemies.
  f.blocked = (count >= 1 && !(i == 0 && followerState[i] == 4)) ? 1 : 0;
}

void SpawnFollower(int32_t i) {
  if (followerState[i] != 0) return;
  followers[i].x = 280 + 110 * i;
  followers[i].y = 240;
  followerSlot[i] = i;
  followerState[i] = 3;
}

void UpdateFollowers() {
  for (int32_t i = 0; i < kFollowerCount; ++i) {
    UpdateBlocking(i);
    SpawnFollower(i);
    UpdateFollower(i);
    FollowOrWait(i);
  }
}

static void DrawFollower(int32_t i, int32_t column, int32_t row) {
  const Follower& f = followers[i];
  koDraw::Draw(static_cast<int32_t>(f.x), static_cast<int32_t>(f.y), followerImage[i],
               56 * column, 56 * row, 56 * column + 56, 56 * row + 56);
}

// States 1 and 8: walk at 80 px/s towards the slot point. Returns the distance to it.
static float WalkToSlot(int32_t i) {
  Follower& f = followers[i];
  SlotOffset(followerSlot[i], &f.slotOffsetX, &f.slotOffsetY);
  // With the princess at (100, 100) and slot 1, the follower's centre heads for (220, 148), which
  // puts its frame at (192, 120).
  float dx = (princess.x + 48 + f.slotOffsetX) - (f.x + 28);
  float dy = (princess.y + 48 + f.slotOffsetY) - (f.y + 28);
  f.heading = HeadingTo(dx, dy);
  f.sheetRow = FollowerRowFor(f.heading, f.sheetRow);
  f.vx = koMath::Cos(static_cast<double>(f.heading)) * 80;
  f.vy = koMath::Sin(static_cast<double>(f.heading)) * 80;
  f.animTimer += koSystem::frameTime;
  if (f.animTimer > 0.3) {
    f.animTimer = 0;
    f.walkFrame += 1;
    if (f.walkFrame >= 4) f.walkFrame = 0;
  }
  DrawFollower(i, WalkColumn(f.walkFrame), f.sheetRow);
  return Distance(dx, dy);
}

// States 6 and 7: the slower 0.6 s walking steps.
static void GatherAnimation(int32_t i) {
  Follower& f = followers[i];
  f.animTimer += koSystem::frameTime;
  if (f.animTimer > 0.6) {
    f.animTimer = 0;
    f.walkFrame += 1;
    if (f.walkFrame >= 4) f.walkFrame = 0;
  }
  DrawFollower(i, WalkColumn(f.walkFrame), f.sheetRow);
}

static void Strike(int32_t i, int32_t facing) {
  Follower& f = followers[i];
  koDraw::Printf(static_cast<int32_t>(f.x), static_cast<int32_t>(f.y) - 10, "%s",
                 KO_CP932("あたった！！"));
  // Any other facing falls back to 0, so the table lookups stay in range.
  if (facing < 0 || facing > 7) facing = 0;
  f.flightColumn = facing;
  f.walkFrame = 0;
  f.flightDistance = 0;
  followerState[i] = 4;
  f.struck = 0;
  f.flightDirection = kFlightDirection[facing];
  f.sheetRow = kFlightRow[facing];
  f.effectOffsetX = kEffectOffsetX[facing];
  f.effectOffsetY = kEffectOffsetY[facing];
  f.strikeOffsetX = kStrikeOffsetX[facing];
  f.strikeOffsetY = kStrikeOffsetY[facing];
}

void UpdateFollower(int32_t i) {
  if (followerState[i] == 0) return;
  Follower& f = followers[i];
  float frameTime = koSystem::frameTime;

  if (!f.blocked) {
    f.x += frameTime * f.vx;
    f.y += frameTime * f.vy;
  }

  int32_t facing = 0;
  f.struck = PrincessStrikeTest(static_cast<int32_t>(f.x), static_cast<int32_t>(f.y), 56, 56,
                                48, 48, &facing);
  if (f.struck == 1) Strike(i, facing);

  // Handlers in state order: one that moves on to a higher state lets that one run as well.
  int32_t& state = followerState[i];
  // A flight that ends runs state 5 in the same frame, and an arrival in 6 is placed by 7 at once.
  // A change to a lower state, as from 5 to 3 or 8 to 2, waits for the next frame.
  if (state == 1) WalkToSlot(i);
  if (state == 2 || state == 3) {
    f.vx = 0;
    f.vy = 0;
    followerSlot[i] = -1;
    f.animTimer += frameTime;
    if (f.animTimer > 0.3) {
      f.animTimer = 0;
      f.walkFrame += 1;
      if (f.walkFrame > 1) f.walkFrame = 0;
    }
    DrawFollower(i, f.walkFrame, f.sheetRow);
  }
  if (state == 4) {
    double a = f.flightDirection * 45 * 3.141592 / 180;
    f.vx = koMath::Cos(a) * 200;
    f.vy = koMath::Sin(a) * 200;
    // Counted from time, not from the real move: 300 px at 200 px/s is 1.5 s, and steps that were
    // blocked count as well.
    f.flightDistance += frameTime * 200;
    followerSlot[i] = -1;
    f.animTimer += frameTime;
    if (f.animTimer > 0.3) {
      f.animTimer = 0;
      f.flightFrame += 1;
      if (f.flightFrame > 1) f.flightFrame = 0;
    }
    DrawFollower(i, f.flightColumn, 4 + f.flightFrame);
    if (i == 0) {
      koDraw::Draw(static_cast<int32_t>(f.x) + f.effectOffsetX + 28,
                   static_cast<int32_t>(f.y) + f.effectOffsetY + 28, flightEffectImage,
                   56 * f.flightColumn, 56 * f.flightFrame, 56 * f.flightColumn + 56,
                   56 * f.flightFrame + 56);
    }
    if (f.flightDistance >= 300) {
      state = 5;
      f.animTimer = 0;
    }
  }
  if (state == 5) {
    f.vx = 0;
    f.vy = 0;
    followerSlot[i] = -1;
    f.downTimer += frameTime;
    if (f.downTimer > 1) {
      state = 3;
      f.downTimer = 0;
    }
    DrawFollower(i, 8, f.sheetRow);
  }
  if (state == 6) {
    UpdateGathering(i);
    GatherAnimation(i);
  }
  if (state == 7) {
    // Set anew each frame, so the scroll that carries the princess carries the follower too. When
    // the camera clears roomScrolling, state 8 takes over and walks it to the slot AssignFormation
    // chose, which the handlers of 6 and 7 leave alone.
    f.x = princess.x + 24;
    f.y = princess.y + 24;
    GatherAnimation(i);
    if (roomScrolling == 0) state = 8;
  }
  if (state == 8) {
    float distance = WalkToSlot(i);
    if (distance < 2 || f.blocked) state = 2;
  }

  koDraw::Printf(static_cast<int32_t>(f.x), static_cast<int32_t>(f.y) - 10, "%f",
                 static_cast<double>(f.downTimer));
  koDraw::Printf(100 + 50 * i, 100, "%d", f.walkFrame);
  koDraw::Printf(100 + 50 * i, 150, "%d", WalkColumn(f.walkFrame));
  koDraw::Printf(100 + 50 * i, 200, "%d", f.flightFrame);
}

void FollowOrWait(int32_t i) {
  int32_t& state = followerState[i];
  if (state != 1 && state != 2 && state != 3) return;
  float d = DistanceToPrincess(i);
  // Slot points lie 72 px from her centre, inside this 76 px ring, so a following follower has
  // turned to waiting by the time it reaches its slot. Only a waiting one sets off again from
  // here, after more than half a second outside; an idle one just runs the timer until she comes
  // near or calls.
  if (d < 76) {
    state = 2;
    followers[i].waitTimer = 0;
  } else if (d > 76 && followers[i].waitTimer > 0.5 && state == 2) {
    state = 1;
    followerSlot[i] = NearestFreeSlotFor(i);
  } else {
    followers[i].waitTimer += koSystem::frameTime;
  }
}

void CallFollowers() {
  for (int32_t i = 0; i < kFollowerCount; ++i) {
    if (followerState[i] == 1 || followerState[i] == 3) CallFollower(i);
  }
}

void CallFollower(int32_t i) {
  if (DistanceToPrincess(i) < 174) {
    followerState[i] = 1;
    followerSlot[i] = NearestFreeSlotFor(i);
  }
}

int32_t NearestFreeSlot(int32_t excludedA, int32_t excludedB, int32_t count, float fx, float fy) {
  // A slot must be free and nearer than 800 px to win, and on a tie the lower number stays. If
  // none qualifies, the answer is 0.
  float best = 800;
  int32_t result = 0;
  for (int32_t s = 0; s < 4; ++s) {
    int32_t ox, oy;
    SlotOffset(s, &ox, &oy);
    float d = Distance((princess.x + 48 + ox) - fx, (princess.y + 48 + oy) - fy);
    bool free = (count >= 2) ? (s != excludedA && s != excludedB)
              : (count == 1) ? (s != excludedA)
                             : true;
    if (d < best && free) {
      result = s;
      best = d;
    }
  }
  return result;
}

int32_t NearestFreeSlotFor(int32_t i) {
  int32_t excluded[2] = {-1, -1};
  int32_t count = 0;
  for (int32_t j = 0; j < kFollowerCount; ++j) {
    if (j == i || followerState[j] == 0) continue;
    // Three followers leave at most two others, so two places are enough. A follower without a
    // slot hands in -1, which excludes nothing.
    if (count < 2) excluded[count] = followerSlot[j];
    ++count;
  }
  return NearestFreeSlot(excluded[0], excluded[1], count, followers[i].x + 28,
                         followers[i].y + 28);
}

bool FollowerHitsEnemy(int32_t i, float ex, float ey) {
  Follower& f = followers[i];
  // Follower 0 hits within 28 px of its forward point: flying right with its centre at (200, 200),
  // it knocks down an enemy whose centre is near (252, 200). The others hit within 48 px of their
  // own centre.
  int32_t margin = (i == 0) ? 4 : 24;
  if (i != 0) {
    f.strikeOffsetX = 0;
    f.strikeOffsetY = 0;
  }
  if (followerState[i] != 4) return false;
  float dx = (ex + 24) - (f.x + 28 + f.strikeOffsetX);
  float dy = (ey + 24) - (f.y + 28 + f.strikeOffsetY);
  if (!(Distance(dx, dy) < 24 + margin)) return false;
  if (i != 0) {
    // Leaving state 4 ends the blow: the next enemy tested gets false, so followers 1 and 2 fell
    // one enemy per flight, while follower 0 flies on and can fell several.
    followerState[i] = 5;
    f.downTimer = 0;
  }
  return true;
}

void UpdateGathering(int32_t i) {
  if (followerState[i] != 6) return;
  Follower& f = followers[i];
  float frameTime = koSystem::frameTime;
  // A copy for AimGathering to work on. Velocity and heading are taken back but the position is
  // not, as the move belongs to UpdateFollower's next step.
  GatherMotion m = {f.x, f.y, f.vx, f.vy, f.heading};
  float dx, dy;
  bool arrived = AimGathering(&m, princess.x, princess.y, f.gatherSpeedX, f.gatherSpeedY, &dx,
                              &dy);
  f.vx = m.vx;
  f.vy = m.vy;
  f.heading = m.heading;
  f.sheetRow = FollowerRowFor(f.heading, f.sheetRow);
  // A pass across her centre on either axis shows the follower swinging past her.
  if (gatherFrames[i] > 0) {
    // Going from 5 to -3 on an axis is one pass, and both axes crossing in one frame count as two.
    // A difference of exactly 0 belongs to neither side.
    if ((dx < 0 && gatherLastDx[i] > 0) || (dx > 0 && gatherLastDx[i] < 0)) ++gatherPasses[i];
    if ((dy < 0 && gatherLastDy[i] > 0) || (dy > 0 && gatherLastDy[i] < 0)) ++gatherPasses[i];
  }
  gatherLastDx[i] = dx;
  gatherLastDy[i] = dy;
  ++gatherFrames[i];
  if (arrived) {
    followerState[i] = 7;
    return;
  }
  // With a step longer than the arrival window a follower can swing across her for ever.
  // The replay tells those apart (again should she have moved since): only they are set on
  // her (state 7 puts it in place), once they swing past her or after a second, so every
  // gathering that ends by itself ends on its own frame.
  if (gatherArrival[i] >= 0 && gatherArrival[i] <= gatherFrames[i]) {
    // Asked early in the gathering, and again only if the predicted frame comes without an
    // arrival. An answer of 20 at frame 1 sets 21; a negative one sets -1, which opens the end
    // rule below for the rest of this gathering.
    int32_t ahead = GatherArrivalFrames(m, princess.x, princess.y, f.gatherSpeedX,
                                        f.gatherSpeedY, frameTime, kGatherReplayFrames);
    gatherArrival[i] = ahead < 0 ? -1 : gatherFrames[i] + ahead;
  }
  if (gatherArrival[i] < 0 && (gatherPasses[i] >= kGatherPassLimit ||
                               gatherFrames[i] * static_cast<double>(frameTime) >=
                                   kGatherTimeLimit))
    followerState[i] = 7;
}

void StartGathering(int32_t i) {
  Follower& f = followers[i];
  followerState[i] = 6;
  // Each axis would cover its distance in half a second: 100 px gives 200 px/s.
  f.gatherSpeedX = std::fabs((princess.x + 48) - (f.x + 28)) / 0.5;
  f.gatherSpeedY = std::fabs((princess.y + 48) - (f.y + 28)) / 0.5;
  // The counters must start afresh: a -1 kept from an earlier gathering would skip the replay,
  // while 0 asks for one.
  gatherPasses[i] = 0;
  gatherFrames[i] = 0;
  gatherLastDx[i] = 0;
  gatherLastDy[i] = 0;
  gatherArrival[i] = 0;
}
