// SPDX-License-Identifier: Zlib
// A screen for the text tests without a window: the back buffer and the two font objects
// at screen size, the pixel format, the clip rectangle and the font list.
#pragma once
#include <cstdint>

#include "draw/blit.h"
#include "draw/objects.h"
#include "draw/pixelformat.h"
#include "draw/screen.h"
#include "draw/text.h"
#include "platform/surface.h"

// Building one fills the koDraw globals that text drawing works on, and destroying it releases
// them, so only one may be alive at a time: a second would overwrite the first one's surfaces. The
// display layout is set before the surfaces are created, and derivePixelFormat gets the masks of
// that same layout. InitFont runs last, once surfaces, format and clip are in place, and FreeFont
// runs before the surfaces go. The static helpers then read, write and count single 16-bit pixels.
struct TextScreen {
  explicit TextScreen(int32_t w = 800, int32_t h = 600, plat::PixelLayout layout = plat::PixelLayout::RGB565) {
    plat::SetDisplayLayout(layout);
    koDraw::screenWidth = w;
    koDraw::screenHeight = h;
    koDraw::backBuffer = plat::CreateSurface(w, h, 0);
    for (int32_t o : {koDraw::kFontObject, koDraw::kFontBufferObject}) {
      koDraw::ImageObject& io = koDraw::imageObjects[o];
      io.surface = plat::CreateSurface(w, h, plat::DDSCAPS_SYSTEMMEMORY);
      // Pixel value 0 is the colour key of both font objects, so keyed blits from them leave black
      // pixels out.
      plat::SetColorKey(io.surface, 0);
      io.width = static_cast<uint16_t>(w);
      io.height = static_cast<uint16_t>(h);
      io.name[0] = '*';
      io.name[1] = 0;
    }
    uint32_t r, g, b;
    plat::LayoutMasks(layout, &r, &g, &b);
    koDraw::derivePixelFormat(r, g, b);
    koDraw::clipRect = {0, 0, w, h};
    koDraw::InitFont();
  }
  ~TextScreen() {
    koDraw::FreeFont();
    for (int32_t o : {koDraw::kFontObject, koDraw::kFontBufferObject}) {
      plat::ReleaseSurface(koDraw::imageObjects[o].surface);
      koDraw::imageObjects[o].surface = nullptr;
      koDraw::imageObjects[o].name[0] = 0;
    }
    plat::ReleaseSurface(koDraw::backBuffer);
    koDraw::backBuffer = nullptr;
    // The layout is global too: without this, a test that chose another one would pass it on to
    // the next.
    plat::SetDisplayLayout(plat::PixelLayout::RGB565);
  }
  static uint16_t At(const plat::Surface* s, int32_t x, int32_t y) {
    // The pitch is in bytes, so the row is found through a byte pointer before x counts 16-bit
    // pixels. Nothing checks the range; x and y must lie on the surface.
    return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(plat::Pixels(s)) + y * s->pitch)[x];
  }
  static void Set(plat::Surface* s, int32_t x, int32_t y, uint16_t v) {
    reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(plat::WritePixels(s)) + y * s->pitch)[x] = v;
  }
  static uint16_t Back(int32_t x, int32_t y) { return At(koDraw::backBuffer, x, y); }
  static uint16_t FontObj(int32_t x, int32_t y) { return At(koDraw::imageObjects[koDraw::kFontObject].surface, x, y); }
  // Pixels of s inside r that are not v.
  static int32_t CountNot(const plat::Surface* s, plat::Rect r, uint16_t v) {
    // Right and bottom are exclusive, so an empty rectangle gives 0.
    int32_t n = 0;
    for (int32_t y = r.top; y < r.bottom; ++y)
      for (int32_t x = r.left; x < r.right; ++x) n += At(s, x, y) != v;
    return n;
  }
};
