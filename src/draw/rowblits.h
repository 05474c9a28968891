// SPDX-License-Identifier: Zlib
// Row-by-row effects built on the keyed fast blit: cosine waves, drifting tiles, scrolling
// waves and row blocks. Their phases are library-wide and advance by frameTime per call.
#pragma once
#include <cstdint>

#include "ko/draw.h"  // the public declarations; this header adds the internal ones

namespace koDraw {

// This file's variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct RowBlitState {
  float wavePhase = 0;
  int32_t waveSign = 1;
  float tileOffsetX = 0, tileOffsetY = 0;
  float scrollPhase = 0, scrollRow = 0;
  float bandPhase = 0, bandRow = 0;
  bool operator==(const RowBlitState&) const = default;
};
extern RowBlitState rowBlitState;

}  // namespace koDraw
