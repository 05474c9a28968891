// SPDX-License-Identifier: Zlib
// One-shot text with a warm glyph cache next to rendering the same glyphs straight with
// FreeType every time (load, render, copy into the back buffer).
#include "ko/cp932.h"
#include "machine_info.h"
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <time.h>  // not <chrono>: its literals do not survive the CP932 execution set
#include <cstdio>
#include <cstring>
#include <vector>

#include "draw/blit.h"
#include "draw/objects.h"
#include "draw/pixelformat.h"
#include "draw/screen.h"
#include "draw/text.h"
#include "platform/font.h"
#include "platform/surface.h"

namespace {

// 20 characters, Japanese and Latin mixed, as the game's debug lines are.
const char* const kLine = KO_CP932("Lv.7 敵HP:42 あたった！！ok");
// Must hold the same text as kLine, or the two timings would compare different work. Its
// terminating zero ends the loop in FreeTypeStraight.
const char32_t kLineUtf32[] = U"Lv.7 敵HP:42 あたった！！ok";

// Returns seconds per call: seven rounds of n calls, of which the fastest counts, so a round
// slowed by other load drops out. n divides the elapsed time and must be positive.
double SecondsPer(int n, void (*fn)()) {
  double best = 1e9;
  for (int round = 0; round < 7; ++round) {
    timespec t0, t1;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    for (int i = 0; i < n; ++i) fn();
    clock_gettime(CLOCK_MONOTONIC, &t1);
    double s = ((t1.tv_sec - t0.tv_sec) + (t1.tv_nsec - t0.tv_nsec) * 1e-9) / n;
    best = std::min(best, s);
  }
  return best;
}

// Globals because SecondsPer takes a function without arguments; main must set both before
// FreeTypeStraight runs.
FT_Library library;
FT_Face face;

void Printf20() { koDraw::Printf(500, 200, "%s", kLine); }

void FreeTypeStraight() {
  plat::Surface* s = koDraw::backBuffer;
  const uint16_t white = 0xFFFF;
  int pen = 500, base = 200 + 10;
  for (size_t i = 0; kLineUtf32[i]; ++i) {
    // NO_BITMAP passes over bitmaps embedded in the font, so the outline is rasterised on every
    // call. A character that fails is skipped without moving the pen.
    if (FT_Load_Char(face, kLineUtf32[i], FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0) continue;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) continue;
    const FT_Bitmap& bm = face->glyph->bitmap;
    int x0 = pen + face->glyph->bitmap_left, y0 = base - face->glyph->bitmap_top;
    for (unsigned y = 0; y < bm.rows; ++y) {
      const uint8_t* row = bm.buffer + y * bm.pitch;
      // The surface pitch counts bytes, so the row is found through a byte pointer and x0 is then
      // added in 16-bit pixels.
      uint16_t* dst = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(plat::WritePixels(s)) + (y0 + y) * s->pitch) + x0;
      // One bit per pixel, leftmost in the highest bit: x = 10 reads row[1] shifted right by 5.
      for (unsigned x = 0; x < bm.width; ++x)
        if ((row[x >> 3] >> (7 - (x & 7))) & 1) dst[x] = white;
    }
    // The advance is in 1/64 pixel; adding 32 rounds to the nearest pixel, so 420 (6.56) moves the
    // pen by 7.
    pen += static_cast<int>((face->glyph->advance.x + 32) >> 6);
  }
}

}  // namespace

int main() {
  PrintMachineInfo();
  koDraw::screenWidth = 800;
  koDraw::screenHeight = 600;
  koDraw::backBuffer = plat::CreateSurface(800, 600, 0);
  for (int32_t o : {koDraw::kFontObject, koDraw::kFontBufferObject}) {
    koDraw::imageObjects[o].surface = plat::CreateSurface(800, 600, plat::DDSCAPS_SYSTEMMEMORY);
    koDraw::imageObjects[o].width = 800;
    koDraw::imageObjects[o].height = 600;
  }
  uint32_t r, g, b;
  plat::LayoutMasks(plat::PixelLayout::RGB565, &r, &g, &b);
  koDraw::derivePixelFormat(r, g, b);
  koDraw::clipRect = {0, 0, 800, 600};
  koDraw::InitFont();

  // The reference uses the very face and size the one-shot text resolves to.
  plat::LogFont lf{};
  lf.height = 12;
  lf.charSet = 128;
  strcpy(lf.faceName, KO_CP932("標準ゴシック"));
  plat::Font* font = plat::CreateFontIndirect(lf);
  plat::FontFacts facts{};
  if (!font || !plat::GetFontFacts(font, &facts)) {
    fprintf(stderr, "no face for the standard style\n");
    return 1;
  }
  // FreeType returns non-zero on error, so the chain stops at the first failing step. The size
  // comes from the font's ppem, not from the requested height of 12.
  if (FT_Init_FreeType(&library) || FT_New_Face(library, facts.file, 0, &face) ||
      FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(font->ppem))) {
    fprintf(stderr, "FreeType cannot open %s\n", facts.file);
    return 1;
  }

  Printf20();  // warms the glyph cache
  const int n = 20000;
  double ours = SecondsPer(n, Printf20);
  double reference = SecondsPer(n, FreeTypeStraight);
  printf("printf 20 characters, warm cache: %.2f us\n", ours * 1e6);
  printf("FreeType load, render, copy:      %.2f us\n", reference * 1e6);
  // Below 1 the cached text is faster: 2 us against 20 us prints 0.100.
  printf("ratio printf_20_warm_vs_freetype %.3f\n", ours / reference);
  // The face goes first, since FT_Done_FreeType also destroys the faces its library still owns.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return 0;
}
