// SPDX-License-Identifier: Zlib
// The princess: 8 facings (rows) x 9 frames (columns) of 96 x 96, painted at half size.
// Columns: 0-1 standing, 2-5 walking (played 2 3 4 5 4 3), 6-8 the swing of her sceptre.
#include <cmath>
#include <vector>

#include "ko/math.h"
#include "paint.h"
#include "sheets.h"

namespace assetgen {

namespace {

// Paints a 48 x 48 figure from a view and a pose, then builds a sprite sheet and a round icon from
// it. DrawPrincessSheet picks view, pose and sceptre stage for each cell, and Body paints from
// back to front, so later shapes cover earlier ones. Body knows no facing with a leftward part:
// the sheet mirrors its result for those, while Sceptre and Swoosh work in screen directions and
// are not mirrored. Within a frame the order matters: body and sceptre, silhouette, swoosh,
// doubling, shadow, key colour.
enum View { kFront, kSide, kBack, kFront34, kBack34 };

const Ramp kSkin{0xFFEADAu, 0xF8CFAEu, 0xE0A484u, 0x9A5844u};
const Ramp kHair{0xFFF0A0u, 0xF2C44Au, 0xCC8E2Cu, 0x8A4E1Eu};
const Ramp kDress{0xFFB4D4u, 0xEE6EAAu, 0xBC4486u, 0x7E2458u};
const Ramp kBodice{0xFF9CC8u, 0xDE5898u, 0xA83878u, 0x701E50u};
const Ramp kLace{0xFFFFFFu, 0xF4ECF4u, 0xD4C4DCu, 0x9C80A8u};
const Ramp kGold{0xFFF6C0u, 0xFFD23Cu, 0xD49414u, 0x8C5A14u};
const Ramp kShoe{0xE07C8Cu, 0xB04A62u, 0x883448u, 0x5C2034u};
const Ramp kBow{0xFF8C8Cu, 0xE83A4Cu, 0xB02238u, 0x701428u};
const Ramp kGem{0xFFC8E8u, 0xFF5AA8u, 0xC82A78u, 0x801448u};
const uint32_t kEye = 0x3C2C78u, kEyeLight = 0xFFFFFFu, kBlush = 0xF49CA8u, kMouth = 0xC8506Eu;

// The defaults give a still, standing figure with both arms drawn, which DrawIcon relies on when
// it passes Pose().
struct Pose {
  double walk = 0;  // -1..1, which foot is ahead
  int bob = 0;      // body drop in pixels
  int skipArm = -1; // 0 screen-left arm, 1 screen-right arm, 2 the near arm of the side view
  bool swing = false;
};

void Crown(Image& im, double cx, double oy, bool gems, double narrow) {
  double w = 4.5 * narrow;
  Box(im, cx - w, 4.5 + oy, cx + w, 7.2 + oy, kGold);
  for (int i = -1; i <= 1; ++i) {
    double px = cx + i * (w - 1.0);
    double top = i == 0 ? 0.4 : 1.6;
    Poly(im, {{px - 1.6, 5.2 + oy}, {px + 1.6, 5.2 + oy}, {px, top + oy}}, kGold);
    Dot(im, static_cast<int>(px), static_cast<int>(top + oy) + 1, kGold.light);
  }
  if (gems) {
    Dot(im, static_cast<int>(cx) - 1, static_cast<int>(5.5 + oy), kGem.base);
    Dot(im, static_cast<int>(cx), static_cast<int>(5.5 + oy), kGem.light);
    Dot(im, static_cast<int>(cx - w + 1.5), static_cast<int>(5.8 + oy), 0x5AA8FFu);
    Dot(im, static_cast<int>(cx + w - 1.5), static_cast<int>(5.8 + oy), 0x5AA8FFu);
  }
}

// x is the left column and y the middle row of a patch three pixels high and two wide, or one wide
// when narrow.
void Eye(Image& im, int x, int y, bool narrow) {
  Dot(im, x, y - 1, kHair.line);
  Dot(im, x, y, kEyeLight);
  Dot(im, x, y + 1, kEye);
  if (!narrow) {
    Dot(im, x + 1, y - 1, kHair.line);
    Dot(im, x + 1, y, kEye);
    Dot(im, x + 1, y + 1, kEye);
  }
}

void Arm(Image& im, Pt shoulder, Pt hand) {
  Ellipse(im, shoulder.x, shoulder.y, 2.8, 2.4, kDress);
  Capsule(im, {shoulder.x, shoulder.y + 1.5}, hand, 1.1, kSkin);
  Ellipse(im, hand.x, hand.y, 1.6, 1.5, kSkin);
}

// The body without the sceptre, drawn facing down, right, up, down-right or up-right.
Image Body(View v, const Pose& p) {
  Image im = MakeImage(48, 48);
  const double oy = p.bob + 1;  // one pixel of air above the crown
  const double hx = v == kSide ? 24.5 : v == kFront34 ? 24.5 : v == kBack34 ? 23.5 : 24.0;

  // Long hair behind the body.
  if (v == kFront || v == kFront34) Ellipse(im, hx - 0.5, 19 + oy, 9.5, 9.2, kHair);
  if (v == kSide) Ellipse(im, hx - 4, 18 + oy, 7.5, 9.5, kHair);

  // Feet under the hem.
  double w = p.walk;
  // None of the shoe positions use oy, so a bob lowers the body towards feet that stay put.
  if (p.swing) {
    Ellipse(im, 20, 41.5, 2.4, 1.6, kShoe);
    Ellipse(im, 28, 41.5, 2.4, 1.6, kShoe);
  } else if (v == kSide) {
    // At walk 1 the shoes are at x 20.8 and 27.2, at -1 they trade places, and at 0 the second
    // covers the first, so a standing side view shows one shoe.
    Ellipse(im, 24 - 3.2 * w, 41.5, 2.6, 1.6, kShoe);
    Ellipse(im, 24 + 3.2 * w, 41.5, 2.6, 1.6, kShoe);
  } else {
    // Seen straight on, a step is just a change of height: at walk 1 the left shoe drops to 42.7
    // and the right one rises to 40.3. The three-quarter views add a sideways spread, here 1.75
    // pixels for each shoe.
    double k = (v == kFront34 || v == kBack34) ? 0.7 : 0.0;
    Ellipse(im, 21 - 2.5 * w * k, 41.5 + 1.2 * w, 2.3, 1.6, kShoe);
    Ellipse(im, 27 + 2.5 * w * k, 41.5 - 1.2 * w, 2.3, 1.6, kShoe);
  }

  // Far arm first in the side view.
  // Skirt: a bell from the waist to a laced hem.
  double sway = v == kSide ? -0.9 * w : 0.5 * w;
  double half = v == kSide ? 10.0 : 11.5;
  Poly(im, {{19, 26 + oy}, {29, 26 + oy}, {24 + half + sway, 37.5 + oy}, {24 + half - 2.5 + sway, 39.6 + oy},
            {24 - half + 2.5 + sway, 39.6 + oy}, {24 - half + sway, 37.5 + oy}},
       kDress);
  // The frills are 3 pixels apart but 3.6 wide, so they overlap into an unbroken hem: seven in the
  // wide views, six in the side view.
  for (double x = 24 - half + 2.0; x <= 24 + half - 2.0; x += 3.0)
    Ellipse(im, x + sway, 39.4 + oy, 1.8, 1.3, kLace);
  if (v != kSide)
    for (int i = -1; i <= 1; i += 2)
      Line(im, {24 + i * 2.5, 29 + oy}, {24 + i * 5.5 + sway, 37 + oy}, kDress.shade);
  // Gold trim above the lace.
  Line(im, {24 - half + 2.0 + sway, 37.2 + oy}, {24 + half - 2.0 + sway, 37.2 + oy}, kGold.base);

  // Bodice and belt.
  Box(im, 19.5, 19 + oy, 28.5, 26.5 + oy, kBodice);
  Box(im, 19, 25.5 + oy, 29, 27.5 + oy, kGold);
  if (v == kFront || v == kFront34) {
    double nx = v == kFront ? 24 : 25.5;
    FlatEllipse(im, nx, 19.6 + oy, 3.0, 1.4, kSkin.base);
    Ellipse(im, nx, 22.2 + oy, 1.3, 1.3, kGem);
  }
  if (v == kBack || v == kBack34) {
    // Hair falls down her back.
    double bx = v == kBack ? 24 : 23;
    // Painted over the bodice and belt but before the arms, so the arms stay in front of the hair.
    // The dip to 27 between the two low corners splits the end into two locks.
    Poly(im, {{bx - 7, 12 + oy}, {bx + 7, 12 + oy}, {bx + 5.5, 26 + oy}, {bx + 2.5, 28.5 + oy},
              {bx, 27 + oy}, {bx - 2.5, 28.5 + oy}, {bx - 5.5, 26 + oy}},
         kHair);
    Line(im, {bx - 2, 16 + oy}, {bx - 3, 27 + oy}, kHair.shade);
    Line(im, {bx + 2, 16 + oy}, {bx + 3, 27 + oy}, kHair.shade);
  }

  // Arms, swinging against the feet.
  double swingY = 1.2 * w;
  if (v == kSide) {
    if (p.skipArm != 2) Arm(im, {24.5, 21 + oy}, {24.5 - 2.8 * w, 27.5 + oy});
  } else {
    double lx = v == kFront34 ? 19.5 : v == kBack34 ? 18.5 : 18.5;
    double rx = v == kFront34 ? 29.5 : v == kBack34 ? 28.5 : 29.5;
    if (p.skipArm != 0) Arm(im, {lx, 21 + oy}, {lx - 0.6, 27.5 + oy - swingY});
    if (p.skipArm != 1) Arm(im, {rx, 21 + oy}, {rx + 0.6, 27.5 + oy + swingY});
  }

  // Head and hair.
  if (v == kBack || v == kBack34) {
    Ellipse(im, hx, 12.5 + oy, 8.6, 8.0, kHair);
    Line(im, {hx - 3, 7 + oy}, {hx - 4, 17 + oy}, kHair.shade);
    Line(im, {hx + 3, 7 + oy}, {hx + 4, 17 + oy}, kHair.shade);
    if (v == kBack34) {
      FlatEllipse(im, hx + 7.2, 14.5 + oy, 1.4, 2.6, kSkin.base);
      Dot(im, static_cast<int>(hx + 8), static_cast<int>(14.5 + oy), kSkin.shade);
    }
    double bx = v == kBack ? hx : hx - 1;
    Ellipse(im, bx - 2.6, 8.5 + oy, 2.6, 1.9, kBow);
    Ellipse(im, bx + 2.6, 8.5 + oy, 2.6, 1.9, kBow);
    Ellipse(im, bx, 8.6 + oy, 1.3, 1.3, kBow);
  } else {
    Ellipse(im, hx, 12.5 + oy, v == kSide ? 8.0 : 8.6, 8.0, kSkin);
    double fx = v == kFront ? hx : v == kFront34 ? hx + 1.6 : hx + 2.4;
    double frx = v == kFront ? 6.6 : v == kFront34 ? 6.0 : 5.6;
    // The hair covers the top of the skin ellipse, then the flat face ellipse below cuts back into
    // it, and what remains is the hairline. The face has no outline of its own, so it joins the
    // skin without a seam.
    Ellipse(im, hx - (v == kSide ? 1.0 : 0.0), 10.4 + oy, 9.0, 6.6, kHair);
    FlatEllipse(im, fx, 15.0 + oy, frx, 4.5, kSkin.base);
    // Bangs hang into the face.
    for (double bx = fx - frx + 2; bx <= fx + frx - 1.5; bx += 3.0)
      Poly(im, {{bx - 1.6, 10.2 + oy}, {bx + 1.6, 10.2 + oy}, {bx, 12.6 + oy}}, kHair, false);
    // Cheek shade on the side away from the light.
    Dot(im, static_cast<int>(fx + frx - 1), static_cast<int>(16 + oy), kSkin.shade);
    Dot(im, static_cast<int>(fx + frx - 2), static_cast<int>(18 + oy), kSkin.shade);
    if (v == kFront) {
      Ellipse(im, hx - 8.2, 16.5 + oy, 2.1, 5.4, kHair);
      Ellipse(im, hx + 8.2, 16.5 + oy, 2.1, 5.4, kHair);
      Eye(im, static_cast<int>(hx) - 4, static_cast<int>(13.5 + oy), false);
      Eye(im, static_cast<int>(hx) + 2, static_cast<int>(13.5 + oy), false);
      Dot(im, static_cast<int>(hx) - 5, static_cast<int>(16 + oy), kBlush);
      Dot(im, static_cast<int>(hx) + 4, static_cast<int>(16 + oy), kBlush);
      Dot(im, static_cast<int>(hx) - 1, static_cast<int>(17 + oy), kMouth);
      Dot(im, static_cast<int>(hx), static_cast<int>(17 + oy), kMouth);
    } else if (v == kFront34) {
      Ellipse(im, hx - 7.8, 16.5 + oy, 2.3, 5.4, kHair);
      Eye(im, static_cast<int>(hx) - 2, static_cast<int>(13.5 + oy), false);
      Eye(im, static_cast<int>(hx) + 4, static_cast<int>(13.5 + oy), true);
      Dot(im, static_cast<int>(hx) - 3, static_cast<int>(16 + oy), kBlush);
      Dot(im, static_cast<int>(hx) + 5, static_cast<int>(16 + oy), kBlush);
      Dot(im, static_cast<int>(hx) + 2, static_cast<int>(17 + oy), kMouth);
    } else {
      Ellipse(im, hx - 5.2, 16.5 + oy, 2.4, 5.0, kHair);
      Eye(im, static_cast<int>(hx) + 4, static_cast<int>(13.5 + oy), true);
      Dot(im, static_cast<int>(hx) + 4, static_cast<int>(16 + oy), kBlush);
      Dot(im, static_cast<int>(hx) + 6, static_cast<int>(17 + oy), kMouth);
      Dot(im, static_cast<int>(hx) + 8, static_cast<int>(14 + oy), kSkin.base);
    }
  }
  Crown(im, hx, oy, v == kFront || v == kFront34, v == kSide || v == kBack34 || v == kFront34 ? 0.85 : 1.0);
  return im;
}

struct V2 {
  double x, y;
};

// Needs a non-zero vector, as it divides by the length. Sceptre keeps to that: f and r are unit
// vectors at right angles, and in stage 0 their share is at most 0.77 long against a lift of 0.9.
V2 Norm(double x, double y) {
  double l = std::sqrt(x * x + y * y);
  return {x / l, y / l};
}

// The sceptre arm of one swing stage, in screen directions: f faces, r is her right hand.
void Sceptre(Image& im, V2 f, V2 r, int stage) {
  const V2 bc{24, 24};
  Pt shoulder{bc.x + r.x * 5.0, bc.y + r.y * 2.5 - 2.0};
  V2 h, d;
  if (stage == 0) {
    h = {bc.x + r.x * 6 - f.x * 2, bc.y + r.y * 3 - 8};
    d = Norm(r.x * 0.3 - f.x * 0.7, r.y * 0.3 - f.y * 0.7 - 0.9);
  } else if (stage == 1) {
    h = {bc.x + r.x * 8, bc.y + r.y * 5 - 1};
    d = Norm(r.x - f.x * 0.5, r.y - f.y * 0.5);
  } else {
    // Facing down, f is (0, 1) and r is (-1, 0), so the hand lands at (17, 28) and the tip near
    // (12.5, 36.9). Swoosh centres its arc on the same hand position, so the two formulas must
    // change together.
    h = {bc.x + r.x * 7 + f.x * 3, bc.y + r.y * 4 + f.y * 3 + 1};
    d = Norm(r.x * 0.5 + f.x, r.y * 0.5 + f.y);
  }
  Pt tip{h.x + d.x * 10, h.y + d.y * 10};
  Capsule(im, {h.x, h.y}, tip, 0.9, kGold);
  // A gold star with a pink heart stone at the tip.
  std::vector<Pt> star;
  for (int i = 0; i < 10; ++i) {
    double a = -M_PI / 2 + i * M_PI / 5, rr = i % 2 ? 1.5 : 3.4;
    star.push_back({tip.x + koMath::Cos(a) * rr, tip.y + koMath::Sin(a) * rr});
  }
  Poly(im, star, kGold);
  Dot(im, static_cast<int>(std::floor(tip.x)), static_cast<int>(std::floor(tip.y)), kGem.base);
  Dot(im, static_cast<int>(std::floor(tip.x)) - 1, static_cast<int>(std::floor(tip.y)) - 1, 0xFFFFFFu);
  // The arm comes after the stick, so the hand closes over its lower end.
  Arm(im, shoulder, {h.x, h.y});
}

void Swoosh(Image& im, V2 f, V2 r) {
  const V2 bc{24, 24};
  V2 h{bc.x + r.x * 7 + f.x * 3, bc.y + r.y * 4 + f.y * 3 + 1};
  double a0 = koMath::Atan2(r.y - f.y * 0.9, r.x - f.x * 0.9);
  double a1 = koMath::Atan2(r.y * 0.3 + f.y, r.x * 0.3 + f.x);
  // The two angles can lie on either side of the jump at pi, so the difference is brought into
  // -pi..pi to sweep the short way. Facing down, a0 is about -138 degrees and a1 about 107; the
  // difference of 245 becomes -115.
  double da = a1 - a0;
  while (da > M_PI) da -= 2 * M_PI;
  while (da < -M_PI) da += 2 * M_PI;
  // Forty steps over those 115 degrees move a point at radius 15 by about 0.75 pixel each, so
  // neighbouring samples stay less than a pixel apart.
  for (int i = 0; i <= 40; ++i) {
    double t = i / 40.0, a = a0 + da * t;
    for (double rad = 12.5; rad <= 15.1; rad += 0.5) {
      uint32_t c = rad > 14.3 ? 0xA8E8FFu : t > 0.5 ? 0xFFFFFFu : 0xD8F4FFu;
      // The first quarter loses its two inner radii, 12.5 and 13, so the tail starts thin.
      if (t < 0.25 && rad < 13.5) continue;
      Dot(im, static_cast<int>(std::floor(h.x + koMath::Cos(a) * rad)),
          static_cast<int>(std::floor(h.y + koMath::Sin(a) * rad)), c);
    }
  }
}

}  // namespace

Image DrawPrincessSheet() {
  // Screen direction of each facing: down, right, up, left, down-right, up-right, down-left, up-left.
  const V2 dirs[8] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {0.7071, 0.7071}, {0.7071, -0.7071},
                      {-0.7071, 0.7071}, {-0.7071, -0.7071}};
  // views, mirrored and dirs share the facing as their index, which is also the sheet row, so the
  // three must keep one order.
  const View views[8] = {kFront, kSide, kBack, kSide, kFront34, kBack34, kFront34, kBack34};
  const bool mirrored[8] = {false, false, false, true, false, false, true, true};
  const double walk[4] = {-1.0, -0.35, 0.35, 1.0};
  const int walkBob[4] = {0, 1, 1, 0};

  Image sheet = MakeImage(96 * 9, 96 * 8, kCornerKey);
  for (int facing = 0; facing < 8; ++facing) {
    V2 f = dirs[facing];
    V2 r{-f.y, f.x};  // her right hand, a quarter turn clockwise on screen
    for (int col = 0; col < 9; ++col) {
      Pose p;
      if (col <= 1) p.bob = col;
      if (col >= 2 && col <= 5) {
        p.walk = walk[col - 2];
        p.bob = walkBob[col - 2];
      }
      int stage = col - 6;
      if (stage >= 0) {
        p.swing = true;
        // Body numbers its arms before mirroring, so the hand's side is flipped back here. Facing
        // down-left, r.x is -0.7071 and rbx 0.7071: arm 1 is left out on the right, and MirrorX
        // moves the gap to the left, where Sceptre paints its arm.
        double rbx = mirrored[facing] ? -r.x : r.x;
        // Facing right, the sceptre arm is the near one and replaces Body's. Facing left it is the
        // far one, so the near arm stays.
        if (views[facing] == kSide) p.skipArm = r.y > 0 ? 2 : -1;
        else p.skipArm = rbx < 0 ? 0 : 1;
      }
      Image body = Body(views[facing], p);
      // Just the body is flipped. Sceptre already has true screen directions, and mirroring it too
      // would put the sceptre in her other hand.
      if (mirrored[facing]) body = MirrorX(body);
      Image frame = MakeImage(48, 48);
      // r.y equals f.x, so this holds for the three facings with a leftward part. There her right
      // hand is on the far side, and the body must cover the sceptre.
      bool behind = stage >= 0 && r.y < -0.3;
      if (behind) Sceptre(frame, f, r, stage);
      Blit(frame, body, 0, 0);
      if (stage >= 0 && !behind) Sceptre(frame, f, r, stage);
      // Runs once body and sceptre are joined, so they share one border, and before the swoosh,
      // which stays free of a dark rim.
      Silhouette(frame, kOutline);
      if (stage == 2) Swoosh(frame, f, r);
      Image big = Scale(frame, 2);
      // The shadow goes on empty pixels, so it has to come before Flatten is given the key colour.
      DitherShadow(big, 48, 85, 19, 5);
      Flatten(big, kCornerKey);
      Blit(sheet, big, col * 96, facing * 96);
    }
  }
  return sheet;
}

Image DrawIcon(int size) {
  // Her front view on a round badge; outside the badge stays empty (transparent). The badge is
  // laid out on a 48-unit grid: a larger icon draws the badge at its own resolution and takes
  // each figure pixel from the 48-pixel figure under its centre.
  Image icon = MakeImage(size, size);
  const double unit = 48.0 / size;
  const uint32_t rim = Rgb(120, 40, 110), inner = Rgb(255, 214, 236);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double dx = (x + 0.5) * unit - 24, dy = (y + 0.5) * unit - 24, d = std::sqrt(dx * dx + dy * dy);
      if (d <= 23.5) SetPixel(icon, x, y, d > 21.5 ? rim : Mix(inner, Rgb(236, 150, 200), d / 21.5));
    }
  Image body = Body(kFront, Pose());
  Silhouette(body, kOutline);
  // The figure's upper part fills the badge; the hem is cut by the rim.
  Image frame = MakeImage(48, 48);
  // Six pixels down puts the lace, centred at 40.4 in the figure, at about 46.4, below the badge's
  // inner edge at 45.5.
  Blit(frame, body, 0, 6);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double dx = (x + 0.5) * unit - 24, dy = (y + 0.5) * unit - 24;
      uint32_t c = GetPixel(frame, static_cast<int>((x + 0.5) * unit), static_cast<int>((y + 0.5) * unit));
      // The limit of 21.5 matches the inner edge of the rim above, so the figure leaves the rim
      // uncovered; change both together.
      if (c != kEmpty && dx * dx + dy * dy <= 21.5 * 21.5) SetPixel(icon, x, y, c);
    }
  return icon;
}

}  // namespace assetgen
