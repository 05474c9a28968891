// SPDX-License-Identifier: Zlib
// Effect blitters timed against the references a user would otherwise pick, in the same run
// and on the same RGB565 pixels: the half mix and the alpha blend next to SDL2's blit with
// alpha modulation, the additive blend next to SDL2's additive mode and pixman's ADD, and the
// rotated zoom next to Allegro 4's rotate_scaled_sprite (started without a display).
// Ends with one "ratio NAME VALUE" line per comparison (our time over the reference's).
#include "machine_info.h"
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <time.h>
#include <vector>

#include "draw/blit.h"
#include "draw/fx_geometry.h"
#include "draw/fx_mix.h"
#include "draw/objects.h"
#include "draw/pixelformat.h"
#include "draw/screen.h"
#include "platform/surface.h"

#ifdef KO_BENCH_PIXMAN
#include <pixman.h>
#endif
#ifdef KO_BENCH_ALLEGRO
#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>
#endif

namespace {

// <chrono> does not build with the library's execution character set; the monotonic clock does.
double Now() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// Median seconds per call over rounds of a calibrated number of calls.
double TimeOf(const std::function<void()>& op) {
  int n = 1;
  for (;;) {
    double t0 = Now();
    for (int i = 0; i < n; ++i) op();
    double s = Now() - t0;
    if (s > 0.02 || n > (1 << 24)) break;
    n *= 2;
  }
  std::vector<double> rounds;
  for (int r = 0; r < 9; ++r) {
    double t0 = Now();
    for (int i = 0; i < n; ++i) op();
    rounds.push_back((Now() - t0) / n);
  }
  std::sort(rounds.begin(), rounds.end());
  return rounds[rounds.size() / 2];
}

struct Ratio {
  std::string name;
  double value;
};
std::vector<Ratio> ratios;

// Ours and the reference timed alternately twice, keeping each side's better median.
void Compare(const std::string& name, const std::function<void()>& ours,
             const std::function<void()>& ref) {
  double a = TimeOf(ours), b = TimeOf(ref);
  a = std::min(a, TimeOf(ours));
  b = std::min(b, TimeOf(ref));
  std::printf("info %s_ours %.3f us\ninfo %s_reference %.3f us\n", name.c_str(), a * 1e6,
              name.c_str(), b * 1e6);
  ratios.push_back({name, a / b});
}

std::mt19937 rng(1);

// Opaque pixels without the colour 0 (our transparent value) or magenta (Allegro's mask).
void FillOpaque(plat::Surface* s) {
  for (int32_t y = 0; y < s->height; ++y)
    for (int32_t x = 0; x < s->width; ++x) {
      uint16_t v;
      do v = static_cast<uint16_t>(rng()); while (v == 0 || v == 0xF81F);
      plat::WritePixels(s)[y * (s->pitch / 2) + x] = v;
    }
}

SDL_Surface* Wrap(plat::Surface* s) {
  return SDL_CreateRGBSurfaceWithFormatFrom(plat::WritePixels(s), s->width, s->height, 16, s->pitch,
                                            SDL_PIXELFORMAT_RGB565);
}

#ifdef KO_BENCH_PIXMAN
pixman_image_t* WrapPixman(plat::Surface* s) {
  return pixman_image_create_bits(PIXMAN_r5g6b5, s->width, s->height,
                                  reinterpret_cast<uint32_t*>(plat::WritePixels(s)), s->pitch);
}
#endif

}  // namespace

int main() {
  PrintMachineInfo();
  plat::SetDisplayLayout(plat::PixelLayout::RGB565);
  koDraw::derivePixelFormat(0xF800, 0x07E0, 0x001F);
  koDraw::buildEffectTables(16);
  koDraw::backBuffer = plat::CreateSurface(800, 600, plat::DDSCAPS_OFFSCREENPLAIN |
                                                         plat::DDSCAPS_SYSTEMMEMORY);
  koDraw::screenWidth = 800, koDraw::screenHeight = 600;
  koDraw::clipRect = {0, 0, 800, 600};
  FillOpaque(koDraw::backBuffer);
  SDL_Surface* sdlBack = Wrap(koDraw::backBuffer);
#ifdef KO_BENCH_PIXMAN
  pixman_image_t* pixBack = WrapPixman(koDraw::backBuffer);
#else
  std::printf("info pixman_missing 1 flag\n");
#endif
#ifdef KO_BENCH_ALLEGRO
  bool allegroUp = install_allegro(SYSTEM_NONE, &errno, nullptr) == 0;
  BITMAP* alBack = allegroUp ? create_bitmap_ex(16, 800, 600) : nullptr;
  if (!alBack) std::printf("info allegro_unavailable 1 flag\n");
#else
  std::printf("info allegro_missing 1 flag\n");
#endif

  struct Size {
    int w, h;
    const char* tag;
  };
  for (Size sz : {Size{96, 96, "96"}, Size{800, 600, "800"}}) {
    const int obj = 4;
    plat::Surface* src = plat::CreateSurface(sz.w, sz.h, plat::DDSCAPS_OFFSCREENPLAIN);
    FillOpaque(src);
    koDraw::imageObjects[obj].surface = src;
    koDraw::imageObjects[obj].name[0] = '*';
    koDraw::imageObjects[obj].width = static_cast<uint16_t>(sz.w);
    koDraw::imageObjects[obj].height = static_cast<uint16_t>(sz.h);
    SDL_Surface* sdlSrc = Wrap(src);
    const int x = (800 - sz.w) / 2, y = (600 - sz.h) / 2;
    SDL_Rect sr{0, 0, sz.w, sz.h};
    auto sdlBlit = [&]() {
      SDL_Rect dr{x, y, sz.w, sz.h};
      SDL_BlitSurface(sdlSrc, &sr, sdlBack, &dr);
    };
    const std::string t = sz.tag;

    SDL_SetSurfaceBlendMode(sdlSrc, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(sdlSrc, 128);
    Compare("halfblit_" + t + "_vs_sdl_alpha128",
            [&] { koDraw::HalfBlit(x, y, obj, 0, 0, sz.w, sz.h); }, sdlBlit);
    SDL_SetSurfaceAlphaMod(sdlSrc, 102);
    Compare("alphablit_" + t + "_vs_sdl_alpha",
            [&] { koDraw::AlphaBlit(x, y, 0.4f, obj, 0, 0, sz.w, sz.h); }, sdlBlit);
    SDL_SetSurfaceAlphaMod(sdlSrc, 255);
    SDL_SetSurfaceBlendMode(sdlSrc, SDL_BLENDMODE_ADD);
    Compare("addblit_" + t + "_vs_sdl_add",
            [&] { koDraw::AddBlit(x, y, obj, 0, 0, sz.w, sz.h); }, sdlBlit);
#ifdef KO_BENCH_PIXMAN
    pixman_image_t* pixSrc = WrapPixman(src);
    Compare("addblit_" + t + "_vs_pixman_add",
            [&] { koDraw::AddBlit(x, y, obj, 0, 0, sz.w, sz.h); },
            [&] {
              pixman_image_composite(PIXMAN_OP_ADD, pixSrc, nullptr, pixBack, 0, 0, 0, 0, x, y,
                                     sz.w, sz.h);
            });
    pixman_image_unref(pixSrc);
#endif
#ifdef KO_BENCH_ALLEGRO
    if (alBack) {
      BITMAP* alSrc = create_bitmap_ex(16, sz.w, sz.h);
      for (int j = 0; j < sz.h; ++j)
        for (int i = 0; i < sz.w; ++i)
          reinterpret_cast<uint16_t*>(alSrc->line[j])[i] = plat::Pixels(src)[j * (src->pitch / 2) + i];
      // The same picture, turned 30 degrees and zoomed 1.5 about the same centre; our
      // destination rectangle is the turned picture's bounding box (the screen at 800).
      const double zoom = 1.5, turn = 30.0 * M_PI / 180.0;
      int bw = static_cast<int>(std::ceil(zoom * (sz.w * std::cos(turn) + sz.h * std::sin(turn))));
      int bh = static_cast<int>(std::ceil(zoom * (sz.w * std::sin(turn) + sz.h * std::cos(turn))));
      bw = std::min(bw, 800), bh = std::min(bh, 600);
      const int dl = (800 - bw) / 2, dt = (600 - bh) / 2;
      const int ax = 400 - static_cast<int>(sz.w * zoom / 2), ay = 300 - static_cast<int>(sz.h * zoom / 2);
      Compare("rotatezoom_" + t + "_vs_allegro",
              [&] { koDraw::RotateZoomBlit(dl, dt, dl + bw, dt + bh, 30, 1.5f, obj, 0, 0, sz.w, sz.h); },
              [&] { rotate_scaled_sprite(alBack, alSrc, ax, ay, ftofix(30.0 * 256 / 360), ftofix(1.5)); });
      destroy_bitmap(alSrc);
    }
#endif
    SDL_FreeSurface(sdlSrc);
    koDraw::imageObjects[obj] = koDraw::ImageObject{};
    plat::ReleaseSurface(src);
  }
  for (const Ratio& r : ratios) std::printf("ratio %s %.3f\n", r.name.c_str(), r.value);
  return 0;
}
