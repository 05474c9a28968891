// SPDX-License-Identifier: Zlib
// Reading the world back from a map saved by the Tiled editor (TMX, with its tileset inline or
// in a .tsx file): the chip number of every cell, or a message saying what was refused.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kopack {

constexpr int kWorldColumns = 384, kWorldRows = 288;
constexpr int kWorldCells = kWorldColumns * kWorldRows;
constexpr int kChipSide = 8, kChipsPerRow = 80;
// No TMX or TSX file read is larger: the world's largest plain CSV is under 1.3 MiB.
constexpr size_t kTmxMaxBytes = size_t(64) << 20;

struct TmxOptions {
  std::string layer;       // the tile layer to read; empty for the first one
  int32_t emptyChip = 0;   // what an empty cell (tile id 0) becomes
};

// Reads an external tileset named by a map (its source attribute as written) into *bytes;
// false with *why set when it cannot.
using TsxLoader = std::function<bool(const std::string& source, std::string* bytes,
                                     std::string* why)>;

// Parses a TMX document into kWorldCells chip numbers, row 0 first, counting in *emptyCells
// the cells that held no tile. False with *why set (and *cells emptied) for anything that is
// not a 384 x 288 orthogonal map of 8 x 8 tiles drawn from one 80-column tileset, unflipped,
// in an encoding this reader knows.
bool ReadTmx(const char* data, size_t size, const TmxOptions& options, const TsxLoader& loadTsx,
             std::vector<int32_t>* cells, size_t* emptyCells, std::string* why);

}  // namespace kopack
