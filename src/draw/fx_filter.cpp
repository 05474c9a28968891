// SPDX-License-Identifier: Zlib
// Screen filters working in place on the locked back buffer, and the glow blit. Rectangles
// are narrowed to the back buffer (and the rising smear's extra row kept inside it), so a
// caller's slip never reaches outside the surface.
#include "draw/fx_filter.h"

#include <algorithm>
#include <cmath>

#include "draw/blit.h"
#include "draw/fx_skeleton.h"
#include "draw/objects.h"
#include "draw/pixelformat.h"
#include "draw/screen.h"

namespace koDraw {

// Changes 16-bit pixels of the back buffer in place, and adds light rays around a blitted object.
// The rectangle filters share one course: lock, narrow the rectangle, walk its pixels through
// their 5-bit components, unlock; the magnifiers instead go through the Buffer object and draw it
// back. The public functions mostly turn their arguments into flags and pick the cursor and
// counter for a shared worker. Those cursors live in filterState and carry on from call to call,
// so the noise pattern differs between frames. A return of 0 means that a surface could not be
// locked.
FilterState filterState;
// The names the public headers give its members.
decltype(filterState.glowNoiseCursor)& glowNoiseCursor = filterState.glowNoiseCursor;
decltype(filterState.noiseNoiseCursor)& noiseNoiseCursor = filterState.noiseNoiseCursor;
decltype(filterState.noiseRGBNoiseCursor)& noiseRGBNoiseCursor = filterState.noiseRGBNoiseCursor;
decltype(filterState.riseFadeNoiseCursor)& riseFadeNoiseCursor = filterState.riseFadeNoiseCursor;
decltype(filterState.riseFadeRunCounter)& riseFadeRunCounter = filterState.riseFadeRunCounter;
decltype(filterState.riseNoiseCursor)& riseNoiseCursor = filterState.riseNoiseCursor;
decltype(filterState.riseRunCounter)& riseRunCounter = filterState.riseRunCounter;

using fx::Comp;
using fx::Placed;

namespace {

// View of the locked back buffer, valid until UnlockBackBuffer. at() does no range check, so
// coordinates have to be narrowed beforehand.
struct Locked {
  uint16_t* mem;
  int32_t pitch;  // pixels
  int32_t width, height;
  uint16_t& at(int64_t x, int64_t y) { return mem[y * pitch + x]; }
};

// After true the caller owes an UnlockBackBuffer; after false there is nothing to release.
bool LockBack(Locked* l) {
  int32_t pitch = 0;
  if (!backBuffer || !LockBackBuffer(&l->mem, &pitch)) return false;
  // The lock reports bytes, and a pixel takes two: 1280 becomes 640.
  l->pitch = pitch / 2;
  l->width = backBuffer->width;
  l->height = backBuffer->height;
  return true;
}

// The rectangle (x, y, w, h) narrowed to [0, width) x [0, height - extraRows).
void KeepInside(const Locked& l, int32_t extraRows, int64_t* x, int64_t* y, int64_t* w,
                int64_t* h) {
  // Sums are in 64 bits, so x + w cannot overflow. With x = -10 and w = 50 the result is x = 0, w
  // = 40; a rectangle wholly outside gets size 0 and the loops do not run.
  int64_t x0 = std::max<int64_t>(*x, 0), y0 = std::max<int64_t>(*y, 0);
  int64_t x1 = std::min<int64_t>(*x + *w, l.width);
  int64_t y1 = std::min<int64_t>(*y + *h, static_cast<int64_t>(l.height) - extraRows);
  *x = x0, *y = y0, *w = std::max<int64_t>(x1 - x0, 0), *h = std::max<int64_t>(y1 - y0, 0);
}

// Mean of the four neighbours' 5-bit components, with the flagged components faded by one.
uint16_t Mean4(uint16_t a, uint16_t b, uint16_t c, uint16_t d, const bool fade[3]) {
  const uint8_t *ca = Comp(a), *cb = Comp(b), *cc = Comp(c), *cd = Comp(d);
  uint32_t v[3];
  for (int k = 0; k < 3; ++k) {
    // The shift rounds down: 31, 31, 31 and 30 sum to 123 and give 30.
    v[k] = (static_cast<uint32_t>(ca[k]) + cb[k] + cc[k] + cd[k]) >> 2;
    // The test for zero keeps the unsigned value from wrapping round.
    if (fade[k] && v[k] > 0) --v[k];
  }
  return Placed(v[0], v[1], v[2]);
}

int32_t Blur(const bool fade[3], int32_t x, int32_t y, int32_t w, int32_t h) {
  Locked l;
  if (!LockBack(&l)) return 0;
  int64_t X = x, Y = y, W = w, H = h;
  KeepInside(l, 0, &X, &Y, &W, &H);
  // The outermost pixels are read but not written, so a rectangle under 3 pixels wide or high
  // stays as it is. Working in place, the left and upper neighbours are already blurred while the
  // right and lower ones are not.
  for (int64_t r = Y + 1; r <= Y + H - 2; ++r)
    for (int64_t c = X + 1; c <= X + W - 2; ++c)
      l.at(c, r) = Mean4(l.at(c - 1, r), l.at(c + 1, r), l.at(c, r - 1), l.at(c, r + 1), fade);
  UnlockBackBuffer();
  return 1;
}

int32_t Rise(const bool fade[3], int32_t* cursor, int32_t* counter, int32_t x, int32_t y,
             int32_t w, int32_t h) {
  Locked l;
  if (!LockBack(&l)) return 0;
  int64_t X = x, Y = y, W = w, H = h;
  // With 480 rows the narrowed rectangle ends by row 478, so the deepest read, r + 2, stops at row
  // 479.
  KeepInside(l, 1, &X, &Y, &W, &H);  // the row below the rectangle is read
  // Rows must go from top to bottom: the rows below are then still unchanged, and the picture
  // climbs one row per call. The other order would drag one row through the whole rectangle.
  for (int64_t r = Y + 1; r <= Y + H - 2; ++r)
    for (int64_t c = X + 1; c <= X + W - 2; ++c) {
      ++*counter;
      if (*cursor < 0 || *cursor >= 10000) *cursor = 0;
      // The table value sets the length of a run: with 4, three pixels are averaged and the fourth
      // is copied straight from below, unfaded. Runs carry on across rows and calls.
      if (*counter < noiseTable[*cursor]) {
        l.at(c, r) = Mean4(l.at(c - 1, r + 1), l.at(c + 1, r + 1), l.at(c, r), l.at(c, r + 2),
                           fade);
      } else {
        l.at(c, r) = l.at(c, r + 1);
        *counter = 0;
        fx::NextNoise(cursor, false);
      }
    }
  UnlockBackBuffer();
  return 1;
}

int32_t Zoom(int32_t factor, int32_t x, int32_t y, int32_t w, int32_t h, int32_t mode) {
  uint16_t* buf = nullptr;
  int32_t bufPitch = 0;
  plat::Surface* bufSurface = ObjectSurface(kBufferObject);
  if (!bufSurface || !LockObject(kBufferObject, &buf, &bufPitch)) return 0;
  Locked l;
  if (!LockBack(&l)) {
    // The object is already locked at this point, so the failure path has to release it.
    UnlockObject(kBufferObject);
    return 0;
  }
  bufPitch /= 2;
  // In the other modes the rest of each block keeps what the Buffer object held: at factor 4, 4 of
  // 16 pixels are written.
  const int32_t fill = mode == 0 ? factor : factor / 2;  // corner part: 1 x 1 or 2 x 2
  // Only the columns and rows inside the back buffer are read, so the loops start and end
  // there: a huge size costs no more than the screen.
  const int64_t j0 = std::max<int64_t>(0, -int64_t(y)), j1 = std::min<int64_t>(h, int64_t(l.height) - y);
  // Skipped columns keep their place in the enlarged picture: with x = -5 and factor 2, screen
  // column 0 lands in buffer column 10.
  const int64_t i0 = std::max<int64_t>(0, -int64_t(x)), i1 = std::min<int64_t>(w, int64_t(l.width) - x);
  for (int64_t j = j0; j < j1; ++j) {
    for (int64_t i = i0; i < i1; ++i) {
      const uint16_t p = l.at(x + i, y + j);
      for (int64_t by = factor * j; by < factor * j + fill && by < bufSurface->height; ++by)
        for (int64_t bx = factor * i; bx < factor * i + fill && bx < bufSurface->width; ++bx)
          buf[by * bufPitch + bx] = p;
    }
  }
  // Both locks end before the enlarged picture is drawn from the Buffer object.
  UnlockObject(kBufferObject);
  UnlockBackBuffer();
  // The Buffer object bounds the copy; a larger product only needs to stay a number.
  auto product = [&](int32_t n) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t(factor) * n, INT32_MIN, INT32_MAX));
  };
  DrawSolid(x, y, kBufferObject, 0, 0, product(w), product(h));
  return 1;
}

int32_t Noise(const bool add[3], int32_t* cursor, int32_t shift, int32_t x, int32_t y, int32_t w,
              int32_t h) {
  Locked l;
  if (!LockBack(&l)) return 0;
  int64_t X = x, Y = y, W = w, H = h;
  KeepInside(l, 0, &X, &Y, &W, &H);
  for (int64_t r = Y; r < Y + H; ++r)
    for (int64_t c = X; c < X + W; ++c) {
      // One amount serves all flagged components of the pixel. With shift 2 an amount of 3 becomes
      // 12, and a component of 25 is held at 31 instead of spilling into its neighbour.
      uint32_t n = fx::NextNoise(cursor, false);
      // Shifts of 8 or more saturate any non-zero amount; a negative shift shifts nothing.
      if (shift > 0) n = shift < 8 ? n << shift : (n ? 255u : 0u);
      uint16_t& p = l.at(c, r);
      const uint8_t* cp = Comp(p);
      uint32_t v[3];
      for (int k = 0; k < 3; ++k) v[k] = add[k] ? std::min<uint32_t>(cp[k] + n, 31) : cp[k];
      p = Placed(v[0], v[1], v[2]);
    }
  UnlockBackBuffer();
  return 1;
}

// Large shifts are answered with 0 directly, since shifting by the type's width or more is
// undefined.
uint32_t ShiftDown(uint32_t v, int32_t shift) {
  if (shift <= 0) return v;
  return shift < 8 ? v >> shift : 0;
}

}  // namespace

int32_t RiseFilter(int32_t x, int32_t y, int32_t w, int32_t h) {
  const bool fade[3] = {false, false, false};
  return Rise(fade, &riseNoiseCursor, &riseRunCounter, x, y, w, h);
}

int32_t RiseFadeFilter(int32_t fadeR, int32_t fadeG, int32_t fadeB, int32_t x, int32_t y,
                       int32_t w, int32_t h) {
  const bool fade[3] = {fadeR != 0, fadeG != 0, fadeB != 0};
  // Its own cursor and counter keep this filter's runs independent of RiseFilter's when both are
  // used.
  return Rise(fade, &riseFadeNoiseCursor, &riseFadeRunCounter, x, y, w, h);
}

int32_t BlurFilter(int32_t x, int32_t y, int32_t w, int32_t h) {
  const bool fade[3] = {false, false, false};
  return Blur(fade, x, y, w, h);
}

int32_t BlurFadeFilter(int32_t fadeR, int32_t fadeG, int32_t fadeB, int32_t x, int32_t y,
                       int32_t w, int32_t h) {
  const bool fade[3] = {fadeR != 0, fadeG != 0, fadeB != 0};
  // A flagged component loses one level beyond the averaging per call, so repeated calls darken it
  // towards 0.
  return Blur(fade, x, y, w, h);
}

int32_t Zoom2Filter(int32_t x, int32_t y, int32_t w, int32_t h, int32_t mode) {
  return Zoom(2, x, y, w, h, mode);
}

int32_t Zoom4Filter(int32_t x, int32_t y, int32_t w, int32_t h, int32_t mode) {
  return Zoom(4, x, y, w, h, mode);
}

int32_t MosaicCircleFilter(int32_t centreX, int32_t centreY, int32_t radius, int32_t cell) {
  Locked l;
  if (!LockBack(&l)) return 0;
  const int64_t cx = centreX, cy = centreY, rad = radius;
  // Limited by the smaller of the logical screen and the real surface, so reads and writes stay
  // inside both.
  const int64_t sw = std::min(screenWidth, l.width), sh = std::min(screenHeight, l.height);
  // The square's far ends are exclusive: screen width - cx is the first column off the
  // screen, and no pixel at distance radius is in the circle anyway.
  const int64_t c0 = std::max(-rad, -cx), c1 = std::min(rad, sw - cx);
  const int64_t r0 = std::max(-rad, -cy), r1 = std::min(rad, sh - cy);
  // A cell below 1 would never step on; nothing is drawn then.
  if (cell >= 1 && rad > 0) {
    for (int64_t r = r0; r < r1; r += cell)
      for (int64_t c = c0; c < c1; c += cell) {
        // Cells do not overlap, so this top-left sample is still the original pixel. It colours
        // the cell even when it lies outside the circle itself.
        const uint16_t p = l.at(cx + c, cy + r);
        // Cells at the screen's edge are cut short; those running past the radius are stopped by
        // the distance test, where offset (3, 4) has distance 5 and is left out at radius 5.
        for (int64_t a = r; a < std::min(r + cell, sh - cy); ++a)
          for (int64_t b = c; b < std::min(c + cell, sw - cx); ++b)
            if (static_cast<int64_t>(std::sqrt(static_cast<double>(a * a + b * b))) < rad)
              l.at(cx + b, cy + a) = p;
      }
  }
  UnlockBackBuffer();
  return 1;
}

int32_t NoiseFilter(int32_t shift, int32_t x, int32_t y, int32_t w, int32_t h) {
  const bool add[3] = {true, true, true};
  return Noise(add, &noiseNoiseCursor, shift, x, y, w, h);
}

int32_t NoiseFilterRGB(int32_t addR, int32_t addG, int32_t addB, int32_t shift, int32_t x,
                       int32_t y, int32_t w, int32_t h) {
  const bool add[3] = {addR != 0, addG != 0, addB != 0};
  return Noise(add, &noiseRGBNoiseCursor, shift, x, y, w, h);
}

int32_t GlowBlit(int32_t x, int32_t y, int32_t shiftR, int32_t shiftG, int32_t shiftB,
                 int32_t directions, int32_t copy, int32_t object, int32_t left, int32_t top,
                 int32_t right, int32_t bottom) {
  fx::Span sp;
  int32_t res = fx::BeginSkeleton(x, y, object, left, top, right, bottom, &sp);
  // Zero means there is nothing to draw, which counts as success; a negative result is a failure.
  // Neither path unlocks.
  if (res == 0) return 1;
  if (res < 0) return 0;
  // Rays stay inside clipRect and the back buffer.
  const int64_t cl = std::max(clipRect.left, 0), cr = std::min(clipRect.right, sp.dstWidth);
  const int64_t ct = std::max(clipRect.top, 0), cb = std::min(clipRect.bottom, sp.dstHeight);
  auto add = [&](int64_t px, int64_t py, const uint32_t v[3]) {
    // Just the column is tested here; the row must have been checked by the caller.
    if (px < cl || px >= cr) return;
    uint16_t& p = sp.dstBase[py * sp.dstPitch + px];
    const uint8_t* c = Comp(p);
    p = Placed(std::min<uint32_t>(c[0] + v[0], 31), std::min<uint32_t>(c[1] + v[1], 31),
               std::min<uint32_t>(c[2] + v[2], 31));
  };
  // The direction bits run from 0x01 to 0x80 as down-left, down, down-right, left, right, up-left,
  // up, up-right.
  const bool up = directions & 0xE0, down = directions & 0x07;
  for (int32_t j = 0; j < sp.h; ++j) {
    const uint16_t* s = sp.src + static_cast<int64_t>(j) * sp.srcPitch;
    const int64_t py = sp.y + j;
    for (int32_t i = 0; i < sp.w; ++i) {
      // Zero is transparent: such a pixel throws no rays and uses up no noise.
      if (!s[i]) continue;
      const int64_t px = sp.x + i;
      // This store replaces whatever rays earlier pixels have already thrown onto the spot.
      if (copy) sp.dstBase[py * sp.dstPitch + px] = s[i];
      const uint8_t* c = Comp(s[i]);
      const uint32_t n = fx::NextNoise(&glowNoiseCursor, true);
      uint32_t v[3] = {ShiftDown(c[0], shiftR), ShiftDown(c[1], shiftG), ShiftDown(c[2], shiftB)};
      // Noise shortens the rays unevenly. A component of 20 with shift 1 and noise 3 starts at 7,
      // then adds 6, 5 and so on down to 1 over six steps.
      for (uint32_t& e : v) e = e > n ? e - n : 0;
      bool upAlive = up, downAlive = down;
      for (int64_t k = 0; k <= 30; ++k) {
        for (uint32_t& e : v)
          if (e) --e;
        if (v[0] + v[1] + v[2] == 0) break;
        if (upAlive) {
          const int64_t row = py - k - 1;
          if (row < ct) {
            // Later steps lie further out still, so this side is finished for the pixel.
            upAlive = false;
          } else {
            if (directions & 0x40) add(px, row, v);
            if (directions & 0x20) add(px - k, row, v);
            if (directions & 0x80) add(px + k, row, v);
          }
        }
        if (downAlive) {
          const int64_t row = py + k + 1;
          if (row >= cb) {
            downAlive = false;
          } else {
            if (directions & 0x02) add(px, row, v);
            if (directions & 0x01) add(px - k, row, v);
            if (directions & 0x04) add(px + k, row, v);
          }
        }
        if (py >= ct && py < cb) {
          // Sideways rays begin on the source pixel itself at k = 0, while the upward and downward
          // ones begin one row away.
          if (directions & 0x08) add(px - k, py, v);
          if (directions & 0x10) add(px + k, py, v);
        }
      }
    }
  }
  fx::UnlockPair(object);
  return 1;
}

}  // namespace koDraw
