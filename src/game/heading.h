// SPDX-License-Identifier: Zlib
// Headings towards a point and the sheet rows that follow from them, shared by the followers,
// the walkers and the shooter.
#pragma once
#include <cstdint>

// Heading in radians from a difference (target - own point), screen convention (y down).
// A dx of exactly 0 is replaced by 0.00000001 in place, as the callers keep it.
float HeadingTo(float& dx, float dy);

// Sheet rows for a heading in radians; the tests run in order so the later one wins at the
// shared bounds; a heading matching none (NaN) keeps the current row.
int32_t FollowerRowFor(float heading, int32_t currentRow);  // 0 down, 1 right, 2 up, 3 left
int32_t EnemyRowFor(float heading, int32_t currentRow);     // 0 down, 1 left, 2 right, 3 up

// Walking sheet column for a walk counter 0 to 3.
int32_t WalkColumn(int32_t walkFrame);

// A direction code (1 up, 10 right, 100 down, 1000 left, summed for a diagonal) as its place
// among 1, 10, 11, 100, 110, 1000, 1001, 1100; -1 for any other code.
int32_t DirectionSlot(int32_t code);
// The heading in degrees of a slot, 0 right and 90 down; 400 (no movement) for -1.
int32_t DirectionDegrees(int32_t slot);
