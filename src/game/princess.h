// SPDX-License-Identifier: Zlib
// The princess: the one object the keyboard steers. Eight-way walking at 100 px/s, the call
// key V, the swing key C and the strike test the followers are hit by.
#pragma once
#include <cstdint>

struct Princess {
  float x, y;           // top-left of her 96 x 96 frame; centre +48
  float moveAngle;      // degrees, 0 right, 90 down; 400 = no movement
  int32_t directionCode;
  uint8_t attacking;
  int32_t animFrame;
  int32_t facing;       // 0 down, 1 right, 2 up, 3 left, 4 down-right, 5 up-right, 6 down-left, 7 up-left
  float animTimer;
  int32_t walkStep;
  int32_t keyUp, keyDown, keyRight, keyLeft, keyCall, keyAttack;  // key edge states
  bool operator==(const Princess&) const = default;
};

// This file's variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct PrincessState {
  Princess princess = {};
  int32_t princessStarted = 0;
  bool operator==(const PrincessState&) const = default;
};
extern PrincessState princessState;
inline constexpr auto& princess = princessState.princess;
inline constexpr auto& princessStarted = princessState.princessStarted;

// Step 11 of the game frame: initialises her on the first call, then updates her.
void RunPrincess();
void InitPrincess();
// Polls her keys (unless a room change runs), then runs the rest of her frame.
void UpdatePrincess();
void PollPrincessKeys();
void StepPrincess();

// Whether the third swing frame hits the box (tx, ty, tw, th) enlarged by bw / 2 and bh / 2;
// *facing always receives her facing. No side effects.
int32_t PrincessStrikeTest(int32_t tx, int32_t ty, int32_t tw, int32_t th, int32_t bw,
                           int32_t bh, int32_t* facing);
