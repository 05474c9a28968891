// SPDX-License-Identifier: Zlib
// Sprite painting on a small logical canvas: shaded shapes with their own outline, a dark
// silhouette pass, rotation, and the deterministic hash every picture uses for its noise.
#pragma once
#include <cstdint>
#include <vector>

#include "image.h"

namespace assetgen {

// Four tones of one material, lit from the top left.
struct Ramp {
  uint32_t light, base, shade, line;
};

Ramp MakeRamp(uint32_t base);  // tones derived from one colour

struct Pt {
  double x, y;
};

// Shapes paint into `im`; `outline` puts the material's line tone on the shape's own border.
void Ellipse(Image& im, double cx, double cy, double rx, double ry, const Ramp& r, bool outline = true);
void Poly(Image& im, const std::vector<Pt>& pts, const Ramp& r, bool outline = true);
void Box(Image& im, double x0, double y0, double x1, double y1, const Ramp& r, bool outline = true);
// A round-ended stroke from a to b of the given radius.
void Capsule(Image& im, Pt a, Pt b, double radius, const Ramp& r, bool outline = true);
// Flat colour, no shading, no outline.
void FlatEllipse(Image& im, double cx, double cy, double rx, double ry, uint32_t c);
void Dot(Image& im, int x, int y, uint32_t c);
void Line(Image& im, Pt a, Pt b, uint32_t c);

// A ground shadow as a checkerboard of dark pixels on the empty ones, so the ground shows
// through half of it; drawn at full size, after the doubling.
void DitherShadow(Image& im, double cx, double cy, double rx, double ry);
// A small yellow star, as circles over a dizzy head.
void Sparkle(Image& im, int x, int y);
// Turns painted pixels that touch empty space into the silhouette colour.
void Silhouette(Image& im, uint32_t c);
// Nearest-neighbour rotation about the canvas centre, in radians (screen convention), with
// an optional shrink so that a tall figure fits its square frame on its side.
Image Rotate(const Image& im, double angle, double scale = 1.0);
// Shifts the painted pixels by whole pixels.
Image Shift(const Image& im, int dx, int dy);

// Deterministic noise: a well-mixed 32-bit hash of a few integers.
uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0);
double Hash01(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0);

extern const uint32_t kOutline;  // the common near-black outline, safe under a black key

}  // namespace assetgen
