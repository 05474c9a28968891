// SPDX-License-Identifier: Zlib
// Shared set-up of the drawing tests: a small screen in a chosen 16-bit layout and helpers
// that make objects with known pixels and read pixels back.
#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "draw/blit.h"
#include "draw/objects.h"
#include "draw/pixelformat.h"
#include "draw/screen.h"
#include "platform/surface.h"

namespace drawtest {

inline uint16_t& At(plat::Surface* s, int32_t x, int32_t y) {
  return *reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(plat::WritePixels(s)) + y * s->pitch +
                                      x * 2);
}

inline uint16_t Back(int32_t x, int32_t y) { return At(koDraw::backBuffer, x, y); }

// A blank object whose pixels are given by fn(x, y), keyed on black.
inline int32_t MakeObject(int32_t w, int32_t h, const std::function<uint16_t(int, int)>& fn) {
  koDraw::SetKeyColor(0);
  int32_t obj = koDraw::CreateObject(w, h, 2);
  plat::Surface* s = koDraw::ObjectSurface(obj);
  if (!s) return 0;
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) At(s, x, y) = fn(x, y);
  }
  return obj;
}

// Distinct non-zero pixel per position of a w-wide picture.
inline uint16_t Pattern(int x, int y) { return static_cast<uint16_t>(1 + x + y * 97); }

class ScreenTest : public ::testing::Test {
 protected:
  void Open(int32_t w, int32_t h, plat::PixelLayout layout = plat::PixelLayout::RGB565) {
    plat::SetDisplayLayout(layout);
    ASSERT_EQ(koDraw::Screen(w, h, 1), 1);
    koDraw::Clear();
  }
  void TearDown() override {
    koDraw::Release();
    plat::SetDisplayLayout(plat::PixelLayout::RGB565);
    koDraw::SetKeyColor(0);
  }
};

}  // namespace drawtest
