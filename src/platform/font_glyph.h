// SPDX-License-Identifier: Zlib
// Glyph rasterising with FreeType: faces opened once, strikes (a face at one size and
// style) with their cache of bilevel glyph bitmaps. Used by platform/font only.
#pragma once
#include <cstdint>
#include <vector>

namespace plat {

struct FontStrike;

// One cached glyph: coverage 0/1 per pixel, placed relative to the pen on the baseline
// (left to the right, top downwards, so usually negative).
struct Glyph {
  int16_t left = 0, top = 0, w = 0, h = 0;
  int32_t advance = 0;  // hinted, unrotated, whole pixels (bold synthesis included)
  std::vector<uint8_t> px;
};

struct FaceMetrics {
  int32_t unitsPerEm, winAscent, winDescent;
  int32_t underlinePos, underlineThick;  // font units, position of the stroke's centre
  bool bold, italic;                     // the face's own style
};

// Metrics of a face file; false when FreeType cannot open it.
bool GetFaceMetrics(const char* file, int32_t index, FaceMetrics* m);
// True when the face's only character map is the Microsoft symbol encoding.
bool FaceIsSymbolOnly(const char* file, int32_t index);
// The strike for these settings (shared and kept for the whole run); nullptr on failure.
FontStrike* GetStrike(const char* file, int32_t index, int32_t ppem, bool bold, bool italic,
                      int32_t escapement);
// Frees every strike not in `kept` with its glyphs, then the faces no kept strike uses, and
// FreeType itself once no face is left.
void ReleaseStrikesExcept(const std::vector<const FontStrike*>& kept);
// The glyph for a Unicode character (control characters give the face's .notdef);
// U+F0xx falls back to U+00xx when the face lacks it.
const Glyph& StrikeGlyph(FontStrike* strike, uint32_t codepoint);
// Glyphs rendered since start, for the cache test.
uint64_t GlyphRenderCount();
// Closes every face and strike and FreeType itself (the fonts' reset); the count goes to 0.
void FreeGlyphCache();
// For the reset test: whether no library, face or strike is held and nothing was rendered.
bool GlyphCacheIsFresh();

}  // namespace plat
