// SPDX-License-Identifier: Zlib
// Vector drawing on the back buffer through a drawing context: pixels, lines, boxes,
// Bezier curves and polygons. Colours are 0x00BBGGRR; clipRect does not apply.
#pragma once
#include <cstdint>

#include "ko/draw.h"  // the public declarations; this header adds the internal ones

#include "platform/raster.h"

namespace koDraw {

// Outside the back buffer the colour reads as 0xFFFFFFFF (255, 255, 255).
void ReadPixel(int32_t x, int32_t y, int32_t* red, int32_t* green, int32_t* blue);
int32_t WritePixel(int32_t x, int32_t y, uint32_t color);
// The end point is left out.
int32_t Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color, int32_t width);
int32_t Box(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t fillColor,
            uint32_t lineColor, int32_t width);
// count = 1 + 3 x curves.
int32_t Bezier(const Point* points, int32_t count, uint32_t color, int32_t width);
// fillMode 0 outline only, 2 diagonal-cross hatch on a transparent background, other values
// the hatch on backColor.
int32_t Polygon(const Point* points, int32_t count, uint32_t color, uint32_t backColor,
                int32_t width, int32_t fillMode);

}  // namespace koDraw
