// SPDX-License-Identifier: Zlib
// Rectangles and positions at the ends of the int range, as the API fuzz target passes them:
// each call stays defined, ends at once and draws nothing that lies off the screen.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "draw/fx_filter.h"
#include "draw/fx_geometry.h"
#include "draw/fx_tunnel.h"
#include "draw/layout.h"
#include "draw/layout_smooth.h"
#include "draw/present.h"
#include "draw/rowblits.h"
#include "draw/text.h"
#include "draw_fixture.h"

namespace {

using drawtest::Back;

class FarCoordinates : public drawtest::ScreenTest {
 protected:
  void SetUp() override {
    Open(kW, kH);
    sprite_ = drawtest::MakeObject(8, 8, drawtest::Pattern);
    ASSERT_NE(sprite_, 0);
  }
  std::vector<uint16_t> Screen() const {
    std::vector<uint16_t> px;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) px.push_back(Back(x, y));
    return px;
  }
  static constexpr int32_t kW = 32, kH = 24;
  int32_t sprite_ = 0;
};

TEST_F(FarCoordinates, OffScreenCallsLeaveTheBackBuffer) {
  const int32_t o = sprite_;
  const struct {
    const char* what;
    std::function<void()> call;
  } cases[] = {
      // A uniform screen magnified is the same screen; the width once overflowed the copy
      // back and walked 2^30 columns.
      {"Zoom2Filter wide", [] { koDraw::Zoom2Filter(0, 0, 1 << 30, 4, 0); }},
      {"Zoom4Filter tall", [] { koDraw::Zoom4Filter(0, 0, 4, INT_MAX, 0); }},
      {"FrameBlack at the bottom of the range", [] { koDraw::FrameBlack(0, INT_MAX, 8, INT_MAX); }},
      {"FrameBlack at the top of the range", [] { koDraw::FrameBlack(INT_MIN, INT_MIN, INT_MIN, 4); }},
      {"RotateBlit across the range", [o] { koDraw::RotateBlit(INT_MIN, 0, INT_MAX, 8, 30, o, 0, 0, 8, 8); }},
      {"RotateZoomTileBlit source across the range",
       [o] { koDraw::RotateZoomTileBlit(0, 0, 8, 8, 30, 1.5f, o, INT_MIN, 0, INT_MAX, 8); }},
      {"RollBlit source across the range", [o] { koDraw::RollBlit(0, 0, 0, 0, o, 0, INT_MIN, 8, INT_MAX); }},
      {"FlipBlit source across the range", [o] { koDraw::FlipBlit(0, 0, 1, o, INT_MIN, 0, INT_MAX, 8); }},
      {"DrawStretch at the right end", [o] { koDraw::DrawStretch(INT_MAX, 0, o, 0, 0, 8, 8, 16, 16); }},
      {"DrawStretchSolid at the bottom end",
       [o] { koDraw::DrawStretchSolid(0, INT_MAX - 2, o, 0, 0, 8, 8, 16, 16); }},
      {"DrawWave at the right end", [o] { koDraw::DrawWave(INT_MAX, 0, 10, 0, 0, o, 0, 0, 8, 8, 0); }},
      {"DrawWave alternating the lowest amplitude", [o] {
         koDraw::waveSign = -1;
         koDraw::DrawWave(0, 0, INT_MIN, 0, 0, o, 0, 0, 8, 2, 1);
       }},
      {"DrawWave turning the lowest amplitude over", [o] {
         koDraw::wavePhase = 0;
         koDraw::DrawWave(0, 0, INT_MIN, 0, 0, o, 0, 180, 8, 181, 0);
       }},
      {"DrawTiled source across the range", [o] { koDraw::DrawTiled(0, 0, o, INT_MIN, 0, INT_MAX, 8); }},
      {"DrawWaveTiled source across the range",
       [o] { koDraw::DrawWaveTiled(0, 4, 0, 0, 0, 0, o, INT_MIN, 0, INT_MAX, 8); }},
      {"DrawRowBlocks past the last row", [o] { koDraw::DrawRowBlocks(0, 0, 4, o, 0, INT_MAX - 1, 8, INT_MAX); }},
      {"DrawRowBlocks at the bottom end", [o] { koDraw::DrawRowBlocks(0, INT_MAX, 4, o, 0, 0, 8, 8); }},
      {"LineBlit random gaps past the last row", [o] { koDraw::LineBlit(0, 0, -3, o, 0, INT_MAX, 8, INT_MAX); }},
      {"JitterBlit at the bottom end", [o] { koDraw::JitterBlit(0, INT_MAX, 2, o, 0, 0, 8, 4); }},
      {"SmearBlit right from a source far left", [o] { koDraw::SmearBlit(0, 0, 0, 4, o, INT_MIN, 0, 8, 8); }},
      {"SmearBlit down from a source far up", [o] { koDraw::SmearBlit(0, 0, 2, 4, o, 0, INT_MIN, 8, 8); }},
      {"ShrinkText source across the range", [] { EXPECT_EQ(koDraw::ShrinkText(0, 0, INT_MIN, 0, INT_MAX, 8), 1); }},
      {"LayoutText at the right end", [] { koDraw::LayoutText(INT_MAX - 4, 0, INT_MAX, 40, "AB", 0); }},
      {"LayoutSmoothText with the lowest bottom", [] {
         koDraw::SetBufferFont(1, 12);
         koDraw::LayoutSmoothText(0, 0, 100, INT_MIN, "AB", 0);
         koDraw::EndBufferText();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    koDraw::SetClip(0, 0, kW, kH);
    koDraw::FillColor(0, 0, kW, kH, 0x1234);
    const std::vector<uint16_t> before = Screen();
    c.call();
    EXPECT_EQ(Screen(), before);
  }
}

}  // namespace

namespace {

// A panel whose height is at the bottom of the int range: the position is held to height
// minus the clip's height, as for any panel shorter than the clip, and stays a number.
TEST_F(FarCoordinates, ScrollViewOfTheLowestPanelHeight) {
  koDraw::scrollPanelImage = koDraw::scrollTileImage = sprite_;
  koDraw::scrollPanelHeight = INT_MIN;
  koDraw::scrollPosition = 0;
  koDraw::scrollViewActive = 1;
  koDraw::Present();
  EXPECT_EQ(koDraw::scrollPosition, static_cast<float>(int64_t(INT_MIN) - kH));
  koDraw::Present();
  koDraw::scrollViewActive = 0;
  koDraw::scrollPanelImage = koDraw::scrollTileImage = 0;
}

}  // namespace

namespace {

class TextSurface : public drawtest::ScreenTest {};

// Releasing or replacing the object the text context draws on closes the context first, so
// the next text call never reaches the freed surface.
TEST_F(TextSurface, ReleasingItClosesTheContext) {
  const struct {
    const char* what;
    std::function<void()> release;
  } cases[] = {
      {"ReleaseObject", [] { koDraw::ReleaseObject(koDraw::kFontBufferObject); }},
      {"SwapObject", [] { koDraw::SwapObject("none.bmp", koDraw::kFontBufferObject, 2); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open(32, 24);
    koDraw::SetBufferFont(1, 12);
    ASSERT_EQ(koDraw::textContextOn, koDraw::kTextOnFontBuffer);
    c.release();
    EXPECT_EQ(koDraw::textContextOn, koDraw::kTextClosed);
    EXPECT_EQ(koDraw::textDC, nullptr);
    koDraw::PutText(0, 0, "AB");
    koDraw::EndBufferText();
    koDraw::Release();
  }
}

}  // namespace

namespace {

// A tunnel whose centre lies at the ends of the int range is still built: its distances are
// far, not wrapped.
TEST(FarTunnel, CentresAtTheEndsOfTheRange) {
  for (int32_t c : {INT_MIN, INT_MAX}) {
    koDraw::BuildTunnel(64, 64, 8, 6, c, c, 8, 0, 0, 0);
    EXPECT_EQ(koDraw::tunnelWidth, 8);
    EXPECT_EQ(koDraw::tunnelHeight, 6);
  }
  koDraw::tunnelWidth = koDraw::tunnelHeight = 0;
}

}  // namespace
