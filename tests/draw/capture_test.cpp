// SPDX-License-Identifier: Zlib
// The capture file byte for byte: 58-byte header, bottom-up rows padded to four bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "bmp_writer.h"
#include "draw/capture.h"
#include "draw_fixture.h"

using namespace drawtest;
using namespace koDraw;

namespace {

// A file that can't be opened gives an empty vector, the same as a file of zero length; the
// lock-failure check at the end relies on this.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::vector<uint8_t> data;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    // Kept as an int so that a 0xFF byte stays distinct from EOF.
    int c;
    while ((c = std::fgetc(f)) != EOF) data.push_back(uint8_t(c));
    std::fclose(f);
  }
  return data;
}

// Reads little-endian and checks no bounds, so the caller must know that at + 3 lies inside d. The
// top byte is widened to unsigned first, since 128 or more shifted by 24 would not fit an int.
uint32_t U32(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | uint32_t(d[at + 3]) << 24;
}

class Capture : public ScreenTest {};

// Test programs run side by side: each writes captures of its own.
const std::string kTag = std::to_string(getpid());

TEST_F(Capture, TenWideRowsPadTo32Bytes) {
  for (plat::PixelLayout layout : {plat::PixelLayout::RGB565, plat::PixelLayout::RGB555}) {
    // TearDown runs only after both layouts, so the screen of the previous pass is released here.
    Release();
    Open(10, 3, layout);
    uint32_t r, g, b;
    plat::LayoutMasks(layout, &r, &g, &b);
    At(backBuffer, 0, 0) = uint16_t(r | g | b);  // white
    At(backBuffer, 1, 0) = uint16_t(r);          // red
    At(backBuffer, 9, 2) = uint16_t(b & 0x11);   // blue 17
    At(backBuffer, 2, 1) = uint16_t(g);          // green
    const std::string name = "cap10_" + kTag + ".bmp";
    // A leftover from an earlier run could otherwise be read as this capture.
    std::remove((ExeDir() + "/" + name).c_str());
    ASSERT_EQ(SaveBitmap(name.c_str(), 10, 3), 1);
    std::vector<uint8_t> d = ReadAll(ExeDir() + "/" + name);
    std::remove((ExeDir() + "/" + name).c_str());
    // Ten pixels take 30 bytes, padded to 32. An assertion, because the fixed offsets below index
    // into d.
    ASSERT_EQ(d.size(), 58u + 32u * 3u);
    EXPECT_EQ(d[0], 'B');
    EXPECT_EQ(d[1], 'M');
    EXPECT_EQ(U32(d, 2), 154u);
    EXPECT_EQ(U32(d, 6), 0u);
    EXPECT_EQ(U32(d, 10), 58u);
    EXPECT_EQ(U32(d, 14), 40u);
    EXPECT_EQ(U32(d, 18), 10u);
    EXPECT_EQ(U32(d, 22), 3u);
    EXPECT_EQ(d[26] | d[27] << 8, 1);
    EXPECT_EQ(d[28] | d[29] << 8, 24);
    EXPECT_EQ(U32(d, 30), 0u);
    EXPECT_EQ(U32(d, 34), 96u);
    EXPECT_EQ(U32(d, 38), 2834u);
    EXPECT_EQ(U32(d, 42), 2834u);
    for (size_t i = 46; i < 58; i++) EXPECT_EQ(d[i], 0) << i;
    // Bottom row first: screen row 2, then 1, then 0; blue, green, red; 5 bits times 8.
    const uint8_t* row2 = &d[58];
    const uint8_t* row1 = &d[58 + 32];
    const uint8_t* row0 = &d[58 + 64];
    // Pixel 9 starts at byte 9 * 3 = 27.
    EXPECT_EQ(row2[27], 17 << 3);
    EXPECT_EQ(row2[28], 0);
    EXPECT_EQ(row1[6], 0);
    // 31 * 8 in both layouts: the sixth green bit of RGB565 doesn't show.
    EXPECT_EQ(row1[7], 248);
    EXPECT_EQ(row1[8], 0);
    EXPECT_EQ(row0[0], 248);
    EXPECT_EQ(row0[1], 248);
    EXPECT_EQ(row0[2], 248);
    EXPECT_EQ(row0[3], 0);
    EXPECT_EQ(row0[5], 248);
    for (int i = 30; i < 32; i++) EXPECT_EQ(row0[i], 0);
  }
}

TEST_F(Capture, FullScreenSizeAndLockFailure) {
  Open(800, 600);
  const std::string name = "cap800_" + kTag + ".bmp";
  const std::string path = ExeDir() + "/" + name;
  std::remove(path.c_str());
  ASSERT_EQ(WriteCapture(path.c_str()), 1);
  // 800 * 3 = 2400 is already a multiple of four, so no padding is added.
  EXPECT_EQ(ReadAll(path).size(), 58u + 2400u * 600u);
  // Larger than the screen: kept to the back buffer.
  ASSERT_EQ(SaveBitmap(name.c_str(), 900, 700), 1);
  EXPECT_EQ(ReadAll(path).size(), 58u + 2400u * 600u);
  // Removed before the failing call, so the empty read below shows that it wrote no data.
  std::remove(path.c_str());
  plat::LoseVideoSurfaces();
  EXPECT_EQ(SaveBitmap(name.c_str(), 800, 600), 0);
  EXPECT_TRUE(ReadAll(path).empty());
}

}  // namespace
