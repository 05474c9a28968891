// SPDX-License-Identifier: Zlib
// Boxed text: word-wrapped lines inside a rectangle. Breaks fall after spaces and before and
// after every two-byte character; a line never starts with closing punctuation or ends
// with an opening bracket; a Latin word wider than the box stays whole on its line.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/font.h"
#include "platform/font_decode.h"
#include "platform/font_glyph.h"
#include "platform/font_text.h"

namespace plat {

namespace {

struct Unit {
  int32_t pos, len;  // bytes in the text
  int32_t width;
  uint32_t cp;
  bool wide;         // a two-byte character
  bool space;
  bool hardBreak;    // "\n", "\r\n" or a lone "\r" (len covers both bytes of "\r\n")
};

bool NoLineStart(uint32_t c) {
  static const char16_t kClosing[] =
      u"、。，．・：；？！゛゜ヽヾゝゞ々ー）」』〕］｝〉》】’”…‥ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
      u"｡｣､･ｧｨｩｪｫｬｭｮｯｰ)]},.!?:;%";
  for (const char16_t* p = kClosing; *p; ++p)
    if (*p == c) return true;
  return false;
}

bool NoLineEnd(uint32_t c) {
  static const char16_t kOpening[] = u"（「『〔［｛〈《【‘“｢([{\\$";
  for (const char16_t* p = kOpening; *p; ++p)
    if (*p == c) return true;
  return false;
}

// May a line end between a and b?
bool CanBreak(const Unit& a, const Unit& b) {
  if (!(a.space || a.wide || b.wide)) return false;
  if (b.space) return false;  // spaces stay with the line they end
  return !NoLineStart(b.cp) && !NoLineEnd(a.cp);
}

struct Line {
  int32_t first, end;  // units
  int32_t width;       // trailing spaces left out
};

}  // namespace

static int32_t DrawTextOrThrow(Dc* dc, const char* text, int32_t len, Rect* rect, uint32_t format);

// The unit and line tables grow with the text: without memory for them nothing is drawn.
int32_t DrawText(Dc* dc, const char* text, int32_t len, Rect* rect, uint32_t format) {
  try {
    return DrawTextOrThrow(dc, text, len, rect, format);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

static int32_t DrawTextOrThrow(Dc* dc, const char* text, int32_t len, Rect* rect, uint32_t format) {
  if (!dc || !text || !rect) return 0;
  Font* font = FontOf(dc);
  if (!font) return 0;
  if (len < 0) len = static_cast<int32_t>(strlen(text));
  const auto* bytes = reinterpret_cast<const uint8_t*>(text);

  static std::vector<Unit> units;  // kept between calls: no allocation once grown
  units.clear();
  for (int32_t i = 0; i < len;) {
    Unit u{i, 1, 0, 0, false, false, false};
    if (bytes[i] == '\n' || bytes[i] == '\r') {
      u.hardBreak = true;
      if (bytes[i] == '\r' && i + 1 < len && bytes[i + 1] == '\n') u.len = 2;
    } else {
      u.cp = DecodeChar(bytes + i, len - i, font->decodeCharSet, &u.len);
      u.wide = u.len == 2;
      u.space = bytes[i] == ' ';
      u.width = StrikeGlyph(font->strike, u.cp).advance;
    }
    units.push_back(u);
    i += u.len;
  }

  const bool wrap = (format & DT_WORDBREAK) != 0;
  const int64_t boxWidth = int64_t(rect->right) - rect->left;
  static std::vector<Line> lines;
  lines.clear();
  int32_t n = static_cast<int32_t>(units.size());
  for (int32_t k = 0; k <= n;) {
    int32_t start = k, lastBreak = -1;
    int64_t width = 0;
    bool overflow = false;
    while (k < n && !units[k].hardBreak) {
      if (k > start && wrap && CanBreak(units[k - 1], units[k])) {
        lastBreak = k;
        if (overflow) break;  // a word that did not fit ends at its first break
      }
      if (wrap && k > start && !units[k].space && width + units[k].width > boxWidth) {
        if (lastBreak > start) {
          k = lastBreak;
          break;
        }
        overflow = true;
      }
      width += units[k].width;
      ++k;
    }
    if (k > n) k = n;
    int32_t end = k;
    // A break at lastBreak cut the line short: recount its width.
    int64_t w = 0;
    int32_t trimmedEnd = end;
    while (trimmedEnd > start && units[trimmedEnd - 1].space) --trimmedEnd;
    for (int32_t j = start; j < trimmedEnd; ++j) w += units[j].width;
    lines.push_back({start, trimmedEnd, static_cast<int32_t>(std::min<int64_t>(w, INT32_MAX))});
    if (k < n && units[k].hardBreak) {
      ++k;
      if (k == n) break;  // a final line break opens no empty line
    } else if (k >= n) {
      break;
    }
  }

  const int64_t cell = font->cellHeight;
  // Sums in 64 bits, held to the int range: a tall cell or a long text cannot wrap them.
  auto held = [](int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
  };
  const int32_t height = held(static_cast<int64_t>(lines.size()) * cell);
  if (format & DT_CALCRECT) {
    int32_t widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    rect->bottom = held(int64_t(rect->top) + height);
    if (int64_t(rect->left) + widest > rect->right) rect->right = held(int64_t(rect->left) + widest);
    return height;
  }
  Surface* s = dc->surface;
  if (!s || !Pixels(s) || s->lost) return 0;
  Rect clip{std::max(rect->left, 0), std::max(rect->top, 0), std::min(rect->right, s->width),
            std::min(rect->bottom, s->height)};
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    int64_t y = rect->top + static_cast<int64_t>(li) * cell;
    if (y >= clip.bottom) break;
    int64_t x = rect->left;
    if (format & DT_CENTER)
      x = rect->left + (int64_t(boxWidth) - l.width) / 2;
    else if (format & DT_RIGHT)
      x = int64_t(rect->right) - l.width;
    x = held(x);
    if (l.end > l.first) {
      int32_t from = units[l.first].pos, to = units[l.end - 1].pos + units[l.end - 1].len;
      DrawRun(dc, font, static_cast<int32_t>(x), held(y), bytes + from, to - from, clip);
    }
  }
  return height;
}

}  // namespace plat
