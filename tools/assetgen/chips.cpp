// SPDX-License-Identifier: Zlib
// Cuts the world picture into 8 x 8 chips and keeps each different chip once.
#include <map>

#include "sheets.h"

namespace assetgen {

// grassX and grassY count chips, not pixels. The division drops a right or bottom strip narrower
// than 8 pixels, and cells is filled row by row with chip numbers.
void CutChips(const Image& world, int grassX, int grassY, Image& sheet, std::vector<int>& cells) {
  const int cols = world.w / 8, rows = world.h / 8;
  std::map<std::vector<uint32_t>, int> index;
  std::vector<std::vector<uint32_t>> chips;
  cells.assign(static_cast<size_t>(cols) * rows, 0);
  auto chipAt = [&](int cx, int cy) {
    std::vector<uint32_t> c(64);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) c[y * 8 + x] = GetPixel(world, cx * 8 + x, cy * 8 + y);
    return c;
  };
  // Chip 0 is what an empty map shows everywhere: plain grass.
  auto first = chipAt(grassX, grassY);
  // Entered before the scan, so grass is 0 wherever it lies and the scan adds no second copy.
  index[first] = 0;
  chips.push_back(first);
  for (int cy = 0; cy < rows; ++cy)
    for (int cx = 0; cx < cols; ++cx) {
      auto c = chipAt(cx, cy);
      auto it = index.find(c);
      int n;
      if (it == index.end()) {
        n = static_cast<int>(chips.size());
        // The map must copy c before the move below gives its pixels away; n is the chip's
        // position in chips.
        index.emplace(c, n);
        chips.push_back(std::move(c));
      } else {
        n = it->second;
      }
      cells[static_cast<size_t>(cy) * cols + cx] = n;
    }
  // Rounds up: 81 chips take (81 + 79) / 80 = 2 rows.
  const int perRow = 80, sheetRows = (static_cast<int>(chips.size()) + perRow - 1) / perRow;
  sheet = MakeImage(perRow * 8, sheetRows * 8, kBlackKey);
  for (size_t n = 0; n < chips.size(); ++n) {
    // Chip 85 lands at x 40, y 8.
    int sx = static_cast<int>(n % perRow) * 8, sy = static_cast<int>(n / perRow) * 8;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) SetPixel(sheet, sx + x, sy + y, chips[n][y * 8 + x]);
  }
}

}  // namespace assetgen
