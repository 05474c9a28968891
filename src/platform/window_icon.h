// SPDX-License-Identifier: Zlib
// The window's icon: the program's "MAIN" picture, MAIN.bmp beside the executable, drawn by
// the program's own asset generator (there are no executable resources here).
#pragma once

struct SDL_Window;

namespace plat {

// Called once by the window creation; a missing or unreadable picture leaves SDL's default.
void ApplyWindowIcon(SDL_Window* window);

}  // namespace plat
