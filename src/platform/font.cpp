// SPDX-License-Identifier: Zlib
// Font objects: a record is resolved once to a face, a size and synthesised styles and the
// result is kept, so that creating the same font again (every one-shot text) costs a lookup.
#include "platform/font.h"

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <new>
#include <unordered_map>
#include <vector>

#include "ko/cp932.h"
#include "platform/font_glyph.h"
#include "platform/font_list.h"
#include "platform/font_text.h"
#include "platform/fresh.h"

namespace plat {

namespace {


// Fonts by record: a one-shot text looks its font up every call, without allocating.
struct RecordKey {
  LogFont lf;
  bool operator==(const RecordKey& o) const { return memcmp(&lf, &o.lf, sizeof lf) == 0; }
};
struct RecordHash {
  size_t operator()(const RecordKey& k) const {
    const auto* p = reinterpret_cast<const uint8_t*>(&k.lf);
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < sizeof k.lf; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return static_cast<size_t>(h);
  }
};
// The fonts made, by record, and what was matched for each; ResetFonts makes this afresh.
struct FontCacheState {
  std::unordered_map<RecordKey, Font*, RecordHash> fonts = {};
  std::map<const Font*, FontFacts> factsOf = {};
  bool operator==(const FontCacheState&) const = default;
};
FontCacheState fontCacheState;
constexpr auto& fonts = fontCacheState.fonts;
constexpr auto& factsOf = fontCacheState.factsOf;

// At exit every cached font goes, held or not: nobody draws text after main returns.
struct FontsAtExit {
  ~FontsAtExit() {
    for (auto& entry : fonts) delete entry.second;
    fonts.clear();
    factsOf.clear();
  }
} fontsAtExit;

int32_t RoundDiv(int64_t num, int64_t den) {
  return static_cast<int32_t>(std::llround(static_cast<double>(num) / static_cast<double>(den)));
}

// The record with the bytes after the face name's terminator cleared, as the cache key.
RecordKey KeyOf(const LogFont& lf) {
  RecordKey k{lf};
  size_t n = strnlen(k.lf.faceName, sizeof k.lf.faceName - 1);
  memset(k.lf.faceName + n, 0, sizeof k.lf.faceName - n);
  return k;
}

Font* Resolve(const LogFont& lf) {
  char face[32];
  size_t n = strnlen(lf.faceName, sizeof face - 1);
  memcpy(face, lf.faceName, n);
  face[n] = 0;
  uint8_t cs = lf.charSet == ANSI_CHARSET || lf.charSet == SYMBOL_CHARSET ? lf.charSet : SHIFTJIS_CHARSET;
  char family[128] = "";
  const char* generic = nullptr;
  bool japanese = cs == SHIFTJIS_CHARSET;
  if (strcmp(face, KO_CP932("標準明朝")) == 0) {
    strcpy(family, "IPAMincho");
    generic = "serif";
    japanese = true;
  } else if (strcmp(face, KO_CP932("標準ゴシック")) == 0) {
    strcpy(family, "IPAGothic");
    generic = "sans-serif";
    japanese = true;
  } else if (!Cp932ToUtf8Text(face, family, sizeof family)) {
    family[0] = 0;  // an unreadable name gets the default face of the charset
  }
  bool bold = lf.weight >= 600;
  FaceChoice choice;
  if (!MatchFace(family, generic, bold, lf.italic != 0, japanese, &choice)) return nullptr;
  FaceMetrics m;
  if (!GetFaceMetrics(choice.file, choice.index, &m)) return nullptr;

  auto* f = new (std::nothrow) Font;
  if (!f) return nullptr;
  f->logFont = lf;
  f->decodeCharSet = cs;
  int32_t h = lf.height == 0 ? kDefaultCellHeight : lf.height;
  int32_t winTotal = m.winAscent + m.winDescent;
  if (h > 0) {
    f->ppem = RoundDiv(static_cast<int64_t>(h) * m.unitsPerEm, winTotal);
    if (f->ppem < 1) f->ppem = 1;
    f->ascent = RoundDiv(static_cast<int64_t>(m.winAscent) * f->ppem, m.unitsPerEm);
    // No surface is taller than this; a larger cell would only overflow the sums below it.
    f->cellHeight = std::min(h, kMaxCellHeight);
  } else {
    f->ppem = h == INT32_MIN ? INT32_MAX : -h;
    if (f->ppem > 4096) f->ppem = 4096;  // beyond any surface; keeps the rasteriser sane
    f->ascent = RoundDiv(static_cast<int64_t>(m.winAscent) * f->ppem, m.unitsPerEm);
    f->cellHeight = f->ascent + RoundDiv(static_cast<int64_t>(m.winDescent) * f->ppem, m.unitsPerEm);
  }
  if (f->ppem > 4096) f->ppem = 4096;
  f->underlineHeight = RoundDiv(static_cast<int64_t>(m.underlineThick) * f->ppem, m.unitsPerEm);
  if (f->underlineHeight < 1) f->underlineHeight = 1;
  int32_t centre = f->ascent - RoundDiv(static_cast<int64_t>(m.underlinePos) * f->ppem, m.unitsPerEm);
  f->underlineTop = centre - f->underlineHeight / 2;
  if (f->underlineTop > f->cellHeight - f->underlineHeight) f->underlineTop = f->cellHeight - f->underlineHeight;
  if (f->underlineTop < 0) f->underlineTop = 0;
  int32_t esc = lf.escapement % 3600;
  if (esc < 0) esc += 3600;
  // Styles the matched face lacks are made from its outlines.
  f->boldSynth = bold && !m.bold;
  bool italicSynth = lf.italic && !m.italic;
  f->strike = GetStrike(choice.file, choice.index, f->ppem, f->boldSynth, italicSynth, esc);
  if (!f->strike) {
    delete f;
    return nullptr;
  }
  FontFacts facts{};
  snprintf(facts.family, sizeof facts.family, "%s", choice.family);
  snprintf(facts.file, sizeof facts.file, "%s", choice.file);
  facts.italicSynth = italicSynth;
  try {
    factsOf[f] = facts;
  } catch (const std::bad_alloc&) {
    delete f;  // the strike stays cached for the next attempt
    return nullptr;
  }
  return f;
}

}  // namespace

Font* CreateFontIndirect(const LogFont& lf) {
  RecordKey key = KeyOf(lf);
  auto it = fonts.find(key);
  Font* f = nullptr;
  if (it != fonts.end()) {
    f = it->second;
  } else {
    // Out of memory anywhere in the choice or the cache means no font: the caller's text
    // is not drawn, as with a face that cannot be found.
    try {
      f = Resolve(lf);
      if (!f) return nullptr;
      fonts[key] = f;
    } catch (const std::bad_alloc&) {
      if (f) {
        factsOf.erase(f);
        delete f;
      }
      return nullptr;
    }
  }
  ++f->refs;
  return f;
}

void DeleteFont(Font* font) {
  // The object stays cached for the next create of the same record.
  if (font && font->refs > 0) --font->refs;
}

void ReleaseUnusedFonts() {
  std::vector<const FontStrike*> kept;
  for (auto it = fonts.begin(); it != fonts.end();) {
    Font* f = it->second;
    if (f->refs > 0) {
      kept.push_back(f->strike);
      ++it;
      continue;
    }
    factsOf.erase(f);
    delete f;
    it = fonts.erase(it);
  }
  ReleaseStrikesExcept(kept);
}

Font* SelectFont(Dc* dc, Font* font) {
  Font* old = dc->font;
  dc->font = font;
  return old;
}

void ResetFonts() {
  ForgetDefaultFont();
  for (auto& entry : fonts) delete entry.second;
  Renew(fontCacheState);
  FreeGlyphCache();
  FreeFaceList();
}

bool FontsStateIsFresh() {
  return IsFresh(fontCacheState) && DefaultFontIsFresh() && GlyphCacheIsFresh() &&
         FaceListIsFresh();
}

bool GetFontFacts(const Font* font, FontFacts* facts) {
  auto it = factsOf.find(font);
  if (it == factsOf.end()) return false;
  *facts = it->second;
  return true;
}

}  // namespace plat
