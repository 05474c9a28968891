// SPDX-License-Identifier: Zlib
// The plain types the public headers share: rectangles (right and bottom exclusive) and
// points, in back-buffer pixels.
#pragma once
#include <cstdint>

namespace koDraw {

struct Rect {
  int32_t left, top, right, bottom;  // right and bottom exclusive
  bool operator==(const Rect&) const = default;
};

struct Point {
  int32_t x, y;
};

}  // namespace koDraw
