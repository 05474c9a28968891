// SPDX-License-Identifier: Zlib
// The enemies: spawning, the walkers' wander draw and chase, the shooter's firing cycle, the
// sentry, the knocked-down blinking and the knock-down by followers and digit keys.
#include "game/enemies.h"

#include <cmath>
#include <cstdlib>

#include "game/followers.h"
#include "game/game.h"
#include "game/heading.h"
#include "game/princess.h"
#include "game/shots.h"
#include "ko/draw.h"
#include "ko/input.h"
#include "ko/math.h"
#include "ko/system.h"

// Runs the enemies as small state machines whose timers advance by the frame time. An update polls
// the digit key, then acts and draws by the current state; walkers and the shooter next measure
// the distance to the princess to decide what follows, and the knock-down test comes last, so it
// can override that decision. State 99 ends in state 0, which RespawnEnemy looks for before it
// builds a fresh record. Positions and key states lie outside the records, in arrays indexed by k
// - 1.
EnemiesState enemiesState;

// Eight directions at 12 % each, standing still at 4 %.
#define KO_WANDER_ENTRIES                                                                    \
  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3,  \
      3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, \
      5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 8, 8, 8, 8, \
      8, 8, 8, 8, 8, 8, 8, 8, 0, 0, 0, 0
// One row for each walker. The draw uses std::rand() % 100 as its index, so a row must keep
// exactly 100 entries: twelve each of 1 to 8 and four zeros.
int32_t wanderTable[2][100] = {{KO_WANDER_ENTRIES}, {KO_WANDER_ENTRIES}};
#undef KO_WANDER_ENTRIES

static const float kSpawnX[kEnemyCount] = {300, 340, 380, 340};
static const float kSpawnY[kEnemyCount] = {240, 240, 240, 310};

static int32_t WalkerIndex(int32_t k) { return k == 1 ? 0 : 1; }

int32_t EnemyState(int32_t k) {
  switch (k) {
    case 1: return walkers[0].state;
    case 2: return shooter.state;
    case 3: return walkers[1].state;
    case 4: return sentry.state;
    default: return 0;
  }
}

static void DrawEnemy(int32_t k, int32_t image, int32_t animFrame, int32_t sheetRow) {
  koDraw::Draw(static_cast<int32_t>(enemyX[k - 1]), static_cast<int32_t>(enemyY[k - 1]), image,
               48 * animFrame, 48 * sheetRow, 48 * animFrame + 48, 48 * sheetRow + 48);
}

// Enemy k polls its own digit key every frame, so the edge is right when it is present.
static void PollDigitKey(int32_t k) { koSystem::UpdateKeyState(0x30 + k, &enemyKey[k - 1]); }

// State 99 of every kind: lie in row 4, blink for two seconds, then vanish.
static void KnockedDownStep(int32_t k, int32_t image, int32_t& state, int32_t& animFrame,
                            int32_t& sheetRow, float& animTimer) {
  // The row left from the last live frame picks the lying picture: rows 0 and 1 give column 0,
  // rows 2 and 3 column 1. Row 4 matches neither test, so the choice is made once.
  if (sheetRow == 0 || sheetRow == 1) {
    animFrame = 0;
    sheetRow = 4;
  } else if (sheetRow == 2 || sheetRow == 3) {
    animFrame = 1;
    sheetRow = 4;
  }
  animTimer += koSystem::frameTime;
  // Drawn from 0 to 0.5 s and from 1 to 1.5 s, hidden in between and after.
  if (animTimer < 0.5 || (1 < animTimer && animTimer < 1.5)) DrawEnemy(k, image, animFrame, sheetRow);
  if (animTimer > 2) {
    state = 0;
    animFrame = 0;
    sheetRow = 0;
    animTimer = 0;
  }
}

// Every flying follower that touches the enemy knocks it down again; so does its digit key
// pushed this frame, as the debug line on screen promises.
static void KnockDownTest(int32_t k, int32_t& state, float& animTimer) {
  // No early exit after a hit: FollowerHitsEnemy also drops followers 1 and 2, so each follower
  // has to be asked.
  for (int32_t i = 0; i < kFollowerCount; ++i) {
    if (FollowerHitsEnemy(i, enemyX[k - 1], enemyY[k - 1])) {
      state = kEnemyDown;
      animTimer = 0;
    }
  }
  if (enemyKey[k - 1] == 1) {
    state = kEnemyDown;
    animTimer = 0;
  }
}

static void WanderStep(int32_t k, Walker& w) {
  float frameTime = koSystem::frameTime;
  float& x = enemyX[k - 1];
  float& y = enemyY[k - 1];
  if (w.attackPhase != 3) {
    w.wanderTimer += frameTime;
    // One draw per three-second round: the direction holds for two seconds, type 0 then rests the
    // walker for one, and clearing directionChosen permits the next draw.
    if (w.directionChosen == 0) {
      w.directionChosen = 1;
      if (w.wanderTimer <= 2) {
        w.randomIndex = std::rand() % 100;
        w.wanderType = wanderTable[WalkerIndex(k)][w.randomIndex];
      }
    }
    if (w.wanderTimer >= 2) w.wanderType = 0;
    if (w.wanderTimer >= 3) {
      w.wanderTimer = 0;
      w.directionChosen = 0;
    }
  }
  // Directions stop at the field limits; the walker then walks on the spot.
  switch (w.wanderType) {
    // Each decimal digit of the code is one direction: ones up, tens right, hundreds down,
    // thousands left, so 11 is up and right. UpdateWalker clears the code every frame, so these
    // sums do not pile up.
    case 1: if (x < 740) w.directionCode += 10; break;
    case 2: if (x > 0) w.directionCode += 1000; break;
    case 3: if (y > 0) w.directionCode += 1; break;
    case 4: if (y < 540) w.directionCode += 100; break;
    case 5: if (x < 740 && y > 0) w.directionCode += 11; break;
    case 6: if (x < 740 && y < 540) w.directionCode += 110; break;
    case 7: if (y > 0 && x > 0) w.directionCode += 1001; break;
    case 8: if (y < 540 && x > 0) w.directionCode += 1100; break;
    default: break;
  }
  static const int32_t kSheetRow[8] = {3, 2, 2, 0, 2, 1, 1, 1};
  const int32_t slot = DirectionSlot(w.directionCode);
  w.heading = DirectionDegrees(slot);
  if (slot >= 0) w.sheetRow = kSheetRow[slot];
  if (w.directionCode != 0 && w.heading < 400) {
    x += koMath::Cos(w.heading * 3.141592 / 180) * frameTime * 50;
    y += koMath::Sin(w.heading * 3.141592 / 180) * frameTime * 50;
  }
  w.moving = w.wanderType != 0 ? 1 : 0;
  w.animTimer += frameTime;
  if (w.animTimer > 0.5) {
    w.animTimer = 0;
    w.animFrame += 1;
    // Moving, the columns run 1, 2, 1; at rest they run 0, 1, 0.
    if (w.animFrame > w.moving + 1) w.animFrame = w.moving;
  }
}

static void ChaseStep(int32_t k, Walker& w) {
  float frameTime = koSystem::frameTime;
  float& x = enemyX[k - 1];
  float& y = enemyY[k - 1];
  // On the first chase frame the heading still holds the wander value in degrees.
  w.sheetRow = EnemyRowFor(w.heading, w.sheetRow);
  // The distance is the one UpdateWalker measured at the end of the last frame. Once the
  // close-range play has begun, attackPhase holds the walker in the other branch even if she steps
  // away, until the columns run out or she is 150 px off.
  if (w.distance >= 24 && w.attackPhase == 0) {
    w.dx = (princess.x + 24) - (x + 12);
    w.dy = (princess.y + 24) - (y + 12);
    w.heading = HeadingTo(w.dx, w.dy);
    w.vx = koMath::Cos(static_cast<double>(w.heading)) * 50;
    w.vy = koMath::Sin(static_cast<double>(w.heading)) * 50;
    x += frameTime * w.vx;
    y += frameTime * w.vy;
    w.animTimer += frameTime;
    if (w.animTimer > 0.5) {
      w.animTimer = 0;
      w.animFrame += 1;
      if (w.animFrame > 2) w.animFrame = 1;
    }
  } else {
    // Close by: stand and play the close-range columns up to 5; nothing else results.
    w.attackPhase = 3;
    w.moving = 1;
    w.animTimer += frameTime;
    if (w.animTimer > 0.5) {
      w.animTimer = 0;
      w.animFrame += 1;
      // With moving 1 and attackPhase 3 the limit is 5, so column 6 wraps to 1 before it is drawn,
      // and attackPhase 0 allows the chase again.
      if (w.animFrame > w.moving + w.attackPhase + 1) {
        w.animFrame = 1;
        w.attackPhase = 0;
      }
    }
  }
}

void UpdateWalker(int32_t k) {
  Walker& w = walkers[WalkerIndex(k)];
  PollDigitKey(k);
  if (w.state == 0) return;
  int32_t image = (k == 1) ? walkerAImage : walkerBImage;

  w.directionCode = 0;
  if (w.state == 1) {
    WanderStep(k, w);
    DrawEnemy(k, image, w.animFrame, w.sheetRow);
  } else if (w.state == 2) {
    ChaseStep(k, w);
    DrawEnemy(k, image, w.animFrame, w.sheetRow);
  } else if (w.state == kEnemyDown) {
    KnockedDownStep(k, image, w.state, w.animFrame, w.sheetRow, w.animTimer);
  }

  // Checked again because KnockedDownStep may just have set state 0, and neither an absent nor a
  // lying walker may be put back into wandering or chasing here.
  if (w.state != 0 && w.state != kEnemyDown) {
    w.dx = (enemyX[k - 1] + 24) - (princess.x + 48);
    w.dy = (enemyY[k - 1] + 24) - (princess.y + 48);
    w.distance = static_cast<float>(std::sqrt(static_cast<double>(w.dx * w.dx + w.dy * w.dy)));
    if (w.distance < 150) {
      w.state = 2;
    } else {
      w.state = 1;
      w.attackPhase = 0;
    }
  }

  KnockDownTest(k, w.state, w.animTimer);
}

void UpdateShooter() {
  Shooter& s = shooter;
  PollDigitKey(2);
  if (s.state == 0) return;
  float frameTime = koSystem::frameTime;
  float x = enemyX[1], y = enemyY[1];

  if (s.state == 1) {
    // While the shooter stands, only the end of the cycle clears firing, so a cycle once begun
    // still shoots after she has left the range.
    if (s.firing == 1) {
      s.dx = (princess.x + 24) - (x + 12);
      s.dy = (princess.y + 24) - (y + 12);
      s.heading = HeadingTo(s.dx, s.dy);
      s.sheetRow = EnemyRowFor(s.heading, s.sheetRow);
      s.fireTimer += frameTime;
      if (s.fireTimer > 0.5) {
        s.fireTimer = 0;
        s.animFrame += 1;
        // The cycle goes on from the idle column. From column 0 the shot leaves on the fourth
        // step, about two seconds in, and the fifth step closes the cycle; from column 1 it takes
        // one step less.
        if (s.animFrame == 4) {
          FireShot(x + 24, y + 24, s.shotKind);
        } else if (s.animFrame > 4) {
          s.animFrame = 0;
          s.firing = 0;
        }
      }
    } else {
      s.animTimer += frameTime;
      if (s.animTimer > 0.5) {
        s.animTimer = 0;
        s.animFrame += 1;
        if (s.animFrame > 1) s.animFrame = 0;
      }
    }
    DrawEnemy(2, shooterImage, s.animFrame, s.sheetRow);
  } else if (s.state == kEnemyDown) {
    KnockedDownStep(2, shooterImage, s.state, s.animFrame, s.sheetRow, s.animTimer);
  }

  if (s.state != 0 && s.state != kEnemyDown) {
    s.dx = (x + 24) - (princess.x + 48);
    s.dy = (y + 24) - (princess.y + 48);
    s.distance = static_cast<float>(std::sqrt(static_cast<double>(s.dx * s.dx + s.dy * s.dy)));
    // Every frame in range restarts the idle timer; a finished cycle starts a new one at once.
    if (s.distance < 273) {
      s.firing = 1;
      s.animTimer = 0;
    }
  }

  KnockDownTest(2, s.state, s.animTimer);
}

void UpdateSentry() {
  Sentry& s = sentry;
  PollDigitKey(4);
  if (s.state == 0) return;
  if (s.state == 1) {
    s.animTimer += koSystem::frameTime;
    if (s.animTimer > 1) {
      s.animTimer = 0;
      s.animFrame += 1;
      if (s.animFrame > 1) s.animFrame = 0;
    }
    DrawEnemy(4, sentryImage, s.animFrame, s.sheetRow);
  } else if (s.state == kEnemyDown) {
    KnockedDownStep(4, sentryImage, s.state, s.animFrame, s.sheetRow, s.animTimer);
  }
  KnockDownTest(4, s.state, s.animTimer);
}

void RespawnEnemy(int32_t k) {
  if (k < 1 || k > kEnemyCount) return;
  float& timer = respawnTimer[k - 1];
  timer -= koSystem::frameTime;
  // The timer starts at 0, so the first call with a positive frame time already gets past this
  // test and spawns the enemy. Afterwards the state is looked at about every 0.1 s, so a vanished
  // enemy is back within about that time.
  if (!(timer < 0)) return;
  timer = 0.1;
  if (EnemyState(k) != 0) return;
  switch (k) {
    // A fresh record drops the timers, column and row left from the knock-down; the position lies
    // outside it and is set below.
    case 1: case 3: walkers[WalkerIndex(k)] = Walker{}; walkers[WalkerIndex(k)].state = 1; break;
    case 2: shooter = Shooter{}; shooter.state = 1; shooter.shotKind = kShotKind; break;
    case 4: sentry = Sentry{}; sentry.state = 1; break;
  }
  enemyX[k - 1] = kSpawnX[k - 1];
  enemyY[k - 1] = kSpawnY[k - 1];
}
