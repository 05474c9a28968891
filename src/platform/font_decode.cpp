// SPDX-License-Identifier: Zlib
// Decoding tables for text output, built once with iconv from the system's code page data,
// so that each character is one table read while text is drawn.
#include "platform/font_decode.h"

#include <iconv.h>
#include <cstring>

namespace plat {

namespace {

constexpr int kTrailCount = 0xFD - 0x40;  // trail bytes 0x40..0xFC
uint16_t cp932Double[2 * 0x40][kTrailCount];  // lead 0x81..0x9F, 0xE0..0xFC folded
uint16_t cp932Single[256];
uint16_t cp1252High[128];
bool tablesBuilt = false;

int LeadSlot(uint8_t lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 0x1F; }

// One character through iconv; 0 when the code page has none (or it lies outside the BMP).
uint16_t Convert(iconv_t cd, const char* bytes, size_t n) {
  char in[2];
  memcpy(in, bytes, n);
  char out[8];
  char* ip = in;
  char* op = out;
  size_t il = n, ol = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0 || op - out != 4) return 0;
  uint32_t u = static_cast<uint8_t>(out[0]) | static_cast<uint8_t>(out[1]) << 8 |
               static_cast<uint8_t>(out[2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(out[3])) << 24;
  return u > 0xFFFF ? 0 : static_cast<uint16_t>(u);
}

void BuildTables() {
  tablesBuilt = true;
  for (int b = 0; b < 0x80; ++b) cp932Single[b] = static_cast<uint16_t>(b);
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd != reinterpret_cast<iconv_t>(-1)) {
    for (int b = 0x80; b < 0x100; ++b) {
      char c = static_cast<char>(b);
      cp932Single[b] = IsLeadByteFor(static_cast<uint8_t>(b), 128) ? 0 : Convert(cd, &c, 1);
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (lead > 0x9F && lead < 0xE0) continue;
      for (int t = 0x40; t <= 0xFC; ++t) {
        char two[2] = {static_cast<char>(lead), static_cast<char>(t)};
        cp932Double[LeadSlot(static_cast<uint8_t>(lead))][t - 0x40] = t == 0x7F ? 0 : Convert(cd, two, 2);
      }
    }
    iconv_close(cd);
  }
  cd = iconv_open("UTF-32LE", "CP1252");
  if (cd != reinterpret_cast<iconv_t>(-1)) {
    for (int b = 0x80; b < 0x100; ++b) {
      char c = static_cast<char>(b);
      cp1252High[b - 0x80] = Convert(cd, &c, 1);
    }
    iconv_close(cd);
  }
}

}  // namespace

bool IsLeadByteFor(uint8_t byte, uint8_t charSet) {
  if (charSet == 0 || charSet == 2) return false;
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

uint32_t DecodeChar(const uint8_t* text, int32_t len, uint8_t charSet, int32_t* used) {
  if (!tablesBuilt) BuildTables();
  *used = 1;
  uint8_t b = text[0];
  if (charSet == 2) return 0xF000u + b;
  if (charSet == 0) {
    if (b < 0x80) return b;
    uint16_t u = cp1252High[b - 0x80];
    return u ? u : kInvalidChar;
  }
  if (IsLeadByteFor(b, charSet)) {
    if (len < 2) return kInvalidChar;
    uint8_t t = text[1];
    if (t < 0x40 || t > 0xFC) return kInvalidChar;
    uint16_t u = cp932Double[LeadSlot(b)][t - 0x40];
    if (!u) return kInvalidChar;
    *used = 2;
    return u;
  }
  uint16_t u = cp932Single[b];
  return (u || b == 0) ? u : kInvalidChar;
}

}  // namespace plat
