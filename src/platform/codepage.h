// SPDX-License-Identifier: Zlib
// Code page 932 at the platform boundary: conversion to and from UTF-8, the lead-byte test
// and upper-casing that changes ASCII letters only.
#pragma once
#include <cstddef>
#include <string>

namespace plat {

// 1 when the byte starts a two-byte CP932 character (0x81-0x9F, 0xE0-0xFC).
inline int IsDBCSLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// CP932 to UTF-8; 1 on success. A sequence that does not convert fails the whole text.
int Cp932ToUtf8(const char* cp932, std::string* utf8);
// The same, where a failure may show a stand-in: undecodable bytes become U+FFFD.
std::string Cp932ToUtf8Lossy(const char* cp932);
// UTF-8 to CP932; 1 on success, 0 when a character has no CP932 form.
int Utf8ToCp932(const char* utf8, std::string* cp932);
// The same, where a character with no CP932 form (or a byte that is not UTF-8) becomes '?'.
std::string Utf8ToCp932Lossy(const char* utf8);

// The code point of the CP932 character at p (left bytes, at least 1) and its length, or
// 0xFFFF where no character starts (a lone lead byte, an unused code); *len is then 1.
unsigned Cp932CharAt(const unsigned char* p, size_t left, size_t* len);
// The code point of a CP1252 byte of 0x80 or above, 0 where the code page has none.
unsigned Cp1252High(unsigned char b);

// Upper-cases a..z in place over n bytes (or up to the zero when n is npos), stepping over
// two-byte characters so that their trail bytes stay as they are.
void UpperAscii(char* text, size_t n = std::string::npos);

}  // namespace plat
