// SPDX-License-Identifier: Zlib
// The tunnel: the table's geometry and the draw's offsets.
#include <gtest/gtest.h>

#include "draw/fx_tunnel.h"
#include "fx_fixture.h"

using fxtest::FxScreen;

TEST(FxTunnel, RoundTubeSharesAnglesAndDepths) {
  koDraw::BuildTunnel(64, 32, 40, 30, -1, -1, -1, 0, 0, 0);
  auto at = [](int x, int y) { return koDraw::tunnelTable[y * 40 + x]; };
  // One ray from the centre (20, 15) shares u; one distance shares v.
  for (int k = 2; k < 12; ++k) {
    // The point two steps out on the same diagonal is the reference; k stops at 11 so that row 26
    // still lies in the 30-row grid.
    EXPECT_EQ(at(20 + k, 15 + k)[0], at(22, 17)[0]) << k;
    EXPECT_EQ(at(20 - k, 15)[0], at(18, 15)[0]) << k;
  }
  EXPECT_EQ(at(20 + 7, 15)[1], at(20 - 7, 15)[1]);
  EXPECT_EQ(at(20, 15 + 7)[1], at(20, 15 - 7)[1]);
  EXPECT_EQ(at(20 + 7, 15)[1], at(20, 15 + 7)[1]);
  // Without this inequality a table holding one constant depth would pass the three checks above.
  EXPECT_NE(at(20 + 7, 15)[1], at(20 + 3, 15)[1]);
  // Everything inside the texture.
  for (int i = 0; i < 40 * 30; ++i) {
    // Entries are unsigned 16-bit values, so an upper bound alone proves they lie in the texture.
    EXPECT_LT(koDraw::tunnelTable[i][0], 64);
    EXPECT_LT(koDraw::tunnelTable[i][1], 32);
  }
}

TEST(FxTunnel, EveryRuleStaysInTheTextureAndTheTableKeepsItsLimit) {
  for (int move = 0; move <= 4; ++move)
    for (int shape = 0; shape <= 6; ++shape)
      for (int depth = 0; depth <= 5; ++depth) {
        // Neither 50 nor 30 is a power of two, so wrapping with a bit mask would not pass for a
        // remainder.
        koDraw::BuildTunnel(50, 30, 24, 18, -1, -1, 5, move, shape, depth);
        for (int i = 0; i < 24 * 18; ++i) {
          ASSERT_LT(koDraw::tunnelTable[i][0], 50);
          ASSERT_LT(koDraw::tunnelTable[i][1], 30);
        }
      }
  koDraw::BuildTunnel(256, 256, 640, 480, -1, -1, -1, 0, 0, 0);
  EXPECT_EQ(koDraw::tunnelWidth * koDraw::tunnelHeight, koDraw::kTunnelPoints);
  // Opposite corners differ in angle, which shows the table was filled up to its last point.
  EXPECT_NE(koDraw::tunnelTable[koDraw::kTunnelPoints - 1][0], koDraw::tunnelTable[0][0]);
  // 641 * 480 is 480 points over the limit; the refused call must leave the earlier width in
  // place.
  koDraw::BuildTunnel(256, 256, 641, 480, -1, -1, -1, 0, 0, 0);  // too large: refused
  EXPECT_EQ(koDraw::tunnelWidth, 640);
}

TEST(FxTunnel, DrawWrapsOffsetsAndCopiesEveryPixel) {
  FxScreen scr(20, 12);
  std::vector<uint16_t> tex(16 * 8);
  for (int i = 0; i < 16 * 8; ++i) tex[i] = static_cast<uint16_t>(i * 37 % 11);  // zeros too
  int32_t obj = scr.Object(16, 8, tex);
  koDraw::BuildTunnel(16, 8, 10, 6, -1, -1, -1, 0, 0, 0);
  scr.Fill(0xFFFF);
  EXPECT_EQ(koDraw::DrawTunnel(3, 2, 5, 3, obj), 1);
  std::vector<uint16_t> first = scr.Pixels();
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 10; ++j) {
      const uint16_t* e = koDraw::tunnelTable[i * 10 + j];
      // Offsets are added before wrapping: entry (14, 6) reads column (5 + 14) % 16 = 3 and row (3
      // + 6) % 8 = 1, texel 19.
      EXPECT_EQ(scr.At(3 + j, 2 + i), tex[((3 + e[1]) % 8) * 16 + (5 + e[0]) % 16]);
    }
  EXPECT_EQ(scr.At(2, 2), 0xFFFF);
  koDraw::DrawTunnel(3, 2, 5, 3, obj);
  EXPECT_EQ(scr.Pixels(), first);
  scr.Fill(0xFFFF);
  // One whole texture width and three whole heights more must wrap to the same picture; the refill
  // keeps old pixels from passing.
  koDraw::DrawTunnel(3, 2, 5 + 16, 3 + 8 * 3, obj);
  EXPECT_EQ(scr.Pixels(), first);
}

TEST(FxTunnel, AnEmptyGridIsStoredAndDrawsNothing) {
  FxScreen scr(20, 12);
  std::vector<uint16_t> tex(16 * 8, 0x1234);
  int32_t obj = scr.Object(16, 8, tex);
  // Two negative sizes have a positive product, 1000000 for the last pair, which exceeds the point
  // limit, yet these grids must be stored, not refused.
  const int sizes[][2] = {{0, 6}, {10, 0}, {-10, 6}, {10, -6}, {-10, -6}, {-1000, -1000}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
    // A valid grid goes in first, so the sizes checked below can only come from the second call.
    koDraw::BuildTunnel(16, 8, 10, 6, -1, -1, -1, 0, 0, 0);
    koDraw::BuildTunnel(12, 4, size[0], size[1], -1, -1, -1, 0, 0, 0);
    EXPECT_EQ(koDraw::tunnelWidth, size[0]);
    EXPECT_EQ(koDraw::tunnelHeight, size[1]);
    EXPECT_EQ(koDraw::tunnelTexWidth, 12);
    EXPECT_EQ(koDraw::tunnelTexHeight, 4);
    scr.Fill(0xFFFF);
    EXPECT_EQ(koDraw::DrawTunnel(3, 2, 0, 0, obj), 1);
    EXPECT_EQ(scr.Pixels(), std::vector<uint16_t>(20 * 12, 0xFFFF));
  }
}
