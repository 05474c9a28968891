// SPDX-License-Identifier: Zlib
// BMP decoding: every variant decodes to the exact colours of one reference picture,
// malformed files and every cut-off prefix are refused, and pictures enter surfaces
// through the same colour conversion as key colours.
#include "platform/bmp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace {

namespace fs = std::filesystem;
const std::string kDir = std::string(KO_TEST_DATA) + "/bmp/";

std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The picture every fixture of tests/data/bmp/good shows (see make_fixtures.py).
uint32_t Expected(int x, int y, bool twoColours) {
  static const uint32_t levels[8] = {0x00, 0x08, 0x10, 0x18, 0xE7, 0xEF, 0xF7, 0xFF};
  int i = twoColours ? (x + y) % 2 : (x + 2 * y) % 16;
  return levels[i % 8] | levels[(i * 3 + 1) % 8] << 8 | levels[(i * 5 + 2) % 8] << 16;
}

TEST(BmpDecode, EveryVariantGivesTheExactColours) {
  int files = 0;
  for (const auto& e : fs::directory_iterator(kDir + "good")) {
    std::string name = e.path().filename().string();
    std::vector<uint8_t> data = ReadAll(e.path());
    plat::Bitmap bmp;
    ASSERT_TRUE(plat::DecodeBmp(data.data(), data.size(), &bmp)) << name;
    ASSERT_EQ(bmp.width, 7) << name;
    ASSERT_EQ(bmp.height, 5) << name;
    bool two = name.find("1.bmp") != std::string::npos;
    for (int y = 0; y < 5; y++)
      for (int x = 0; x < 7; x++)
        ASSERT_EQ(bmp.Color(x, y), Expected(x, y, two)) << name << " " << x << "," << y;
    files++;
  }
  EXPECT_GE(files, 18);  // the folder is there and was read
}

TEST(BmpDecode, MalformedFilesAndEveryCutOffPrefixAreRefused) {
  for (const auto& e : fs::directory_iterator(kDir + "bad")) {
    std::vector<uint8_t> data = ReadAll(e.path());
    plat::Bitmap bmp;
    bmp.width = 3;
    EXPECT_FALSE(plat::DecodeBmp(data.data(), data.size(), &bmp)) << e.path().filename();
    EXPECT_EQ(bmp.width, 0);
    EXPECT_TRUE(bmp.colors.empty());
  }
  for (const auto& e : fs::directory_iterator(kDir + "good")) {
    std::vector<uint8_t> data = ReadAll(e.path());
    for (size_t n = 0; n < data.size(); n++) {
      std::vector<uint8_t> cut(data.begin(), data.begin() + n);  // exact size for ASan
      plat::Bitmap bmp;
      ASSERT_FALSE(plat::DecodeBmp(cut.data(), cut.size(), &bmp)) << e.path().filename() << n;
    }
  }
}

// A small file built in the test: header, optional masks or palette, then the pixel bytes.
std::vector<uint8_t> Build(int32_t w, int32_t h, uint16_t bits, uint32_t compression,
                           const std::vector<uint8_t>& extra, const std::vector<uint8_t>& pix) {
  std::vector<uint8_t> f(54, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) f[at + i] = uint8_t(v >> (8 * i));
  };
  f[0] = 'B';
  f[1] = 'M';
  put32(10, uint32_t(54 + extra.size()));
  put32(14, 40);
  put32(18, uint32_t(w));
  put32(22, uint32_t(h));
  f[26] = 1;
  f[28] = uint8_t(bits);
  put32(30, compression);
  f.insert(f.end(), extra.begin(), extra.end());
  f.insert(f.end(), pix.begin(), pix.end());
  put32(2, uint32_t(f.size()));
  return f;
}

TEST(BmpDecode, OtherBitFieldsWidenByReplication) {
  // 4-4-4 in 16 bits and 2-3-3 in the low byte: channels widened by repeating their bits.
  std::vector<uint8_t> masks = {0x00, 0x0F, 0, 0, 0xF0, 0, 0, 0, 0x0F, 0, 0, 0};
  std::vector<uint8_t> pix = {0x53, 0x0A, 0xFF, 0x0F};
  auto f = Build(2, 1, 16, 3, masks, pix);
  plat::Bitmap bmp;
  ASSERT_TRUE(plat::DecodeBmp(f.data(), f.size(), &bmp));
  EXPECT_EQ(bmp.Color(0, 0), 0x3355AAu);
  EXPECT_EQ(bmp.Color(1, 0), 0xFFFFFFu);
  masks = {0xC0, 0, 0, 0, 0x38, 0, 0, 0, 0x07, 0, 0, 0};
  f = Build(1, 1, 16, 3, masks, {0x8A, 0x00, 0, 0});  // 10 001 010
  ASSERT_TRUE(plat::DecodeBmp(f.data(), f.size(), &bmp));
  EXPECT_EQ(bmp.Color(0, 0), 0x4924AAu);
  // 16-bit 555 white is full white, so it becomes 565 white, not 0xFFDF.
  f = Build(1, 1, 16, 0, {}, {0xFF, 0x7F, 0, 0});
  ASSERT_TRUE(plat::DecodeBmp(f.data(), f.size(), &bmp));
  EXPECT_EQ(bmp.Color(0, 0), 0xFFFFFFu);
}

TEST(BmpDecode, RleDeltaAndEarlyLineEndsLeavePaletteEntryZero) {
  std::vector<uint8_t> pal = {0x10, 0x20, 0x30, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0};
  // Bottom row: one pixel of 1 then end of line; top row: delta 2 right, one pixel of 2.
  std::vector<uint8_t> rle = {1, 1, 0, 0, 0, 2, 2, 0, 1, 2, 0, 1};
  auto f = Build(4, 2, 8, 1, pal, rle);
  f[46] = 3;  // colours used
  plat::Bitmap bmp;
  ASSERT_TRUE(plat::DecodeBmp(f.data(), f.size(), &bmp));
  const uint32_t c0 = 0x102030, c1 = 0xFF0000, c2 = 0x0000FF;  // entries are B, G, R
  std::vector<uint32_t> want = {c0, c0, c2, c0, c1, c0, c0, c0};
  EXPECT_EQ(bmp.colors, want);
  // The same stream as RLE4 with nibble pairs: a run of 3 alternates 1, 2, 1.
  f = Build(4, 1, 4, 2, pal, {3, 0x12, 0, 1});
  f[46] = 3;
  ASSERT_TRUE(plat::DecodeBmp(f.data(), f.size(), &bmp));
  want = {c1, c2, c1, c0};
  EXPECT_EQ(bmp.colors, want);
}

TEST(BmpFile, ReadsFromPathAndRefusesMissing) {
  plat::Bitmap bmp;
  EXPECT_TRUE(plat::ReadBmpFile((kDir + "good/rgb24.bmp").c_str(), &bmp));
  EXPECT_EQ(bmp.Color(6, 4), Expected(6, 4, false));
  EXPECT_FALSE(plat::ReadBmpFile((kDir + "good/none.bmp").c_str(), &bmp));
  EXPECT_FALSE(plat::ReadBmpFile(kDir.c_str(), &bmp));  // a folder
  EXPECT_EQ(bmp.width, 0);
}

TEST(BmpToSurface, PicturePixelsMatchTheKeyColourInBothLayouts) {
  plat::Bitmap bmp;
  ASSERT_TRUE(plat::ReadBmpFile((kDir + "good/pal8.bmp").c_str(), &bmp));
  for (auto layout : {plat::PixelLayout::RGB565, plat::PixelLayout::RGB555}) {
    plat::SetDisplayLayout(layout);
    plat::Surface* s = plat::CreateSurface(7, 5, plat::DDSCAPS_OFFSCREENPLAIN);
    ASSERT_EQ(plat::CopyBitmapToSurface(s, bmp), plat::DD_OK);
    for (int y = 0; y < 5; y++)
      for (int x = 0; x < 7; x++) {
        uint16_t p = reinterpret_cast<const uint16_t*>(
            reinterpret_cast<const uint8_t*>(plat::Pixels(s)) + y * s->pitch)[x];
        EXPECT_EQ(p, plat::ColorToPixel(Expected(x, y, false), layout));
      }
    plat::LoseVideoSurfaces();
    EXPECT_EQ(plat::CopyBitmapToSurface(s, bmp), plat::DDERR_SURFACELOST);
    plat::ReleaseSurface(s);
  }
  plat::SetDisplayLayout(plat::PixelLayout::RGB565);
}

}  // namespace
