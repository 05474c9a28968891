// SPDX-License-Identifier: Zlib
// A drawing context on a surface: the state GDI keeps between text and shape calls.
// Obtained with GetDC and given back with ReleaseDC around each use, as on Windows.
#pragma once
#include <cstdint>
#include "platform/surface.h"

namespace plat {

struct Font;  // platform/font

enum : int32_t { BK_TRANSPARENT = 1, BK_OPAQUE = 2 };
enum : int32_t { PS_SOLID = 0, PS_NULL = 5 };
enum : int32_t { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2 };
enum : int32_t { HS_DIAGCROSS = 5 };

struct Pen {
  int32_t style = PS_SOLID;
  int32_t width = 1;
  uint32_t color = 0;  // 0x00BBGGRR
  bool operator==(const Pen&) const = default;
};

struct Brush {
  int32_t style = BS_SOLID;
  uint32_t color = 0xFFFFFF;
  int32_t hatch = 0;
  bool operator==(const Brush&) const = default;
};

struct Dc {
  Surface* surface = nullptr;
  uint32_t textColor = 0;
  uint32_t bkColor = 0xFFFFFF;
  int32_t bkMode = BK_OPAQUE;
  Font* font = nullptr;  // nullptr: the default face
  Pen pen;
  Brush brush;
  int32_t curX = 0, curY = 0;
  bool operator==(const Dc&) const = default;
};

// A context on s; false (and no context) while s is lost or missing.
bool GetDC(Surface* s, Dc* dc);
// Ends the drawing on the context's surface (counts as a write); DD_OK, or
// DDERR_INVALIDPARAMS for a context that holds no surface.
int32_t ReleaseDC(Dc* dc);

}  // namespace plat
