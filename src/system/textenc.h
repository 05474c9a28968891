// SPDX-License-Identifier: Zlib
// The text encoding programs speak to the library in: CP932 (the default, nothing converted)
// or UTF-8, converted at the public operations' boundary; inside, texts stay CP932.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "ko/system.h"  // SetTextEncoding, TextCp932, TextUtf8

namespace koSystem {

extern int32_t textEncoding;

// A text a program passed: in UTF-8 mode its CP932 form, each character without one (and each
// byte that is not UTF-8) as "・"; otherwise the text itself. nullptr stays nullptr. The
// result lives until eight more conversions have been made.
const char* TextIn(const char* text);
// A file or face name a program passed: as TextIn, but a character without a CP932 form makes
// a name no file has, so the name fails as a missing file.
const char* NameIn(const char* name);
// A CP932 text the library gives back: in UTF-8 mode its UTF-8 form (undecodable bytes as
// U+FFFD), kept like TextIn's; otherwise the text itself.
const char* TextOut(const char* cp932);
// vsnprintf, except that in UTF-8 mode the format and every %s argument are converted as
// TextIn first, so the result is CP932 and field widths count CP932 bytes.
int FormatText(char* out, size_t size, const char* format, va_list args);
// Back to CP932 (the reset).
void ResetTextEncoding();

}  // namespace koSystem
