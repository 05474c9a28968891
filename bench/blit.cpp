// SPDX-License-Identifier: Zlib
// Blit benchmark: our keyed blit against SDL2's colour-key blit (plain and RLE) on the same
// RGB565 pictures, our solid blit against memcpy of the same rows, our fill against memset,
// and the window-surface present's 800x600 conversion to XRGB8888 against memcpy of its output.
// Each pair is timed in turns in one run; the best of several trials is kept.
#include "machine_info.h"
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/present_scale.h"
#include "platform/surface.h"

namespace {

constexpr uint16_t kKey = 0xF81F;

uint16_t* Row(plat::Surface* s, int y) {
  return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(plat::WritePixels(s)) + y * s->pitch);
}
const uint16_t* In(const plat::Surface* s, int y) {
  return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(plat::Pixels(s)) +
                                           y * s->pitch);
}

// A figure on the key colour: head, body, arms and legs, with shading, about half opaque.
void DrawFigure(plat::Surface* s) {
  int w = s->width, h = s->height;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      double u = (x + 0.5) / w - 0.5, v = (y + 0.5) / h;
      bool head = u * u + (v - 0.2) * (v - 0.2) < 0.04;
      bool body = v > 0.32 && v < 0.82 && u * u * 4 < (v - 0.2) * 0.75;
      bool arms = v > 0.38 && v < 0.52 && u * u < 0.17;
      bool legs = v >= 0.82 && ((u > -0.24 && u < -0.04) || (u > 0.04 && u < 0.24));
      bool on = head || body || arms || legs;
      Row(s, y)[x] = on ? uint16_t(0x2104 + ((x * 7 + y * 3) & 0x3F) * 0x41) : kKey;
    }
}

// A map block: ground everywhere, with scattered transparent holes (about 8 %).
void DrawBlock(plat::Surface* s) {
  uint32_t seed = 12345;
  for (int y = 0; y < s->height; y++)
    for (int x = 0; x < s->width; x++) {
      seed = seed * 1103515245 + 12345;
      Row(s, y)[x] = uint16_t(0x4208 + ((seed >> 16) & 0x1CE7));
    }
  for (int i = 0; i < 220; i++) {
    seed = seed * 1103515245 + 12345;
    int cx = (seed >> 8) % s->width, cy = (seed >> 20) % s->height, r = 3 + (seed & 7);
    for (int y = cy - r; y <= cy + r; y++)
      for (int x = cx - r; x <= cx + r; x++)
        if (x >= 0 && y >= 0 && x < s->width && y < s->height &&
            (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
          Row(s, y)[x] = kKey;
  }
}

SDL_Surface* Wrap(plat::Surface* s) {
  return SDL_CreateRGBSurfaceWithFormatFrom(plat::WritePixels(s), s->width, s->height, 16, s->pitch,
                                            SDL_PIXELFORMAT_RGB565);
}

SDL_Surface* Copy(plat::Surface* s) {
  SDL_Surface* c = SDL_CreateRGBSurfaceWithFormat(0, s->width, s->height, 16,
                                                  SDL_PIXELFORMAT_RGB565);
  for (int y = 0; y < s->height; y++)
    std::memcpy(static_cast<uint8_t*>(c->pixels) + y * c->pitch, In(s, y), s->width * 2);
  return c;
}

// <chrono> cannot be compiled with the CP932 execution character set.
double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e9 + t.tv_nsec;
}

// Calls of f that take about 0.3 ms together.
int Calibrate(const std::function<void()>& f) {
  int n = 1;
  for (;;) {
    double t0 = Now();
    for (int i = 0; i < n; i++) f();
    if (Now() - t0 > 3e5) return n;
    n *= 2;
  }
}

// Nanoseconds per call of each side, the best of many short turns taken alternately, so
// that both sides meet the same machine load.
double Ratio(const char* name, const std::function<void()>& ours,
             const std::function<void()>& ref) {
  const std::function<void()>* f[2] = {&ours, &ref};
  int n[2] = {Calibrate(ours), Calibrate(ref)};
  double best[2] = {1e30, 1e30};
  for (int turn = 0; turn < 60; turn++)
    for (int j = 0; j < 2; j++) {
      int k = (turn + j) & 1;  // each side goes first in every other turn
      double t0 = Now();
      for (int i = 0; i < n[k]; i++) (*f[k])();
      best[k] = std::min(best[k], (Now() - t0) / n[k]);
    }
  std::printf("%-28s ours %10.1f ns   reference %10.1f ns\n", name, best[0], best[1]);
  return best[0] / best[1];
}

}  // namespace

int main() {
  PrintMachineInfo();
  SDL_Init(0);
  plat::SetDisplayLayout(plat::PixelLayout::RGB565);
  plat::Surface* dst = plat::CreateSurface(800, 600, plat::DDSCAPS_OFFSCREENPLAIN);
  SDL_Surface* sdlDst = Wrap(dst);
  struct Case {
    const char* name;
    int size;
    bool figure;
  } cases[] = {{"48", 48, true}, {"96", 96, true}, {"768", 768, false}};
  std::vector<std::pair<std::string, double>> ratios;

  plat::Surface* block = nullptr;
  for (const Case& c : cases) {
    int h = c.figure ? c.size : 576;
    plat::Surface* src = plat::CreateSurface(c.size, h, plat::DDSCAPS_OFFSCREENPLAIN);
    c.figure ? DrawFigure(src) : DrawBlock(src);
    plat::SetColorKey(src, kKey);
    int opaque = 0;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < c.size; x++) opaque += In(src, y)[x] != kKey;
    std::printf("%s %d x %d: %.0f %% opaque\n", c.figure ? "figure" : "map block", c.size, h,
                100.0 * opaque / (c.size * h));
    SDL_Surface* plain = Wrap(src);
    SDL_SetColorKey(plain, SDL_TRUE, kKey);
    SDL_Surface* rle = Copy(src);
    SDL_SetColorKey(rle, SDL_TRUE, kKey);
    SDL_SetSurfaceRLE(rle, 1);
    plat::Rect r{0, 0, c.size, h};
    SDL_Rect at{16, 12, 0, 0};
    auto ours = [&] { plat::BltFast(dst, 16, 12, src, r, true); };
    auto sdlPlain = [&] {
      SDL_Rect d = at;
      SDL_BlitSurface(plain, nullptr, sdlDst, &d);
    };
    auto sdlRle = [&] {
      SDL_Rect d = at;
      SDL_BlitSurface(rle, nullptr, sdlDst, &d);
    };
    // Both must draw the same picture before they are timed.
    plat::BltFill(dst, nullptr, 0x1234);
    ours();
    std::vector<uint16_t> a(plat::Pixels(dst), plat::Pixels(dst) + 800 * 600);
    plat::BltFill(dst, nullptr, 0x1234);
    sdlRle();
    if (std::memcmp(a.data(), plat::Pixels(dst), a.size() * 2) != 0) {
      std::printf("pictures differ at size %s\n", c.name);
      return 1;
    }
    std::string base = std::string("blit_keyed_") + c.name;
    ratios.push_back({base + "_vs_sdl", Ratio((base + " plain").c_str(), ours, sdlPlain)});
    ratios.push_back({base + "_vs_sdl_rle", Ratio((base + " rle").c_str(), ours, sdlRle)});
    SDL_FreeSurface(plain);
    SDL_FreeSurface(rle);
    if (c.figure)
      plat::ReleaseSurface(src);
    else
      block = src;
  }

  plat::Rect whole{0, 0, 768, 576};
  ratios.push_back({"blit_solid_768_vs_memcpy",
                    Ratio("solid 768", [&] { plat::BltFast(dst, 16, 12, block, whole, false); },
                          [&] {
                            for (int y = 0; y < 576; y++)
                              std::memcpy(Row(dst, 12 + y) + 16, In(block, y), 768 * 2);
                          })});
  ratios.push_back({"fill_800_vs_memset",
                    Ratio("fill 800", [&] { plat::BltFill(dst, nullptr, 0x1234); },
                          [&] {
                            for (int y = 0; y < 600; y++) std::memset(Row(dst, y), 0x12, 1600);
                          })});
  // The present's conversion writes 4 bytes a pixel from 2; the reference copies 4 bytes a pixel.
  plat::Surface* frame = plat::CreateSurface(800, 600, plat::DDSCAPS_SYSTEMMEMORY);
  DrawBlock(frame);
  std::vector<uint32_t> window(800 * 600), copied(800 * 600, 0x00123456);
  plat::ScaleTarget xrgb = {window.data(), 800 * 4, 800, 600, 4, 0xFF0000, 0xFF00, 0xFF, 0};
  ratios.push_back({"present_convert_800x600_vs_memcpy",
                    Ratio("present convert 800x600", [&] { plat::ScaleFrame(*frame, xrgb, {0, 0, 800, 600}); },
                          [&] { std::memcpy(window.data(), copied.data(), window.size() * 4); })});
  plat::ReleaseSurface(frame);
  // The keyed lines against the plain path first, then against RLE, as they are listed.
  for (int pass = 0; pass < 2; pass++)
    for (size_t i = 0; i < 6; i += 1)
      if (int(i % 2) == pass) std::printf("ratio %s %.3f\n", ratios[i].first.c_str(), ratios[i].second);
  for (size_t i = 6; i < ratios.size(); i++)
    std::printf("ratio %s %.3f\n", ratios[i].first.c_str(), ratios[i].second);
  SDL_FreeSurface(sdlDst);
  plat::ReleaseSurface(block);
  plat::ReleaseSurface(dst);
  SDL_Quit();
  return 0;
}
