// SPDX-License-Identifier: Zlib
// The tunnel's table build (all the trigonometry, once) and its per-frame draw (a table
// read, two additions with one wrap each and a copy per point).
#include "draw/fx_tunnel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "draw/fx_skeleton.h"
#include "draw/objects.h"
#include "draw/screen.h"
#include "ko/math.h"

namespace koDraw {

TunnelState tunnelState;
// The names the public headers give its members.
decltype(tunnelState.tunnelHeight)& tunnelHeight = tunnelState.tunnelHeight;
decltype(tunnelState.tunnelTable)& tunnelTable = tunnelState.tunnelTable;
decltype(tunnelState.tunnelTexHeight)& tunnelTexHeight = tunnelState.tunnelTexHeight;
decltype(tunnelState.tunnelTexWidth)& tunnelTexWidth = tunnelState.tunnelTexWidth;
decltype(tunnelState.tunnelWidth)& tunnelWidth = tunnelState.tunnelWidth;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A coordinate brought into 0 .. size - 1 as the repeated additions and the remainder of
// the rule do; values with no finite integer (the centre itself) give 0.
uint16_t Wrap(double value, int32_t size) {
  if (size <= 0 || !(value > -9.0e18 && value < 9.0e18)) return 0;
  int64_t v = static_cast<int64_t>(value);
  v %= size;
  if (v < 0) v += size;
  return static_cast<uint16_t>(v);
}

}  // namespace

void BuildTunnel(int32_t texWidth, int32_t texHeight, int32_t width, int32_t height,
                 int32_t centreX, int32_t centreY, int32_t view, int32_t move, int32_t shape,
                 int32_t depth) {
  // An empty grid is stored too, so the next draw shows nothing; a grid the table cannot
  // hold is refused and the last build stays.
  const bool empty = width <= 0 || height <= 0;
  if (!empty && static_cast<int64_t>(width) * height > kTunnelPoints) return;
  tunnelTexWidth = texWidth, tunnelTexHeight = texHeight;
  tunnelWidth = width, tunnelHeight = height;
  if (empty) return;
  int64_t cx = centreX == -1 ? width / 2 : centreX;
  int64_t cy = centreY == -1 ? height / 2 : centreY;
  if (view == -1) view = 8;
  if (view < 2) view = 2;
  const double D = texHeight / (2.0 * koMath::Tan(kPi / view / 2.0));
  if (move == 1) cy = height;
  if (move == 3) cx = width;
  if (move == 4) cx = 0;
  for (int64_t i = 0; i < height; ++i) {
    if (move == 1) cy -= 1;
    if (move == 2) cx = width;
    if (move == 3) cx = std::max<int64_t>(cx - 1, 0);
    if (move == 4) cx = std::min<int64_t>(cx + 1, width);
    for (int64_t j = 0; j < width; ++j) {
      if (move == 2) cx -= 1;
      const int64_t dx = j - cx, dy = i - cy;
      const int64_t ax = std::llabs(dx), ay = std::llabs(dy);
      float I;
      switch (shape) {
        // Squares summed in double: exact below 2^53, and a centre at the end of the int
        // range cannot overflow them.
        case 0: I = static_cast<float>(std::sqrt(double(dx) * double(dx) + double(dy) * double(dy))); break;
        case 1: I = static_cast<float>(std::max(ax, ay)); break;
        case 2: I = static_cast<float>((ax + ay) / 2.0); break;
        case 3: I = static_cast<float>(std::min(ax, ay)); break;
        case 4: I = static_cast<float>(ax); break;
        case 5: I = static_cast<float>(ay); break;
        default: I = static_cast<float>(cx); break;
      }
      float J;
      switch (depth) {
        case 0: J = static_cast<float>(D / 32); break;
        case 1: J = static_cast<float>(D / ((ay + 1) / 10.0)); break;
        case 2: J = static_cast<float>(D / ((ax + 1) / 10.0)); break;
        case 3: J = static_cast<float>(D / static_cast<double>(std::max(ax, ay))); break;
        case 4: J = static_cast<float>(D / ((ax + ay) / 2.0)); break;
        default: J = static_cast<float>(D / static_cast<double>(std::min(ax, ay))); break;
      }
      if (J < 0) J = -J;
      const double u = texWidth / (2.0 * kPi) * koMath::Atan2(static_cast<double>(dy),
                                                           static_cast<double>(dx));
      const double dist = std::sqrt(double(cx) * double(cx) + double(cy) * double(cy));
      const double v = (dist - I) * J / I;
      uint16_t* entry = tunnelTable[i * width + j];
      entry[0] = Wrap(std::trunc(u), texWidth);
      entry[1] = Wrap(std::trunc(v), texHeight);
    }
  }
}

int32_t DrawTunnel(int32_t x, int32_t y, int32_t offsetU, int32_t offsetV, int32_t object) {
  fx::Span sp;
  if (!fx::LockPair(object, &sp)) return 0;
  const int32_t tw = tunnelTexWidth, th = tunnelTexHeight;
  // The texture must hold every coordinate the table can name.
  if (tw > 0 && th > 0 && tw <= sp.srcWidth && th <= sp.srcHeight && tunnelWidth > 0 &&
      tunnelHeight > 0) {
    const int32_t ou = static_cast<int32_t>(((static_cast<int64_t>(offsetU) % tw) + tw) % tw);
    const int32_t ov = static_cast<int32_t>(((static_cast<int64_t>(offsetV) % th) + th) % th);
    const int64_t j0 = std::max<int64_t>(0, -static_cast<int64_t>(x));
    const int64_t j1 = std::min<int64_t>(tunnelWidth, static_cast<int64_t>(sp.dstWidth) - x);
    for (int64_t i = 0; i < tunnelHeight; ++i) {
      if (y + i < 0 || y + i >= sp.dstHeight) continue;
      const uint16_t(*row)[2] = tunnelTable + i * tunnelWidth;
      // Indexed from the row's start: x may lie left of the back buffer.
      uint16_t* d = sp.dstBase + (y + i) * sp.dstPitch;
      for (int64_t j = j0; j < j1; ++j) {
        int32_t u = ou + row[j][0], v = ov + row[j][1];
        if (u >= tw) u -= tw;
        if (v >= th) v -= th;
        d[x + j] = sp.srcBase[static_cast<int64_t>(v) * sp.srcPitch + u];
      }
    }
  }
  fx::UnlockPair(object);
  return 1;
}

}  // namespace koDraw
