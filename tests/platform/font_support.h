// SPDX-License-Identifier: Zlib
// Shared helpers for the font tests: a small surface with a context, font records and
// pixel reads.
#pragma once
#include <cstring>
#include <string>

#include "platform/dc.h"
#include "platform/font.h"
#include "platform/surface.h"

// Gives a font test its own surface of 16-bit pixels, filled with one value, and a context on it,
// so that drawn text can be judged pixel by pixel. A test selects a font into dc, draws through
// it, then counts, compares or bounds the pixels. Construction creates the surface, fills it and
// opens the context; destruction runs backwards, the context before its surface. The free helpers
// supply a font record and the width of a string in the selected font.
struct TextCanvas {
  plat::Surface* s = nullptr;
  plat::Dc dc{};
  TextCanvas(int w, int h, uint16_t fill = 0) {
    s = plat::CreateSurface(w, h, plat::DDSCAPS_SYSTEMMEMORY);
    plat::BltFill(s, nullptr, fill);
    plat::GetDC(s, &dc);
  }
  ~TextCanvas() {
    if (dc.surface) plat::ReleaseDC(&dc);
    plat::ReleaseSurface(s);
  }
  uint16_t At(int x, int y) const {
    // The pitch counts bytes, so the row offset is added before the cast to 16-bit pixels.
    return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(plat::Pixels(s)) + y * s->pitch)[x];
  }
  int Count(uint16_t v) const {
    int n = 0;
    for (int y = 0; y < s->height; ++y)
      for (int x = 0; x < s->width; ++x) n += At(x, y) == v;
    return n;
  }
  bool SameAs(const TextCanvas& o) const {
    for (int y = 0; y < s->height; ++y)
      for (int x = 0; x < s->width; ++x)
        if (At(x, y) != o.At(x, y)) return false;
    return true;
  }
  // Bounding box of the pixels that differ from v; false when none does.
  bool Bounds(uint16_t v, plat::Rect* r) const {
    *r = {s->width, s->height, -1, -1};
    for (int y = 0; y < s->height; ++y)
      for (int x = 0; x < s->width; ++x)
        if (At(x, y) != v) {
          r->left = std::min(r->left, x);
          r->top = std::min(r->top, y);
          // Right and bottom are exclusive: a lone pixel at (3, 4) gives {3, 4, 4, 5}.
          r->right = std::max(r->right, x + 1);
          r->bottom = std::max(r->bottom, y + 1);
        }
    return r->right >= 0;
  }
};

inline plat::LogFont MakeLogFont(const char* face, int height, int weight = 400, int escapement = 0,
                                 bool italic = false, bool underline = false, uint8_t charSet = 128) {
  plat::LogFont lf{};
  lf.height = height;
  lf.weight = weight;
  lf.escapement = escapement;
  lf.italic = italic;
  lf.underline = underline;
  lf.charSet = charSet;
  snprintf(lf.faceName, sizeof lf.faceName, "%s", face);
  return lf;
}

inline int Extent(plat::Dc* dc, const char* text) {
  plat::Size sz{};
  plat::GetTextExtentPoint32(dc, text, static_cast<int32_t>(strlen(text)), &sz);
  return sz.cx;
}
