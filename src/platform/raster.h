// SPDX-License-Identifier: Zlib
// GDI drawing on a context's surface: single pixels, stretched copies of pictures and of
// other surfaces, lines, rectangles, Bezier curves, polygons and inverted rectangles.
// Colours are 0x00BBGGRR and go through ColorToPixel; everything is clipped to the surface.
#pragma once
#include <cstdint>

#include "ko/types.h"
#include "platform/bmp.h"
#include "platform/dc.h"

namespace plat {

constexpr uint32_t CLR_INVALID = 0xFFFFFFFFu;

using Point = koDraw::Point;

// The pixel as a colour (low bits 0), CLR_INVALID outside the surface.
uint32_t GetPixel(const Dc* dc, int32_t x, int32_t y);
// Writes the converted colour; returns the colour the pixel now reads as, or CLR_INVALID
// (nothing written) outside the surface.
uint32_t SetPixel(Dc* dc, int32_t x, int32_t y, uint32_t color);

// SRCCOPY of the source rectangle onto the destination rectangle, nearest pixel
// (srcX = sx + dx * sw / w, the same for y). Sizes must be positive (no mirroring here);
// destination pixels outside the surface and source pixels outside the source are skipped.
// 1 when the call was valid, 0 otherwise.
int32_t StretchBlt(Dc* dc, int32_t x, int32_t y, int32_t w, int32_t h, const Bitmap& src,
                   int32_t sx, int32_t sy, int32_t sw, int32_t sh);
int32_t StretchBlt(Dc* dc, int32_t x, int32_t y, int32_t w, int32_t h, const Dc* src, int32_t sx,
                   int32_t sy, int32_t sw, int32_t sh);

// Lines with the context's pen from the current position; a width-1 line leaves out its
// end point. The shapes fill with the context's brush and outline with its pen.
int32_t MoveToEx(Dc* dc, int32_t x, int32_t y, Point* previous);
int32_t LineTo(Dc* dc, int32_t x, int32_t y);
int32_t Rectangle(Dc* dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
// count = 1 + 3 x curves; each curve runs from the previous end through two control points.
int32_t PolyBezier(Dc* dc, const Point* points, int32_t count);
// Closed automatically, filled by the alternate (even-odd) rule.
int32_t Polygon(Dc* dc, const Point* points, int32_t count);
// Every bit of every pixel in the rectangle flipped.
int32_t InvertRect(Dc* dc, const Rect& rect);

}  // namespace plat
