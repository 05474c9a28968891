// SPDX-License-Identifier: Zlib
// A follower's gathering on the princess as motion alone: the aim of one frame, and a replay
// ahead that tells whether the gathering ever arrives by itself.
#pragma once
#include <cstdint>

struct GatherMotion {
  float x, y;    // top-left of the follower's frame; centre +28
  float vx, vy;  // velocity the next move applies
  float heading;
};

// One frame's aim from the present position at the princess whose top-left is (px, py):
// heading and velocity towards her centre at the per-axis speeds. Gives the centre
// differences of this frame; true when both are below 5 px, the arrival.
bool AimGathering(GatherMotion* m, float px, float py, float speedX, float speedY, float* dx,
                  float* dy);

// Replays the gathering from m, the state just after a frame's aim, frame by frame (move,
// then aim): how many frames on it arrives (1 = the next), or -1 when it never does, because
// its motion comes back to a state it had before without arriving or runs past maxFrames.
int32_t GatherArrivalFrames(GatherMotion m, float px, float py, float speedX, float speedY,
                            float frameTime, int32_t maxFrames);
