// SPDX-License-Identifier: Zlib
// Shapes and pixels on the back buffer: each call opens a drawing context, sets up the pen
// and brush it needs, draws, puts the previous ones back and releases the context.
#include "draw/shapes.h"

#include "draw/screen.h"
#include "platform/dc.h"

namespace koDraw {

// A pen or brush made for one call, replacing the context's and put back afterwards.
struct Selection {
  plat::Dc* dc;
  plat::Pen oldPen;
  plat::Brush oldBrush;
  Selection(plat::Dc* d, const plat::Pen& pen) : dc(d), oldPen(d->pen), oldBrush(d->brush) {
    d->pen = pen;
  }
  ~Selection() {
    dc->pen = oldPen;
    dc->brush = oldBrush;
  }
};

static plat::Pen solidPen(uint32_t color, int32_t width) {
  plat::Pen pen;
  pen.style = plat::PS_SOLID;
  pen.width = width;
  pen.color = color;
  return pen;
}

void ReadPixel(int32_t x, int32_t y, int32_t* red, int32_t* green, int32_t* blue) {
  plat::Dc dc;
  uint32_t c = plat::CLR_INVALID;
  if (backBuffer && plat::GetDC(backBuffer, &dc)) {
    c = plat::GetPixel(&dc, x, y);
    plat::ReleaseDC(&dc);
  }
  *red = static_cast<int32_t>(c & 0xFF);
  *green = static_cast<int32_t>((c >> 8) & 0xFF);
  *blue = static_cast<int32_t>((c >> 16) & 0xFF);
}

// Without a context nothing is drawn, and the release answers for the missing surface.
int32_t WritePixel(int32_t x, int32_t y, uint32_t color) {
  plat::Dc dc;
  if (backBuffer && plat::GetDC(backBuffer, &dc)) plat::SetPixel(&dc, x, y, color);
  return plat::ReleaseDC(&dc);
}

int32_t Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color, int32_t width) {
  plat::Dc dc;
  if (backBuffer && plat::GetDC(backBuffer, &dc)) {
    Selection sel(&dc, solidPen(color, width));
    plat::MoveToEx(&dc, x1, y1, nullptr);
    plat::LineTo(&dc, x2, y2);
  }
  return plat::ReleaseDC(&dc);
}

int32_t Box(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t fillColor,
            uint32_t lineColor, int32_t width) {
  plat::Dc dc;
  if (backBuffer && plat::GetDC(backBuffer, &dc)) {
    Selection sel(&dc, solidPen(lineColor, width));
    dc.brush = plat::Brush{plat::BS_SOLID, fillColor, 0};
    plat::Rectangle(&dc, left, top, right, bottom);
  }
  return plat::ReleaseDC(&dc);
}

int32_t Bezier(const Point* points, int32_t count, uint32_t color, int32_t width) {
  plat::Dc dc;
  if (backBuffer && plat::GetDC(backBuffer, &dc)) {
    Selection sel(&dc, solidPen(color, width));
    plat::PolyBezier(&dc, points, count);
  }
  return plat::ReleaseDC(&dc);
}

int32_t Polygon(const Point* points, int32_t count, uint32_t color, uint32_t backColor,
                int32_t width, int32_t fillMode) {
  plat::Dc dc;
  if (backBuffer && plat::GetDC(backBuffer, &dc)) {
    Selection sel(&dc, solidPen(color, width));
    if (fillMode == 0) {
      dc.brush = plat::Brush{plat::BS_NULL, 0, 0};
      dc.bkColor = backColor;
    } else {
      dc.brush = plat::Brush{plat::BS_HATCHED, color, plat::HS_DIAGCROSS};
      if (fillMode == 2) {
        dc.bkMode = plat::BK_TRANSPARENT;
      } else {
        dc.bkColor = backColor;
      }
    }
    plat::Polygon(&dc, points, count);
  }
  return plat::ReleaseDC(&dc);
}

}  // namespace koDraw
