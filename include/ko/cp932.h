// SPDX-License-Identifier: Zlib
// CP932 literals written in UTF-8 source, converted while compiling with no compiler flag:
// KO_CP932("エラー") is a const char* to the CP932 bytes, KO_CP932_ARRAY("...") a braced
// initialiser for a char array of up to 63 bytes. A character with no CP932 form does not
// compile. The table comes from iconv's CP932, the converter the library uses at run time.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ko/cp932_table.h"

namespace ko::cp932_detail {

template <std::size_t N>
struct Utf8Literal {
  char bytes[N] = {};
  consteval Utf8Literal(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
  }
  consteval Utf8Literal(const char8_t (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = static_cast<char>(text[i]);
  }
};

// Thrown only while compiling: the literal is not UTF-8 or has a character without CP932 form.
struct NotCp932 {};

// The CP932 bytes (one or two, high byte first) of the character at text[i]; i moves past it.
constexpr uint16_t NextChar(const char* text, std::size_t size, std::size_t& i) {
  unsigned c = static_cast<unsigned char>(text[i]);
  if (c < 0x80) {
    ++i;
    return static_cast<uint16_t>(c);
  }
  std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
  if (length == 0 || length == 4 || i + length > size) throw NotCp932{};
  uint32_t cp = c & (length == 2 ? 0x1Fu : 0x0Fu);
  for (std::size_t k = 1; k < length; ++k) {
    unsigned t = static_cast<unsigned char>(text[i + k]);
    if ((t & 0xC0) != 0x80) throw NotCp932{};
    cp = (cp << 6) | (t & 0x3F);
  }
  i += length;
  std::size_t low = 0, high = sizeof kTable / sizeof kTable[0];
  while (low < high) {
    std::size_t mid = (low + high) / 2;
    if (kTable[mid].codePoint < cp) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  if (low == sizeof kTable / sizeof kTable[0] || kTable[low].codePoint != cp) throw NotCp932{};
  return kTable[low].bytes;
}

// Bytes of the CP932 text, its terminating zero included.
constexpr std::size_t Cp932Size(const char* text, std::size_t size) {
  std::size_t n = 1, i = 0;
  while (i + 1 < size) n += NextChar(text, size, i) > 0xFF ? 2 : 1;
  return n;
}

template <Utf8Literal Text>
struct Cp932Literal {
  static constexpr std::size_t kSize = Cp932Size(Text.bytes, sizeof Text.bytes);
  struct Bytes {
    char data[kSize];
  };
  static constexpr Bytes kBytes = [] {
    Bytes out{};
    std::size_t i = 0, n = 0;
    while (i + 1 < sizeof Text.bytes) {
      uint16_t c = NextChar(Text.bytes, sizeof Text.bytes, i);
      if (c > 0xFF) out.data[n++] = static_cast<char>(c >> 8);
      out.data[n++] = static_cast<char>(c & 0xFF);
    }
    out.data[n] = 0;
    return out;
  }();
  static constexpr char At(std::size_t i) {
    if (kSize > 64) throw NotCp932{};  // longer than KO_CP932_ARRAY holds
    return i < kSize ? kBytes.data[i] : '\0';
  }
};

}  // namespace ko::cp932_detail

#define KO_CP932_LITERAL_(text) \
  ::ko::cp932_detail::Cp932Literal<::ko::cp932_detail::Utf8Literal{text}>
#define KO_CP932(text) (static_cast<const char*>(KO_CP932_LITERAL_(text)::kBytes.data))

#define KO_CP932_AT_(text, i) KO_CP932_LITERAL_(text)::At(i)
#define KO_CP932_8_(text, i)                                                                    \
  KO_CP932_AT_(text, i), KO_CP932_AT_(text, i + 1), KO_CP932_AT_(text, i + 2),                  \
      KO_CP932_AT_(text, i + 3), KO_CP932_AT_(text, i + 4), KO_CP932_AT_(text, i + 5),          \
      KO_CP932_AT_(text, i + 6), KO_CP932_AT_(text, i + 7)
// A char array of 64 bytes: the text, then zeros. For definitions that must be arrays, such as
// GameTitle.
#define KO_CP932_ARRAY(text)                                                                   \
  {                                                                                            \
    KO_CP932_8_(text, 0), KO_CP932_8_(text, 8), KO_CP932_8_(text, 16), KO_CP932_8_(text, 24), \
        KO_CP932_8_(text, 32), KO_CP932_8_(text, 40), KO_CP932_8_(text, 48),                  \
        KO_CP932_8_(text, 56)                                                                  \
  }
