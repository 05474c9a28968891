// SPDX-License-Identifier: Zlib
// The window-surface scaler: colours widened into the window's formats, whole factors as
// repeated rows and columns, black bars, and no write outside the target whatever the viewport.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/present_rows.h"
#include "platform/present_scale.h"
#include "platform/surface.h"

namespace {

// These tests run the scaler and the row wideners on small pictures and compare each result with a
// value worked out in the test. A Frame keeps 16-bit pixels in px, and s() copies them into a
// surface; a Target lends its buffer through View(), ScaleFrame writes there, and the test reads
// back with At() and GuardIntact(). Pixels must be set before s() is called, since the surface
// holds only what px held then. The display layout is global state that Frame switches and puts
// back. The masks in a Format say where each channel lies in a window pixel.
struct Format {
  const char* name;
  int32_t bpp;
  uint32_t r, g, b, a;
};
// The last mask is the alpha channel, 0 where the format has none. Output pixels are expected with
// all alpha bits set, so black in a given format equals its a mask: 0 for XRGB8888, 0xFF000000 for
// ARGB8888.
const Format kXrgb = {"XRGB8888", 4, 0xFF0000, 0xFF00, 0xFF, 0};
const Format kArgb = {"ARGB8888", 4, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
const Format kXbgr = {"XBGR8888", 4, 0xFF, 0xFF00, 0xFF0000, 0};
const Format k565 = {"RGB565", 2, 0xF800, 0x07E0, 0x001F, 0};
const Format k2101010 = {"ARGB2101010", 4, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000};

// A target buffer with a guard band after it, so a write past the end shows.
struct Target {
  Format f;
  int32_t w, h;
  std::vector<uint8_t> bytes;
  Target(const Format& format, int32_t width, int32_t height) : f(format), w(width), h(height) {
    // 64 extra bytes of 0xAB follow the last row. Rows are packed without padding, so a write past
    // a row's right end lands in the next row and shows as a wrong pixel there, not in the guard.
    bytes.assign(size_t(w) * h * f.bpp + 64, 0xAB);
  }
  // The view borrows bytes, so the Target must outlive every use of it. The second value is the
  // row pitch in bytes, not in pixels.
  plat::ScaleTarget View() {
    return {bytes.data(), w * f.bpp, w, h, f.bpp, f.r, f.g, f.b, f.a};
  }
  uint32_t At(int x, int y) const {
    uint32_t v = 0;
    // Only bpp bytes are copied into a zeroed word, so on a little-endian machine a 2-byte pixel
    // arrives in the low half with the upper half 0.
    std::memcpy(&v, &bytes[(size_t(y) * w + x) * f.bpp], f.bpp);
    return v;
  }
  // This catches writes after the buffer only; a write before its start would go unseen here.
  bool GuardIntact() const {
    for (size_t i = size_t(w) * h * f.bpp; i < bytes.size(); ++i)
      if (bytes[i] != 0xAB) return false;
    return true;
  }
};

// A picture drawn into px and handed over as a surface of the given layout.
struct Frame {
  plat::Surface* surface;
  std::vector<uint16_t> px;
  int32_t w;
  // CreateSurface takes its layout from the global display layout, so the wanted one is set just
  // for that call and RGB565 is put back for whatever runs next.
  Frame(int32_t w, int32_t h, plat::PixelLayout layout) : px(size_t(w) * h, 0), w(w) {
    plat::SetDisplayLayout(layout);
    surface = plat::CreateSurface(w, h, plat::DDSCAPS_SYSTEMMEMORY);
    plat::SetDisplayLayout(plat::PixelLayout::RGB565);
  }
  ~Frame() { plat::ReleaseSurface(surface); }
  // The destructor releases the surface, so a copy would release it a second time.
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;
  // The surface holding px as it is now.
  const plat::Surface& s() {
    uint8_t* rows = reinterpret_cast<uint8_t*>(plat::WritePixels(surface));
    // Rows go over one at a time because the surface's pitch, counted in bytes, may be larger than
    // w * 2, while px has no padding.
    for (int32_t y = 0; y < surface->height; ++y)
      std::memcpy(rows + int64_t(y) * surface->pitch, px.data() + size_t(y) * w, size_t(w) * 2);
    return *surface;
  }
  // Changes made here stay in px until the next call of s().
  uint16_t& At(int x, int y) { return px[size_t(y) * w + x]; }
};

TEST(ScaleFrame, ColoursWidenIntoEveryWindowFormat) {
  struct Case {
    plat::PixelLayout layout;
    uint16_t pixel;
    Format f;
    uint32_t want;
  } cases[] = {
      {plat::PixelLayout::RGB565, 0xFFFF, kXrgb, 0xFFFFFF},
      {plat::PixelLayout::RGB565, 0xF800, kXrgb, 0xFF0000},
      {plat::PixelLayout::RGB565, 0x07E0, kXrgb, 0x00FF00},
      {plat::PixelLayout::RGB565, 0x0841, kXrgb, 0x080808},  // 1,2,1: top bits repeat below
      {plat::PixelLayout::RGB565, 0x8410, kXrgb, 0x848284},  // 16,32,16
      {plat::PixelLayout::RGB565, 0x0000, kArgb, 0xFF000000},
      {plat::PixelLayout::RGB565, 0xF800, kArgb, 0xFFFF0000},
      {plat::PixelLayout::RGB565, 0x001F, kXbgr, 0xFF0000},
      {plat::PixelLayout::RGB565, 0x1234, k565, 0x1234},      // same layout: unchanged
      {plat::PixelLayout::RGB565, 0xFFFF, k2101010, 0xFFFFFFFF},
      {plat::PixelLayout::RGB555, 0x7FFF, kXrgb, 0xFFFFFF},
      {plat::PixelLayout::RGB555, 0x03E0, kXrgb, 0x00FF00},
      {plat::PixelLayout::RGB555, 0x4210, kXrgb, 0x848484},
      {plat::PixelLayout::RGB555, 0x03E0, k565, 0x07E0},
      {plat::PixelLayout::RGB555, 0x4210, kXbgr, 0x848484},
  };
  // Each case fills a whole 3 x 2 frame with one value. For 0x8410 red is 16, giving 16 << 3 | 16
  // >> 2 = 0x84, and green is 32 of 6 bits, giving 32 << 2 | 32 >> 4 = 0x82.
  for (const Case& c : cases) {
    Frame fr(3, 2, c.layout);
    for (uint16_t& p : fr.px) p = c.pixel;
    Target t(c.f, 3, 2);
    ASSERT_TRUE(plat::ScaleFrame(fr.s(), t.View(), {0, 0, 3, 2}));
    // The last pixel of the last row is read, so both the row and the picture must have been
    // finished.
    EXPECT_EQ(t.At(2, 1), c.want) << c.f.name << " " << std::hex << c.pixel;
  }
}

TEST(ScaleFrame, WholeFactorsRepeatPixelsAndBarsAreBlack) {
  for (const Format& f : {kXrgb, kArgb, k565}) {
    Frame fr(4, 3, plat::PixelLayout::RGB565);
    // The 12 pixels all differ and none is 0, so a misplaced pixel or a bar inside the picture
    // cannot pass for the right one.
    for (int y = 0; y < 3; y++)
      for (int x = 0; x < 4; x++) fr.At(x, y) = uint16_t((x + 1) << 11 | (y + 1));
    Target t(f, 14, 9);
    ASSERT_TRUE(plat::ScaleFrame(fr.s(), t.View(), {3, 1, 8, 6}));  // 2x at (3, 1)
    // A copy at factor one gives the expected colours in the same format, so this test checks
    // placement alone and leaves conversion to the test above.
    Target one(f, 4, 3);
    plat::ScaleFrame(fr.s(), one.View(), {0, 0, 4, 3});
    for (int y = 0; y < 9; y++) {
      for (int x = 0; x < 14; x++) {
        bool inside = x >= 3 && x < 11 && y >= 1 && y < 7;
        // Two target columns share one source column: x = 5 and x = 6 both give (x - 3) / 2 = 1.
        // Outside the viewport the value is black with the alpha bits set.
        uint32_t want = inside ? one.At((x - 3) / 2, (y - 1) / 2) : f.a;
        EXPECT_EQ(t.At(x, y), want) << f.name << " " << x << "," << y;
      }
    }
    EXPECT_TRUE(t.GuardIntact());
  }
}

TEST(ScaleFrame, SmallerViewportSamplesTheNearestPixel) {
  Frame fr(8, 4, plat::PixelLayout::RGB565);
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 8; x++) fr.At(x, y) = uint16_t(x << 11 | y);
  Target t(kXrgb, 4, 2);
  ASSERT_TRUE(plat::ScaleFrame(fr.s(), t.View(), {0, 0, 4, 2}));
  for (int y = 0; y < 2; y++)
    for (int x = 0; x < 4; x++) {
      // At half size target column x must show source column 2 * x. For x = 3 that is column 6,
      // whose red 6 widens to 6 << 3 | 6 >> 2 = 49.
      uint32_t r5 = uint32_t(2 * x), b5 = uint32_t(2 * y);
      EXPECT_EQ(t.At(x, y), (r5 << 3 | r5 >> 2) << 16 | (b5 << 3 | b5 >> 2)) << x << "," << y;
    }
}

// The widening rule written out: each channel's top bits repeated below its own.
uint32_t Widened(uint16_t p, plat::PixelLayout layout, uint32_t alpha) {
  const bool is565 = layout == plat::PixelLayout::RGB565;
  // RGB555 needs the mask on red to drop the unused bit 15; in RGB565 the shift alone leaves 5
  // bits.
  uint32_t r5 = is565 ? p >> 11 : (p >> 10) & 31, b5 = p & 31;
  uint32_t g = is565 ? (p >> 5) & 63 : (p >> 5) & 31;
  // Repeating the top bits makes full intensity reach 255: 31 << 3 | 31 >> 2 = 248 | 7. A plain
  // shift would stop at 248.
  uint32_t r8 = r5 << 3 | r5 >> 2, b8 = b5 << 3 | b5 >> 2;
  uint32_t g8 = is565 ? g << 2 | g >> 4 : g << 3 | g >> 2;
  return alpha | r8 << 16 | g8 << 8 | b8;
}

// Every 16-bit value through every kernel this machine has, then random rows of every
// length up to a few vectors from odd starting points, with the words around each row untouched.
TEST(WidenRow, EveryKernelFollowsTheRuleInBothLayouts) {
  // The fixed seed gives the same lengths, offsets and pixels on every run, so a failure can be
  // repeated.
  std::mt19937 rng(20260103);
  std::vector<uint16_t> all(65536);
  for (uint32_t v = 0; v < 65536; ++v) all[v] = uint16_t(v);
  for (plat::WidenKernel k : {plat::WidenKernel::Plain, plat::WidenKernel::Sse2, plat::WidenKernel::Avx2,
                            plat::WidenKernel::Simd128}) {
    // Kernels this machine cannot run are skipped; the check for Plain at the end makes sure that
    // at least one was tested.
    if (!plat::WidenKernelAvailable(k)) continue;
    SCOPED_TRACE(int(k));
    for (plat::PixelLayout layout : {plat::PixelLayout::RGB565, plat::PixelLayout::RGB555}) {
      for (uint32_t alpha : {0u, 0xFF000000u}) {
        std::vector<uint32_t> out(all.size());
        ASSERT_TRUE(plat::WidenRowToXrgbWith(k, all.data(), out.data(), int32_t(all.size()), layout, alpha));
        for (uint32_t v = 0; v < 65536; ++v)
          ASSERT_EQ(out[v], Widened(uint16_t(v), layout, alpha)) << std::hex << v << " layout " << int(layout);
        for (int32_t n = 0; n <= 70; ++n) {
          // Starting 0 to 6 pixels into the buffers gives the kernels pointers that are not
          // aligned to a vector.
          const int32_t at = int32_t(rng() % 7);
          std::vector<uint16_t> src(size_t(n) + at + 1);
          for (uint16_t& p : src) p = uint16_t(rng());
          // The words before at and the one at at + n keep 0xDEADBEEF unless a kernel writes
          // outside its n pixels, for instance by storing a whole vector for a short tail.
          std::vector<uint32_t> dst(size_t(n) + at + 2, 0xDEADBEEF);
          ASSERT_TRUE(plat::WidenRowToXrgbWith(k, src.data() + at, dst.data() + at, n, layout, alpha));
          for (int32_t i = 0; i < at; ++i) ASSERT_EQ(dst[i], 0xDEADBEEFu) << n;
          for (int32_t i = 0; i < n; ++i) ASSERT_EQ(dst[at + i], Widened(src[at + i], layout, alpha)) << n << " " << i;
          ASSERT_EQ(dst[at + n], 0xDEADBEEFu) << n;
        }
        uint32_t untouched = 0x12345678;
        // A negative count is accepted as nothing to do: the call reports success and writes no
        // word.
        ASSERT_TRUE(plat::WidenRowToXrgbWith(k, all.data(), &untouched, -5, layout, alpha));
        EXPECT_EQ(untouched, 0x12345678u);
      }
    }
  }
  EXPECT_TRUE(plat::WidenKernelAvailable(plat::WidenKernel::Plain));
}

// The scaler's own XRGB and ARGB windows, whole rows and scaled, agree with the rule.
TEST(ScaleFrame, RandomFramesWidenByTheRule) {
  std::mt19937 rng(7);
  for (plat::PixelLayout layout : {plat::PixelLayout::RGB565, plat::PixelLayout::RGB555}) {
    for (const Format& f : {kXrgb, kArgb}) {
      Frame fr(37, 5, layout);
      for (uint16_t& p : fr.px) p = uint16_t(rng());
      Target t(f, 37, 5);
      ASSERT_TRUE(plat::ScaleFrame(fr.s(), t.View(), {0, 0, 37, 5}));
      Target big(f, 74, 10);
      ASSERT_TRUE(plat::ScaleFrame(fr.s(), big.View(), {0, 0, 74, 10}));
      for (int y = 0; y < 5; y++)
        for (int x = 0; x < 37; x++) {
          uint32_t want = Widened(fr.At(x, y), layout, f.a);
          EXPECT_EQ(t.At(x, y), want) << f.name << " " << x << "," << y;
          // The lower right pixel of each 2 x 2 block is read, which is the repeated column in the
          // repeated row.
          EXPECT_EQ(big.At(2 * x + 1, 2 * y + 1), want) << f.name << " " << x << "," << y;
        }
      EXPECT_TRUE(t.GuardIntact() && big.GuardIntact());
    }
  }
}

// A viewport reaching past the target, a huge or negative one, an empty frame: everything
// stays inside the target; what lies off the viewport is black.
TEST(ScaleFrame, ViewportsOffTheTargetStayInside) {
  // The first viewport covers the whole target and the second only its corner. In the third x + w
  // does not fit in 32 bits; the fourth ends at -1, just short of the target.
  const plat::Viewport cases[] = {
      {-5, -3, 20, 12}, {10, 7, 20, 12}, {INT32_MAX - 2, 0, INT32_MAX, 5}, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
      {0, 0, 0, 0},     {0, 0, -4, 3},
  };
  for (const plat::Viewport& v : cases) {
    for (const Format& f : {kXrgb, k565}) {
      Frame fr(4, 3, plat::PixelLayout::RGB565);
      for (uint16_t& p : fr.px) p = 0xFFFF;
      Target t(f, 12, 8);
      ASSERT_TRUE(plat::ScaleFrame(fr.s(), t.View(), v));
      EXPECT_TRUE(t.GuardIntact()) << v.x << "," << v.y << " " << v.w << "x" << v.h;
      // The sums are made in 64 bits because INT32_MAX - 2 + INT32_MAX would overflow an int. The
      // frame is all white, so the corner pixel is black exactly when the viewport misses it.
      bool cornerInside = v.w > 0 && v.h > 0 && v.x <= 0 && v.y <= 0 && int64_t{v.x} + v.w > 0 && int64_t{v.y} + v.h > 0;
      EXPECT_EQ(t.At(0, 0) == f.a, !cornerInside) << v.x << "," << v.y;
    }
  }
  const plat::Surface empty;  // no pixels
  Target t(kXrgb, 4, 4);
  // A surface without pixels is no error: the call succeeds and the target is painted black.
  EXPECT_TRUE(plat::ScaleFrame(empty, t.View(), {0, 0, 4, 4}));
  EXPECT_EQ(t.At(3, 3), 0u);
  Format packed24 = {"RGB24", 3, 0xFF0000, 0xFF00, 0xFF, 0};
  Target odd(packed24, 4, 4);
  // Three bytes per pixel is refused with false, even for an empty frame.
  EXPECT_FALSE(plat::ScaleFrame(empty, odd.View(), {0, 0, 4, 4}));
}

}  // namespace
