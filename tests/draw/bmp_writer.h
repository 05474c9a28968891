// SPDX-License-Identifier: Zlib
// Writes small 24-bit BMP files for the loading tests, and finds the folder the library
// resolves object names against (the test program's own folder).
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace drawtest {

inline std::string ExeDir() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = 0;
  std::string p(buf);
  return p.substr(0, p.rfind('/'));
}

// colors: w x h values 0x00BBGGRR, top row first.
inline bool WriteBmp24(const std::string& path, int w, int h, const std::vector<uint32_t>& colors) {
  const uint32_t row = (w * 3 + 3) & ~3u, size = 54 + row * h;
  std::vector<uint8_t> f(size, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) f[at + i] = uint8_t(v >> (8 * i));
  };
  f[0] = 'B';
  f[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  f[26] = 1;
  f[28] = 24;
  put32(34, row * h);
  for (int y = 0; y < h; y++) {
    uint8_t* p = &f[54 + (h - 1 - y) * row];
    for (int x = 0; x < w; x++) {
      uint32_t c = colors[y * w + x];
      p[x * 3] = uint8_t(c >> 16);
      p[x * 3 + 1] = uint8_t(c >> 8);
      p[x * 3 + 2] = uint8_t(c);
    }
  }
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  std::fwrite(f.data(), 1, f.size(), out);
  std::fclose(out);
  return true;
}

}  // namespace drawtest
