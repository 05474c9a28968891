// SPDX-License-Identifier: Zlib
// The clip curtain: clipRect collapsed and widened back (opening) or narrowed to nothing
// (closing) along one of nine patterns, one step per frame.
#include "draw/fx_curtain.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "draw/blit.h"
#include "draw/fx_skeleton.h"

namespace koDraw {

// Animates the clip rectangle so that the scene is uncovered or covered over a run of frames. A
// start call saves clipRect, stores the parameters and, for an opening, collapses the rectangle to
// the pattern's first shape; the per-frame update then measures the saved rectangle and moves the
// edges by one step. clipEffectState joins the two: 1 and 2 send the update to the opening or
// closing branch, and that branch writes 0 or -1 on arrival. The update leaves savedClipRect
// alone, since it is the target of an opening and the way back from a hidden state.
CurtainState curtainState;
// The names the public headers give its members.
decltype(curtainState.clipEffectState)& clipEffectState = curtainState.clipEffectState;
decltype(curtainState.curtainDirection)& curtainDirection = curtainState.curtainDirection;
decltype(curtainState.curtainPattern)& curtainPattern = curtainState.curtainPattern;
decltype(curtainState.curtainSize)& curtainSize = curtainState.curtainSize;
decltype(curtainState.curtainSpeed)& curtainSpeed = curtainState.curtainSpeed;
decltype(curtainState.savedClipRect)& savedClipRect = curtainState.savedClipRect;

namespace {

// Middle of the saved rectangle, half the slit size and this frame's step in pixels; worked out
// afresh for each use and not kept in the state.
struct Geometry {
  int32_t midX, midY, half, step;
};

// An edge moved by d, held inside the int range (a huge step or rectangle cannot wrap it).
int32_t Moved(int32_t v, int64_t d) {
  return static_cast<int32_t>(std::clamp<int64_t>(v + d, INT32_MIN, INT32_MAX));
}

// trunc(v) + 1 for the step; a speed beyond the int range (or not a number) is held to it.
int32_t StepOf(float v) {
  // The tests come before the cast because converting a float that is not a number or does not fit
  // the integer is undefined.
  int64_t t = v != v ? 0 : v >= 2147483648.0f ? INT32_MAX : v <= -2147483648.0f ? INT32_MIN
                                                                             : int64_t(v);
  // The added 1 keeps a slow curtain moving: a product of 0.3 gives 1 pixel, 4.8 gives 5.
  return static_cast<int32_t>(std::min<int64_t>(t + 1, INT32_MAX));
}

Geometry Measure() {
  const plat::Rect& s = savedClipRect;
  Geometry g;
  // The width is taken in 64 bits so that far-apart edges cannot overflow: 10 to 641 gives 631 / 2
  // + 10 = 325.
  g.midX = static_cast<int32_t>((int64_t(s.right) - s.left) / 2 + s.left);
  g.midY = static_cast<int32_t>((int64_t(s.bottom) - s.top) / 2 + s.top);
  g.half = curtainSize / 2;
  g.step = StepOf(koSystem::frameTime * curtainSpeed);
  return g;
}

bool SameAsSaved() {
  const plat::Rect& c = clipRect;
  const plat::Rect& s = savedClipRect;
  return c.left == s.left && c.top == s.top && c.right == s.right && c.bottom == s.bottom;
}

// One opening step of a pair of edges moving outwards; true once the pair is at its saved
// values (it snaps there as soon as either edge arrives).
bool OpenPair(int32_t* lo, int32_t* hi, int32_t savedLo, int32_t savedHi, int32_t step) {
  // In pattern 7 the pair that arrives first is still passed in on later frames; it is left where
  // it is.
  if (*lo == savedLo && *hi == savedHi) return true;
  *lo = Moved(*lo, -int64_t(step));
  *hi = Moved(*hi, step);
  // Odd sizes make the edges arrive unevenly: for 0 to 101 from middle 50 at step 10, the low edge
  // reaches 0 while the high one is at 100, and the snap supplies the last pixel.
  if (*lo <= savedLo || *hi >= savedHi) {
    *lo = savedLo, *hi = savedHi;
    return true;
  }
  return false;
}

// One closing step of a pair moving inwards; true when the edges meet or cross.
bool ClosePair(int32_t* lo, int32_t* hi, int32_t step) {
  *lo = Moved(*lo, step);
  *hi = Moved(*hi, -int64_t(step));
  // The pair may be left crossed here; a caller that needs equal edges has to set them itself.
  return *lo >= *hi;
}

void Open(const Geometry& g) {
  plat::Rect& c = clipRect;
  const plat::Rect& s = savedClipRect;
  switch (curtainPattern) {
    case 1:
      c.top = Moved(c.top, -int64_t(g.step));
      if (c.top <= s.top) c.top = s.top, clipEffectState = 0;
      break;
    case 2:
      c.bottom = Moved(c.bottom, g.step);
      if (c.bottom >= s.bottom) c.bottom = s.bottom, clipEffectState = 0;
      break;
    case 3:
      c.left = Moved(c.left, -int64_t(g.step));
      if (c.left <= s.left) c.left = s.left, clipEffectState = 0;
      break;
    case 4:
      c.right = Moved(c.right, g.step);
      if (c.right >= s.right) c.right = s.right, clipEffectState = 0;
      break;
    case 5:
      if (OpenPair(&c.top, &c.bottom, s.top, s.bottom, g.step)) clipEffectState = 0;
      break;
    case 6:
      if (OpenPair(&c.left, &c.right, s.left, s.right, g.step)) clipEffectState = 0;
      break;
    case 7:
      OpenPair(&c.left, &c.right, s.left, s.right, g.step);
      OpenPair(&c.top, &c.bottom, s.top, s.bottom, g.step);
      // The pairs can finish on different frames: 640 x 480 at step 10 takes 24 frames vertically
      // and 32 horizontally, so the whole rectangle is compared.
      if (SameAsSaved()) clipEffectState = 0;
      break;
    case 8:
      // The slit first grows to full height, and the sides start to widen on the frame after that.
      if (c.top != s.top || c.bottom != s.bottom) OpenPair(&c.top, &c.bottom, s.top, s.bottom, g.step);
      else OpenPair(&c.left, &c.right, s.left, s.right, g.step);
      if (SameAsSaved()) clipEffectState = 0;
      break;
    case 9:
      if (c.left != s.left || c.right != s.right) OpenPair(&c.left, &c.right, s.left, s.right, g.step);
      else OpenPair(&c.top, &c.bottom, s.top, s.bottom, g.step);
      if (SameAsSaved()) clipEffectState = 0;
      break;
    default:
      break;  // an unknown pattern never moves
  }
}

// Closing a pair down to a slit: both edges stop exactly at lo/hi target values.
void NarrowToSlit(int32_t* lo, int32_t* hi, int32_t targetLo, int32_t targetHi, int32_t step) {
  *lo = Moved(*lo, step);
  *hi = Moved(*hi, -int64_t(step));
  // Landing exactly on the targets matters: patterns 8 and 9 recognise the end of this phase by
  // comparing an edge with its target for equality.
  if (*lo >= targetLo || *hi <= targetHi) *lo = targetLo, *hi = targetHi;
}

void Close(const Geometry& g) {
  plat::Rect& c = clipRect;
  const plat::Rect& s = savedClipRect;
  switch (curtainPattern) {
    case 1:
      c.top = Moved(c.top, g.step);
      if (c.top >= s.bottom) clipEffectState = -1;
      break;
    case 2:
      c.bottom = Moved(c.bottom, -int64_t(g.step));
      if (c.bottom <= s.top) clipEffectState = -1;
      break;
    case 3:
      c.left = Moved(c.left, g.step);
      if (c.left >= s.right) clipEffectState = -1;
      break;
    case 4:
      c.right = Moved(c.right, -int64_t(g.step));
      if (c.right <= s.left) clipEffectState = -1;
      break;
    case 5:
      if (ClosePair(&c.top, &c.bottom, g.step)) clipEffectState = -1;
      break;
    case 6:
      if (ClosePair(&c.left, &c.right, g.step)) clipEffectState = -1;
      break;
    case 7:
      // A pair that has met is pinned to the middle again on each later frame, because another
      // step would cross its edges and the equality test below would fail.
      if (ClosePair(&c.left, &c.right, g.step)) c.left = c.right = g.midX;
      if (ClosePair(&c.top, &c.bottom, g.step)) c.top = c.bottom = g.midY;
      if (c.left == c.right && c.top == c.bottom) clipEffectState = -1;
      break;
    case 8:
      // Phase one runs while neither side is at its slit position; after the snap the slit closes
      // vertically, the reverse of the opening order.
      if (c.left != Moved(g.midX, -int64_t(g.half)) && c.right != Moved(g.midX, g.half))
        NarrowToSlit(&c.left, &c.right, Moved(g.midX, -int64_t(g.half)), Moved(g.midX, g.half),
                     g.step);
      else if (ClosePair(&c.top, &c.bottom, g.step))
        clipEffectState = -1;
      break;
    case 9:
      if (c.top != Moved(g.midY, -int64_t(g.half)) && c.bottom != Moved(g.midY, g.half))
        NarrowToSlit(&c.top, &c.bottom, Moved(g.midY, -int64_t(g.half)), Moved(g.midY, g.half),
                     g.step);
      else if (ClosePair(&c.left, &c.right, g.step))
        clipEffectState = -1;
      break;
    default:
      break;
  }
}

}  // namespace

int32_t StartClipCurtain(int32_t direction, int32_t pattern, float speed, int32_t size) {
  if (clipEffectState == 1 || clipEffectState == 2) return 0;
  // A hidden clipRect is collapsed, so the full rectangle is put back before the next line saves
  // it; otherwise the empty one would become the target.
  if (clipEffectState == -1) clipRect = savedClipRect;
  savedClipRect = clipRect;
  if (pattern == 0) pattern = std::rand() % 9 + 1;
  curtainDirection = direction;
  curtainPattern = pattern;
  curtainSize = size;
  curtainSpeed = speed;
  if (direction != 0) {
    // A closing starts from the rectangle as it stands; the first update makes the first move.
    clipEffectState = 2;
    return 1;
  }
  clipEffectState = 1;
  // Measure reads savedClipRect and curtainSize, so it has to follow the assignments above.
  const Geometry g = Measure();
  plat::Rect& c = clipRect;
  const plat::Rect& s = savedClipRect;
  switch (pattern) {
    // Patterns 1 to 4 lay the moving edge on the opposite one, which leaves an empty area to grow
    // from.
    case 1: c.top = s.bottom; break;
    case 2: c.bottom = s.top; break;
    case 3: c.left = s.right; break;
    case 4: c.right = s.left; break;
    case 5: c.top = c.bottom = g.midY; break;
    case 6: c.left = c.right = g.midX; break;
    case 7: c.left = c.right = g.midX, c.top = c.bottom = g.midY; break;
    case 8:
      // For 0 to 640 and size 40 the sides start at 300 and 340; the height is still zero, so
      // nothing shows yet.
      c.left = Moved(g.midX, -int64_t(g.half)), c.right = Moved(g.midX, g.half);
      c.top = c.bottom = g.midY;
      break;
    case 9:
      c.top = Moved(g.midY, -int64_t(g.half)), c.bottom = Moved(g.midY, g.half);
      c.left = c.right = g.midX;
      break;
    default: break;
  }
  return 1;
}

int32_t UpdateClipCurtain() {
  if (clipEffectState != 1 && clipEffectState != 2) return 0;
  // Measured per call, so the step follows the current frameTime.
  const Geometry g = Measure();
  if (clipEffectState == 1) Open(g);
  else Close(g);
  return 1;
}

void HideClip() {
  // Saved before the collapse, and as it stands: clipRect must hold the full rectangle on entry.
  savedClipRect = clipRect;
  clipRect.right = clipRect.left;
  clipRect.bottom = clipRect.top;
  clipEffectState = -1;
}

}  // namespace koDraw
