// Pictures as plain RGB pixel arrays, and the 24-bit BMP writer.
#include "image.h"

#include <cstdio>

namespace assetgen {

Image MakeImage(int w, int h, uint32_t fill) {
  Image im;
  im.w = w;
  im.h = h;
  im.px.assign(static_cast<size_t>(w) * h, fill);
  return im;
}

uint32_t GetPixel(const Image& im, int x, int y) {
  if (x < 0 || y < 0 || x >= im.w || y >= im.h) return kEmpty;
  return im.px[static_cast<size_t>(y) * im.w + x];
}

void SetPixel(Image& im, int x, int y, uint32_t c) {
  if (x < 0 || y < 0 || x >= im.w || y >= im.h) return;
  im.px[static_cast<size_t>(y) * im.w + x] = c;
}

void FillRect(Image& im, int x, int y, int w, int h, uint32_t c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) SetPixel(im, i, j, c);
}

void Blit(Image& dst, const Image& src, int x, int y) {
  for (int j = 0; j < src.h; ++j)
    for (int i = 0; i < src.w; ++i) {
      uint32_t c = src.px[static_cast<size_t>(j) * src.w + i];
      if (c != kEmpty) SetPixel(dst, x + i, y + j, c);
    }
}

Image Scale(const Image& im, int factor) {
  Image out = MakeImage(im.w * factor, im.h * factor);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x)
      out.px[static_cast<size_t>(y) * out.w + x] = GetPixel(im, x / factor, y / factor);
  return out;
}

Image MirrorX(const Image& im) {
  Image out = MakeImage(im.w, im.h);
  for (int y = 0; y < im.h; ++y)
    for (int x = 0; x < im.w; ++x) SetPixel(out, im.w - 1 - x, y, GetPixel(im, x, y));
  return out;
}

void Flatten(Image& im, uint32_t c) {
  for (auto& p : im.px)
    if (p == kEmpty) p = c;
}

static void PutLe(std::vector<unsigned char>& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

int WriteBmp(const std::string& path, const Image& im) {
  const uint32_t stride = (static_cast<uint32_t>(im.w) * 3 + 3) & ~3u;
  const uint32_t dataSize = stride * static_cast<uint32_t>(im.h);
  std::vector<unsigned char> b;
  b.reserve(54 + dataSize);
  b.push_back('B');
  b.push_back('M');
  PutLe(b, 54 + dataSize, 4);
  PutLe(b, 0, 4);
  PutLe(b, 54, 4);
  PutLe(b, 40, 4);
  PutLe(b, static_cast<uint32_t>(im.w), 4);
  PutLe(b, static_cast<uint32_t>(im.h), 4);  // positive: rows bottom-up
  PutLe(b, 1, 2);
  PutLe(b, 24, 2);
  PutLe(b, 0, 4);  // no compression
  PutLe(b, dataSize, 4);
  PutLe(b, 2835, 4);
  PutLe(b, 2835, 4);
  PutLe(b, 0, 4);
  PutLe(b, 0, 4);
  for (int y = im.h - 1; y >= 0; --y) {
    for (int x = 0; x < im.w; ++x) {
      uint32_t c = GetPixel(im, x, y);
      if (c == kEmpty) c = 0;
      b.push_back(static_cast<unsigned char>(c & 0xFF));
      b.push_back(static_cast<unsigned char>((c >> 8) & 0xFF));
      b.push_back(static_cast<unsigned char>((c >> 16) & 0xFF));
    }
    for (uint32_t pad = static_cast<uint32_t>(im.w) * 3; pad < stride; ++pad) b.push_back(0);
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  size_t n = std::fwrite(b.data(), 1, b.size(), f);
  int ok = std::fclose(f) == 0 && n == b.size();
  return ok ? 1 : 0;
}

uint32_t Rgb(int r, int g, int b) {
  auto cl = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
  return (static_cast<uint32_t>(cl(r)) << 16) | (static_cast<uint32_t>(cl(g)) << 8) |
         static_cast<uint32_t>(cl(b));
}

uint32_t Mix(uint32_t a, uint32_t b, double t) {
  auto ch = [&](int s) {
    double va = (a >> s) & 0xFF, vb = (b >> s) & 0xFF;
    return static_cast<int>(va + (vb - va) * t + 0.5);
  };
  return Rgb(ch(16), ch(8), ch(0));
}

uint32_t Scale(uint32_t c, double f) {
  return Rgb(static_cast<int>(((c >> 16) & 0xFF) * f + 0.5),
             static_cast<int>(((c >> 8) & 0xFF) * f + 0.5), static_cast<int>((c & 0xFF) * f + 0.5));
}

}  // namespace assetgen
