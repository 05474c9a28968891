// SPDX-License-Identifier: Zlib
// The plain layout, the reveal and the pieces both layouts share. Characters are measured
// and drawn one at a time through the text context, into the Font object.
#include "draw/layout.h"

#include <algorithm>
#include <cstring>

#include "draw/blit.h"
#include "draw/objects.h"
#include "draw/screen.h"
#include "draw/text.h"
#include "system/shell.h"
#include "system/textenc.h"

namespace koDraw {

// Splits a message into characters, places them left to right with wrapping inside a box, and
// records each kept character's rectangle while drawing it into the Font object. LayoutTextCp932
// does this through LayoutChars, CharExtent and DrawPlainChar; RevealText later copies those
// rectangles to the screen, more of them as time passes. The two halves meet only in layoutState
// and the Font object, so a layout must come before its reveal, and a new layout replaces the
// previous message.
LayoutState layoutState;
// The names the public headers give its members.
decltype(layoutState.revealCount)& revealCount = layoutState.revealCount;
decltype(layoutState.revealTimer)& revealTimer = layoutState.revealTimer;
decltype(layoutState.textAutoCopy)& textAutoCopy = layoutState.textAutoCopy;
decltype(layoutState.textRectCount)& textRectCount = layoutState.textRectCount;
decltype(layoutState.textRects)& textRects = layoutState.textRects;

const char* const hangingChars[kHangingCharCount] = {
    "\x81\x41", "\x81\x42", "\x81\x43", "\x81\x44", "\x81\x45", "\x81\x63", "\x81\x64", "\x81\x68",
    "\x81\x66", "\x81\x69", "\x81\x76", ",",        ".",        "\x81\x40", " ",
};

static uint32_t Guarded(uint32_t c) {
  // 0x0F0F0F becomes 0x101010, but 0x000010 stays, since one channel reaches 16. ShrinkText counts
  // a zero pixel as uncovered, so text whose colour converted to zero would drop out of the smooth
  // layout.
  return ((c & 0xFF) < 16 && ((c >> 8) & 0xFF) < 16 && ((c >> 16) & 0xFF) < 16) ? 0x101010 : c;
}

void GuardTextColors() {
  textColor = Guarded(textColor);
  textBackColor = Guarded(textBackColor);
}

LayoutChars::LayoutChars(int32_t left, int32_t top, const char* t)
    : text(t), len(t ? static_cast<int32_t>(strlen(t)) : 0) {
  GuardTextColors();
  textRects[0].left = left;
  textRects[0].top = top;
  textRectCount = 1;
}

int32_t TakeChar(const char* text, int32_t len, int32_t i, char ch[3]) {
  auto b = static_cast<uint8_t>(text[i]);
  // CP932 lead bytes; the values between the two ranges, such as half-width katakana, are
  // single-byte characters.
  bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
  // A lead byte that ends the text stands alone rather than take the terminator along.
  if (lead && i + 1 < len) {
    ch[0] = text[i];
    ch[1] = text[i + 1];
    ch[2] = 0;
    return 2;
  }
  ch[0] = text[i];
  ch[1] = 0;
  return 1;
}

bool LayoutChars::Next() {
  if (++i >= len) return false;
  chLen = TakeChar(text, len, i, ch);
  i += chLen - 1;
  lineFeed = IsLineFeed(ch);
  return true;
}

plat::Size CharExtent(const char* ch, int32_t chLen) {
  plat::Size sz{0, 0};
  if (textDC) plat::GetTextExtentPoint32(textDC, ch, chLen, &sz);
  return sz;
}

bool IsHangingChar(const char* ch) {
  for (const char* h : hangingChars)
    if (strcmp(h, ch) == 0) return true;
  return false;
}

bool IsLineFeed(const char* ch) { return ch[0] == '\n' && ch[1] == 0; }

static void TextColorNow(uint32_t color) {
  if (textDC) textDC->textColor = color;
}

// One character of the plain layout with its shadow and thickening, cell top-left (x, y).
static void DrawPlainChar(int32_t x, int32_t y, const char* ch, int32_t flags) {
  if (flags & kTextShadow) {
    // The shadow goes down first so that the face covers it where they overlap.
    TextColorNow(textBackColor);
    PutTextCp932(x + ((flags & kTextThickX) ? 2 : 1), y + ((flags & kTextThickY) ? 2 : 1), ch);
  }
  TextColorNow(textColor);
  PutTextCp932(x, y, ch);
  if (flags & kTextThickX) PutTextCp932(x + 1, y, ch);
  if ((flags & kTextThickX) && (flags & kTextThickY)) PutTextCp932(x + 1, y + 1, ch);
  if (flags & kTextThickY) PutTextCp932(x, y + 1, ch);
}

static void CoverInBox(int32_t right, int32_t bottom) {
  textRects[0].right = std::max(textRects[0].right, right);
  textRects[0].bottom = std::max(textRects[0].bottom, bottom);
}

int32_t LayoutEdge(int32_t v) { return std::clamp(v, -(1 << 28), 1 << 28); }

void LayoutText(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text, int32_t flags) {
  LayoutTextCp932(left, top, right, bottom, koSystem::TextIn(text), flags);
}

void LayoutTextCp932(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text,
                     int32_t flags) {
  left = LayoutEdge(left), top = LayoutEdge(top), right = LayoutEdge(right), bottom = LayoutEdge(bottom);
  CloseTextContext();
  ClearObject(kFontObject);
  OpenTextContext(ObjectSurface(kFontObject), kTextOnFontObject);
  if (textDC) textDC->bkMode = plat::BK_TRANSPARENT;

  int32_t x = left, y = top;
  int32_t lineHeight = (flags & 0xFF) + fontHeight;
  for (LayoutChars c(left, top, text); c.Next();) {
    int32_t cx = 0, cy = 0;
    if (!c.lineFeed) {
      plat::Size sz = CharExtent(c.ch, c.chLen);
      cx = sz.cx;
      cy = sz.cy;
      // The cell grows by what DrawPlainChar adds: a 16-pixel character with shadow and X
      // thickening takes 18, matching the shadow's offset of 2.
      if (flags & kTextShadow) ++cx, ++cy;
      if (flags & kTextThickX) ++cx;
      if (flags & kTextThickY) ++cy;
    }
    if (textRectCount >= kTextRectCount) break;  // the table is full: the rest is not laid out
    // Provisional until textRectCount is raised below; after a line feed, a hanging or a refused
    // character the next one overwrites this entry.
    textRects[textRectCount] = {x, y, x + cx, y + cy};
    x += cx;
    // Not reset at a new line, so one tall character also spaces the lines after it.
    lineHeight = std::max(lineHeight, cy);
    // A character ending exactly on the right edge still fits: with right at 100, x may reach 100
    // but not 101.
    if (right < x || c.lineFeed) {
      bool hangs = right < x && IsHangingChar(c.ch);
      if (hangs) {
        DrawPlainChar(x - cx, y, c.ch, flags);
        CoverInBox(x, y + cy);
      } else if (!c.lineFeed) {
        // Too wide for a line of its own: every further line would refuse it too.
        if (x - cx == left) break;
        // For a two-byte character at 4 and 5, i goes from 5 back to 3, and Next takes it again
        // from 4 on the new line.
        c.GiveBack();
      }
      x = left;
      y += lineHeight;
      // Tested only after a line ends, so the first line is laid out however low the box is.
      if (y + lineHeight >= bottom) break;
    } else {
      ++textRectCount;
      DrawPlainChar(x - cx, y, c.ch, flags);
      CoverInBox(x, y + cy);
    }
  }
  CloseTextContext();
  if (textAutoCopy == 1)
    Draw(textRects[0].left, textRects[0].top, kFontObject, textRects[0].left, textRects[0].top,
         textRects[0].right, textRects[0].bottom);
  OpenTextContext(backBuffer, kTextOnBackBuffer);
  revealCount = 0;
  revealTimer = 0;
  // The setting lasts for one layout: PrepareText clears it just before, and it is back to 1 here.
  textAutoCopy = 1;
}

void PrepareText(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text, int32_t flags) {
  textAutoCopy = 0;
  LayoutTextCp932(left, top, right, bottom, koSystem::TextIn(text), flags);
}

static void CopyRect(const TextRect& r) { Draw(r.left, r.top, kFontObject, r.left, r.top, r.right, r.bottom); }

int32_t RevealText(float interval) {
  if (interval == 0 || revealCount > textRectCount) {
    CopyRect(textRects[0]);
    // One past the count marks the message as finished, so later calls keep copying the whole box
    // and returning 1.
    revealCount = textRectCount + 1;
  } else {
    // Every character revealed so far is copied again on each call, not just the newest.
    for (int32_t k = 1; k < revealCount && k < kTextRectCount; ++k) CopyRect(textRects[k]);
  }
  if (revealCount > textRectCount) return 1;
  revealTimer += koSystem::frameTime;
  if (interval <= revealTimer) {
    // At most one step per call, however long the frame. Three characters give a textRectCount of
    // 4: the first step shows nothing, steps two to four add one character each, and the fifth
    // leads to the whole box on the next call.
    if (revealCount <= textRectCount) ++revealCount;
    revealTimer = 0;
  }
  return 0;
}

}  // namespace koDraw
