// SPDX-License-Identifier: Zlib
// Every picture the game loads, each drawn by its own function, with the sheet layouts the
// game's code cuts them by.
#pragma once
#include <vector>

#include "image.h"

namespace assetgen {

// Key colours: the pictures loaded before the corner-key switch are keyed on black, the
// later ones on the colour of their top-left pixel.
constexpr uint32_t kBlackKey = 0x000000u;
constexpr uint32_t kCornerKey = 0xFF00FFu;

Image DrawPrincessSheet();                 // 9 x 8 frames of 96 x 96
Image DrawIcon(int size);                  // size x size icon: the princess on a badge
Image DrawFollowerSheet(int who, bool numbered);  // 9 x 6 frames of 56 x 56
Image DrawFlightEffect();                  // 8 x 2 frames of 56 x 56
Image DrawWalkerSheet(int variant);        // 6 x 5 frames of 48 x 48
Image DrawShooterSheet();                  // 5 x 5 frames of 48 x 48
Image DrawSentrySheet();                   // 2 x 5 frames of 48 x 48
Image DrawShotSheet();                     // 2 frames of 10 x 10, stacked
Image DrawRing(int size, uint32_t colour); // ring touching the picture's edges
Image DrawScreenFrame();                   // 800 x 600, black over the play field

// The world: a 3072 x 2304 picture rendered from the room descriptions. (*grassX, *grassY)
// receives a chip position that shows plain grass.
Image RenderWorld(int* grassX, int* grassY);
// Cuts the world into 8 x 8 chips, keeps each different chip once in a sheet of 80 chips
// per row, the grass chip at (grassX, grassY) first, and gives each map cell its chip number
// (row-major, 288 x 384).
void CutChips(const Image& world, int grassX, int grassY, Image& sheet, std::vector<int>& cells);

}  // namespace assetgen
