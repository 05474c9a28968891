// SPDX-License-Identifier: Zlib
// One-line text: decoding, the opaque cell fill, cached glyphs written in the text colour,
// the underline, and the turned text of a font with an escapement.
#include "platform/font_text.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "ko/math.h"
#include "platform/font_decode.h"
#include "platform/font_glyph.h"
#include "platform/fresh.h"

namespace plat {

namespace {

// Text becomes 16-bit pixels here. TextOut and GetTextExtentPoint32 check their arguments and pick
// the font; RunWidth and DrawRun both decode with DecodeChar, fetch glyphs through StrikeGlyph and
// step by the same advances, so measured and drawn widths agree. DrawRun paints background, glyphs
// and underline in that order, later ones covering earlier. The drawing helpers write only inside
// the clip rectangle, which must itself lie inside the surface, because Row checks nothing.
inline uint16_t* Row(Surface* s, int32_t y) {
  return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(WritePixels(s)) + static_cast<ptrdiff_t>(y) * s->pitch);
}

// Edges in 64 bits: a pen far outside the surface never overflows on its way to the clip.
void FillRect(Surface* s, int64_t l, int64_t t, int64_t r, int64_t b, const Rect& clip, uint16_t px) {
  l = std::max<int64_t>(l, clip.left);
  t = std::max<int64_t>(t, clip.top);
  r = std::min<int64_t>(r, clip.right);
  b = std::min<int64_t>(b, clip.bottom);
  // A rectangle wholly outside the clip now has l >= r or t >= b, so nothing is written.
  for (int64_t y = t; y < b; ++y) {
    uint16_t* row = Row(s, static_cast<int32_t>(y));
    for (int64_t x = l; x < r; ++x) row[x] = px;
  }
}

void PutGlyph(Surface* s, const Glyph& g, int64_t x0, int64_t y0, const Rect& clip, uint16_t px) {
  // The clip is moved into glyph coordinates: with x0 = -3, clip.left = 0 and a width of 8,
  // columns 3 to 7 are drawn.
  int64_t gx0 = std::max<int64_t>(0, clip.left - x0), gx1 = std::min<int64_t>(g.w, clip.right - x0);
  int64_t gy0 = std::max<int64_t>(0, clip.top - y0), gy1 = std::min<int64_t>(g.h, clip.bottom - y0);
  for (int64_t gy = gy0; gy < gy1; ++gy) {
    const uint8_t* src = g.px.data() + gy * g.w;
    uint16_t* row = Row(s, static_cast<int32_t>(y0 + gy));  // indexed, x0 may lie left of it
    for (int64_t gx = gx0; gx < gx1; ++gx)
      if (src[gx]) row[x0 + gx] = px;
  }
}

// A double edge in the int range (NaN gives lo), so the conversion is defined.
int32_t ClampEdge(double v, int32_t lo, int32_t hi) {
  // Written as a negated test because each comparison with NaN is false.
  if (!(v > lo)) return lo;
  if (!(v < hi)) return hi;
  return static_cast<int32_t>(v);
}

// Fills the pixels whose centres lie in the parallelogram o + u*a + v*b, 0 <= u < 1, 0 <= v < 1.
void FillTurned(Surface* s, double ox, double oy, double ax, double ay, double bx, double by,
                const Rect& clip, uint16_t px) {
  double xs[4] = {ox, ox + ax, ox + bx, ox + ax + bx}, ys[4] = {oy, oy + ay, oy + by, oy + ay + by};
  int32_t l = ClampEdge(std::floor(*std::min_element(xs, xs + 4)), clip.left, clip.right);
  // The box may be a pixel too large, since the test of each pixel centre below decides.
  int32_t r = ClampEdge(std::ceil(*std::max_element(xs, xs + 4)) + 1, clip.left, clip.right);
  int32_t t = ClampEdge(std::floor(*std::min_element(ys, ys + 4)), clip.top, clip.bottom);
  int32_t b = ClampEdge(std::ceil(*std::max_element(ys, ys + 4)) + 1, clip.top, clip.bottom);
  double det = ax * by - ay * bx;
  // Text without width makes a zero vector and so no area; this also keeps the division below
  // defined.
  if (det == 0) return;
  for (int32_t y = t; y < b; ++y) {
    for (int32_t x = l; x < r; ++x) {
      double px0 = x + 0.5 - ox, py0 = y + 0.5 - oy;
      // Solves for the position along each side: with a = (10, 0), b = (0, 20) and a centre 5, 5
      // from the corner, det is 200, u = 0.5 and v = 0.25.
      double u = (px0 * by - py0 * bx) / det, v = (ax * py0 - ay * px0) / det;
      if (u >= 0 && u < 1 && v >= 0 && v < 1) Row(s, y)[x] = px;
    }
  }
}

// The default font, made on first use; ForgetDefaultFont makes this afresh.
struct DefaultFontState {
  Font* defaultFont = nullptr;
  // Remembers a failure as well, so a missing default face is not looked up for every text call.
  bool defaultFontTried = false;
  bool operator==(const DefaultFontState&) const = default;
};
DefaultFontState defaultFontState;
constexpr auto& defaultFont = defaultFontState.defaultFont;
constexpr auto& defaultFontTried = defaultFontState.defaultFontTried;

Font* DefaultFont() {
  if (!defaultFontTried) {
    defaultFontTried = true;
    LogFont lf{};
    lf.charSet = SHIFTJIS_CHARSET;
    defaultFont = CreateFontIndirect(lf);
  }
  return defaultFont;
}

}  // namespace

void ForgetDefaultFont() { Renew(defaultFontState); }

bool DefaultFontIsFresh() { return IsFresh(defaultFontState); }

Font* FontOf(const Dc* dc) { return dc->font ? dc->font : DefaultFont(); }

// DecodeChar uses at least one byte even for a broken sequence, so the loop always ends.
int32_t RunWidth(Font* font, const uint8_t* text, int32_t len) {
  int64_t w = 0;
  for (int32_t i = 0; i < len;) {
    int32_t used = 1;
    uint32_t cp = DecodeChar(text + i, len - i, font->decodeCharSet, &used);
    w += StrikeGlyph(font->strike, cp).advance;
    i += used;
  }
  // The sum is kept in 64 bits and capped, so a very long run cannot wrap to a negative width.
  return static_cast<int32_t>(std::min<int64_t>(w, INT32_MAX));
}

// Expects a font and a surface with pixels; TextOut checks both before calling.
void DrawRun(Dc* dc, Font* font, int32_t x, int32_t y, const uint8_t* text, int32_t len, const Rect& clip) {
  Surface* s = dc->surface;
  if (clip.left >= clip.right || clip.top >= clip.bottom) return;
  uint16_t fg = ColorToPixel(dc->textColor, s->layout);
  uint16_t bg = ColorToPixel(dc->bkColor, s->layout);
  // The width is needed before any glyph is drawn, because an opaque background laid down
  // afterwards would cover them.
  int64_t width = RunWidth(font, text, len);
  // Whole turns drop out, so 3600 takes the straight path and 4500 is drawn as 900.
  int32_t esc = font->logFont.escapement % 3600;
  if (esc == 0) {
    if (dc->bkMode == BK_OPAQUE) FillRect(s, x, y, x + width, int64_t(y) + font->cellHeight, clip, bg);
    // Glyph tops are relative to the baseline: y = 10 with ascent 12 puts it at 22, and a top of
    // -9 starts the glyph at row 13.
    int64_t pen = x, base = int64_t(y) + font->ascent;
    for (int32_t i = 0; i < len;) {
      int32_t used = 1;
      uint32_t cp = DecodeChar(text + i, len - i, font->decodeCharSet, &used);
      const Glyph& g = StrikeGlyph(font->strike, cp);
      // Blank glyphs have no pixels to place and only move the pen.
      if (g.w) PutGlyph(s, g, pen + g.left, base + g.top, clip, fg);
      pen += g.advance;
      i += used;
    }
    if (font->logFont.underline)
      FillRect(s, x, int64_t(y) + font->underlineTop, x + width,
               int64_t(y) + font->underlineTop + font->underlineHeight, clip, fg);
    return;
  }
  // Turned text: the pen runs along d = (cos, -sin) on screen, "down" in the cell is n.
  double a = esc / 10.0 * 3.14159265358979323846 / 180.0;
  // At 900 d is (0, -1) and n is (1, 0): the text climbs the screen and the cell's lower side
  // faces right.
  double dx = koMath::Cos(a), dy = -koMath::Sin(a), nx = koMath::Sin(a), ny = koMath::Cos(a);
  if (dc->bkMode == BK_OPAQUE)
    FillTurned(s, x, y, dx * width, dy * width, nx * font->cellHeight, ny * font->cellHeight, clip, bg);
  // Moves from the cell's corner down to the baseline, along n.
  double ox = x + nx * font->ascent, oy = y + ny * font->ascent, pen = 0;
  for (int32_t i = 0; i < len;) {
    int32_t used = 1;
    uint32_t cp = DecodeChar(text + i, len - i, font->decodeCharSet, &used);
    const Glyph& g = StrikeGlyph(font->strike, cp);
    // Each position is rounded from the start of the run, not from the previous glyph, so rounding
    // errors do not add up along the line.
    int64_t gx = ClampEdge(std::round(ox + dx * pen), INT32_MIN, INT32_MAX);
    int64_t gy = ClampEdge(std::round(oy + dy * pen), INT32_MIN, INT32_MAX);
    if (g.w) PutGlyph(s, g, gx + g.left, gy + g.top, clip, fg);
    pen += g.advance;
    i += used;
  }
  if (font->logFont.underline)
    FillTurned(s, x + nx * font->underlineTop, y + ny * font->underlineTop, dx * width, dy * width,
               nx * font->underlineHeight, ny * font->underlineHeight, clip, fg);
}

bool TextOut(Dc* dc, int32_t x, int32_t y, const char* text, int32_t len) {
  // A length of 0 is accepted: nothing is drawn and the call succeeds.
  if (!dc || !dc->surface || !Pixels(dc->surface) || dc->surface->lost || !text || len < 0) return false;
  Font* font = FontOf(dc);
  if (!font) return false;
  // Clipping to the whole surface meets the rule that the clip lies inside it.
  Rect clip{0, 0, dc->surface->width, dc->surface->height};
  DrawRun(dc, font, x, y, reinterpret_cast<const uint8_t*>(text), len, clip);
  return true;
}

// Measuring needs no surface. Empty text gives width 0 but still the full cell height.
bool GetTextExtentPoint32(Dc* dc, const char* text, int32_t len, Size* size) {
  if (!dc || !text || len < 0 || !size) return false;
  Font* font = FontOf(dc);
  if (!font) return false;
  size->cx = RunWidth(font, reinterpret_cast<const uint8_t*>(text), len);
  size->cy = font->cellHeight;
  return true;
}

}  // namespace plat
