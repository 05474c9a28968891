// SPDX-License-Identifier: Zlib
// Fonts and text on a drawing context: the face list, font creation from a LOGFONTA-style
// record, one-line text, cell extents and boxed (word-wrapped) text. Texts are code page
// bytes (CP932 for charset 128); glyphs come bilevel and hinted from FreeType, cached.
#pragma once
#include <cstdint>
#include "platform/dc.h"

namespace plat {

// The LOGFONTA layout (60 bytes); only height, escapement, weight, italic, underline,
// charset and face name are looked at.
struct LogFont {
  int32_t height;          // > 0: cell height in pixels; < 0: em size; 0: kDefaultCellHeight
  int32_t width;
  int32_t escapement;      // tenths of a degree, counter-clockwise
  int32_t orientation;
  int32_t weight;          // 0 = 400; 600 and more is bold
  uint8_t italic, underline, strikeOut, charSet;
  uint8_t outPrecision, clipPrecision, quality, pitchAndFamily;
  char faceName[32];       // zero-terminated, in the charset's code page
};
static_assert(sizeof(LogFont) == 60, "LOGFONTA layout");

constexpr uint8_t ANSI_CHARSET = 0;
constexpr uint8_t SYMBOL_CHARSET = 2;
constexpr uint8_t SHIFTJIS_CHARSET = 128;
constexpr int32_t kDefaultCellHeight = 16;
// Cells are held to this height, the largest surface side.
constexpr int32_t kMaxCellHeight = 32768;

enum : uint32_t {
  DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_WORDBREAK = 0x10,
  DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800,
};

struct Size {
  int32_t cx, cy;
};

struct FontStrike;  // platform/font_glyph: a face at one size and style

// A created font. Fonts with equal records share one object; each create is one reference.
struct Font {
  LogFont logFont;
  FontStrike* strike = nullptr;  // nullptr when no face could be loaded at all
  int32_t ppem = 0, ascent = 0, cellHeight = 0;
  int32_t underlineTop = 0, underlineHeight = 1;  // from the cell's top
  uint8_t decodeCharSet = SHIFTJIS_CHARSET;
  bool boldSynth = false;  // widened by 1 px, advances + 1
  int32_t refs = 0;
};

// Reports every installed scalable family once, in a stable order (by CP932 name), with the
// charset it covers (128 Japanese, 2 symbol, 0 other); proc returns false to stop.
// Returns the number of reports made.
using FontEnumProc = bool (*)(const char* faceName, uint8_t charSet, void* user);
int32_t EnumFonts(FontEnumProc proc, void* user);
// Test hook: EnumFonts reports these count faces instead (count < 0: the installed ones).
void SetFontListForTests(const char* const* names, const uint8_t* charSets, int32_t count);
// Back to the process start (tests): every font, face, strike and glyph freed, the face
// list and the test list forgotten. No context may still hold a font.
void ResetFonts();
// For the reset test: whether every font, face, strike, match and list is gone.
bool FontsStateIsFresh();

// The font a record asks for: the matched face, or a substitute when the name is not
// installed. nullptr only when the system has no usable face at all.
Font* CreateFontIndirect(const LogFont& lf);
void DeleteFont(Font* font);
// Frees the cached fonts nobody holds, with the strikes, glyphs and faces only they used;
// called when the library releases its fonts.
void ReleaseUnusedFonts();
// Puts font into the context and returns the one it displaced (nullptr: the default face).
Font* SelectFont(Dc* dc, Font* font);

// One line at (x, y), the first cell's top-left there; line feeds are not interpreted.
// Draws in dc->textColor, with the cells filled in dc->bkColor when dc->bkMode is opaque.
bool TextOut(Dc* dc, int32_t x, int32_t y, const char* text, int32_t len);
// (sum of advances, cell height) of the text in the context's font.
bool GetTextExtentPoint32(Dc* dc, const char* text, int32_t len, Size* size);
// Word-wrapped text inside rect (len < 0: zero-terminated). DT_CENTER / DT_RIGHT align the
// lines; DT_CALCRECT draws nothing and moves rect's bottom (and right, for a wider word).
// Prefix characters are never interpreted. Returns the height of the text.
int32_t DrawText(Dc* dc, const char* text, int32_t len, Rect* rect, uint32_t format);

// What a font resolved to, for tests and the log: family and file in UTF-8.
struct FontFacts {
  char family[64];
  char file[256];
  bool italicSynth;
  bool operator==(const FontFacts&) const = default;
};
bool GetFontFacts(const Font* font, FontFacts* facts);

}  // namespace plat
