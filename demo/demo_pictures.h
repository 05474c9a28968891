// SPDX-License-Identifier: Zlib
// The demo's pictures, drawn in code into image objects at set-up.
#pragma once
#include <cstdint>

namespace demo {

struct Pictures {
  int32_t backdrop;  // 800 x 600 landscape
  int32_t sprite;    // 96 x 96 round emblem on a transparent (0) background
  int32_t texture;   // 256 x 256 pattern for the tunnel and the tiled rotations
  int32_t ripples;   // 200 x 150 displacement map of rings
  int32_t strip;     // 160 x 120 striped card for the row effects
  int32_t wipe;      // 640 x 48: the tile wipe's ten frames side by side
};
extern Pictures pictures;

void MakePictures();

}  // namespace demo
