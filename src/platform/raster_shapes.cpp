// SPDX-License-Identifier: Zlib
// Lines, rectangles, Bezier curves and polygons on a drawing context, with the pixel rules
// the library relies on: a width-1 line leaves out its end point, polygons fill by the
// alternate rule, hatches are 8 x 8 patterns anchored at the surface's corner.
//
// Our choices where GDI's finer ones are not written down:
// - Width-1 lines step along the longer axis; the other coordinate is the exact line's,
//   rounded with halves toward the end point.
// - A pen wider than 1 covers every pixel whose centre lies within width / 2 of the segment
//   (round caps and joins); the segment runs through pixel centres for odd widths and
//   through pixel corners (half a pixel up and left) for even ones, so a horizontal line
//   of width w is exactly w rows thick. Wide lines include their end points.
// - Fills cover the pixels whose centres lie inside the shape (even-odd for polygons), so
//   right and bottom edges are left out, as GDI's are.
// - Rectangle outlines run through the corner pixels (left, top) and (right-1, bottom-1);
//   the brush fills the inside of that outline; with a null pen it fills the whole
//   rectangle (left..right-1, top..bottom-1).
// - Bezier curves are flattened into straight pieces about two pixels long, the points
//   rounded to the nearest pixel; the last end point is left out as a line's is.
// - Hatches: diagonal cross marks x == y and x + y == 7 of every 8 x 8 cell; the other
//   styles are horizontal y == 7, vertical x == 7, forward x == y, backward x + y == 7 and
//   cross x == 7 or y == 7. Unknown styles draw the diagonal cross.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ko/math.h"
#include "platform/raster.h"

namespace plat {

// ---- pixels and spans

namespace {

struct Target {
  Surface* s;
  uint16_t* Row(int64_t y) const {
    return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(WritePixels(s)) + y * s->pitch);
  }
  void Plot(int64_t x, int64_t y, uint16_t p) const {
    if (x >= 0 && y >= 0 && x < s->width && y < s->height) Row(y)[x] = p;
  }
  void Span(int64_t y, int64_t x0, int64_t x1, uint16_t p) const {  // [x0, x1]
    if (y < 0 || y >= s->height) return;
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, s->width - 1);
    uint16_t* row = Row(y);
    for (int64_t x = x0; x <= x1; x++) row[x] = p;
  }
};

bool HatchMark(int32_t style, int64_t x, int64_t y) {
  int64_t cx = x & 7, cy = y & 7;
  switch (style) {
    case 0: return cy == 7;
    case 1: return cx == 7;
    case 2: return cx == cy;
    case 3: return cx + cy == 7;
    case 4: return cx == 7 || cy == 7;
    default: return cx == cy || cx + cy == 7;
  }
}

// Fills [x0, x1] of row y with the context's brush; the hatch's gaps take the background
// colour when the background mode is opaque and are left alone when it is transparent.
void BrushSpan(const Dc* dc, const Target& t, int64_t y, int64_t x0, int64_t x1) {
  const Brush& b = dc->brush;
  if (b.style == BS_NULL || y < 0 || y >= t.s->height) return;
  PixelLayout layout = t.s->layout;
  uint16_t fg = ColorToPixel(b.color, layout);
  if (b.style != BS_HATCHED) {
    t.Span(y, x0, x1, fg);
    return;
  }
  uint16_t bg = ColorToPixel(dc->bkColor, layout);
  bool opaque = dc->bkMode == BK_OPAQUE;
  x0 = std::max<int64_t>(x0, 0);
  x1 = std::min<int64_t>(x1, t.s->width - 1);
  uint16_t* row = t.Row(y);
  for (int64_t x = x0; x <= x1; x++) {
    if (HatchMark(b.hatch, x, y))
      row[x] = fg;
    else if (opaque)
      row[x] = bg;
  }
}

// ---- pen strokes

// Width 1: the longer axis steps once per pixel; the end point is not drawn.
void ThinSegment(const Target& t, int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint16_t p) {
  int64_t dx = x1 - x0, dy = y1 - y0;
  int64_t n = std::max(std::llabs(dx), std::llabs(dy));
  if (n == 0) return;
  bool xMajor = std::llabs(dx) >= std::llabs(dy);
  int64_t m0 = xMajor ? x0 : y0, mi0 = xMajor ? y0 : x0;
  int64_t ms = (xMajor ? dx : dy) < 0 ? -1 : 1;
  int64_t dmin = xMajor ? dy : dx;
  int64_t mis = dmin < 0 ? -1 : 1;
  dmin = std::llabs(dmin);
  // Only the steps whose major coordinate lies on the surface.
  int64_t extent = xMajor ? t.s->width : t.s->height;
  int64_t lo = ms > 0 ? -m0 : m0 - (extent - 1);
  int64_t hi = ms > 0 ? extent - 1 - m0 : m0;
  lo = std::max<int64_t>(lo, 0);
  hi = std::min<int64_t>(hi, n - 1);
  for (int64_t i = lo; i <= hi; i++) {
    int64_t major = m0 + ms * i;
    // 2 i dmin reaches 2^65 for end points at opposite ends of the int range.
    int64_t minor = mi0 + mis * static_cast<int64_t>((2 * static_cast<__int128>(i) * dmin + n) / (2 * n));
    if (xMajor)
      t.Plot(major, minor, p);
    else
      t.Plot(minor, major, p);
  }
}

// Width w > 1: pixels whose centres lie within w / 2 of the segment (see the file notes).
void WideSegment(const Target& t, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int32_t w,
                 uint16_t p) {
  const double c = (w & 1) ? 0.5 : 0.0, r = w / 2.0, r2 = r * r;
  const double ax = double(x0) + c, ay = double(y0) + c, bx = double(x1) + c, by = double(y1) + c;
  const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
  int64_t rowLo = std::max<int64_t>(0, int64_t(std::floor(std::min(ay, by) - r - 1)));
  int64_t rowHi = std::min<int64_t>(t.s->height - 1, int64_t(std::ceil(std::max(ay, by) + r)));
  for (int64_t py = rowLo; py <= rowHi; py++) {
    const double yc = double(py) + 0.5;
    double lo = INFINITY, hi = -INFINITY;
    // The two end discs.
    for (int e = 0; e < 2; e++) {
      double ex = e ? bx : ax, ey = e ? by : ay, d = yc - ey;
      if (d * d <= r2) {
        double h = std::sqrt(r2 - d * d);
        lo = std::min(lo, ex - h);
        hi = std::max(hi, ex + h);
      }
    }
    // The band between them: 0 <= (P - A).D <= |D|^2 and |(P - A) x D| <= r |D|.
    if (len2 > 0) {
      double bandLo = -INFINITY, bandHi = INFINITY;
      auto limit = [&](double k, double m, double bound, bool upper) {
        // k * x + m <= bound (upper) or >= bound, with P.x = x.
        if (k == 0) {
          if (upper ? m > bound : m < bound) bandLo = INFINITY;
          return;
        }
        double v = (bound - m) / k;
        if ((k > 0) == upper)
          bandHi = std::min(bandHi, v);
        else
          bandLo = std::max(bandLo, v);
      };
      double py0 = yc - ay;
      limit(dx, -ax * dx + py0 * dy, 0, false);
      limit(dx, -ax * dx + py0 * dy, len2, true);
      double rl = r * std::sqrt(len2);
      // cross = (x - ax) * dy - py0 * dx
      limit(dy, -ax * dy - py0 * dx, rl, true);
      limit(dy, -ax * dy - py0 * dx, -rl, false);
      if (bandLo <= bandHi) {
        lo = std::min(lo, bandLo);
        hi = std::max(hi, bandHi);
      }
    }
    if (lo > hi) continue;
    double first = std::ceil(lo - 0.5), last = std::floor(hi - 0.5);
    if (first > double(t.s->width) || last < 0) continue;
    t.Span(py, int64_t(std::max(first, -1.0)), int64_t(std::min(last, double(t.s->width))), p);
  }
}

struct Stroke {
  Target t;
  uint16_t pixel;
  int32_t width;
  bool on;
  void Segment(int64_t x0, int64_t y0, int64_t x1, int64_t y1) const {
    if (!on) return;
    if (width <= 1)
      ThinSegment(t, x0, y0, x1, y1, pixel);
    else
      WideSegment(t, x0, y0, x1, y1, width, pixel);
  }
};

Stroke PenOf(const Dc* dc) {
  Stroke s{Target{dc->surface}, ColorToPixel(dc->pen.color, dc->surface->layout),
           dc->pen.width, dc->pen.style != PS_NULL};
  // Wider pens than the surface's size change nothing but the time they take.
  int32_t cap = 2 * (dc->surface->width + dc->surface->height) + 2;
  if (s.width > cap) s.width = cap;
  return s;
}

bool Usable(const Dc* dc) { return dc && dc->surface && !dc->surface->lost; }

}  // namespace

// ---- operations

int32_t MoveToEx(Dc* dc, int32_t x, int32_t y, Point* previous) {
  if (!dc) return 0;
  if (previous) *previous = Point{dc->curX, dc->curY};
  dc->curX = x;
  dc->curY = y;
  return 1;
}

int32_t LineTo(Dc* dc, int32_t x, int32_t y) {
  if (!Usable(dc)) return 0;
  PenOf(dc).Segment(dc->curX, dc->curY, x, y);
  dc->curX = x;
  dc->curY = y;
  return 1;
}

int32_t Rectangle(Dc* dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!Usable(dc)) return 0;
  int64_t l = std::min(left, right), r = std::max(left, right);
  int64_t t = std::min(top, bottom), b = std::max(top, bottom);
  if (r - l < 1 || b - t < 1) return 1;
  Stroke pen = PenOf(dc);
  int64_t inset = pen.on ? 1 : 0;
  int64_t y0 = std::max<int64_t>(t + inset, 0), y1 = std::min<int64_t>(b - 1 - inset, dc->surface->height - 1);
  for (int64_t y = y0; y <= y1; y++) BrushSpan(dc, pen.t, y, l + inset, r - 1 - inset);
  if (pen.on) {
    int64_t xs[5] = {l, r - 1, r - 1, l, l}, ys[5] = {t, t, b - 1, b - 1, t};
    if (r - l == 1 || b - t == 1) {
      // A one-pixel-wide outline is a single line including both ends.
      pen.Segment(l, t, r - 1, b - 1);
      if (pen.width <= 1) pen.t.Plot(r - 1, b - 1, pen.pixel);
    } else {
      for (int i = 0; i < 4; i++) pen.Segment(xs[i], ys[i], xs[i + 1], ys[i + 1]);
    }
  }
  return 1;
}

int32_t PolyBezier(Dc* dc, const Point* pts, int32_t count) {
  if (!Usable(dc) || !pts || count < 4 || (count - 1) % 3 != 0) return 0;
  Stroke pen = PenOf(dc);
  int64_t px = pts[0].x, py = pts[0].y;
  for (int32_t k = 0; k + 3 < count; k += 3) {
    const Point* q = pts + k;
    double len = 0;
    for (int i = 0; i < 3; i++)
      len += koMath::Hypot(double(q[i + 1].x) - q[i].x, double(q[i + 1].y) - q[i].y);
    int n = int(std::clamp(std::ceil(len / 2), 1.0, 1024.0));
    for (int i = 1; i <= n; i++) {
      int64_t nx, ny;
      if (i == n) {
        nx = q[3].x, ny = q[3].y;
      } else {
        double s = double(i) / n, u = 1 - s;
        double a = u * u * u, b = 3 * u * u * s, c = 3 * u * s * s, d = s * s * s;
        nx = int64_t(std::floor(a * q[0].x + b * q[1].x + c * q[2].x + d * q[3].x + 0.5));
        ny = int64_t(std::floor(a * q[0].y + b * q[1].y + c * q[2].y + d * q[3].y + 0.5));
      }
      if (nx == px && ny == py) continue;
      pen.Segment(px, py, nx, ny);
      px = nx, py = ny;
    }
  }
  return 1;
}

int32_t Polygon(Dc* dc, const Point* pts, int32_t count) {
  if (!Usable(dc) || !pts || count < 2) return 0;
  Stroke pen = PenOf(dc);
  if (dc->brush.style != BS_NULL) {
    int64_t ymin = pts[0].y, ymax = pts[0].y;
    for (int32_t i = 1; i < count; i++) {
      ymin = std::min<int64_t>(ymin, pts[i].y);
      ymax = std::max<int64_t>(ymax, pts[i].y);
    }
    ymin = std::max<int64_t>(ymin, 0);
    ymax = std::min<int64_t>(ymax, dc->surface->height);
    static std::vector<double> xs;
    for (int64_t y = ymin; y < ymax; y++) {
      double yc = double(y) + 0.5;
      xs.clear();
      for (int32_t i = 0; i < count; i++) {
        const Point& a = pts[i];
        const Point& b = pts[(i + 1) % count];
        if (a.y == b.y) continue;
        double ya = a.y, yb = b.y;
        if (yc < std::min(ya, yb) || yc >= std::max(ya, yb)) continue;
        xs.push_back(a.x + (yc - ya) * (double(b.x) - a.x) / (yb - ya));
      }
      std::sort(xs.begin(), xs.end());
      for (size_t i = 0; i + 1 < xs.size(); i += 2) {
        // Pixels whose centres lie in [xs[i], xs[i+1]).
        double first = std::ceil(xs[i] - 0.5), last = std::ceil(xs[i + 1] - 0.5) - 1;
        if (last < 0 || first >= dc->surface->width || first > last) continue;
        BrushSpan(dc, pen.t, y, int64_t(std::max(first, 0.0)),
                  int64_t(std::min(last, double(dc->surface->width))));
      }
    }
  }
  for (int32_t i = 0; i < count; i++) {
    const Point& a = pts[i];
    const Point& b = pts[(i + 1) % count];
    pen.Segment(a.x, a.y, b.x, b.y);
  }
  return 1;
}

}  // namespace plat
