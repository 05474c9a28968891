// SPDX-License-Identifier: Zlib
// Sprite painting on a small logical canvas: shaded shapes, outlines, rotation and noise.
#include "paint.h"

#include <cmath>
#include <cstdlib>
#include <functional>

#include "ko/math.h"

namespace assetgen {

// Dark, but each channel stays well above the 16-bit truncation that would make it black.
const uint32_t kOutline = 0x2A1A3Au;

// Derives the four tones of a ramp from one colour. Highlights lean to a warm white, while shade
// and line are darkened first and then pulled towards purple, so they are not just dimmer copies
// of the base. A base of 0x808080 gets the light tone 0xB0B0AB.
Ramp MakeRamp(uint32_t base) {
  Ramp r;
  r.base = base;
  r.light = Mix(base, 0xFFFFF0u, 0.38);
  r.shade = Mix(Scale(base, 0.72), 0x302060u, 0.18);
  r.line = Mix(Scale(base, 0.42), 0x200830u, 0.30);
  return r;
}

using Inside = std::function<bool(double, double)>;
using Light = std::function<double(double, double)>;  // > 0 lit, < 0 shaded

// Shared rasteriser for the shaded shapes: `in` decides coverage and `lit` picks the tone. The
// bounds are inclusive and only need to enclose the shape, since SetPixel clips at the canvas.
static void FillShape(Image& im, int x0, int y0, int x1, int y1, const Inside& in, const Light& lit,
                      const Ramp& r, bool outline) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Shapes are sampled at pixel centres, so a box from x = 7 to 21 covers columns 7 to 20.
      double px = x + 0.5, py = y + 0.5;
      if (!in(px, py)) continue;
      uint32_t c;
      // A border pixel is itself inside but has one of its four direct neighbours outside, so the
      // outline takes up the shape's own edge and does not enlarge it.
      bool border = outline && (!in(px - 1, py) || !in(px + 1, py) || !in(px, py - 1) || !in(px, py + 1));
      if (border) {
        c = r.line;
      } else {
        double l = lit(px, py);
        c = l > 0.38 ? r.light : l < -0.32 ? r.shade : r.base;
      }
      SetPixel(im, x, y, c);
    }
}

// Light falls from the upper left, mostly from above, as y grows downwards. The centre gives 0
// (base), the middle of the top edge 0.83 (light) and the middle of the right edge -0.55 (shade).
// The 0.5 floor on the half sizes avoids dividing by zero on very thin shapes.
static double BoxLight(double px, double py, double cx, double cy, double hw, double hh) {
  double nx = (px - cx) / (hw > 0.5 ? hw : 0.5), ny = (py - cy) / (hh > 0.5 ? hh : 0.5);
  return -0.55 * nx - 0.83 * ny;
}

void Ellipse(Image& im, double cx, double cy, double rx, double ry, const Ramp& r, bool outline) {
  auto in = [=](double x, double y) {
    double u = (x - cx) / rx, v = (y - cy) / ry;
    return u * u + v * v <= 1.0;
  };
  // The extra 1.1 widens the light and shade bands slightly compared with a polygon of the same
  // size.
  auto lit = [=](double x, double y) { return BoxLight(x, y, cx, cy, rx, ry) * 1.1; };
  FillShape(im, static_cast<int>(std::floor(cx - rx - 1)), static_cast<int>(std::floor(cy - ry - 1)),
            static_cast<int>(std::ceil(cx + rx + 1)), static_cast<int>(std::ceil(cy + ry + 1)), in, lit, r,
            outline);
}

// Even-odd test: counts the edges crossed by a ray going right from the point, so winding does not
// matter. Comparing with > on both ends counts a shared vertex once and skips horizontal edges,
// which also keeps the division below from hitting zero.
static bool InPoly(const std::vector<Pt>& p, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    if ((p[i].y > y) != (p[j].y > y)) {
      double xc = p[j].x + (y - p[j].y) * (p[i].x - p[j].x) / (p[i].y - p[j].y);
      if (x < xc) in = !in;
    }
  }
  return in;
}

void Poly(Image& im, const std::vector<Pt>& pts, const Ramp& r, bool outline) {
  // The limits start reversed, so an empty point list leaves an empty range and paints nothing.
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (auto& p : pts) {
    x0 = std::fmin(x0, p.x);
    y0 = std::fmin(y0, p.y);
    x1 = std::fmax(x1, p.x);
    y1 = std::fmax(y1, p.y);
  }
  // Shading follows the bounding box, not the outline, so a slanted shape is lit as if it filled
  // its box.
  double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
  auto in = [&](double x, double y) { return InPoly(pts, x, y); };
  auto lit = [=](double x, double y) { return BoxLight(x, y, cx, cy, hw, hh); };
  FillShape(im, static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
            static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1, in, lit, r, outline);
}

void Box(Image& im, double x0, double y0, double x1, double y1, const Ramp& r, bool outline) {
  Poly(im, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, r, outline);
}

static double SegDist(Pt a, Pt b, double x, double y) {
  double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  // Clamping t to the segment gives round ends; a segment of zero length falls back to the point
  // a.
  double t = l2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / l2 : 0;
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  double qx = a.x + t * dx - x, qy = a.y + t * dy - y;
  return std::sqrt(qx * qx + qy * qy);
}

void Capsule(Image& im, Pt a, Pt b, double radius, const Ramp& r, bool outline) {
  auto in = [=](double x, double y) { return SegDist(a, b, x, y) <= radius; };
  // The light is measured from the nearest point of the axis, so the bright side runs along the
  // whole limb instead of sitting at one end.
  auto lit = [=](double x, double y) {
    double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / l2 : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    double nx = (x - (a.x + t * dx)) / radius, ny = (y - (a.y + t * dy)) / radius;
    return -0.55 * nx - 0.83 * ny;
  };
  double x0 = std::fmin(a.x, b.x) - radius - 1, x1 = std::fmax(a.x, b.x) + radius + 1;
  double y0 = std::fmin(a.y, b.y) - radius - 1, y1 = std::fmax(a.y, b.y) + radius + 1;
  FillShape(im, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1), in,
            lit, r, outline);
}

void FlatEllipse(Image& im, double cx, double cy, double rx, double ry, uint32_t c) {
  for (int y = static_cast<int>(cy - ry - 1); y <= static_cast<int>(cy + ry + 1); ++y)
    for (int x = static_cast<int>(cx - rx - 1); x <= static_cast<int>(cx + rx + 1); ++x) {
      double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
      if (u * u + v * v <= 1.0) SetPixel(im, x, y, c);
    }
}

void Dot(Image& im, int x, int y, uint32_t c) { SetPixel(im, x, y, c); }

void Line(Image& im, Pt a, Pt b, uint32_t c) {
  double dx = b.x - a.x, dy = b.y - a.y;
  // One step per pixel of the longer axis, plus the end point, leaves no gaps: (0,0) to (3,1)
  // paints (0,0), (1,0), (2,0) and (3,1). Equal ends give a single pixel.
  int n = static_cast<int>(std::ceil(std::fmax(std::fabs(dx), std::fabs(dy)))) + 1;
  for (int i = 0; i < n; ++i) {
    double t = n > 1 ? static_cast<double>(i) / (n - 1) : 0;
    SetPixel(im, static_cast<int>(std::floor(a.x + dx * t)), static_cast<int>(std::floor(a.y + dy * t)), c);
  }
}

// Fills only empty pixels, in a checkerboard, so it has to run after the figure is painted and
// before Flatten removes the empty marks.
void DitherShadow(Image& im, double cx, double cy, double rx, double ry) {
  for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry); ++y)
    for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx); ++x) {
      double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
      if (u * u + v * v > 1.0 || (x + y) % 2 || GetPixel(im, x, y) != kEmpty) continue;
      SetPixel(im, x, y, 0x1E2A26u);
    }
}

void Sparkle(Image& im, int x, int y) {
  const uint32_t rim = 0xC07818u, gold = 0xFFD83Cu;
  for (int d = -2; d <= 2; ++d) {
    SetPixel(im, x + d, y, std::abs(d) == 2 ? rim : gold);
    SetPixel(im, x, y + d, std::abs(d) == 2 ? rim : gold);
  }
  // Painted last because both arms of the cross have just covered the centre with gold.
  SetPixel(im, x, y, 0xFFFFF0u);
}

// Recolours the outermost painted pixels instead of adding a ring, so the figure keeps its size.
// Pixels on the canvas edge count as outermost too, because GetPixel returns kEmpty outside.
void Silhouette(Image& im, uint32_t c) {
  Image src = im;
  for (int y = 0; y < im.h; ++y)
    for (int x = 0; x < im.w; ++x) {
      if (GetPixel(src, x, y) == kEmpty) continue;
      if (GetPixel(src, x - 1, y) == kEmpty || GetPixel(src, x + 1, y) == kEmpty ||
          GetPixel(src, x, y - 1) == kEmpty || GetPixel(src, x, y + 1) == kEmpty)
        SetPixel(im, x, y, c);
    }
}

// Turns about the canvas centre, clockwise on screen for positive angles in radians. The canvas
// keeps its size, so corners can be cut off; scale must not be zero, and values below 1 shrink the
// picture.
Image Rotate(const Image& im, double angle, double scale) {
  Image out = MakeImage(im.w, im.h);
  double cx = im.w / 2.0, cy = im.h / 2.0, c = koMath::Cos(angle), s = koMath::Sin(angle);
  for (int y = 0; y < im.h; ++y)
    for (int x = 0; x < im.w; ++x) {
      double dx = (x + 0.5 - cx) / scale, dy = (y + 0.5 - cy) / scale;
      // Inverse mapping: where in the source does this pixel come from.
      double sx = c * dx + s * dy + cx, sy = -s * dx + c * dy + cy;
      // floor matters here: a plain cast would turn -0.5 into column 0 and smear the edge, whereas
      // -1 reads as empty.
      SetPixel(out, x, y, GetPixel(im, static_cast<int>(std::floor(sx)), static_cast<int>(std::floor(sy))));
    }
  return out;
}

Image Shift(const Image& im, int dx, int dy) {
  Image out = MakeImage(im.w, im.h);
  Blit(out, im, dx, dy);
  return out;
}

// Keeps no state and uses a fixed seed, so equal arguments give equal noise on each run. The
// arguments are mixed in one after another, so their order counts.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  uint32_t h = 0x9E3779B9u;
  for (uint32_t v : {a, b, c, d}) {
    h ^= v + 0x7F4A7C15u + (h << 6) + (h >> 2);
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
  }
  return h;
}

double Hash01(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  // Keeps the top 24 bits and divides by 2 to the 24th, so the result runs from 0 up to but not
  // including 1.
  return (Hash(a, b, c, d) >> 8) / 16777216.0;
}

}  // namespace assetgen
