// SPDX-License-Identifier: Zlib
// Window icon from MAIN.bmp beside the executable; black pixels are transparent, as in the
// pictures keyed on black.
#include "platform/window_icon.h"

#include <SDL.h>

#include <string>

#include "platform/bmp.h"
#include "platform/files.h"

namespace plat {

void ApplyWindowIcon(SDL_Window* window) {
  if (!window) return;
  std::string exe = ExePath();
  std::string path = exe.substr(0, exe.rfind('/') + 1) + "MAIN.bmp";
  Bitmap bmp;
  if (!ReadBmpFile(path.c_str(), &bmp) || bmp.width > 256 || bmp.height > 256) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, bmp.width, bmp.height, 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
  if (!s) return;
  for (int32_t y = 0; y < bmp.height; ++y) {
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int32_t x = 0; x < bmp.width; ++x) {
      uint32_t c = bmp.Color(x, y);  // 0x00BBGGRR
      Uint32 rgb = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
      row[x] = rgb ? 0xFF000000u | rgb : 0;
    }
  }
  SDL_SetWindowIcon(window, s);
  SDL_FreeSurface(s);
}

}  // namespace plat
