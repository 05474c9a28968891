// SPDX-License-Identifier: Zlib
// Laid-out messages: characters placed one by one in a rectangle with wrapping, hanging
// punctuation, shadow and thickening, drawn into the Font object and shown at once or by
// the typewriter reveal. The smooth (double-size, reduced) layout is in layout_smooth.
#pragma once
#include <cstdint>

#include "ko/draw.h"  // the public declarations; this header adds the internal ones

namespace koDraw {

// Entry 0 is the message's box; entries 1.. are the characters in layout order.
extern TextRect textRects[kTextRectCount];
extern int32_t textRectCount;  // next free entry
extern int32_t revealCount;
extern float revealTimer;
extern int32_t textAutoCopy;   // 1: a layout ends by copying the message onto the back buffer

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
bool IsHangingChar(const char* ch);
bool IsLineFeed(const char* ch);
// A box edge held within +-2^28: far past any surface, so the layout looks the same, and the
// sums of positions and character sizes stay inside 32 bits.
int32_t LayoutEdge(int32_t v);

}  // namespace koDraw
