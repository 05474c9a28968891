// SPDX-License-Identifier: Zlib
// Arguments at the ends of the int and float ranges, as a game's slip passes them: clipped
// blits, out-of-range levels, unbounded speeds, huge fonts and lines. Each gives a wrong
// picture at worst, never an overflow, and shared phases stay finite for later callers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "draw/fx_curtain.h"
#include "draw/fx_geometry.h"
#include "draw/fx_mix.h"
#include "draw/layout.h"
#include "draw/rowblits.h"
#include "draw/shapes.h"
#include "draw/text.h"
#include "fx_fixture.h"
#include "platform/font.h"
#include "system/shell.h"
#include "text_support.h"

using fxtest::FxScreen;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(ExtremeArgs, ClippedAwayBlitsLeaveTheBackBuffer) {
  FxScreen scr(16, 8);
  int32_t obj = scr.Object(8, 8, std::vector<uint16_t>(64, 0x1234));
  const struct {
    const char* what;
    std::function<void()> call;
  } cases[] = {
      {"fast right edge", [&] { koDraw::Draw(INT_MAX - 5, 0, obj, 0, 0, 8, 8); }},
      {"fast bottom edge", [&] { koDraw::Draw(0, INT_MAX - 5, obj, 0, 0, 8, 8); }},
      {"fast left and top",
       [&] { koDraw::DrawSolid(INT_MIN, INT_MIN, obj, INT_MAX - 8, INT_MAX - 8, INT_MAX, INT_MAX); }},
      {"fast source far left", [&] { koDraw::Draw(0, 0, obj, INT_MIN, 0, INT_MIN + 8, 8); }},
      {"skeleton source far left", [&] { koDraw::HalfBlit(0, 0, obj, INT_MIN, 0, INT_MIN + 8, 8); }},
      {"skeleton source far up", [&] { koDraw::AddBlit(0, 0, obj, 0, INT_MIN, 8, INT_MIN + 8); }},
      {"skeleton point far left", [&] { koDraw::HalfBlit(INT_MIN, INT_MIN, obj, 0, 0, 8, 8); }},
      {"skeleton point far right", [&] { koDraw::AddBlit(INT_MAX, INT_MAX, obj, 0, 0, 8, 8); }},
      {"skeleton wide source", [&] { koDraw::HalfBlit(-5, 0, obj, INT_MIN, 0, INT_MAX, 8); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scr.Fill(0xEE);
    c.call();
    EXPECT_EQ(scr.Pixels(), std::vector<uint16_t>(16 * 8, 0xEE));
  }
}

// Levels past 0 and 31 act as the nearest end of the range.
TEST(ExtremeArgs, LevelsBeyondTheirRangeActAsTheNearestEnd) {
  FxScreen scr(4, 1);
  int32_t obj = scr.Object(4, 1, {0x1234, 0xF81F, 0x07E0, 0xFFFF});
  auto after = [&](const std::function<void()>& call) {
    scr.Fill(0x4A69);
    call();
    return scr.Pixels();
  };
  for (int32_t far : {INT_MIN, INT_MIN + 1, -1000}) {
    EXPECT_EQ(after([&] { koDraw::FadeBlit(0, 0, far, obj, 0, 0, 4, 1); }),
              after([&] { koDraw::FadeBlit(0, 0, 0, obj, 0, 0, 4, 1); }))
        << far;
    EXPECT_EQ(after([&] { koDraw::FadeBlitRGB(0, 0, far, 31, far, obj, 0, 0, 4, 1); }),
              after([&] { koDraw::FadeBlitRGB(0, 0, 0, 31, 0, obj, 0, 0, 4, 1); }))
        << far;
    EXPECT_EQ(after([&] { koDraw::DarkBlitRGB(0, 0, far, far, 31, obj, 0, 0, 4, 1); }),
              after([&] { koDraw::DarkBlitRGB(0, 0, 0, 0, 31, obj, 0, 0, 4, 1); }))
        << far;
  }
  EXPECT_EQ(after([&] { koDraw::DarkBlit(0, 0, INT_MAX, obj, 0, 0, 4, 1); }),
            after([&] { koDraw::DarkBlit(0, 0, 31, obj, 0, 0, 4, 1); }));
}

// A speed that gives no finite phase leaves the shared phase where it was, so the next
// caller still draws; a huge finite one moves it and later draws stay defined.
TEST(ExtremeArgs, SharedPhasesStayFinite) {
  FxScreen scr(8, 8);
  std::vector<uint16_t> rows;
  for (int r = 0; r < 4; ++r) rows.insert(rows.end(), 4, static_cast<uint16_t>(r + 1));
  int32_t obj = scr.Object(4, 4, rows);
  float* phases[] = {&koDraw::rollPhase,   &koDraw::wavePhase,   &koDraw::tileOffsetX,
                     &koDraw::tileOffsetY, &koDraw::scrollPhase, &koDraw::scrollRow,
                     &koDraw::bandPhase,   &koDraw::bandRow};
  for (float* p : phases) *p = 0;
  auto drawAll = [&](float speed) {
    koDraw::RollBlit(0, 0, 0, speed, obj, 0, 0, 4, 4);
    koDraw::RollBlit(0, 0, 1, speed, obj, 0, 0, 4, 4);
    koDraw::DrawWave(0, 0, 2, 0, speed, obj, 0, 0, 4, 4, 1);
    koDraw::DrawTiled(speed, -speed, obj, 0, 0, 4, 4);
    koDraw::DrawWaveScroll(0, 0, 2, 1, speed, speed, obj, 0, 0, 4, 4);
    koDraw::DrawWaveTiled(0, 4, 2, 1, speed, -speed, obj, 0, 0, 4, 4);
  };
  koSystem::frameTime = 1.0f / 60;
  scr.Fill(0xEE);
  koDraw::RollBlit(0, 0, 0, 0.0f, obj, 0, 0, 4, 4);
  const std::vector<uint16_t> still = scr.Pixels();
  for (float frame : {1.0f / 60, 0.0f}) {
    koSystem::frameTime = frame;
    for (float speed : {kInf, -kInf, kNaN}) {
      drawAll(speed);
      for (float* p : phases) EXPECT_EQ(*p, 0.0f) << frame << " " << speed;
    }
  }
  koSystem::frameTime = 1.0f / 60;
  scr.Fill(0xEE);
  koDraw::RollBlit(0, 0, 0, 0.0f, obj, 0, 0, 4, 4);
  EXPECT_EQ(scr.Pixels(), still);
  for (float speed : {1e30f, -1e30f, 3e38f}) {
    drawAll(speed);
    drawAll(0.0f);
    for (float* p : phases) EXPECT_TRUE(std::isfinite(*p)) << speed;
  }
  for (float* p : phases) *p = 0;
  koSystem::frameTime = 0;
}

// A drum over a rectangle far taller than its picture costs what the picture and the clip
// hold, not a pass over every row of the rectangle (which never ended), and keeps the rule:
// with the phase at 0 the first source row stretches over the whole screen.
TEST(ExtremeArgs, RollOverAHugeRectangle) {
  FxScreen scr(4, 8);
  int32_t obj = scr.Object(4, 4, {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4});
  koDraw::rollPhase = 0;
  koSystem::frameTime = 0;
  scr.Fill(0xEE);
  koDraw::RollBlit(0, 0, 1, 0.0f, obj, 0, 0, 4, 2000000000);
  EXPECT_EQ(scr.Pixels(), std::vector<uint16_t>(32, 1));
  for (auto [top, bottom] : {std::pair{INT_MIN, INT_MAX}, std::pair{-2000000000, 4}}) {
    koDraw::RollBlit(0, 0, 1, 0.0f, obj, 0, top, 4, bottom);
    EXPECT_EQ(koDraw::rollPhase, 0.0f) << top;
  }
}

// Speeds without a bound reach the end of the curtain at once, edges held in the int range.
TEST(ExtremeArgs, UnboundedCurtainSpeedsEndTheCurtain) {
  FxScreen scr(8, 8);
  koSystem::frameTime = 1.0f / 60;
  for (int32_t direction : {0, 1}) {
    for (int32_t pattern = 1; pattern <= 9; ++pattern) {
      for (float speed : {kInf, 3e38f, 1e10f}) {
        SCOPED_TRACE(testing::Message() << direction << " " << pattern << " " << speed);
        koDraw::clipEffectState = 0;
        koDraw::clipRect = {0, 0, 8, 8};
        ASSERT_EQ(koDraw::StartClipCurtain(direction, pattern, speed, 2), 1);
        for (int i = 0; i < 3 && (koDraw::clipEffectState == 1 || koDraw::clipEffectState == 2); ++i)
          koDraw::UpdateClipCurtain();
        EXPECT_EQ(koDraw::clipEffectState, direction == 0 ? 0 : -1);
        if (direction == 0) {
          EXPECT_EQ(koDraw::clipRect.left, 0);
          EXPECT_EQ(koDraw::clipRect.bottom, 8);
        }
      }
    }
  }
  koDraw::clipEffectState = 0;
  koSystem::frameTime = 0;
}

// A line between the far ends of the int range crosses the surface where its slope says.
TEST(ExtremeArgs, LineBetweenTheEndsOfTheRange) {
  FxScreen scr(16, 8);
  scr.Fill(0xEE);
  koDraw::Line(INT_MIN, INT_MIN + 1, INT_MAX, INT_MAX, 0xFFFFFF, 1);
  for (int32_t x = 0; x < 8; ++x) {
    EXPECT_NE(scr.At(x, x), 0xEE) << x;
    EXPECT_EQ(scr.At(x + 3, x), 0xEE) << x;
  }
}

// Cells are held to the tallest surface, so measuring and laying out stay in range.
TEST(ExtremeArgs, HugeFontCellsAreHeld) {
  TextScreen screen;
  koDraw::SetFont(1, INT_MAX, 0, 0, 0, 0);
  koDraw::SetTextColors(0xFFFFFF, 0x0000FF, 0);
  koDraw::PutText(-5, -5, "a");
  koDraw::PutText(INT_MAX - 2, 0, "ab");
  koDraw::textRects[0] = {0, 0, 0, 0};
  koDraw::LayoutText(0, 0, 1000000, 100, "ab", 0);
  EXPECT_EQ(koDraw::textRectCount, 3);
  koDraw::EndText();
  koDraw::SetFont(1, 2000000000, 0, 0, 0, 0);
  EXPECT_EQ(koDraw::MeasureTextBox(0, 0, 100, 100, "a\nb"), 2 * plat::kMaxCellHeight);
  EXPECT_EQ(koDraw::measureRect.bottom, 2 * plat::kMaxCellHeight);
  EXPECT_EQ(koDraw::MeasureTextBox(0, INT_MAX - 10, 100, INT_MAX, "a"), plat::kMaxCellHeight);
  EXPECT_EQ(koDraw::measureRect.bottom, INT_MAX);
  koDraw::EndText();
}

}  // namespace
