// SPDX-License-Identifier: Zlib
// The pictures that are not characters: the shot, the two range rings and the screen frame.
#include <algorithm>
#include <cmath>

#include "ko/math.h"
#include "paint.h"
#include "sheets.h"

namespace assetgen {

Image DrawShotSheet() {
  Image sheet = MakeImage(10, 20, kBlackKey);
  for (int f = 0; f < 2; ++f) {
    double r = f == 0 ? 4.6 : 4.1;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        double dx = x + 0.5 - 5, dy = y + 0.5 - 5, d = std::sqrt(dx * dx + dy * dy);
        if (d > r) continue;
        // Lit off-centre towards the top left, a dark rim keeps it readable on grass and sand.
        double lx = dx + 1.2, ly = dy + 1.2, dl = std::sqrt(lx * lx + ly * ly);
        uint32_t c = d > r - 1.0 ? 0x6C1858u : dl < 1.3 ? 0xFFFFFFu : dl < 2.4 ? 0xFFB8F0u : 0xE040B8u;
        SetPixel(sheet, x, y + 10 * f, c);
      }
    if (f == 1) {
      SetPixel(sheet, 5, 10, 0xFFE0FAu);
      SetPixel(sheet, 5, 19, 0xFFE0FAu);
      SetPixel(sheet, 0, 15, 0xFFE0FAu);
      SetPixel(sheet, 9, 15, 0xFFE0FAu);
    }
  }
  return sheet;
}

Image DrawRing(int size, uint32_t colour) {
  Image im = MakeImage(size, size, kBlackKey);
  const double c = size / 2.0, outer = size / 2.0;
  const uint32_t dim = Mix(colour, 0x202040u, 0.55);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double dx = x + 0.5 - c, dy = y + 0.5 - c, d = std::sqrt(dx * dx + dy * dy);
      if (d > outer || d < outer - 2.2) continue;
      // Long bright dashes with short dim gaps, a fixed number round the ring.
      double a = koMath::Atan2(dy, dx) + M_PI;
      int dash = static_cast<int>(a / (2 * M_PI) * 48.0);
      double frac = a / (2 * M_PI) * 48.0 - dash;
      SetPixel(im, x, y, frac < 0.7 ? (d > outer - 1.0 ? colour : Mix(colour, 0xFFFFFFu, 0.4)) : dim);
    }
  return im;
}

Image DrawScreenFrame() {
  // Painted at half size: the border is 8 pixels at the sides and 6 at the top and bottom.
  const int w = 400, h = 300, side = 8, top = 6;
  Image im = MakeImage(w, h, kBlackKey);
  const uint32_t dark = 0x2A1A3Au, goldHi = 0xFFF0A8u, gold = 0xF0C040u, goldLo = 0xB07820u,
                 velvet = 0x8C1C3Cu, velvetHi = 0xB83458u, velvetLo = 0x5C1028u;
  // Bands from the outer edge inwards: a dark edge, a gold bevel, velvet, a thin gold line.
  const uint32_t topBands[6] = {dark, goldHi, velvetHi, velvet, gold, dark};
  const uint32_t sideBands[8] = {dark, goldHi, gold, velvetHi, velvet, velvetLo, gold, dark};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool inField = x >= side && x < w - side && y >= top && y < h - top;
      if (inField) continue;
      int lr = std::min(x, w - 1 - x), tb = std::min(y, h - 1 - y);
      // Mitred corners: the side bands win where they are relatively nearer the edge.
      bool sideBand = lr < side && (tb >= top || lr * top <= tb * side);
      uint32_t c = sideBand ? sideBands[lr] : topBands[tb];
      if (c == gold && (x + y) % 2 == 0) c = goldLo;
      SetPixel(im, x, y, c);
    }
  // Gold studs along the velvet band, a jewel in each corner and at the middle of each side.
  auto stud = [&](int x, int y) {
    SetPixel(im, x, y, goldHi);
    SetPixel(im, x + 1, y, gold);
    SetPixel(im, x, y + 1, gold);
    SetPixel(im, x + 1, y + 1, goldLo);
  };
  for (int x = 16; x < w - 16; x += 12) {
    stud(x, 2);
    stud(x, h - 4);
  }
  for (int y = 14; y < h - 14; y += 12) {
    stud(3, y);
    stud(w - 5, y);
  }
  auto jewel = [&](int cx, int cy, uint32_t c) {
    const Ramp r = MakeRamp(c);
    Poly(im, {{cx + 0.0, cy - 4.0}, {cx + 4.0, cy + 0.0}, {cx + 0.0, cy + 4.0}, {cx - 4.0, cy + 0.0}},
         {goldHi, gold, goldLo, dark});
    Poly(im, {{cx + 0.0, cy - 2.5}, {cx + 2.5, cy + 0.0}, {cx + 0.0, cy + 2.5}, {cx - 2.5, cy + 0.0}}, r, false);
    SetPixel(im, cx - 1, cy - 1, 0xFFFFFFu);
  };
  jewel(4, 12, 0x3CA0F0u);
  jewel(w - 5, 3, 0x3CA0F0u);
  jewel(4, h - 4, 0x3CA0F0u);
  jewel(w - 5, h - 4, 0x3CA0F0u);
  jewel(w / 2, h - 4, 0xE83060u);
  jewel(w / 2, 3, 0xE83060u);
  jewel(3, h / 2, 0x40C060u);
  jewel(w - 4, h / 2, 0x40C060u);
  Image big = Scale(im, 2);
  // The play field and the debug line at the top left stay black, so both show through.
  FillRect(big, 16, 12, 768, 576, kBlackKey);
  FillRect(big, 0, 0, 208, 12, kBlackKey);
  // Round the notch's end into the gold edge.
  for (int y = 0; y < 12; ++y) SetPixel(big, 208, y, dark);
  Flatten(big, kBlackKey);
  return big;
}

}  // namespace assetgen
