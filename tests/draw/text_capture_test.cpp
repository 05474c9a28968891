// SPDX-License-Identifier: Zlib
// The game's texts drawn with Printf show real glyphs; the frame is kept in the build
// folder as a picture to look at (text_capture.bmp).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "draw/capture.h"
#include "ko/cp932.h"
#include "text_support.h"

namespace {

std::vector<uint16_t> Drawn(const char* text) {
  plat::BltFill(koDraw::backBuffer, nullptr, 0);
  koDraw::Print(0, 0, text);
  const plat::Surface* s = koDraw::backBuffer;
  std::vector<uint16_t> px;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) px.push_back(TextScreen::At(s, x, y));
  return px;
}

TEST(TextCapture, GameTextsShowRealGlyphs) {
  TextScreen screen(320, 60);
  const char* lines[] = {KO_CP932("あたった！！"), KO_CP932("1～4の数字を押すと倒れる処理")};
  const auto box = Drawn("\x01");    // the face's missing-glyph box
  const auto dot = Drawn("\x82");    // what a broken sequence shows
  for (const char* line : lines) {
    for (size_t i = 0; line[i];) {
      auto b = static_cast<uint8_t>(line[i]);
      size_t n = ((b >= 0x81 && b <= 0x9F) || b >= 0xE0) ? 2 : 1;
      std::string ch(line + i, n);
      auto got = Drawn(ch.c_str());
      EXPECT_NE(got, box) << "character " << i << " of a game text";
      EXPECT_NE(got, dot) << "character " << i << " of a game text";
      i += n;
    }
  }
  plat::BltFill(koDraw::backBuffer, nullptr, plat::ColorToPixel(0x306030, plat::PixelLayout::RGB565));
  koDraw::Printf(10, 10, "%s", lines[0]);
  koDraw::Printf(10, 30, "%s", lines[1]);
  koDraw::Printf(200, 10, "%d", 42);
  koDraw::buildEffectTables(16);  // the capture reads the channels from these tables
  // Written under a name of this process's own and then renamed, so that runs side by side
  // never write into one file.
  const std::string kept = KO_BUILD_DIR "/text_capture.bmp";
  const std::string mine = kept + "." + std::to_string(getpid());
  EXPECT_EQ(koDraw::WriteCapture(mine.c_str()), 1);
  EXPECT_EQ(std::rename(mine.c_str(), kept.c_str()), 0) << mine;
}

}  // namespace
