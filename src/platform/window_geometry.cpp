// SPDX-License-Identifier: Zlib
// The window's real size. On X11 it is asked of the server through the Xlib SDL has
// already loaded (looked up with dlopen's no-load mode), so the library links nothing more.
#include "platform/window_geometry.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace plat {

#if defined(SDL_VIDEO_DRIVER_X11)
using GetGeometryFn = int (*)(Display*, Drawable, ::Window*, int*, int*, unsigned*, unsigned*,
                              unsigned*, unsigned*);

static GetGeometryFn getGeometry() {
  static bool looked = false;
  static GetGeometryFn fn = nullptr;
  if (!looked) {
    looked = true;
    if (void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD)) {
      fn = reinterpret_cast<GetGeometryFn>(dlsym(lib, "XGetGeometry"));
      dlclose(lib);  // SDL still holds it
    }
  }
  return fn;
}

static bool x11Size(SDL_Window* window, int32_t* w, int32_t* h) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  GetGeometryFn fn = getGeometry();
  if (!fn) return false;
  ::Window root;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (!fn(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height, &border, &depth))
    return false;
  *w = static_cast<int32_t>(width);
  *h = static_cast<int32_t>(height);
  return true;
}
#endif

bool RealWindowSize(SDL_Window* window, int32_t* w, int32_t* h) {
  *w = 0;
  *h = 0;
  if (!window) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (x11Size(window, w, h)) return true;
#endif
  int pw = 0, ph = 0;
  SDL_GetWindowSizeInPixels(window, &pw, &ph);
  *w = pw;
  *h = ph;
  return true;
}

}  // namespace plat
