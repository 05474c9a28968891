// SPDX-License-Identifier: Zlib
// Geometric effect blits: mirrored copies, row effects on the fast blits (every n-th row,
// jitter, a rolling drum), a ripple projection, rotation with zoom and tiling over sineTable,
// a rotated floor, a smear towards a screen edge, and an inverted rectangle.
#pragma once
#include <cstdint>

#include "ko/draw.h"  // the public declarations; this header adds the internal ones

namespace koDraw {

// This file's variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct GeometryState {
  // Advanced by RollBlit by frameTime x speed rows per call; shared by every caller.
  float rollPhase = 0.0f;
  bool operator==(const GeometryState&) const = default;
};
extern GeometryState geometryState;

}  // namespace koDraw
