// SPDX-License-Identifier: Zlib
// Renders the world picture from the room descriptions: ground with rounded edges between
// grass, sand, paths and water, walls seen from above with their faces, and the objects.
// Everything is painted at half size on a 16-pixel cell grid and doubled at the end. What a
// cell shows depends only on its own letter, its neighbours and a few fixed variants, so the
// same look repeats and the chip sheet stays small.
#include <cmath>

#include "paint.h"
#include "rooms.h"
#include "sheets.h"

namespace assetgen {

namespace {

constexpr int kCell = 16;
constexpr int kW = kWorldCols * kCell, kH = kWorldRows * kCell;

enum Ground { kGrass, kPath, kSand, kFloor, kWater, kWall };

Ground GroundOf(char c) {
  switch (c) {
    case '=': return kPath;
    case 's': return kSand;
    case 'F': return kFloor;
    case '~': case 'B': case 'l': return kWater;
    case '#': return kWall;
    default: return kGrass;
  }
}

// Rocks and trees stand on grass, or on sand where sand surrounds them.
Ground CellGround(int cx, int cy) {
  char c = WorldCell(cx, cy);
  if (c == 'o' || c == 'T' || c == 'P') {
    int sand = (WorldCell(cx - 1, cy) == 's') + (WorldCell(cx + 1, cy) == 's') + (WorldCell(cx, cy - 1) == 's') +
               (WorldCell(cx, cy + 1) == 's');
    if (sand >= 2) return kSand;
  }
  return GroundOf(c);
}

// Shades the ground under an object.
void Darken(Image& world, double cx, double cy, double rx, double ry) {
  for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry); ++y)
    for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx); ++x) {
      double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
      if (u * u + v * v <= 1.0 && GetPixel(world, x, y) != kEmpty)
        SetPixel(world, x, y, Mix(Scale(GetPixel(world, x, y), 0.7), 0x203050u, 0.12));
    }
}

int Variant(int cx, int cy) { return static_cast<int>(Hash(cx, cy, 77) % 4); }

// Whether world pixel (x, y) belongs to ground g, with corners rounded by radius r.
bool Member(Ground g, int x, int y, double r) {
  int cx = x / kCell, cy = y / kCell, lx = x % kCell, ly = y % kCell;
  bool m = CellGround(cx, cy) == g;
  int qx = lx < kCell / 2 ? -1 : 1, qy = ly < kCell / 2 ? -1 : 1;
  bool h = CellGround(cx + qx, cy) == g, v = CellGround(cx, cy + qy) == g;
  double a = qx < 0 ? lx + 0.5 : kCell - (lx + 0.5), b = qy < 0 ? ly + 0.5 : kCell - (ly + 0.5);
  bool corner = a < r && b < r && (r - a) * (r - a) + (r - b) * (r - b) > r * r;
  if (m) return !(corner && !h && !v);
  return corner && h && v;
}

struct Masks {
  std::vector<uint8_t> in[6];
};

// Chamfer distance (in pixels, capped) from each member pixel to the nearest non-member.
std::vector<float> DistanceInside(const std::vector<uint8_t>& m, float cap) {
  std::vector<float> d(m.size());
  for (size_t i = 0; i < m.size(); ++i) d[i] = m[i] ? cap : 0.0f;
  auto at = [&](int x, int y) -> float& { return d[static_cast<size_t>(y) * kW + x]; };
  const float s = 1.0f, g = 1.4142f;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      float& v = at(x, y);
      if (v == 0) continue;
      if (x > 0) v = std::fmin(v, at(x - 1, y) + s);
      if (y > 0) v = std::fmin(v, at(x, y - 1) + s);
      if (x > 0 && y > 0) v = std::fmin(v, at(x - 1, y - 1) + g);
      if (x < kW - 1 && y > 0) v = std::fmin(v, at(x + 1, y - 1) + g);
    }
  for (int y = kH - 1; y >= 0; --y)
    for (int x = kW - 1; x >= 0; --x) {
      float& v = at(x, y);
      if (v == 0) continue;
      if (x < kW - 1) v = std::fmin(v, at(x + 1, y) + s);
      if (y < kH - 1) v = std::fmin(v, at(x, y + 1) + s);
      if (x < kW - 1 && y < kH - 1) v = std::fmin(v, at(x + 1, y + 1) + g);
      if (x > 0 && y < kH - 1) v = std::fmin(v, at(x - 1, y + 1) + g);
    }
  return d;
}

std::vector<uint8_t> Invert(const std::vector<uint8_t>& m) {
  std::vector<uint8_t> o(m.size());
  for (size_t i = 0; i < m.size(); ++i) o[i] = !m[i];
  return o;
}

uint32_t GrassAt(int x, int y) {
  int cx = x / kCell, cy = y / kCell, lx = x % kCell, ly = y % kCell, v = Variant(cx, cy);
  double n = Hash01(lx, ly, v, 1);
  double above = Hash01(lx, (ly + 1) % kCell, v, 1);
  // A tuft of three blades in half the cells.
  if (v % 2 == 1) {
    int tx = static_cast<int>(Hash(v, 20) % 9) + 2, ty = static_cast<int>(Hash(v, 21) % 9) + 3;
    int dx = lx - tx, dy = ly - ty;
    if ((dy == 0 && (dx == 1 || dx == 3)) || (dy == 1 && (dx == 0 || dx == 2 || dx == 4)) ||
        (dy == -1 && dx == 2))
      return 0x4A9438u;
    if (dy == 2 && dx >= 0 && dx <= 4) return 0x64A84Au;
  }
  if (n < 0.035 || above < 0.035) return 0x4E9A3Eu;  // blades, two pixels tall
  if (n > 0.965) return 0x9CD86Cu;
  if (Hash01(lx / 2, ly / 2, v, 2) < 0.18) return 0x6CB44Cu;
  return 0x78BE52u;
}

uint32_t PathAt(int x, int y, float inside) {
  if (inside <= 1.0f) return 0x9C7048u;
  if (inside <= 2.0f) return 0xBE905Cu;
  int lx = x % kCell, ly = y % kCell, v = Variant(x / kCell, y / kCell);
  double n = Hash01(lx, ly, v, 3);
  if (n < 0.05) return 0xB08052u;
  if (n > 0.95) return 0xF0D8A8u;
  if (n > 0.92) {
    return 0xA8A4A0u;  // a pebble
  }
  return 0xD8B07Au;
}

uint32_t SandAt(int x, int y, float inside) {
  if (inside <= 1.0f) return 0xD4B47Cu;
  int lx = x % kCell, ly = y % kCell, v = Variant(x / kCell, y / kCell);
  double n = Hash01(lx, ly, v, 4);
  if (n < 0.06) return 0xDCC08Cu;
  if (n > 0.96) return 0xFFF6D8u;
  return 0xF0DCA4u;
}

uint32_t FloorAt(int x, int y) {
  // Square slabs of 8 with a mortar line and a lit upper-left edge.
  int lx = x % 8, ly = y % 8;
  int slab = static_cast<int>(Hash(x / 8, y / 8, 5) % 3);
  uint32_t base = slab == 0 ? 0xD8C4A4u : slab == 1 ? 0xCCB494u : 0xE0CCACu;
  if (lx == 7 || ly == 7) return 0x8C7458u;
  if (lx == 0 || ly == 0) return Mix(base, 0xFFFFFFu, 0.35);
  if (lx == 6 || ly == 6) return Mix(base, 0x604030u, 0.2);
  return base;
}

uint32_t WaterAt(int x, int y, float inside) {
  if (inside <= 1.0f) return 0xE4F4FFu;  // foam at the edge
  if (inside <= 2.0f) return 0x9CD4F4u;
  if (inside <= 4.0f) return 0x5CA8E4u;
  int lx = x % kCell, ly = y % kCell, v = Variant(x / kCell, y / kCell);
  // Two short wave crests per cell.
  for (int k = 0; k < 2; ++k) {
    int wx = static_cast<int>(Hash(v, k, 6) % 10) + 1, wy = static_cast<int>(Hash(v, k, 7) % 6) + k * 8 + 1;
    if (ly == wy && lx >= wx && lx < wx + 4) return 0x8CC8F4u;
    if (ly == wy + 1 && (lx == wx - 1 || lx == wx + 4)) return 0x8CC8F4u;
  }
  return inside > 7.0f ? 0x3474C8u : 0x3C84D4u;
}

// The wall: a top surface everywhere, and a brick face on the cells with no wall below.
uint32_t WallAt(int x, int y) {
  int cx = x / kCell, cy = y / kCell, lx = x % kCell, ly = y % kCell;
  bool below = CellGround(cx, cy + 1) == kWall, above = CellGround(cx, cy - 1) == kWall;
  bool left = CellGround(cx - 1, cy) == kWall, right = CellGround(cx + 1, cy) == kWall;
  const int faceTop = 6;
  if (!below && ly >= faceTop) {
    int fy = ly - faceTop;
    if (ly == kCell - 1) return 0x4A3C5Cu;
    int course = fy / 3, off = course % 2 ? 4 : 0;
    if (fy % 3 == 2) return 0x6C6080u;
    if ((x + off) % 8 == 7) return 0x6C6080u;
    uint32_t brick = Hash((x + off) / 8, cy * 4 + course, 8) % 2 ? 0xA89CB4u : 0x9C90A8u;
    if (fy % 3 == 0) brick = Mix(brick, 0xFFFFFFu, 0.25);
    return brick;
  }
  // Battlements along the front edge: merlons with gaps between them.
  if (!below && ly >= faceTop - 4) {
    int mx = x % 8;
    if (mx >= 5) return ly == faceTop - 1 ? 0x6C6080u : 0x857A98u;
    if (ly == faceTop - 4 || mx == 0 || mx == 4) return 0x4A3C5Cu;
    return ly == faceTop - 3 ? 0xF0ECF8u : 0xD0CADCu;
  }
  // Battlements along a side that faces open ground.
  bool openSide = (!right && lx >= kCell - 4) || (!left && lx < 4);
  if (openSide) {
    int my = y % 8, ex = !right ? kCell - 1 - lx : lx;  // 0 at the outer edge
    if (my >= 5) return ex == 0 ? 0x4A3C5Cu : 0x857A98u;
    if (ex == 0 || my == 0 || my == 4 || ex == 3) return 0x4A3C5Cu;
    return ex == 1 ? 0xD0CADCu : 0xF0ECF8u;
  }
  // Top: pale slabs, darker rim where the wall ends.
  if ((!above && ly == 0) || (!left && lx == 0) || (!right && lx == kCell - 1)) return 0x4A3C5Cu;
  if (!below && ly == faceTop - 1) return 0xE8E4F0u;
  if ((!above && ly == 1) || (!left && lx == 1)) return 0xE8E4F0u;
  if (lx % 8 == 7 || ly % 8 == 7) return 0x9C94ACu;
  return (Hash(x / 8, y / 8, 9) % 2) ? 0xC8C2D4u : 0xBEB8CCu;
}

void Object(Image& world, Image sprite, int x, int y) {
  Silhouette(sprite, kOutline);
  Blit(world, sprite, x, y);
}

const Ramp kLeaf{0x9CE070u, 0x4CA844u, 0x307C38u, 0x1C4C28u};
const Ramp kPineLeaf{0x6CC08Cu, 0x2C8C5Cu, 0x1C6444u, 0x103C2Cu};
const Ramp kBark{0xB88458u, 0x8C5C38u, 0x684028u, 0x40241Cu};
const Ramp kStone{0xE4E0ECu, 0xA8A4B8u, 0x78748Cu, 0x4C4860u};
const Ramp kBush{0x88D468u, 0x3C9C48u, 0x2C7438u, 0x1C4828u};
const Ramp kPlank{0xE0B07Cu, 0xB07C4Cu, 0x885C34u, 0x583820u};
const Ramp kPad{0x8CD870u, 0x48A048u, 0x347838u, 0x1C4C24u};

void Tree(Image& world, int cx, int cy) {
  int v = Variant(cx, cy);
  Image s = MakeImage(20, 24);
  Box(s, 8.5, 14, 11.5, 21, kBark);
  Ellipse(s, 10, 9.5, 8.2, 7.6, kLeaf);
  Ellipse(s, 7.5, 7, 3.2, 2.6, {kLeaf.light, kLeaf.light, kLeaf.base, kLeaf.base}, false);
  Ellipse(s, 12.5, 12, 3.0, 2.2, {kLeaf.shade, kLeaf.shade, kLeaf.shade, kLeaf.shade}, false);
  Dot(s, 6, 6, 0xD8F8B0u);
  if (v == 1 || v == 3) {  // fruit
    Dot(s, 13, 7, 0xF04848u);
    Dot(s, 7, 12, 0xF04848u);
    Dot(s, 11, 10, 0xF04848u);
  }
  Darken(world, cx * kCell + 8, cy * kCell + 15, 7, 2.2);
  Object(world, s, cx * kCell - 2, cy * kCell - 6);
}

void Pine(Image& world, int cx, int cy) {
  Image s = MakeImage(20, 26);
  Box(s, 8.5, 18, 11.5, 23, kBark);
  Poly(s, {{2, 19}, {18, 19}, {10, 9}}, kPineLeaf);
  Poly(s, {{3.5, 14}, {16.5, 14}, {10, 4.5}}, kPineLeaf);
  Poly(s, {{5, 9.5}, {15, 9.5}, {10, 1}}, kPineLeaf);
  Darken(world, cx * kCell + 8, cy * kCell + 15, 7, 2.0);
  Object(world, s, cx * kCell - 2, cy * kCell - 8);
}

void Rock(Image& world, int cx, int cy) {
  int v = Variant(cx, cy);
  Image s = MakeImage(16, 16);
  Darken(world, cx * kCell + 8, cy * kCell + 12.5, 6.5, 2.2);
  Ellipse(s, 8, 9, 6.2, 5.0, kStone);
  Line(s, {6, 7}, {8, 10}, kStone.shade);
  if (v % 2) Ellipse(s, 13, 12, 2.6, 2.0, kStone);
  Object(world, s, cx * kCell, cy * kCell);
}

void Bush(Image& world, int cx, int cy) {
  int v = Variant(cx, cy);
  Image s = MakeImage(16, 16);
  Ellipse(s, 8, 9, 7.4, 6.0, kBush);
  for (int i = 0; i < 4; ++i)
    Dot(s, 3 + static_cast<int>(Hash(v, i, 10) % 10), 5 + static_cast<int>(Hash(v, i, 11) % 6), kBush.light);
  if (v == 2) {
    Dot(s, 5, 9, 0xE83C5Cu);
    Dot(s, 10, 7, 0xE83C5Cu);
    Dot(s, 11, 11, 0xE83C5Cu);
  }
  Object(world, s, cx * kCell, cy * kCell);
}

void Flowers(Image& world, int cx, int cy) {
  const uint32_t colours[5] = {0xFFFFFFu, 0xFFE040u, 0xFF7CB4u, 0xF04848u, 0x7CA8FFu};
  int v = Variant(cx, cy);
  for (int i = 0; i < 6; ++i) {
    int x = cx * kCell + 2 + static_cast<int>(Hash(v, i, 12) % 12);
    int y = cy * kCell + 2 + static_cast<int>(Hash(v, i, 13) % 12);
    uint32_t c = colours[Hash(v, i, 14) % 5];
    SetPixel(world, x, y + 1, 0x3C7C30u);
    SetPixel(world, x - 1, y, c);
    SetPixel(world, x + 1, y, c);
    SetPixel(world, x, y - 1, c);
    SetPixel(world, x, y, 0xFFF8A0u);
  }
}

bool BridgeEndsOnLand(int cx, int cy, int dx, int dy) {
  while (WorldCell(cx, cy) == 'B') {
    cx += dx;
    cy += dy;
  }
  char c = WorldCell(cx, cy);
  return c != '~' && c != 'l';
}

void Bridge(Image& world, int cx, int cy) {
  // Planks across the water: the bridge runs the way both of its ends reach land. Bridge
  // cells side by side make one wide deck with rails only on its outer sides.
  bool across = BridgeEndsOnLand(cx, cy, -1, 0) && BridgeEndsOnLand(cx, cy, 1, 0);
  bool sideA = across ? WorldCell(cx, cy - 1) == 'B' : WorldCell(cx - 1, cy) == 'B';
  bool sideB = across ? WorldCell(cx, cy + 1) == 'B' : WorldCell(cx + 1, cy) == 'B';
  int lo = sideA ? 0 : 2, hi = sideB ? 15 : 13;
  Image s = MakeImage(16, 16);
  for (int along = 0; along < 16; ++along)
    for (int side = lo; side <= hi; ++side) {
      int a = across ? cx * kCell + along : cy * kCell + along;
      uint32_t c = a % 4 == 3 ? kPlank.line : a % 4 == 0 ? kPlank.light : kPlank.base;
      if ((side == lo && !sideA) || (side == hi && !sideB)) c = kBark.line;  // rails
      else if ((side == lo + 1 && !sideA) || (side == hi - 1 && !sideB)) c = kPlank.shade;
      if (across) SetPixel(s, along, side, c);
      else SetPixel(s, side, along, c);
    }
  Blit(world, s, cx * kCell, cy * kCell);
}

void Lilies(Image& world, int cx, int cy) {
  int v = Variant(cx, cy);
  Image s = MakeImage(16, 16);
  Ellipse(s, 6, 6, 3.6, 2.8, kPad);
  Ellipse(s, 11.5, 11, 2.8, 2.2, kPad);
  Line(s, {6, 6}, {9, 5}, kPad.line);
  if (v % 2 == 0) {
    Dot(s, 6, 5, 0xFFA0D0u);
    Dot(s, 5, 5, 0xFFFFFFu);
    Dot(s, 7, 5, 0xFFFFFFu);
    Dot(s, 6, 4, 0xFFA0D0u);
  }
  Blit(world, s, cx * kCell, cy * kCell);
}

}  // namespace

Image RenderWorld(int* grassX, int* grassY) {
  *grassX = *grassY = 0;
  for (int cy = kWorldRows - 3; cy >= 2; --cy)
    for (int cx = 2; cx < kWorldCols - 2; ++cx) {
      bool plain = true;
      for (int d = -2; d <= 2; ++d)
        for (int e = -2; e <= 2; ++e) plain = plain && WorldCell(cx + e, cy + d) == '.';
      if (plain) {
        *grassX = cx * 4;  // chips are a quarter of a cell
        *grassY = cy * 4;
      }
    }
  Image world = MakeImage(kW, kH);
  std::vector<uint8_t> path(kW * kH), sand(kW * kH), water(kW * kH), floorM(kW * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      size_t i = static_cast<size_t>(y) * kW + x;
      path[i] = Member(kPath, x, y, 6);
      sand[i] = Member(kSand, x, y, 7);
      water[i] = Member(kWater, x, y, 7);
      floorM[i] = CellGround(x / kCell, y / kCell) == kFloor;
    }
  std::vector<float> pathIn = DistanceInside(path, 8), sandIn = DistanceInside(sand, 8),
                     waterIn = DistanceInside(water, 10), waterOut = DistanceInside(Invert(water), 4);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      size_t i = static_cast<size_t>(y) * kW + x;
      Ground cell = CellGround(x / kCell, y / kCell);
      uint32_t c;
      if (cell == kWall) {
        c = WallAt(x, y);
      } else if (water[i]) {
        c = WaterAt(x, y, waterIn[i]);
      } else if (floorM[i]) {
        c = FloorAt(x, y);
        if (waterOut[i] <= 2.0f) c = waterOut[i] <= 1.0f ? 0x6C6484u : 0xE0DCE8u;  // a stone rim
      } else if (sand[i]) {
        c = SandAt(x, y, sandIn[i]);
        if (waterOut[i] <= 2.0f) c = 0xC8AC78u;  // wet sand
      } else if (path[i]) {
        c = PathAt(x, y, pathIn[i]);
      } else {
        c = GrassAt(x, y);
        // A darker lip round the paths and sand, an earthen bank at the water.
        size_t l = static_cast<size_t>(y) * kW + x;
        bool nearEdge = false;
        for (int d = -1; d <= 1 && !nearEdge; ++d)
          for (int e = -1; e <= 1 && !nearEdge; ++e) {
            int nx = x + e, ny = y + d;
            if (nx < 0 || ny < 0 || nx >= kW || ny >= kH) continue;
            size_t k = static_cast<size_t>(ny) * kW + nx;
            nearEdge = path[k] || sand[k];
          }
        if (nearEdge) c = 0x5EA444u;
        if (waterOut[l] <= 1.0f) c = 0x7C5C3Cu;
        else if (waterOut[l] <= 2.0f) c = 0x9C7448u;
      }
      // Walls cast a short shadow on the ground below them.
      if (cell != kWall && CellGround(x / kCell, y / kCell - 1) == kWall && y % kCell < 3)
        c = Scale(c, 0.72);
      world.px[i] = c;
    }
  // Objects, top rows first so lower ones overlap the ones behind them.
  for (int cy = 0; cy < kWorldRows; ++cy)
    for (int cx = 0; cx < kWorldCols; ++cx) {
      switch (WorldCell(cx, cy)) {
        case ',': Flowers(world, cx, cy); break;
        case 'B': Bridge(world, cx, cy); break;
        case 'l': Lilies(world, cx, cy); break;
        case 'o': Rock(world, cx, cy); break;
        case 'b': Bush(world, cx, cy); break;
        default: break;
      }
    }
  for (int cy = 0; cy < kWorldRows; ++cy)
    for (int cx = 0; cx < kWorldCols; ++cx) {
      char c = WorldCell(cx, cy);
      if (c == 'T') Tree(world, cx, cy);
      if (c == 'P') Pine(world, cx, cy);
    }
  return Scale(world, 2);
}

}  // namespace assetgen
