// SPDX-License-Identifier: Zlib
// CP932 <-> UTF-8 through iconv, plus the byte-level helpers the library's text scans use.
#include "platform/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace plat {

// One conversion; lossy replaces an input byte that does not convert with `stand`.
static int convert(const char* from, const char* to, const char* in, std::string* out,
                   const char* stand) {
  out->clear();
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  size_t inLeft = std::strlen(in);
  char* inPtr = const_cast<char*>(in);
  char buf[512];
  int ok = 1;
  while (inLeft > 0) {
    char* outPtr = buf;
    size_t outLeft = sizeof buf;
    size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    out->append(buf, outPtr - buf);
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (cut off at the end)
      if (!stand) {
        ok = 0;
        break;
      }
      out->append(stand);
      ++inPtr;
      --inLeft;
    }
  }
  iconv_close(cd);
  if (!ok) out->clear();
  return ok;
}

int Cp932ToUtf8(const char* cp932, std::string* utf8) {
  return convert("CP932", "UTF-8", cp932 ? cp932 : "", utf8, nullptr);
}

std::string Cp932ToUtf8Lossy(const char* cp932) {
  std::string s;
  convert("CP932", "UTF-8", cp932 ? cp932 : "", &s, "\xEF\xBF\xBD");
  return s;
}

int Utf8ToCp932(const char* utf8, std::string* cp932) {
  return convert("UTF-8", "CP932", utf8 ? utf8 : "", cp932, nullptr);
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

std::string Utf8ToCp932Lossy(const char* utf8) {
  std::string out;
  const char* in = utf8 ? utf8 : "";
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    for (const char* p = in; *p; ++p) out.push_back(static_cast<unsigned char>(*p) < 0x80 ? *p : '?');
    return out;
  }
  size_t inLeft = std::strlen(in);
  char* inPtr = const_cast<char*>(in);
  char buf[512];
  while (inLeft > 0) {
    char* outPtr = buf;
    size_t outLeft = sizeof buf;
    size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    out.append(buf, outPtr - buf);
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      size_t n = utf8Length(reinterpret_cast<const unsigned char*>(inPtr), inLeft);
      out.push_back('?');
      inPtr += n;
      inLeft -= n;
    }
  }
  iconv_close(cd);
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
