// SPDX-License-Identifier: Zlib
// The size a window really has on the display server, which can differ from SDL's own
// record: a full-screen request an X server without a window manager never carries out
// leaves SDL believing the desktop size while the window keeps its old one.
#pragma once
#include <cstdint>

struct SDL_Window;

namespace plat {

// Called by the present before placing the picture. The X server's answer on X11, SDL's
// size in pixels elsewhere; false (and 0 x 0) without a window.
bool RealWindowSize(SDL_Window* window, int32_t* w, int32_t* h);

}  // namespace plat
