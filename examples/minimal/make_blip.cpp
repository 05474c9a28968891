// SPDX-License-Identifier: Zlib
// Writes the example's sound, a short falling blip, as a 16-bit mono WAVE file.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

// Computes 2756 samples (22050 / 8) in memory, then writes a 44-byte header and the samples to the
// path given, returning 1 if the file cannot be opened or closed.
int main(int argc, char** argv) {
  if (argc != 2) return 1;
  const int rate = 22050, n = rate / 8;
  std::vector<int16_t> s(n);
  for (int i = 0; i < n; i++) {
    // The phase is f * t, so the pitch falls twice as fast as f, from 880 to about 280 Hz.
    double t = double(i) / rate, f = 880 - 2400 * t, fade = 1.0 - double(i) / n;
    s[i] = int16_t(9000 * fade * std::sin(2 * 3.141592653589793 * f * t));
  }
  FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 1;
  auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, out); };
  auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, out); };
  std::fwrite("RIFF", 1, 4, out), u32(36 + 2 * n), std::fwrite("WAVEfmt ", 1, 8, out);
  u32(16), u16(1), u16(1), u32(rate), u32(2 * rate), u16(2), u16(16);
  std::fwrite("data", 1, 4, out), u32(2 * n), std::fwrite(s.data(), 2, n, out);
  return std::fclose(out) == 0 ? 0 : 1;
}
