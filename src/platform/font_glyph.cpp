// SPDX-License-Identifier: Zlib
// FreeType faces, strikes and the glyph cache. Glyphs are hinted and bilevel, so every
// pixel is either the text colour or untouched; a cached glyph is one map lookup.
#include "platform/font_glyph.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "ko/math.h"
#include "platform/fresh.h"

namespace plat {

// Faces are opened once per file and index, sized into strikes by GetStrike, and rasterised one
// character at a time by StrikeGlyph, which calls Render on a cache miss. Strikes of one font file
// share its FT_Face, so Render has to activate the strike's own size before loading. The face owns
// its size objects and the library owns the faces, which fixes the order of release. A strike
// pointer stays valid until ReleaseStrikesExcept drops that strike or FreeGlyphCache clears
// everything.
struct FontStrike {
  FT_Face face = nullptr;
  FT_Size size = nullptr;
  bool bold = false, italic = false;
  int32_t escapement = 0;
  std::unordered_map<uint32_t, Glyph> glyphs;
};

namespace {

// FreeType, its faces and the sized strikes with their glyphs; FreeGlyphCache makes this
// afresh.
struct GlyphState {
  // Null exactly while no face is held: OpenFace creates it first, and ReleaseStrikesExcept closes
  // it after the last face.
  FT_Library library = nullptr;
  std::map<std::pair<std::string, int32_t>, FT_Face> faces = {};  // nullptr: failed to open
  std::map<std::string, std::unique_ptr<FontStrike>> strikes = {};
  uint64_t renderCount = 0;
  bool operator==(const GlyphState&) const = default;
};
GlyphState glyphState;
constexpr auto& library = glyphState.library;
constexpr auto& faces = glyphState.faces;
constexpr auto& strikes = glyphState.strikes;
constexpr auto& renderCount = glyphState.renderCount;

// A file that fails to open is stored as nullptr and not tried again while its entry stays; a
// failed library start is not stored, so the next call retries it.
FT_Face OpenFace(const char* file, int32_t index) {
  if (!library && FT_Init_FreeType(&library) != 0) {
    library = nullptr;
    return nullptr;
  }
  auto key = std::make_pair(std::string(file), index);
  auto it = faces.find(key);
  if (it != faces.end()) return it->second;
  FT_Face face = nullptr;
  if (FT_New_Face(library, file, index, &face) != 0) face = nullptr;
  faces[key] = face;
  return face;
}

// The caller passes a glyph with zeroed sizes and advance, because each early return leaves the
// rest untouched: a failed load gives no advance, a failed render an advance without pixels.
void Render(FontStrike* s, uint32_t cp, Glyph* g) {
  ++renderCount;
  FT_Face face = s->face;
  FT_Activate_Size(s->size);
  FT_UInt gi = 0;
  if (cp >= 0x20 && cp != 0x7F) {
    gi = FT_Get_Char_Index(face, cp);
    // Symbol fonts may map their glyphs at either place: U+F041 is looked up as 0xF041 first, then
    // as 0x41.
    if (!gi && cp >= 0xF000 && cp <= 0xF0FF) gi = FT_Get_Char_Index(face, cp - 0xF000);
  }
  const FT_Int32 flags = FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP;
  // The transform stays on the shared face, so the last turned glyph's matrix must go before the
  // unrotated advance is read.
  FT_Set_Transform(face, nullptr, nullptr);
  if (FT_Load_Glyph(face, gi, flags) != 0) return;
  // Advances are in 64ths of a pixel, rounded to the nearest: 600 gives (600 + 32) >> 6 = 9.
  g->advance = static_cast<int32_t>((face->glyph->advance.x + 32) >> 6);
  if (s->escapement != 0) {
    // Escapement is in tenths of a degree and the matrix in 16.16 fixed point: 900 is a quarter
    // turn anticlockwise, with xx = 0 and yx = 65536.
    double a = s->escapement / 10.0 * 3.14159265358979323846 / 180.0;
    FT_Matrix m;
    m.xx = static_cast<FT_Fixed>(std::lround(koMath::Cos(a) * 65536.0));
    m.xy = static_cast<FT_Fixed>(std::lround(-koMath::Sin(a) * 65536.0));
    m.yx = static_cast<FT_Fixed>(std::lround(koMath::Sin(a) * 65536.0));
    m.yy = m.xx;
    FT_Set_Transform(face, &m, nullptr);
    if (FT_Load_Glyph(face, gi, flags) != 0) return;
  }
  if (s->italic) FT_GlyphSlot_Oblique(face->glyph);
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) return;
  const FT_Bitmap& bm = face->glyph->bitmap;
  int32_t w = static_cast<int32_t>(bm.width), h = static_cast<int32_t>(bm.rows);
  // Bold needs one more column for the last pixel's smear; a blank glyph such as a space keeps
  // width 0.
  int32_t extra = s->bold && w > 0 ? 1 : 0;
  g->left = static_cast<int16_t>(face->glyph->bitmap_left);
  // FreeType measures the top upwards from the baseline while rows here run downwards, hence the
  // sign.
  g->top = static_cast<int16_t>(-face->glyph->bitmap_top);
  g->w = static_cast<int16_t>(w + extra);
  g->h = static_cast<int16_t>(h);
  g->px.assign(static_cast<size_t>((w + extra) * h), 0);
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    uint8_t* out = g->px.data() + static_cast<size_t>(y * (w + extra));
    for (int32_t x = 0; x < w; ++x) {
      // One bit per pixel, highest bit first: x = 10 is bit 5 of byte 1.
      bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
      if (!on) continue;
      out[x] = 1;
      if (extra) out[x + 1] = 1;  // emboldening: the stem a pixel wider
    }
  }
  if (s->bold) g->advance += 1;
}

}  // namespace

bool GetFaceMetrics(const char* file, int32_t index, FaceMetrics* m) {
  FT_Face face = OpenFace(file, index);
  if (!face) return false;
  m->unitsPerEm = face->units_per_EM ? face->units_per_EM : 1000;
  m->winAscent = face->ascender;
  // FreeType gives the descender as negative below the baseline; here it is a positive distance.
  m->winDescent = -face->descender;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // Version 0xFFFF marks a face without an OS/2 table, which then keeps the ascender and descender
  // set above.
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    m->winAscent = os2->usWinAscent;
    m->winDescent = os2->usWinDescent;
  }
  // With no usable heights the em is split 8 to 2: 1000 units give 800 above and 200 below.
  if (m->winAscent + m->winDescent <= 0) {
    m->winAscent = m->unitsPerEm * 8 / 10;
    m->winDescent = m->unitsPerEm - m->winAscent;
  }
  m->bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  m->italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  m->underlinePos = face->underline_position;
  m->underlineThick = face->underline_thickness;
  if (m->underlineThick <= 0) m->underlineThick = m->unitsPerEm / 20;
  if (m->underlinePos == 0) m->underlinePos = -m->unitsPerEm / 10;
  return true;
}

bool FaceIsSymbolOnly(const char* file, int32_t index) {
  FT_Face face = OpenFace(file, index);
  return face && face->num_charmaps == 1 && face->charmaps[0]->encoding == FT_ENCODING_MS_SYMBOL;
}

FontStrike* GetStrike(const char* file, int32_t index, int32_t ppem, bool bold, bool italic,
                      int32_t escapement) {
  std::string key = std::string(file) + '\n' + std::to_string(index) + ' ' + std::to_string(ppem) + ' ' +
                    std::to_string(bold) + std::to_string(italic) + ' ' + std::to_string(escapement);
  auto it = strikes.find(key);
  if (it != strikes.end()) return it->second.get();
  FT_Face face = OpenFace(file, index);
  if (!face) return nullptr;
  auto s = std::make_unique<FontStrike>();
  s->face = face;
  s->bold = bold;
  s->italic = italic;
  s->escapement = escapement;
  if (FT_New_Size(face, &s->size) != 0) return nullptr;
  // FT_Set_Pixel_Sizes changes the face's active size, so without this call it would resize
  // another strike.
  FT_Activate_Size(s->size);
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem)) != 0) {
    FT_Done_Size(s->size);
    return nullptr;
  }
  FontStrike* raw = s.get();
  strikes[key] = std::move(s);
  return raw;
}

void ReleaseStrikesExcept(const std::vector<const FontStrike*>& kept) {
  auto isKept = [&](const FontStrike* s) { return std::find(kept.begin(), kept.end(), s) != kept.end(); };
  for (auto it = strikes.begin(); it != strikes.end();) {
    if (isKept(it->second.get())) {
      ++it;
      continue;
    }
    // The strike holds a bare pointer, so erasing it would not free the size.
    FT_Done_Size(it->second->size);
    it = strikes.erase(it);
  }
  for (auto it = faces.begin(); it != faces.end();) {
    bool used = false;
    // No strike has a null face, so entries for failed opens are dropped here too and those files
    // can be tried again.
    for (const auto& s : strikes) used = used || s.second->face == it->second;
    if (used) {
      ++it;
      continue;
    }
    if (it->second) FT_Done_Face(it->second);
    it = faces.erase(it);
  }
  if (faces.empty() && library) {
    FT_Done_FreeType(library);
    library = nullptr;
  }
}

// The reference to a cached glyph survives later insertions, but the fallback glyph at the end is
// overwritten by the next call that needs it, so use the result before asking for another.
const Glyph& StrikeGlyph(FontStrike* strike, uint32_t codepoint) {
  auto it = strike->glyphs.find(codepoint);
  if (it != strike->glyphs.end()) return it->second;
  try {
    Glyph& g = strike->glyphs[codepoint];
    try {
      Render(strike, codepoint, &g);
    } catch (const std::bad_alloc&) {
      // A half-filled entry left in the map would be returned as a finished glyph next time.
      strike->glyphs.erase(codepoint);
      throw;
    }
    return g;
  } catch (const std::bad_alloc&) {
  }
  // No memory to cache it: rendered into one glyph kept for this, whose pixels keep their
  // memory from call to call; without even that, the glyph keeps its advance and no pixels.
  static Glyph uncached;
  uncached.left = uncached.top = uncached.w = uncached.h = 0;
  uncached.advance = 0;
  try {
    Render(strike, codepoint, &uncached);
  } catch (const std::bad_alloc&) {
    uncached.w = uncached.h = 0;
  }
  return uncached;
}

uint64_t GlyphRenderCount() { return renderCount; }

void FreeGlyphCache() {
  strikes.clear();  // their sizes belong to the faces
  for (auto& entry : faces)
    if (entry.second) FT_Done_Face(entry.second);
  if (library) FT_Done_FreeType(library);
  Renew(glyphState);
}

bool GlyphCacheIsFresh() { return IsFresh(glyphState); }

}  // namespace plat
