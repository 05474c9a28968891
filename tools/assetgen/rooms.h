// SPDX-License-Identifier: Zlib
// The world's 4 x 4 rooms, each written as 18 lines of 24 cells of 32 x 32 pixels.
#pragma once

namespace assetgen {

constexpr int kRoomCols = 24, kRoomRows = 18;
constexpr int kWorldCols = kRoomCols * 4, kWorldRows = kRoomRows * 4;

// rooms[row][column] is a room's picture, one text line per cell row. The cells:
//   .  grass          ,  flowers        =  path           s  sand
//   F  stone paving   ~  water          B  bridge         l  water lilies
//   #  stone wall     T  round tree     P  pine           o  rock
//   b  bush
extern const char* const rooms[4][4][kRoomRows];

// The cell at world cell (x, y); outside the world the nearest edge cell.
char WorldCell(int x, int y);
// Checks the world is closed at its edges, that each pair of neighbouring rooms shares an
// opening, and that no two rooms are the same. Prints the first problem and returns 0.
int CheckRooms();

}  // namespace assetgen
