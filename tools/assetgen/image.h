// SPDX-License-Identifier: Zlib
// Pictures as plain RGB pixel arrays, and the 24-bit BMP writer.
// Colours are 0xRRGGBB; the value `kEmpty` marks a pixel nothing was painted on.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

constexpr uint32_t kEmpty = 0xFF000000u;

struct Image {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
};

Image MakeImage(int w, int h, uint32_t fill = kEmpty);
uint32_t GetPixel(const Image& im, int x, int y);  // kEmpty outside
void SetPixel(Image& im, int x, int y, uint32_t c); // ignored outside
void FillRect(Image& im, int x, int y, int w, int h, uint32_t c);
// Copies src onto dst at (x, y); empty source pixels leave dst alone.
void Blit(Image& dst, const Image& src, int x, int y);
Image Scale(const Image& im, int factor);           // nearest neighbour
Image MirrorX(const Image& im);
// Replaces every empty pixel by `c`.
void Flatten(Image& im, uint32_t c);
// Writes a bottom-up 24-bit BMP; empty pixels are written as black. Returns 1 on success.
int WriteBmp(const std::string& path, const Image& im);

// Writes an RGBA PNG (stored, uncompressed blocks); empty pixels are fully transparent.
int WritePng(const std::string& path, const Image& im);

uint32_t Rgb(int r, int g, int b);
uint32_t Mix(uint32_t a, uint32_t b, double t);      // a..b, t 0..1
uint32_t Scale(uint32_t c, double f);                // brighten or darken

}  // namespace assetgen
