// SPDX-License-Identifier: Zlib
// Text on the back buffer and on the Font buffer object: the installed-font list, the one
// font record every font call rewrites, the one open text context, the text colours, plain
// and boxed text and the one-shot text in the standard style.
#pragma once
#include <cstdint>

#include "ko/draw.h"  // the public declarations; this header adds the internal ones

#include "platform/dc.h"
#include "platform/font.h"
#include "platform/surface.h"

namespace koDraw {

// This file's variables with their start values (the test reset makes a fresh one); the
// names below stand for its members.
struct TextState {
  FontListEntry fontList[kFontListSize] = {};
  int32_t fontCount = 0;
  // Allocated by InitFont, released by FreeFont; nullptr outside that time.
  plat::LogFont* fontRecord = nullptr;
  int32_t fontHeight = 0;  // the height last written into fontRecord
  int32_t textContextOn = kTextClosed;
  plat::Dc* textDC = nullptr;          // nullptr while closed
  plat::Font* textFont = nullptr;      // made by the last font call
  plat::Font* previousFont = nullptr;  // displaced by textFont, put back on closing
  uint32_t textColor = 0, textBackColor = 0;  // 0x00BBGGRR, as last set
  plat::Rect textBoxRect = {0, 0, 0, 0};      // last given to PutTextBox
  plat::Rect measureRect = {0, 0, 0, 0};      // last given to (and widened by) MeasureTextBox
  plat::Dc textContext;                       // what textDC points at while open
  bool operator==(const TextState&) const = default;
};
extern TextState textState;
inline constexpr auto& fontRecord = textState.fontRecord;
inline constexpr auto& textDC = textState.textDC;
inline constexpr auto& textFont = textState.textFont;
inline constexpr auto& previousFont = textState.previousFont;

// Called once by the screen set-up, after the surfaces exist, and by the shutdown.
void InitFont();
void FreeFont();

// face: 0 "標準明朝", 1 "標準ゴシック", other keeps the face name. Opens the text context on
// the back buffer; close it with EndText.
void SetFont(int32_t face, int32_t height, int32_t angle, int32_t weight, int32_t italic, int32_t underline);
void SetFontName(const char* face, int32_t height, int32_t angle, int32_t weight, int32_t italic,
                 int32_t underline);
void SetTextColors(uint32_t color, uint32_t backColor, int32_t transparent);
void PutText(int32_t x, int32_t y, const char* text);
// PutText and Print with CP932 text whatever the program's text encoding (the library's own).
void PutTextCp932(int32_t x, int32_t y, const char* text);
void PrintCp932(int32_t x, int32_t y, const char* text);
// align 0 left, 1 centre, 2 right; any other value draws nothing.
void PutTextBox(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text, int32_t align);
// The height the wrapped text needs at the rectangle's width; draws nothing.
int32_t MeasureTextBox(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text);
void EndText();

// Double-size font for the smooth layout, with the context open on the Font buffer object.
void SetBufferFont(int32_t face, int32_t size);
void SetBufferFontName(const char* face, int32_t size);
void EndBufferText();

// One-shot text in the standard style: white 12-pixel Gothic on dark-blue opaque cells.
void Print(int32_t x, int32_t y, const char* text);
// printf formatting into 260 bytes (a longer result is cut), then as Print.
void Printf(int32_t x, int32_t y, const char* format, ...) __attribute__((format(printf, 3, 4)));

// For the layouts: a font made from fontRecord, selected into a context opened on the
// surface (recorded as `where`), and the closing steps of whichever context is open.
void OpenTextContext(plat::Surface* surface, int32_t where);
void CloseTextContext();

}  // namespace koDraw
