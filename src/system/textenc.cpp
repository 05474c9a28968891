// SPDX-License-Identifier: Zlib
// UTF-8 mode: conversions at the boundary through the table the CP932 literals are made with
// (iconv's CP932, so the run-time converter agrees), into a ring of reused buffers, so that a
// text converted every frame allocates nothing once the buffers have grown.
#include "system/textenc.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "ko/cp932_table.h"
#include "platform/codepage.h"

namespace koSystem {

int32_t textEncoding = TextCp932;

void SetTextEncoding(int32_t encoding) { textEncoding = encoding == TextUtf8 ? TextUtf8 : TextCp932; }
int32_t GetTextEncoding() { return textEncoding; }
void ResetTextEncoding() { textEncoding = TextCp932; }

namespace {

constexpr int kSlots = 8;
std::string slots[kSlots];
int nextSlot = 0;

std::string& TakeSlot() {
  std::string& s = slots[nextSlot];
  nextSlot = (nextSlot + 1) % kSlots;
  s.clear();
  return s;
}

// The CP932 bytes of a code point, 0 when it has none.
uint16_t Cp932Of(uint32_t cp) {
  if (cp < 0x80) return static_cast<uint16_t>(cp);
  const auto* table = ko::cp932_detail::kTable;
  size_t low = 0, high = sizeof ko::cp932_detail::kTable / sizeof table[0];
  while (low < high) {
    size_t mid = (low + high) / 2;
    if (table[mid].codePoint < cp) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low < sizeof ko::cp932_detail::kTable / sizeof table[0] && table[low].codePoint == cp
             ? table[low].bytes
             : 0;
}

// Decodes one UTF-8 character at s; its length in bytes (1 for a byte that starts none), and
// the code point, or 0xFFFFFFFF for a byte that is not UTF-8.
size_t DecodeUtf8(const unsigned char* s, uint32_t* cp) {
  unsigned c = s[0];
  if (c < 0x80) {
    *cp = c;
    return 1;
  }
  size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
  if (n == 0 || (n == 3 && c > 0xEF)) {
    *cp = 0xFFFFFFFFu;
    return 1;
  }
  uint32_t v = c & (n == 2 ? 0x1Fu : n == 3 ? 0x0Fu : 0x07u);
  for (size_t k = 1; k < n; ++k) {
    if ((s[k] & 0xC0) != 0x80) {
      *cp = 0xFFFFFFFFu;
      return 1;
    }
    v = (v << 6) | (s[k] & 0x3Fu);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  if ((n == 3 && v < 0x800) || (n == 4 && (v < 0x10000 || v > 0x10FFFF)) ||
      (v >= 0xD800 && v <= 0xDFFF)) {
    *cp = 0xFFFFFFFFu;
    return 1;
  }
  *cp = v;
  return n;
}

// UTF-8 to CP932 into out; a character without a CP932 form becomes `missing` (two bytes).
void ToCp932(const char* text, std::string* out, const char missing[2]) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  while (*s) {
    uint32_t cp;
    s += DecodeUtf8(s, &cp);
    uint16_t b = cp == 0xFFFFFFFFu ? 0 : Cp932Of(cp);
    if (b == 0) {
      out->append(missing, 2);
    } else if (b > 0xFF) {
      out->push_back(static_cast<char>(b >> 8));
      out->push_back(static_cast<char>(b & 0xFF));
    } else {
      out->push_back(static_cast<char>(b));
    }
  }
}

const char kMiddleDot[2] = {'\x81', '\x45'};
// Two bytes that are no CP932 character: the platform finds no file by such a name.
const char kNoFile[2] = {'\xFF', '\xFF'};

}  // namespace

const char* TextIn(const char* text) {
  if (textEncoding != TextUtf8 || !text) return text;
  std::string& s = TakeSlot();
  ToCp932(text, &s, kMiddleDot);
  return s.c_str();
}

const char* NameIn(const char* name) {
  if (textEncoding != TextUtf8 || !name) return name;
  std::string& s = TakeSlot();
  ToCp932(name, &s, kNoFile);
  return s.c_str();
}

const char* TextOut(const char* cp932) {
  if (textEncoding != TextUtf8 || !cp932) return cp932;
  std::string& s = TakeSlot();
  s = plat::Cp932ToUtf8Lossy(cp932);
  return s.c_str();
}

namespace {

void Append(std::string* out, const char* conv, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string* out, const char* conv, ...) {
  va_list args, again;
  va_start(args, conv);
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, conv, args);
  va_end(args);
  if (n > 0) {
    size_t at = out->size();
    out->resize(at + static_cast<size_t>(n) + 1);
    std::vsnprintf(&(*out)[at], static_cast<size_t>(n) + 1, conv, again);
    out->resize(at + static_cast<size_t>(n));
  }
  va_end(again);
}

}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
int FormatText(char* out, size_t size, const char* format, va_list args) {
  if (textEncoding != TextUtf8 || !format) return std::vsnprintf(out, size, format, args);
  std::string fmt;
  ToCp932(format, &fmt, kMiddleDot);
  std::string& result = TakeSlot();
  std::string arg;
  // CP932 trail bytes are 0x40 and above, so a '%' byte always starts a conversion.
  for (size_t i = 0; i < fmt.size();) {
    if (fmt[i] != '%') {
      result.push_back(fmt[i++]);
      continue;
    }
    std::string conv = "%";
    size_t j = i + 1;
    while (j < fmt.size() && std::strchr("-+ #0'", fmt[j])) conv.push_back(fmt[j++]);
    if (j < fmt.size() && fmt[j] == '*') {
      conv += std::to_string(va_arg(args, int));
      ++j;
    } else {
      while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9') conv.push_back(fmt[j++]);
    }
    if (j < fmt.size() && fmt[j] == '.') {
      conv.push_back(fmt[j++]);
      if (j < fmt.size() && fmt[j] == '*') {
        int p = va_arg(args, int);
        conv += p < 0 ? std::string() : std::to_string(p);
        if (p < 0) conv.pop_back();  // a negative precision is taken as none
        ++j;
      } else {
        while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9') conv.push_back(fmt[j++]);
      }
    }
    std::string length;
    while (j < fmt.size() && std::strchr("hljztL", fmt[j])) length.push_back(fmt[j++]);
    if (j >= fmt.size()) {  // a cut conversion is kept as written
      result.append(fmt, i, std::string::npos);
      break;
    }
    char c = fmt[j++];
    conv += length;
    conv.push_back(c);
    const char* s = conv.c_str();
    switch (c) {
      case '%':
        result.push_back('%');
        break;
      case 'd':
      case 'i':
        if (length == "l") {
          Append(&result, s, va_arg(args, long));
        } else if (length == "ll") {
          Append(&result, s, va_arg(args, long long));
        } else if (length == "j") {
          Append(&result, s, va_arg(args, intmax_t));
        } else if (length == "z" || length == "t") {
          Append(&result, s, va_arg(args, ptrdiff_t));
        } else {
          Append(&result, s, va_arg(args, int));
        }
        break;
      case 'u':
      case 'o':
      case 'x':
      case 'X':
        if (length == "l") {
          Append(&result, s, va_arg(args, unsigned long));
        } else if (length == "ll") {
          Append(&result, s, va_arg(args, unsigned long long));
        } else if (length == "j") {
          Append(&result, s, va_arg(args, uintmax_t));
        } else if (length == "z" || length == "t") {
          Append(&result, s, va_arg(args, size_t));
        } else {
          Append(&result, s, va_arg(args, unsigned));
        }
        break;
      case 'c':
        Append(&result, s, va_arg(args, int));
        break;
      case 's':
        if (length.empty()) {
          const char* text = va_arg(args, const char*);
          arg.clear();
          if (text) ToCp932(text, &arg, kMiddleDot);
          Append(&result, s, text ? arg.c_str() : "(null)");
        } else {
          Append(&result, s, va_arg(args, const wchar_t*));
        }
        break;
      case 'p':
        Append(&result, s, va_arg(args, void*));
        break;
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
      case 'a':
      case 'A':
        if (length == "L") {
          Append(&result, s, va_arg(args, long double));
        } else {
          Append(&result, s, va_arg(args, double));
        }
        break;
      case 'n': {  // only the plain int form is written; the others are taken and skipped
        void* count = va_arg(args, void*);
        if (count && length.empty()) *static_cast<int*>(count) = static_cast<int>(result.size());
        break;
      }
      default:  // not a conversion: kept as written
        result.append(fmt, i, j - i);
        break;
    }
    i = j;
  }
  if (size > 0 && out) {
    size_t n = result.size() < size - 1 ? result.size() : size - 1;
    std::memcpy(out, result.data(), n);
    out[n] = '\0';
  }
  return static_cast<int>(result.size());
}
#pragma GCC diagnostic pop

}  // namespace koSystem
