// SPDX-License-Identifier: Zlib
// The enemies: two walkers, the shooter and the sentry, 48 x 48 frames painted at half size.
// Rows face down, left, right, up; row 4 holds the two knocked-down frames.
#include <cmath>

#include "ko/math.h"
#include "paint.h"
#include "sheets.h"

namespace assetgen {

namespace {

enum Dir { kDown, kLeft, kRight, kUp };

const Ramp kImpRed{0xFF8A70u, 0xD8383Cu, 0xA02030u, 0x601020u};
const Ramp kGoblin{0xA8E070u, 0x5CA83Cu, 0x3C7830u, 0x20481Cu};
const Ramp kBone{0xFFFCE8u, 0xF0E0B8u, 0xC8B088u, 0x806848u};
const Ramp kClaw{0x5C4C64u, 0x3C3044u, 0x2C2434u, 0x2A1A3Au};
const Ramp kSpitter{0xC890F0u, 0x8C4CC0u, 0x602C90u, 0x3C1860u};
const Ramp kSnout{0xFFC890u, 0xE87838u, 0xB04C24u, 0x702C14u};
const Ramp kArmour{0xC8D0E0u, 0x8890A8u, 0x5C6480u, 0x383C58u};
const Ramp kShield{0xFF8080u, 0xC82C3Cu, 0x92202Cu, 0x5C141Cu};
const Ramp kGold{0xFFF6C0u, 0xFFD23Cu, 0xD49414u, 0x8C5A14u};
const uint32_t kPupil = 0x2A1A3Au, kMouthIn = 0x5C1020u;

double FacingX(Dir d) { return d == kLeft ? -1 : d == kRight ? 1 : 0; }
double FacingY(Dir d) { return d == kUp ? -1 : d == kDown ? 1 : 0; }

void AngryEye(Image& im, int x, int y, bool leftSide, uint32_t white) {
  Dot(im, x, y, white);
  Dot(im, x + 1, y, white);
  Dot(im, x, y + 1, white);
  Dot(im, x + 1, y + 1, kPupil);
  // The brow slopes down towards the nose.
  Dot(im, leftSide ? x - 1 : x + 2, y - 2, kPupil);
  Dot(im, x, y - 1, kPupil);
  Dot(im, x + 1, y - 1, kPupil);
}

// A walker: a horned imp (variant 0) or a one-eyed goblin with long ears (variant 1).
// pose: 0 stand, 1 bob, 2 step, 3 claws up, 4 lunge, 5 recover.
Image Walker(int variant, Dir d, int pose) {
  Image im = MakeImage(24, 24);
  const Ramp& skin = variant == 0 ? kImpRed : kGoblin;
  double fx = FacingX(d), fy = FacingY(d);
  double oy = pose == 1 || pose == 5 ? 1 : 0, ox = 0;
  if (pose == 4) {
    ox = fx * 1.5;
    oy += fy;
  }
  double step = pose == 2 ? 1.5 : pose == 1 ? -1.5 : 0;
  const double cx = 12 + ox;
  // Feet.
  Ellipse(im, 8.5 + (fy == 0 ? step : 0), 21 - (fy != 0 ? step * 0.6 : 0), 2.4, 1.6, kClaw);
  Ellipse(im, 15.5 - (fy == 0 ? step : 0), 21 + (fy != 0 ? step * 0.6 : 0), 2.4, 1.6, kClaw);
  if (d == kUp) Capsule(im, {cx + 3, 17}, {cx + 7, 20}, 1.0, skin);  // tail
  // Horns or ears behind the head line.
  if (variant == 0) {
    Poly(im, {{cx - 6.5, 7 + oy}, {cx - 3.5, 5.5 + oy}, {cx - 7.5, 1 + oy}}, kBone);
    Poly(im, {{cx + 6.5, 7 + oy}, {cx + 3.5, 5.5 + oy}, {cx + 7.5, 1 + oy}}, kBone);
  } else {
    Poly(im, {{cx - 6, 9 + oy}, {cx - 6, 12 + oy}, {cx - 9.8, 7 + oy}}, skin);
    Poly(im, {{cx + 6, 9 + oy}, {cx + 6, 12 + oy}, {cx + 9.8, 7 + oy}}, skin);
  }
  Ellipse(im, cx, 13 + oy, 8.2, 7.8, skin);
  // Belly.
  if (d != kUp) FlatEllipse(im, cx + fx * 2, 16.5 + oy, 4.0, 3.0, skin.light);
  // Claws: by the sides, raised, or thrust forward.
  auto claw = [&](double x, double y) { Ellipse(im, x, y, 2.0, 1.8, kClaw); };
  if (pose >= 3) {
    double lift = pose == 4 ? 2 : 6;
    double reach = pose == 4 ? 6.5 : 7.5;
    claw(cx - reach + fx, 13 + oy - lift + fy * 4);
    claw(cx + reach + fx, 13 + oy - lift + fy * 4);
  } else {
    claw(cx - 8.3, 15 + oy - step * 0.5);
    claw(cx + 8.3, 15 + oy + step * 0.5);
  }
  if (d == kUp) {
    Silhouette(im, kOutline);
    return im;
  }
  double faceX = cx + fx * 3.5;
  bool open = pose >= 3 && pose <= 4;
  if (variant == 0) {
    if (d == kDown) {
      AngryEye(im, static_cast<int>(faceX) - 4, static_cast<int>(10 + oy), true, 0xFFF8D0u);
      AngryEye(im, static_cast<int>(faceX) + 2, static_cast<int>(10 + oy), false, 0xFFF8D0u);
    } else {
      AngryEye(im, static_cast<int>(faceX) + (d == kRight ? 1 : -2), static_cast<int>(10 + oy), d == kRight, 0xFFF8D0u);
    }
  } else {
    // One big eye.
    Ellipse(im, faceX, 10.5 + oy, 3.0, 2.6, kBone);
    Dot(im, static_cast<int>(faceX + fx), static_cast<int>(10.5 + oy), kPupil);
    Dot(im, static_cast<int>(faceX + fx) + 1, static_cast<int>(10.5 + oy), 0xE02020u);
    Line(im, {faceX - 3, 7.5 + oy}, {faceX + 3, 7.5 + oy}, kPupil);
  }
  // Mouth with fangs.
  double mw = d == kDown ? 3.5 : 2.5, my = 15 + oy;
  double mx = d == kDown ? faceX : faceX + fx * 1.5;
  if (open) FlatEllipse(im, mx, my + 0.5, mw, 1.8, kMouthIn);
  else Line(im, {mx - mw, my}, {mx + mw, my}, kPupil);
  Dot(im, static_cast<int>(mx - mw + 1), static_cast<int>(my) + 1, 0xFFFFFFu);
  Dot(im, static_cast<int>(mx + mw - 1), static_cast<int>(my) + 1, 0xFFFFFFu);
  Silhouette(im, kOutline);
  return im;
}

// The shooter: a round purple spitter with a snout that aims; pose 0-1 idle, 2-3 charge, 4 fire.
Image Shooter(Dir d, int pose) {
  Image im = MakeImage(24, 24);
  double fx = FacingX(d), fy = FacingY(d);
  double oy = pose == 1 ? 1 : 0;
  double squash = pose == 4 ? 0.8 : 0;
  // Spikes along the back.
  for (int i = -2; i <= 2; ++i) {
    double a = -M_PI / 2 + i * 0.45;
    double bx = 12 + koMath::Cos(a) * 7, by = 12 + oy + koMath::Sin(a) * 7;
    Poly(im, {{bx - 1.6, by + 1}, {bx + 1.6, by + 1}, {12 + koMath::Cos(a) * 10.5, 12 + oy + koMath::Sin(a) * 10.5}},
         {0xFFE0A0u, 0xF0B040u, 0xB87820u, 0x6C4010u});
  }
  Ellipse(im, 8, 20.5, 2.4, 1.6, kClaw);
  Ellipse(im, 16, 20.5, 2.4, 1.6, kClaw);
  Ellipse(im, 12, 13.5 + oy + squash, 8.4 + squash, 7.6 - squash, kSpitter);
  if (d == kUp) Box(im, 10.5, 2 + oy, 13.5, 7 + oy, kSnout);
  // The snout points where it aims.
  double sx = 12 + fx * 6, sy = 14 + oy + fy * 4;
  if (d != kUp) {
    Capsule(im, {12 + fx * 3, 14 + oy + fy * 2}, {sx, sy}, 2.6, kSnout);
    FlatEllipse(im, sx + fx * 0.8, sy + fy * 0.8, 1.5, 1.5, kMouthIn);
  }
  // One angry eye above the snout.
  double ex = 12 + fx * 3.5, ey = 10 + oy + (d == kUp ? 2 : 0);
  Ellipse(im, ex, ey, 3.0, 2.5, kBone);
  Dot(im, static_cast<int>(ex + fx), static_cast<int>(ey), kPupil);
  Dot(im, static_cast<int>(ex + fx), static_cast<int>(ey) + 1, kPupil);
  Line(im, {ex - 3, ey - 2.5}, {ex + 2, ey - 1.5}, kPupil);
  Silhouette(im, kOutline);
  // Charge glow at the mouth, then the flash of the shot.
  double tx = d == kUp ? 12 : sx + fx * 1.5, ty = d == kUp ? 4.2 + oy : sy + fy * 1.5;
  if (pose == 2) FlatEllipse(im, tx, ty, 1.3, 1.3, 0xFF90E0u);
  if (pose == 3) {
    FlatEllipse(im, tx, ty, 2.2, 2.2, 0xFF60D0u);
    FlatEllipse(im, tx, ty, 1.1, 1.1, 0xFFE8FFu);
  }
  if (pose == 4) {
    for (int i = 0; i < 8; ++i) {
      double a = i * M_PI / 4;
      Line(im, {tx + koMath::Cos(a) * 1.2, ty + koMath::Sin(a) * 1.2}, {tx + koMath::Cos(a) * 2.6, ty + koMath::Sin(a) * 2.6},
           i % 2 ? 0xFFF080u : 0xFFFFFFu);
    }
    FlatEllipse(im, tx, ty, 1.6, 1.6, 0xFFFFFFu);
  }
  return im;
}

// The sentry: a suit of armour behind a tall shield; frame 1 lights its eye and spear tip.
Image Sentry(int pose) {
  Image im = MakeImage(24, 24);
  Capsule(im, {19, 3}, {19, 21}, 0.8, {0xD8A070u, 0xA86E40u, 0x7C4C2Cu, 0x4E2C18u});
  Poly(im, {{19, 1}, {20.8, 4.5}, {17.2, 4.5}}, kArmour);
  Ellipse(im, 12, 8, 6.0, 5.6, kArmour);
  Box(im, 8, 7, 16, 8.8, {0x3A2C5Au, 0x3A2C5Au, 0x3A2C5Au, 0x3A2C5Au}, false);
  uint32_t eye = pose == 1 ? 0xFFFF80u : 0xFF5030u;
  Dot(im, 10, 7, eye);
  Dot(im, 13, 7, eye);
  if (pose == 1) {
    Dot(im, 11, 7, 0xFFD040u);
    Dot(im, 14, 7, 0xFFD040u);
  }
  Poly(im, {{6, 1.5}, {8, 4}, {10, 2}}, kShield);
  Ellipse(im, 8, 21.5, 2.6, 1.6, kClaw);
  Ellipse(im, 16, 21.5, 2.6, 1.6, kClaw);
  // The shield: red with a gold rim and a gold cross.
  Poly(im, {{4, 10}, {17, 10}, {17, 16}, {10.5, 22.5}, {4, 16}}, kGold);
  Poly(im, {{5.2, 11.2}, {15.8, 11.2}, {15.8, 15.6}, {10.5, 21}, {5.2, 15.6}}, kShield, false);
  Box(im, 9.8, 12, 11.2, 19, kGold, false);
  Box(im, 7, 13.6, 14, 15, kGold, false);
  Ellipse(im, 19, 14, 1.8, 1.8, kArmour);
  Silhouette(im, kOutline);
  if (pose == 1) {
    Dot(im, 19, 2, 0xFFFFFFu);
    Dot(im, 20, 1, 0xFFFFFFu);
  }
  return im;
}

// A knocked-down enemy lies squashed, dizzy, under a ring of stars.
Image Knocked(Image upright, bool other) {
  Image out = MakeImage(24, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      // Squash to 60 % height, standing on the same ground line.
      int sy = 22 - static_cast<int>((22 - y) / 0.6);
      SetPixel(out, x, y, GetPixel(upright, x, sy));
    }
  if (other) out = MirrorX(out);
  for (int i = 0; i < 3; ++i) {
    double a = i * 2.1 + (other ? 1.0 : 0.0);
    Sparkle(out, static_cast<int>(12 + koMath::Cos(a) * 7), static_cast<int>(7 + koMath::Sin(a) * 2));
  }
  return out;
}

void Put(Image& sheet, Image frame, int col, int row) {
  Image big = Scale(frame, 2);
  DitherShadow(big, 24, 44, 14, 3.5);
  Flatten(big, sheet.px[0]);
  Blit(sheet, big, col * 48, row * 48);
}

}  // namespace

Image DrawWalkerSheet(int variant) {
  Image sheet = MakeImage(48 * 6, 48 * 5, kCornerKey);
  const Dir dirs[4] = {kDown, kLeft, kRight, kUp};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 6; ++col) {
      Dir d = dirs[row];
      Image f = d == kLeft ? MirrorX(Walker(variant, kRight, col)) : Walker(variant, d, col);
      Put(sheet, f, col, row);
    }
  Put(sheet, Knocked(Walker(variant, kDown, 3), false), 0, 4);
  Put(sheet, Knocked(Walker(variant, kDown, 3), true), 1, 4);
  return sheet;
}

Image DrawShooterSheet() {
  Image sheet = MakeImage(48 * 5, 48 * 5, kBlackKey);
  const Dir dirs[4] = {kDown, kLeft, kRight, kUp};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 5; ++col) Put(sheet, Shooter(dirs[row], col), col, row);
  Put(sheet, Knocked(Shooter(kDown, 0), false), 0, 4);
  Put(sheet, Knocked(Shooter(kDown, 0), true), 1, 4);
  return sheet;
}

Image DrawSentrySheet() {
  // Only row 0 and the knocked-down row are shown; the facing rows repeat row 0.
  Image sheet = MakeImage(48 * 2, 48 * 5, kBlackKey);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 2; ++col) Put(sheet, Sentry(col), col, row);
  Put(sheet, Knocked(Sentry(0), false), 0, 4);
  Put(sheet, Knocked(Sentry(0), true), 1, 4);
  return sheet;
}

}  // namespace assetgen
