// SPDX-License-Identifier: Zlib
// A small screen for the effect tests: a back buffer of a chosen size and layout, the pixel
// format and effect tables built for it, clipRect over the whole of it, and image objects
// made from pixel lists. Everything is put back when the fixture ends.
#pragma once
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "draw/blit.h"
#include "draw/objects.h"
#include "draw/pixelformat.h"
#include "draw/screen.h"
#include "platform/surface.h"

namespace fxtest {

inline uint16_t Rgb565(uint32_t r5, uint32_t g6, uint32_t b5) {
  return static_cast<uint16_t>((r5 << 11) | (g6 << 5) | b5);
}
// A 565 pixel from 5-bit components, green in its upper five bits.
inline uint16_t Placed565(uint32_t r, uint32_t g, uint32_t b) {
  return static_cast<uint16_t>((r << 11) | (g << 6) | b);
}
inline uint16_t Rgb555(uint32_t r, uint32_t g, uint32_t b) {
  return static_cast<uint16_t>((r << 10) | (g << 5) | b);
}

class FxScreen {
 public:
  FxScreen(int32_t w, int32_t h, plat::PixelLayout layout = plat::PixelLayout::RGB565) {
    plat::SetDisplayLayout(layout);
    uint32_t r, g, b;
    plat::LayoutMasks(layout, &r, &g, &b);
    koDraw::derivePixelFormat(r, g, b);
    koDraw::buildEffectTables(16);
    // A second screen in one test stands in for the first until it ends.
    outerBack_ = koDraw::backBuffer;
    outerWidth_ = koDraw::screenWidth;
    outerHeight_ = koDraw::screenHeight;
    outerClip_ = koDraw::clipRect;
    koDraw::backBuffer =
        plat::CreateSurface(w, h, plat::DDSCAPS_OFFSCREENPLAIN | plat::DDSCAPS_SYSTEMMEMORY);
    koDraw::screenWidth = w;
    koDraw::screenHeight = h;
    koDraw::clipRect = {0, 0, w, h};
  }
  ~FxScreen() {
    for (int32_t o : objects_) {
      plat::ReleaseSurface(koDraw::imageObjects[o].surface);
      koDraw::imageObjects[o] = koDraw::ImageObject{};
    }
    for (auto it = outerSlots_.rbegin(); it != outerSlots_.rend(); ++it)
      koDraw::imageObjects[it->first] = it->second;
    plat::ReleaseSurface(koDraw::backBuffer);
    koDraw::backBuffer = outerBack_;
    koDraw::screenWidth = outerWidth_;
    koDraw::screenHeight = outerHeight_;
    koDraw::clipRect = outerClip_;
    plat::SetDisplayLayout(plat::PixelLayout::RGB565);
  }
  FxScreen(const FxScreen&) = delete;
  FxScreen& operator=(const FxScreen&) = delete;

  // An image object of w x h with the given pixels row by row (the rest 0); slot 4 upwards,
  // or the slot asked for.
  int32_t Object(int32_t w, int32_t h, std::initializer_list<uint16_t> pixels = {},
                 int32_t slot = -1) {
    return Object(w, h, std::vector<uint16_t>(pixels), slot);
  }
  int32_t Object(int32_t w, int32_t h, const std::vector<uint16_t>& pixels, int32_t slot = -1) {
    if (slot < 0) slot = 4 + static_cast<int32_t>(objects_.size());
    plat::Surface* s = plat::CreateSurface(w, h, plat::DDSCAPS_OFFSCREENPLAIN);
    // A slot another screen of the test filled is handed back when this one ends.
    bool ours = std::find(objects_.begin(), objects_.end(), slot) != objects_.end();
    if (koDraw::imageObjects[slot].surface && !ours) outerSlots_.emplace_back(slot, koDraw::imageObjects[slot]);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        size_t i = static_cast<size_t>(y) * w + x;
        Px(s, x, y) = i < pixels.size() ? pixels[i] : 0;
      }
    koDraw::ImageObject& o = koDraw::imageObjects[slot];
    o.surface = s;
    o.name[0] = '*', o.name[1] = 0;
    o.width = static_cast<uint16_t>(w), o.height = static_cast<uint16_t>(h);
    objects_.push_back(slot);
    return slot;
  }

  static uint16_t& Px(plat::Surface* s, int32_t x, int32_t y) {
    return plat::WritePixels(s)[static_cast<size_t>(y) * (s->pitch / 2) + x];
  }
  uint16_t& At(int32_t x, int32_t y) { return Px(koDraw::backBuffer, x, y); }
  uint16_t& ObjAt(int32_t object, int32_t x, int32_t y) {
    return Px(koDraw::imageObjects[object].surface, x, y);
  }
  void Fill(uint16_t v) {
    for (int32_t y = 0; y < koDraw::backBuffer->height; ++y)
      for (int32_t x = 0; x < koDraw::backBuffer->width; ++x) At(x, y) = v;
  }
  std::vector<uint16_t> Pixels() {
    std::vector<uint16_t> out;
    for (int32_t y = 0; y < koDraw::backBuffer->height; ++y)
      for (int32_t x = 0; x < koDraw::backBuffer->width; ++x) out.push_back(At(x, y));
    return out;
  }
  uint32_t Writes() const { return plat::WriteCount(koDraw::backBuffer); }

 private:
  std::vector<int32_t> objects_;
  std::vector<std::pair<int32_t, koDraw::ImageObject>> outerSlots_;
  plat::Surface* outerBack_;
  int32_t outerWidth_, outerHeight_;
  plat::Rect outerClip_;
};

}  // namespace fxtest
