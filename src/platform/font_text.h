// SPDX-License-Identifier: Zlib
// Drawing and measuring one run of text in a font: shared by TextOut and the boxed text.
// Used by platform/font only.
#pragma once
#include <cstdint>
#include "platform/font.h"

namespace plat {

// The context's font, or the default face when none is selected (nullptr: no face at all).
Font* FontOf(const Dc* dc);
// Called when the fonts are freed: the default face is looked up again on next use.
void ForgetDefaultFont();
// For the reset test: whether no default font is held or tried.
bool DefaultFontIsFresh();
// Sum of the advances of text[0..len).
int32_t RunWidth(Font* font, const uint8_t* text, int32_t len);
// Draws text[0..len) with the first cell's top-left at (x, y), clipped to clip (already
// inside the surface), in the context's colours and background mode.
void DrawRun(Dc* dc, Font* font, int32_t x, int32_t y, const uint8_t* text, int32_t len, const Rect& clip);

}  // namespace plat
