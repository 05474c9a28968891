// SPDX-License-Identifier: Zlib
// The smooth layout. Coordinates in the Font buffer object are twice the screen's; each
// piece of a line is drawn there from its top-left and reduced when the piece ends.
#include "draw/layout_smooth.h"

#include <algorithm>
#include <cstring>

#include "draw/blit.h"
#include "draw/layout.h"
#include "draw/objects.h"
#include "draw/screen.h"
#include "draw/text.h"
#include "system/textenc.h"

namespace koDraw {

static void OpenOnFontBuffer() {
  OpenTextContext(ObjectSurface(kFontBufferObject), kTextOnFontBuffer);
  if (textDC) textDC->bkMode = plat::BK_TRANSPARENT;
}

static void PutColored(uint32_t color, int32_t x, int32_t y, const char* ch) {
  if (textDC) textDC->textColor = color;
  PutTextCp932(x, y, ch);
}

static void DrawSmoothChar(int32_t lineX, const char* ch, int32_t flags) {
  const bool tx = flags & kTextThickX, ty = flags & kTextThickY;
  if (flags & kTextShadow) PutColored(textBackColor, lineX + (tx ? 3 : 2), ty ? 3 : 2, ch);
  PutColored(textColor, lineX, 0, ch);
  if (tx) PutTextCp932(lineX + 1, 0, ch);
  if (tx && ty) PutTextCp932(lineX + 1, 1, ch);
  if (ty) PutTextCp932(lineX, 1, ch);
}

// Ends a piece: reduces it (stopping at the bottom edge) and extends the message's box.
static void FinishPiece(int32_t x0, int32_t y, int32_t lineX, int32_t lineHeight, int32_t bottom) {
  CloseTextContext();
  int32_t h = lineHeight;
  if (y + lineHeight / 2 > bottom) h = lineHeight - 2 * (y + lineHeight / 2 - bottom);
  textRects[0].right = std::max(textRects[0].right, x0 + lineX / 2);
  textRects[0].bottom = std::max(textRects[0].bottom, y + h / 2);
  ShrinkText(x0, y, 0, 0, lineX, h);
}

void LayoutSmoothText(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text,
                      int32_t flags) {
  LayoutSmoothTextCp932(left, top, right, bottom, koSystem::TextIn(text), flags);
}

void LayoutSmoothTextCp932(int32_t left, int32_t top, int32_t right, int32_t bottom,
                           const char* text, int32_t flags) {
  left = LayoutEdge(left), top = LayoutEdge(top), right = LayoutEdge(right), bottom = LayoutEdge(bottom);
  ClearObject(kFontObject);
  CloseTextContext();
  ClearObject(kFontBufferObject);
  OpenOnFontBuffer();

  plat::Surface* buffer = ObjectSurface(kFontBufferObject);
  const int32_t bufferWidth = buffer ? buffer->width : screenWidth;
  int32_t x0 = left, y = top, lineX = 0;
  const int32_t startHeight = (flags & 0xFF) + fontHeight;
  int32_t lineHeight = startHeight;
  for (LayoutChars c(left, top, text); c.Next();) {
    int32_t cx = 0, cy = 0;
    if (!c.lineFeed) {
      DrawSmoothChar(lineX, c.ch, flags);
      plat::Size sz = CharExtent(c.ch, c.chLen);
      cx = sz.cx + (sz.cx & 1);
      cy = sz.cy + (sz.cy & 1);
      if (flags & kTextShadow) cx += 2, cy += 2;
      if (flags & kTextThickX) ++cx;
      if (flags & kTextThickY) ++cy;
    }
    if (textRectCount >= kTextRectCount) break;  // the table is full: the rest is not laid out
    textRects[textRectCount] = {x0 + lineX / 2, y, x0 + lineX / 2 + cx / 2, y + cy / 2};
    lineX += cx;
    lineHeight = std::max(lineHeight, cy);
    if (right <= x0 + lineX / 2 || lineX >= bufferWidth || c.lineFeed) {
      bool hangs = right <= x0 + lineX / 2 && IsHangingChar(c.ch);
      bool givenBack = !c.lineFeed && !hangs;
      if (givenBack) {
        lineX -= cx;
        c.GiveBack();
      }
      FinishPiece(x0, y, lineX, lineHeight, bottom);
      // Given back from an empty piece: every further piece would refuse it too, whether it
      // is too wide for a line (each new line ends as an empty piece) or for the Font buffer
      // (the same piece again). Stop; the empty lines down to the bottom edge would have
      // raised the box to that edge, so it is raised here.
      if (givenBack && lineX == 0 && (x0 == left || !(right <= x0 + cx / 2))) {
        if (x0 == left && right <= x0 + cx / 2 && lineHeight / 2 > 0)
          textRects[0].bottom = std::max(textRects[0].bottom, bottom);
        OpenOnFontBuffer();
        break;
      }
      ClearObject(kFontBufferObject);
      OpenOnFontBuffer();
      x0 += lineX / 2;
      if (right <= x0 + cx / 2 || (c.i >= 0 && text[c.i] == '\n')) {
        x0 = left;
        y += lineHeight / 2;
      }
      lineX = 0;
      lineHeight = startHeight;
      if (y >= bottom) break;
    } else {
      ++textRectCount;
    }
  }
  if (lineX != 0) {
    FinishPiece(x0, y, lineX, lineHeight, bottom);
    OpenOnFontBuffer();
  }
  if (textAutoCopy == 1)
    Draw(textRects[0].left, textRects[0].top, kFontObject, textRects[0].left, textRects[0].top,
         textRects[0].right, textRects[0].bottom);
  revealCount = 0;
  revealTimer = 0;
  textAutoCopy = 1;
}

void PrepareSmoothText(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text,
                       int32_t flags) {
  textAutoCopy = 0;
  LayoutSmoothTextCp932(left, top, right, bottom, koSystem::TextIn(text), flags);
}

}  // namespace koDraw
