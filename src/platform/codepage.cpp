// SPDX-License-Identifier: Zlib
// CP932 <-> UTF-8 through tables read off the build machine's iconv (cp932gen), so every
// build converts alike, plus the byte-level helpers the library's text scans use.
#include "platform/codepage.h"

#include <cstdint>
#include <cstring>

#include "cp932_table.inc"

namespace plat {

static const uint16_t kNone = 0xFFFF;

unsigned Cp932CharAt(const unsigned char* p, size_t left, size_t* len) {
  *len = 1;
  if (!IsDBCSLeadByte(*p)) return kCp932Single[*p];
  if (left < 2 || p[1] < 0x40 || p[1] > 0xFC) return kNone;
  unsigned lead = *p <= 0x9F ? *p - 0x81 : *p - 0xE0 + 31;
  unsigned cp = kCp932Pairs[lead * 189 + (p[1] - 0x40)];
  if (cp != kNone) *len = 2;
  return cp;
}

unsigned Cp1252High(unsigned char b) { return b < 0x80 ? b : kCp1252High[b - 0x80]; }

// The code point of the well-formed UTF-8 sequence at p and its length, or kNone (overlong
// forms, surrogates and sequences cut off are no character, as for iconv).
static uint32_t utf8At(const unsigned char* p, size_t left, size_t* len) {
  *len = 1;
  unsigned c = *p;
  if (c < 0x80) return c;
  size_t n;
  uint32_t cp, min;
  if (c >= 0xC2 && c <= 0xDF) n = 2, cp = c & 0x1F, min = 0x80;
  else if (c >= 0xE0 && c <= 0xEF) n = 3, cp = c & 0x0F, min = 0x800;
  else if (c >= 0xF0 && c <= 0xF4) n = 4, cp = c & 0x07, min = 0x10000;
  else return kNone;
  if (n > left) return kNone;
  for (size_t i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return kNone;
    cp = cp << 6 | (p[i] & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kNone;
  *len = n;
  return cp;
}

static void appendUtf8(std::string* out, uint32_t cp) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | cp >> 6));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xE0 | cp >> 12));
    out->push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// The CP932 bytes of a code point (one byte below 0x100), or kNone.
static unsigned cp932Of(uint32_t cp) {
  size_t lo = 0, hi = sizeof kCp932Back / sizeof kCp932Back[0];
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (kCp932Back[mid][0] < cp) lo = mid + 1;
    else hi = mid;
  }
  if (lo < sizeof kCp932Back / sizeof kCp932Back[0] && kCp932Back[lo][0] == cp) return kCp932Back[lo][1];
  return kNone;
}

// CP932 to UTF-8; a byte that starts no character fails the text, or becomes `stand`.
static int fromCp932(const char* in, std::string* out, const char* stand) {
  out->clear();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(in);
  size_t left = std::strlen(in);
  while (left > 0) {
    size_t n;
    unsigned cp = Cp932CharAt(p, left, &n);
    if (cp == kNone) {
      if (!stand) {
        out->clear();
        return 0;
      }
      out->append(stand);
      n = 1;
    } else {
      appendUtf8(out, cp);
    }
    p += n;
    left -= n;
  }
  return 1;
}

int Cp932ToUtf8(const char* cp932, std::string* utf8) {
  return fromCp932(cp932 ? cp932 : "", utf8, nullptr);
}

std::string Cp932ToUtf8Lossy(const char* cp932) {
  std::string s;
  fromCp932(cp932 ? cp932 : "", &s, "\xEF\xBF\xBD");
  return s;
}

// Bytes of the UTF-8 sequence at p (1 for a byte that starts none), so that one character
// with no CP932 form becomes one stand-in.
static size_t utf8Length(const unsigned char* p, size_t left) {
  size_t n = *p < 0xC2 ? 1 : *p < 0xE0 ? 2 : *p < 0xF0 ? 3 : *p < 0xF5 ? 4 : 1;
  if (n > left) return 1;
  for (size_t i = 1; i < n; ++i)
    if ((p[i] & 0xC0) != 0x80) return 1;
  return n;
}

// UTF-8 to CP932; a character with no CP932 form fails the text, or becomes '?' (a byte
// that is not UTF-8 likewise).
static int toCp932(const char* in, std::string* out, bool lossy) {
  out->clear();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(in);
  size_t left = std::strlen(in);
  while (left > 0) {
    size_t n;
    uint32_t cp = utf8At(p, left, &n);
    unsigned b = cp == kNone ? kNone : cp932Of(cp);
    if (b == kNone) {
      if (!lossy) {
        out->clear();
        return 0;
      }
      out->push_back('?');
      n = utf8Length(p, left);
    } else if (b > 0xFF) {
      out->push_back(static_cast<char>(b >> 8));
      out->push_back(static_cast<char>(b & 0xFF));
    } else {
      out->push_back(static_cast<char>(b));
    }
    p += n;
    left -= n;
  }
  return 1;
}

int Utf8ToCp932(const char* utf8, std::string* cp932) {
  return toCp932(utf8 ? utf8 : "", cp932, false);
}

std::string Utf8ToCp932Lossy(const char* utf8) {
  std::string out;
  toCp932(utf8 ? utf8 : "", &out, true);
  return out;
}

void UpperAscii(char* text, size_t n) {
  for (size_t i = 0; i < n && text[i] != '\0'; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsDBCSLeadByte(c)) {
      if (i + 1 < n && text[i + 1] != '\0') ++i;
      continue;
    }
    if (c >= 'a' && c <= 'z') text[i] = static_cast<char>(c - 'a' + 'A');
  }
}

}  // namespace plat
