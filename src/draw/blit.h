// SPDX-License-Identifier: Zlib
// Drawing into the back buffer and into image objects: the clip rectangle, the clipped fast
// blits, fills, the half-tone and the stretched blits.
#pragma once
#include <cstdint>

#include "ko/draw.h"  // the public declarations; this header adds the internal ones

#include "platform/surface.h"

namespace koDraw {

// This file's variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct BlitState {
  // The drawing rectangle every fast blit clips against; right and bottom exclusive.
  plat::Rect clipRect = {0, 0, 0, 0};
  bool operator==(const BlitState&) const = default;
};
extern BlitState blitState;

}  // namespace koDraw
