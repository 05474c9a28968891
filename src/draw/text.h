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

// PutText and Print with CP932 text whatever the program's text encoding (the library's own).
void PutTextCp932(int32_t x, int32_t y, const char* text);
void PrintCp932(int32_t x, int32_t y, const char* text);

// For the layouts: a font made from fontRecord, selected into a context opened on the
// surface (recorded as `where`), and the closing steps of whichever context is open.
void OpenTextContext(plat::Surface* surface, int32_t where);
void CloseTextContext();

}  // namespace koDraw
