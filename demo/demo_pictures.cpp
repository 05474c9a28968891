// SPDX-License-Identifier: Zlib
// Pictures for the demo, computed pixel by pixel into blank image objects so the program
// needs no files: a landscape, an emblem sprite, a tunnel texture, a ring map, a card.
#include "demo_pictures.h"

#include <cmath>
#include <cstdlib>

#include "ko/draw.h"
#include "ko/math.h"

namespace demo {

Pictures pictures;

namespace {

// A pixel from 8-bit channels in the back buffer's layout, never the transparent 0.
uint16_t Rgb(int r, int g, int b) {
  const koDraw::PixelFormat& f = koDraw::pixelFormat;
  auto ch = [](int v, uint32_t max) {
    v = v < 0 ? 0 : (v > 255 ? 255 : v);
    return static_cast<uint32_t>(v) * max / 255;
  };
  uint16_t p = static_cast<uint16_t>((ch(r, f.redMax) << f.redShift) |
                                     (ch(g, f.greenMax) << f.greenShift) |
                                     (ch(b, f.blueMax) << f.blueShift));
  return p ? p : static_cast<uint16_t>(1u << f.blueShift);
}

template <class Paint>
int32_t Make(int32_t w, int32_t h, Paint paint) {
  koDraw::SetKeyColor(0);
  int32_t obj = koDraw::CreateObject(w, h, 2);
  uint16_t* mem = nullptr;
  int32_t pitch = 0;
  if (!obj || !koDraw::LockObject(obj, &mem, &pitch)) return obj;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) mem[y * (pitch / 2) + x] = paint(x, y);
  koDraw::UnlockObject(obj);
  return obj;
}

}  // namespace

void MakePictures() {
  pictures.backdrop = Make(800, 600, [](int x, int y) -> uint16_t {
    double hill = 380 + 40 * koMath::Sin(x * 0.011) + 25 * koMath::Sin(x * 0.027 + 1.3);
    double far = 330 + 30 * koMath::Sin(x * 0.007 + 2.0);
    if (y < far) {  // sky, lighter towards the horizon, a sun
      double sun = koMath::Hypot(x - 620, y - 130);
      if (sun < 48) return Rgb(255, 236, 160);
      return Rgb(70 + y / 5, 120 + y / 5, 220 - y / 10);
    }
    if (y < hill) return Rgb(80, 110 + (x / 7) % 20, 150);     // distant hills
    int band = (static_cast<int>(y - hill) / 14 + x / 40) % 2;  // fields
    return band ? Rgb(70, 150, 60) : Rgb(90, 170, 70);
  });
  pictures.sprite = Make(96, 96, [](int x, int y) -> uint16_t {
    double dx = x - 47.5, dy = y - 47.5, r = koMath::Hypot(dx, dy);
    if (r > 46) return 0;
    double a = koMath::Atan2(dy, dx);
    if (r > 40) return Rgb(250, 210, 60);  // gold rim
    double star = 30 + 9 * koMath::Cos(5 * a);
    if (r < star) return Rgb(240, 80 + static_cast<int>(r * 3), 60);
    return Rgb(40, 60 + static_cast<int>(r * 3), 160);
  });
  pictures.texture = Make(256, 256, [](int x, int y) -> uint16_t {
    int check = ((x / 32) + (y / 32)) % 2;
    int glow = static_cast<int>(60 * koMath::Sin(x * 0.0491) * koMath::Sin(y * 0.0491));
    return check ? Rgb(200 + glow / 2, 120 + glow, 40) : Rgb(30, 40 + glow / 2, 120 + glow);
  });
  pictures.ripples = Make(200, 150, [](int x, int y) -> uint16_t {
    double r = koMath::Hypot(x - 100, y - 75);
    if (r > 74) return 0;
    int v = static_cast<int>(12 + 11 * koMath::Sin(r * 0.35));
    return Rgb(v * 8 + 4, 0, 0);
  });
  pictures.strip = Make(160, 120, [](int x, int y) -> uint16_t {
    if (x < 2 || y < 2 || x > 157 || y > 117) return Rgb(255, 255, 255);
    int stripe = (y / 10) % 3;
    int r = stripe == 0 ? 230 : 40, g = stripe == 1 ? 200 : 50, b = stripe == 2 ? 230 : 60;
    if ((x / 20 + y / 20) % 2) r /= 2, g /= 2, b /= 2;
    return Rgb(r + x / 4, g, b);
  });
  // Frame k of the wipe covers a diamond that grows until it fills its 64 x 48 tile.
  pictures.wipe = Make(640, 48, [](int x, int y) -> uint16_t {
    int k = x / 64, dx = std::abs(x % 64 * 2 - 63), dy = std::abs(y * 2 - 47) * 4 / 3;
    return (dx + dy) / 2 <= (k + 1) * 9 ? Rgb(20, 24, 60) : 0;
  });
  koDraw::wipeImage = pictures.wipe;
}

}  // namespace demo
