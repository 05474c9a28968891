// SPDX-License-Identifier: Zlib
// Code page bytes to Unicode for glyph lookup: CP932 for charset 128 and unknown charsets,
// CP1252 for charset 0, U+F000 + byte for the symbol charset.
#pragma once
#include <cstdint>

namespace plat {

constexpr uint32_t kInvalidChar = 0x30FB;  // shown for a broken or cut-off sequence

// The character at text[0] (len > 0 bytes remain); *used is 1 or 2. Never reads text[len].
uint32_t DecodeChar(const uint8_t* text, int32_t len, uint8_t charSet, int32_t* used);
// True when the byte starts a two-byte character in the charset's code page.
bool IsLeadByteFor(uint8_t byte, uint8_t charSet);

}  // namespace plat
