// SPDX-License-Identifier: Zlib
// Vector drawing on the back buffer through a drawing context: pixels, lines, boxes,
// Bezier curves and polygons. Colours are 0x00BBGGRR; clipRect does not apply.
#pragma once
#include <cstdint>

#include "ko/draw.h"  // the public declarations; this header adds the internal ones

#include "platform/raster.h"

namespace koDraw {

}  // namespace koDraw
