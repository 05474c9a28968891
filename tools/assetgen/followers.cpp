// SPDX-License-Identifier: Zlib
// The three followers (a knight, a maid and a mage), 9 x 6 frames of 56 x 56 painted at half
// size, and the flight effect of the first one.
// Rows 0-3 face down, right, up, left: columns 0-1 standing, 2-5 a looping walk, 8 lying.
// Rows 4-5 are the two flight frames, one column per facing of the princess at the strike.
#include <cmath>

#include "ko/math.h"
#include "paint.h"
#include "sheets.h"

namespace assetgen {

namespace {

enum View { kFront, kSide, kBack };
enum Face { kNormal, kDizzy, kSurprised };

const Ramp kSkin{0xFFEADAu, 0xF8CFAEu, 0xE0A484u, 0x9A5844u};
const Ramp kSteel{0xF4F8FFu, 0xBCC6D8u, 0x8090B0u, 0x4A5472u};
const Ramp kTabard{0x8CB4FFu, 0x3C6CE0u, 0x2A48A8u, 0x1C2A6Cu};
const Ramp kPlume{0xFF9C9Cu, 0xE8404Cu, 0xB02436u, 0x6C1424u};
const Ramp kMaidDress{0x8C88C8u, 0x4C4C94u, 0x34346Cu, 0x20204Au};
const Ramp kApron{0xFFFFFFu, 0xF2F0F6u, 0xCCC6DCu, 0x8C84A4u};
const Ramp kBrown{0xC8906Cu, 0x9C5E3Cu, 0x74402Cu, 0x4A2418u};
const Ramp kRobe{0xC8A0FFu, 0x8C5CD8u, 0x643CA8u, 0x3C2270u};
const Ramp kHat{0xB088F0u, 0x7446C4u, 0x50308Eu, 0x30185Cu};
const Ramp kStar{0xFFFFD0u, 0xFFE040u, 0xD8A020u, 0x8C6014u};
const Ramp kWood{0xD8A070u, 0xA86E40u, 0x7C4C2Cu, 0x4E2C18u};
const Ramp kBoot{0x9C7A6Cu, 0x6C4C44u, 0x4C3430u, 0x30201Cu};
const uint32_t kShadowFace = 0x3A2C5Au;

void Eyes(Image& im, View v, Face face, int y, uint32_t colour, double cx) {
  auto eye = [&](int x) {
    if (face == kDizzy) {
      Dot(im, x - 1, y - 1, colour);
      Dot(im, x + 1, y - 1, colour);
      Dot(im, x, y, colour);
      Dot(im, x - 1, y + 1, colour);
      Dot(im, x + 1, y + 1, colour);
    } else if (face == kSurprised) {
      Dot(im, x, y - 1, colour);
      Dot(im, x - 1, y, colour);
      Dot(im, x + 1, y, colour);
      Dot(im, x, y + 1, colour);
      Dot(im, x, y, 0xFFFFFFu);
    } else {
      Dot(im, x, y, 0xFFFFFFu);
      Dot(im, x, y + 1, colour);
    }
  };
  if (v == kFront) {
    eye(static_cast<int>(cx) - 3);
    eye(static_cast<int>(cx) + 2);
  } else if (v == kSide) {
    eye(static_cast<int>(cx) + 3);
  }
}

// One follower seen from the front, the right side or the back.
Image Chibi(int who, View v, double walk, int bob, Face face) {
  Image im = MakeImage(28, 28);
  const double oy = bob, cx = 14;
  // Feet.
  if (v == kSide) {
    Ellipse(im, cx - 2.6 * walk, 24.5, 2.2, 1.5, kBoot);
    Ellipse(im, cx + 2.6 * walk, 24.5, 2.2, 1.5, kBoot);
  } else {
    Ellipse(im, cx - 2.6, 24.2 + 0.7 * walk, 2.0, 1.5, kBoot);
    Ellipse(im, cx + 2.6, 24.2 - 0.7 * walk, 2.0, 1.5, kBoot);
  }
  double armSwing = 1.1 * walk;
  if (who == 0) {
    // Knight: a round steel helmet with a plume, a blue tabard with a gold cross.
    Ellipse(im, cx, 19.5 + oy, 5.8, 4.8, kTabard);
    if (v != kBack) {
      double ex = v == kSide ? cx + 1.5 : cx;
      Box(im, ex - 0.6, 16.5 + oy, ex + 0.6, 22 + oy, kStar, false);
      Box(im, ex - 2.2, 18.3 + oy, ex + 2.2, 19.4 + oy, kStar, false);
    }
    if (v == kSide) {
      Ellipse(im, cx - 0.5 - 1.6 * walk, 20 + oy, 1.8, 1.8, kSteel);
    } else {
      Ellipse(im, cx - 6.2, 19.5 + oy - armSwing, 1.9, 1.9, kSteel);
      Ellipse(im, cx + 6.2, 19.5 + oy + armSwing, 1.9, 1.9, kSteel);
    }
    double px = v == kSide ? cx - 3 : cx;
    Ellipse(im, px, 4.5 + oy, 2.0, 3.2, kPlume);
    if (v == kSide) Ellipse(im, px - 2.5, 5.5 + oy, 2.0, 1.6, kPlume);
    Ellipse(im, cx, 11 + oy, 7.0, 6.4, kSteel);
    if (v != kBack) {
      double sx0 = v == kFront ? cx - 5 : cx, sx1 = v == kFront ? cx + 5 : cx + 6.5;
      Box(im, sx0, 10.4 + oy, sx1, 12.6 + oy, {kShadowFace, kShadowFace, kShadowFace, kShadowFace}, false);
      uint32_t glow = face == kDizzy ? 0xFFE060u : 0x7CF0FFu;
      Eyes(im, v, face, static_cast<int>(11 + oy), glow, cx);
    } else {
      Line(im, {cx, 6 + oy}, {cx, 16 + oy}, kSteel.shade);
    }
  } else if (who == 1) {
    // Maid: brown hair in a bun, a white frilled band, a dark dress with a white apron.
    Poly(im, {{cx - 4, 15 + oy}, {cx + 4, 15 + oy}, {cx + 6.5, 23 + oy}, {cx - 6.5, 23 + oy}}, kMaidDress);
    if (v == kFront) Poly(im, {{cx - 2.5, 17 + oy}, {cx + 2.5, 17 + oy}, {cx + 3.8, 22.5 + oy}, {cx - 3.8, 22.5 + oy}}, kApron);
    if (v == kSide) Poly(im, {{cx + 1, 17 + oy}, {cx + 3.5, 17 + oy}, {cx + 5.5, 22.5 + oy}, {cx + 2, 22.5 + oy}}, kApron);
    if (v == kBack) {
      Ellipse(im, cx - 2, 17.5 + oy, 1.8, 1.2, kApron);
      Ellipse(im, cx + 2, 17.5 + oy, 1.8, 1.2, kApron);
    }
    if (v == kSide) {
      Capsule(im, {cx, 16 + oy}, {cx - 1.8 * walk, 20 + oy}, 1.1, kSkin);
    } else {
      Capsule(im, {cx - 4.5, 16 + oy}, {cx - 5.5, 20 + oy - armSwing}, 1.1, kSkin);
      Capsule(im, {cx + 4.5, 16 + oy}, {cx + 5.5, 20 + oy + armSwing}, 1.1, kSkin);
    }
    double hx = v == kSide ? cx - 1 : cx;
    Ellipse(im, hx, 4.2 + oy, 2.8, 2.4, kBrown);
    if (v == kBack) {
      Ellipse(im, cx, 10.5 + oy, 7.0, 6.4, kBrown);
    } else {
      Ellipse(im, cx, 10.5 + oy, 6.8, 6.2, kSkin);
      Ellipse(im, hx, 8.4 + oy, 7.2, 4.6, kBrown);
      double fx = v == kFront ? cx : cx + 2.5;
      FlatEllipse(im, fx, 11.8 + oy, v == kFront ? 5.0 : 3.8, 3.4, kSkin.base);
      if (v == kFront) {
        Ellipse(im, cx - 6.2, 12 + oy, 1.6, 3.6, kBrown);
        Ellipse(im, cx + 6.2, 12 + oy, 1.6, 3.6, kBrown);
      } else {
        Ellipse(im, cx - 3.5, 12 + oy, 2.2, 3.8, kBrown);
      }
      Eyes(im, v, face, static_cast<int>(11 + oy), 0x2C7A5Cu, cx);
      if (face == kSurprised)
        Dot(im, static_cast<int>(v == kFront ? cx : cx + 4), static_cast<int>(14 + oy), 0xA8384Cu);
      else if (v == kFront)
        Dot(im, static_cast<int>(cx), static_cast<int>(14 + oy), 0xD06070u);
    }
    // The frilled band across the crown of the head.
    for (double x = cx - 5; x <= cx + 5; x += 2.5) Ellipse(im, x, 5.6 + oy, 1.4, 1.1, kApron, false);
  } else {
    // Mage: a tall bent hat with a star, eyes glowing in its shadow, a robe and a staff.
    Poly(im, {{cx - 4, 14 + oy}, {cx + 4, 14 + oy}, {cx + 7, 23.5 + oy}, {cx - 7, 23.5 + oy}}, kRobe);
    if (v != kBack) Line(im, {v == kSide ? cx + 2 : cx, 15 + oy}, {v == kSide ? cx + 3 : cx, 23 + oy}, kStar.base);
    double stx = v == kSide ? cx + 1 - 1.6 * walk : cx + 7;
    Capsule(im, {stx, 9 + oy}, {stx, 24 + oy}, 0.8, kWood);
    Ellipse(im, stx, 8.5 + oy, 1.7, 1.7, {0xD8FFFFu, 0x54D8F0u, 0x2898C0u, 0x185C80u});
    if (v == kSide) {
      Ellipse(im, stx, 17 + oy, 1.7, 1.7, kRobe);
    } else {
      Ellipse(im, cx - 5.5, 18 + oy - armSwing, 1.7, 1.7, kRobe);
      Ellipse(im, cx + 6.5, 17 + oy, 1.7, 1.7, kRobe);
    }
    FlatEllipse(im, cx, 12.2 + oy, 5.2, 3.8, kShadowFace);
    Ellipse(im, cx, 9.5 + oy, 8.6, 2.6, kHat);
    double tip = v == kSide ? -3.5 : 3.0;
    Poly(im, {{cx - 5, 9 + oy}, {cx + 5, 9 + oy}, {cx + 1.5, 3 + oy}, {cx + tip + 1.5, 1.6 + oy}, {cx - 1.5, 3 + oy}}, kHat);
    Line(im, {cx - 4.6, 7.6 + oy}, {cx + 4.6, 7.6 + oy}, kStar.base);
    if (v != kBack) {
      double sx = v == kFront ? cx : cx + 2.5;
      Poly(im, {{sx, 2.5 + oy}, {sx + 1.5, 5.5 + oy}, {sx, 6.5 + oy}, {sx - 1.5, 5.5 + oy}}, kStar, false);
      Eyes(im, v, face, static_cast<int>(12 + oy), 0xFFE850u, cx);
    }
  }
  Silhouette(im, kOutline);
  return im;
}

Image Oriented(int who, int row, double walk, int bob, Face face) {
  View v = row == 0 ? kFront : row == 2 ? kBack : kSide;
  Image im = Chibi(who, v, walk, bob, face);
  return row == 3 ? MirrorX(im) : im;
}

void Stars(Image& im, int x, int y) {
  for (int i = 0; i < 3; ++i) Sparkle(im, x + i * 6 - 6, y + (i == 1 ? -2 : 0));
}

// Streaks behind a flying body, pointing away from its flight.
void Streaks(Image& im, double angle) {
  double bx = -koMath::Cos(angle), by = -koMath::Sin(angle), px = -by, py = bx;
  for (int i = -1; i <= 1; ++i) {
    double ox = 14 + bx * 7 + px * i * 4, oy = 14 + by * 7 + py * i * 4;
    double len = i == 0 ? 4 : 2.5;
    Line(im, {ox, oy}, {ox + bx * len, oy + by * len}, i == 0 ? 0xFFFFFFu : 0xD0F0FFu);
  }
}

}  // namespace

Image DrawFollowerSheet(int who, bool numbered) {
  Image sheet = MakeImage(56 * 9, 56 * 6, kCornerKey);
  const double walk[4] = {1.0, 0.0, -1.0, 0.0};
  const int walkBob[4] = {0, 1, 0, 1};
  // Flight direction of each facing of the princess, in eighths of a turn from the right.
  const int flight[8] = {2, 0, 6, 4, 1, 7, 3, 5};
  auto put = [&](Image frame, int col, int row) {
    bool grounded = row < 4;
    Image big = Scale(frame, 2);
    if (grounded) DitherShadow(big, 28, 50, 13, 4);
    Flatten(big, kCornerKey);
    Blit(sheet, big, col * 56, row * 56);
  };
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 2; ++col) put(Oriented(who, row, 0, col, kNormal), col, row);
    for (int k = 0; k < 4; ++k) put(Oriented(who, row, walk[k], walkBob[k], kNormal), 2 + k, row);
    // Lying on the ground, dizzy, with stars above.
    Image lying = Rotate(Oriented(who, row == 2 ? 0 : row, 0, 0, kDizzy), row == 1 || row == 2 ? -M_PI / 2 : M_PI / 2, 0.9);
    lying = Shift(lying, 0, 3);
    Stars(lying, 14, 6);
    put(lying, 8, row);
  }
  if (numbered) {
    // The debug set names its follower in a frame the game never draws (column 6, row 0).
    static const char* const digits[3][5] = {{"###", "#.#", "#.#", "#.#", "###"},
                                             {".#.", "##.", ".#.", ".#.", "###"},
                                             {"###", "..#", "###", "#..", "###"}};
    Image tag = MakeImage(28, 28);
    Box(tag, 7, 5, 21, 23, {0xFFFFFFu, 0xF0F0F0u, 0xC8C8D8u, 0x2A1A3Au});
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 3; ++x)
        if (digits[who][y][x] == '#') FillRect(tag, 11 + x * 2, 9 + y * 2, 2, 2, 0x2A1A3Au);
    put(tag, 6, 0);
  }
  for (int facing = 0; facing < 8; ++facing) {
    double angle = flight[facing] * M_PI / 4;
    for (int f = 0; f < 2; ++f) {
      Image body = Rotate(Oriented(who, 0, 0, 0, kSurprised), angle + M_PI / 2 + f * M_PI / 2, 0.86);
      Image frame = MakeImage(28, 28);
      Streaks(frame, angle);
      Blit(frame, body, 0, 0);
      put(frame, facing, 4 + f);
    }
  }
  return sheet;
}

Image DrawFlightEffect() {
  const int flight[8] = {2, 0, 6, 4, 1, 7, 3, 5};
  Image sheet = MakeImage(56 * 8, 56 * 2, kCornerKey);
  for (int facing = 0; facing < 8; ++facing) {
    double a = flight[facing] * M_PI / 4, fx = koMath::Cos(a), fy = koMath::Sin(a);
    auto sign = [](double v) { return v > 0.3 ? 1 : v < -0.3 ? -1 : 0; };
    // The effect is drawn ahead of the follower: its centre sits at this point of the frame.
    double cx = 14 - 14 * sign(fx), cy = 14 - 14 * sign(fy);
    for (int f = 0; f < 2; ++f) {
      Image frame = MakeImage(28, 28);
      double r0 = f == 0 ? 14.0 : 16.0;
      for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 28; ++x) {
          double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::sqrt(dx * dx + dy * dy);
          if (d < 1e-6) continue;
          double c = (dx * fx + dy * fy) / d;  // cosine to the flight direction
          if (c < 0.55) continue;
          double w = 3.2 * (c - 0.55) / 0.45 + 0.6;  // thickest straight ahead
          double t = std::fabs(d - r0);
          if (t > w) continue;
          uint32_t col = t < w * 0.35 ? 0xFFFFFFu : t < w * 0.7 ? 0xFFF07Cu : 0xFFA030u;
          SetPixel(frame, x, y, col);
        }
      // Sparks trail off the wave's ends.
      for (int i = 0; i < 5; ++i) {
        double ang = a + (Hash01(facing, f, i) - 0.5) * 1.6;
        double rr = r0 + 2 + Hash01(i, facing, f) * 5;
        int sx = static_cast<int>(cx + koMath::Cos(ang) * rr), sy = static_cast<int>(cy + koMath::Sin(ang) * rr);
        SetPixel(frame, sx, sy, 0xFFF8C0u);
        SetPixel(frame, sx + 1, sy, 0xFFC040u);
      }
      Image big = Scale(frame, 2);
      Flatten(big, kCornerKey);
      Blit(sheet, big, facing * 56, f * 56);
    }
  }
  return sheet;
}

}  // namespace assetgen
