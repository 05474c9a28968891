// SPDX-License-Identifier: Zlib
// The font list, the font record, the one text context and the text calls on it.
// Leans on platform/font for rasterising and on the screen's back buffer and objects.
#include "draw/text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "draw/layout.h"
#include "draw/objects.h"
#include "draw/screen.h"
#include "ko/cp932.h"
#include "platform/font.h"
#include "system/textenc.h"

namespace koDraw {

// Keeps one font record and at most one open text context, and draws or measures strings through
// that context. A font call rewrites the record, then opens a context on the back buffer or the
// font buffer object; colour and text calls act on textDC until the matching end call closes it.
// InitFont has to run first: font calls return at once while fontRecord is null, and nothing is
// drawn while textDC is null. All callers share this state, so a new font call, Print's own
// included, ends whatever context was open.
TextState textState;
// The names the public headers give its members.
decltype(textState.fontCount)& fontCount = textState.fontCount;
decltype(textState.fontHeight)& fontHeight = textState.fontHeight;
decltype(textState.fontList)& fontList = textState.fontList;
decltype(textState.measureRect)& measureRect = textState.measureRect;
decltype(textState.textBackColor)& textBackColor = textState.textBackColor;
decltype(textState.textBoxRect)& textBoxRect = textState.textBoxRect;
decltype(textState.textColor)& textColor = textState.textColor;
decltype(textState.textContextOn)& textContextOn = textState.textContextOn;

static constexpr auto& textContext = textState.textContext;

// ---- font list and record

static bool ListFont(const char* name, uint8_t charSet, void*) {
  // A full list takes no more entries, which keeps the index below kFontListSize.
  if (fontCount >= kFontListSize) return false;
  FontListEntry& e = fontList[fontCount];
  snprintf(e.faceName, sizeof e.faceName, "%s", name);
  // 1 is Shift-JIS, 3 is symbol and 2 any other charset; InitFont's -1 marks an unused entry.
  e.kind = charSet == plat::SHIFTJIS_CHARSET ? 1 : charSet == plat::SYMBOL_CHARSET ? 3 : 2;
  e.charSet = charSet;
  ++fontCount;
  return true;
}

void InitFont() {
  // The screen set-up can run again over a running one, so the earlier record is freed before a
  // new one replaces it.
  delete fontRecord;
  fontRecord = new plat::LogFont{};
  for (FontListEntry& e : fontList) {
    e.faceName[0] = 0;
    e.kind = -1;
    e.charSet = 0;
  }
  OpenBackDC();
  // ListFont appends at fontCount, so the count must be back at 0 before the enumeration starts.
  fontCount = 0;
  plat::EnumFonts(ListFont, nullptr);
  CloseBackDC();
  textAutoCopy = 1;
}

void FreeFont() {
  // Closing comes first because an open context still has textFont selected; the null record then
  // turns later font calls into no-ops.
  if (textContextOn != kTextClosed) CloseTextContext();
  delete fontRecord;
  fontRecord = nullptr;
  plat::ReleaseUnusedFonts();
}

// Any face other than 0 or 1 leaves the name from the previous font call in place.
static void SetFace(int32_t face) {
  const size_t size = sizeof fontRecord->faceName;
  if (face == 0) snprintf(fontRecord->faceName, size, "%s", KO_CP932("標準明朝"));
  if (face == 1) snprintf(fontRecord->faceName, size, "%s", KO_CP932("標準ゴシック"));
}

// The charset of the first list entry (used or not) whose name equals the record's face.
static void CharsetFromList() {
  for (const FontListEntry& e : fontList) {
    if (strcmp(e.faceName, fontRecord->faceName) == 0) {
      fontRecord->charSet = e.charSet;
      return;
    }
  }
}

static void SetFaceName(const char* face) {
  // A longer name is cut at the record's 31 bytes.
  snprintf(fontRecord->faceName, sizeof fontRecord->faceName, "%s", face ? face : "");
}

static void FillRecord(int32_t height, int32_t angle, int32_t weight, int32_t italic, int32_t underline) {
  // No cell is taller than a surface; a larger height would only overflow the layouts' sums.
  height = std::min(height, plat::kMaxCellHeight);
  fontHeight = height;
  fontRecord->height = height;
  fontRecord->width = 0;
  // Tenths of a degree, so 45 becomes 450; the unsigned product wraps where a signed one would be
  // undefined.
  fontRecord->escapement = static_cast<int32_t>(static_cast<uint32_t>(angle) * 10u);
  // 0 gives normal (400), 1 gives bold (700), and any other value gives 0, which leaves the weight
  // to the font mapper.
  fontRecord->weight = weight == 0 ? 400 : weight == 1 ? 700 : 0;
  fontRecord->italic = static_cast<uint8_t>(italic);
  fontRecord->underline = static_cast<uint8_t>(underline);
  fontRecord->charSet = plat::SHIFTJIS_CHARSET;
}

static void FillBufferRecord(int32_t size) {
  // The cell is twice the requested size: 24 gives a height of 48, before the same cap as in
  // FillRecord.
  int32_t height = static_cast<int32_t>(static_cast<uint32_t>(size) * 2u);
  height = std::min(height, plat::kMaxCellHeight);
  fontHeight = height;
  fontRecord->height = height;
  fontRecord->width = 0;
  fontRecord->escapement = 0;
  fontRecord->weight = 400;
  fontRecord->italic = 0;
  fontRecord->underline = 0;
  fontRecord->charSet = plat::SHIFTJIS_CHARSET;
}

// ---- the text context

void OpenTextContext(plat::Surface* surface, int32_t where) {
  // An unpaired open would leave the previous context's surface unreleased.
  if (textContextOn != kTextClosed) CloseTextContext();
  if (!fontRecord) return;
  textFont = plat::CreateFontIndirect(*fontRecord);
  if (!plat::GetDC(surface, &textContext)) {
    plat::DeleteFont(textFont);
    textFont = nullptr;
    return;  // a lost surface: the text is not drawn, the next call tries again
  }
  textDC = &textContext;
  previousFont = plat::SelectFont(textDC, textFont);
  // Set only once the context is really open, so after a failed GetDC the state still reads closed
  // and textDC stays null.
  textContextOn = where;
}

void CloseTextContext() {
  if (textContextOn == kTextClosed) return;
  // The old font goes back before textFont is deleted, so the context never holds a deleted font.
  plat::SelectFont(textDC, previousFont);
  plat::DeleteFont(textFont);
  textFont = nullptr;
  plat::ReleaseDC(textDC);
  textDC = nullptr;
  textContextOn = kTextClosed;
}

void SetFont(int32_t face, int32_t height, int32_t angle, int32_t weight, int32_t italic, int32_t underline) {
  if (!fontRecord) return;
  SetFace(face);
  FillRecord(height, angle, weight, italic, underline);
  OpenTextContext(backBuffer, kTextOnBackBuffer);
}

void SetFontName(const char* face, int32_t height, int32_t angle, int32_t weight, int32_t italic,
                 int32_t underline) {
  if (!fontRecord) return;
  face = koSystem::TextIn(face);
  SetFaceName(face);
  FillRecord(height, angle, weight, italic, underline);
  // Must follow FillRecord, which resets the charset to Shift-JIS; a face missing from the list
  // keeps that default.
  CharsetFromList();
  OpenTextContext(backBuffer, kTextOnBackBuffer);
}

void SetBufferFont(int32_t face, int32_t size) {
  if (!fontRecord) return;
  SetFace(face);
  FillBufferRecord(size);
  OpenTextContext(ObjectSurface(kFontBufferObject), kTextOnFontBuffer);
}

void SetBufferFontName(const char* face, int32_t size) {
  if (!fontRecord) return;
  face = koSystem::TextIn(face);
  SetFaceName(face);
  FillBufferRecord(size);
  CharsetFromList();
  OpenTextContext(ObjectSurface(kFontBufferObject), kTextOnFontBuffer);
}

void EndText() {
  // Closes only a back buffer context, so a stray call leaves font buffer text open.
  if (textContextOn == kTextOnBackBuffer) CloseTextContext();
}

void EndBufferText() {
  if (textContextOn == kTextOnFontBuffer) CloseTextContext();
}

// The colours are recorded even with no context, but OpenTextContext does not apply them, so call
// this after each font call.
void SetTextColors(uint32_t color, uint32_t backColor, int32_t transparent) {
  textColor = color;
  textBackColor = backColor;
  if (!textDC) return;
  textDC->textColor = color;
  textDC->bkColor = backColor;
  textDC->bkMode = transparent ? plat::BK_TRANSPARENT : plat::BK_OPAQUE;
}

// ---- text

void PutText(int32_t x, int32_t y, const char* text) { PutTextCp932(x, y, koSystem::TextIn(text)); }

void PutTextCp932(int32_t x, int32_t y, const char* text) {
  if (!textDC || !text) return;
  // The length is in bytes, so a two-byte CP932 character counts as 2.
  plat::TextOut(textDC, x, y, text, static_cast<int32_t>(strlen(text)));
}

void PutTextBox(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text, int32_t align) {
  textBoxRect = {left, top, right, bottom};
  // align is or-ed straight into the flags as left, centre or right (0 to 2); a larger value would
  // switch on unrelated flags.
  if (align < 0 || align > 2 || !textDC || !text) return;
  text = koSystem::TextIn(text);
  // DrawText gets a copy, so textBoxRect keeps the caller's numbers.
  plat::Rect r = textBoxRect;
  plat::DrawText(textDC, text, -1, &r, plat::DT_NOPREFIX | plat::DT_WORDBREAK | static_cast<uint32_t>(align));
}

int32_t MeasureTextBox(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text) {
  measureRect = {left, top, right, bottom};
  if (!textDC || !text) return 0;
  text = koSystem::TextIn(text);
  // DT_CALCRECT draws nothing: it writes the needed extent into measureRect, and the text height
  // is returned.
  return plat::DrawText(textDC, text, -1, &measureRect, plat::DT_NOPREFIX | plat::DT_CALCRECT | plat::DT_WORDBREAK);
}

void Print(int32_t x, int32_t y, const char* text) { PrintCp932(x, y, koSystem::TextIn(text)); }

void PrintCp932(int32_t x, int32_t y, const char* text) {
  // This replaces the font record and any open context, and neither is restored afterwards.
  SetFont(1, 12, 0, 0, 0, 0);
  SetTextColors(0xFFFFFF, 0x800000, 0);
  PutTextCp932(x, y, text);
  EndText();
}

void Printf(int32_t x, int32_t y, const char* format, ...) {
  char buffer[260];
  va_list args;
  va_start(args, format);
  koSystem::FormatText(buffer, sizeof buffer, format, args);  // cut at 259 CP932 bytes
  va_end(args);
  // The buffer already holds CP932, so it skips Print and its TextIn conversion.
  PrintCp932(x, y, buffer);
}

}  // namespace koDraw
