// SPDX-License-Identifier: Zlib
// Decoding for text output: each character is a read of the code page tables.
#include "platform/font_decode.h"

#include "platform/codepage.h"

namespace plat {

bool IsLeadByteFor(uint8_t byte, uint8_t charSet) {
  if (charSet == 0 || charSet == 2) return false;
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

uint32_t DecodeChar(const uint8_t* text, int32_t len, uint8_t charSet, int32_t* used) {
  *used = 1;
  uint8_t b = text[0];
  if (charSet == 2) return 0xF000u + b;
  if (charSet == 0) {
    if (b < 0x80) return b;
    unsigned u = Cp1252High(b);
    return u ? u : kInvalidChar;
  }
  if (b < 0x80) return b;
  size_t n;
  if (IsLeadByteFor(b, charSet) && len < 2) return kInvalidChar;
  unsigned u = Cp932CharAt(text, IsLeadByteFor(b, charSet) ? 2 : 1, &n);
  if (u == 0xFFFF) return kInvalidChar;
  *used = static_cast<int32_t>(n);
  return u;
}

}  // namespace plat
