// SPDX-License-Identifier: Zlib
// Laid-out messages: characters placed one by one in a rectangle with wrapping, hanging
// punctuation, shadow and thickening, drawn into the Font object and shown at once or by
// the typewriter reveal. The smooth (double-size, reduced) layout is in layout_smooth.
#pragma once
#include <cstdint>

#include "ko/draw.h"  // the public declarations; this header adds the internal ones

#include "platform/font.h"

namespace koDraw {

// This file's variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct LayoutState {
  // Entry 0 is the message's box; entries 1.. are the characters in layout order.
  TextRect textRects[kTextRectCount] = {};
  int32_t textRectCount = 0;  // next free entry
  int32_t revealCount = 0;
  float revealTimer = 0;
  int32_t textAutoCopy = 1;   // 1: a layout ends by copying the message onto the back buffer
  bool operator==(const LayoutState&) const = default;
};
extern LayoutState layoutState;

extern const char* const hangingChars[kHangingCharCount];

// Called with the text context open on the back buffer; leaves it open there again.
void LayoutText(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text, int32_t flags);
// LayoutText with CP932 text whatever the program's text encoding.
void LayoutTextCp932(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text,
                     int32_t flags);
// Lays the message out without showing it.
void PrepareText(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text, int32_t flags);
// Once per frame after the frame's drawing: 1 when the whole message is shown.
int32_t RevealText(float interval);

// Shared by both layouts.
// Replaces text colours whose channels are all below 16 by 0x101010.
void GuardTextColors();
// The character at text[i] (len bytes in all) into ch (zero-terminated); its byte length.
int32_t TakeChar(const char* text, int32_t len, int32_t i, char ch[3]);
// Both layouts' walk over the text. Made at a layout's start: the colours guarded, entry 0
// opened at (left, top) with no characters after it. Next takes the character after i into
// ch (TakeChar) and leaves i on its last byte; false past the end. GiveBack has the
// character taken again.
struct LayoutChars {
  LayoutChars(int32_t left, int32_t top, const char* text);
  bool Next();
  void GiveBack() { i -= chLen; }

  const char* text;
  int32_t len;   // bytes, 0 for no text
  int32_t i = -1;
  int32_t chLen = 0;
  char ch[3] = {};
  bool lineFeed = false;
};
// The character's size through the text context; (0, 0) while none is open.
plat::Size CharExtent(const char* ch, int32_t chLen);
bool IsHangingChar(const char* ch);
bool IsLineFeed(const char* ch);
// A box edge held within +-2^28: far past any surface, so the layout looks the same, and the
// sums of positions and character sizes stay inside 32 bits.
int32_t LayoutEdge(int32_t v);

}  // namespace koDraw
