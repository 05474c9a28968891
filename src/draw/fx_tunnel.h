// SPDX-License-Identifier: Zlib
// The tunnel: a table of texture coordinates per grid point built once, then drawn each
// frame from a texture object with scroll offsets that turn the tube and fly along it.
#pragma once
#include <cstdint>

#include "ko/draw.h"  // the public declarations; this header adds the internal ones

namespace koDraw {

// This file's variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct TunnelState {
  uint16_t tunnelTable[kTunnelPoints][2] = {};  // (u, v) per point, row by row
  int32_t tunnelWidth = 0, tunnelHeight = 0;
  int32_t tunnelTexWidth = 0, tunnelTexHeight = 0;
  bool operator==(const TunnelState&) const = default;
};
extern TunnelState tunnelState;

// centre -1 for the middle; view -1 for 8 (below 2 taken as 2); move 0-4, shape 0-6,
// depth 0-5. A grid larger than the table, or of no points, is not built.
void BuildTunnel(int32_t texWidth, int32_t texHeight, int32_t width, int32_t height,
                 int32_t centreX, int32_t centreY, int32_t view, int32_t move, int32_t shape,
                 int32_t depth);
// The last built grid at (x, y) of the back buffer; 1, or 0 when a surface could not be locked.
int32_t DrawTunnel(int32_t x, int32_t y, int32_t offsetU, int32_t offsetV, int32_t object);

}  // namespace koDraw
