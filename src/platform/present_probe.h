// SPDX-License-Identifier: Zlib
// What the machine's accelerated renderer really is, asked in a short-lived child process so
// that a software rasterizer's libraries (tens of megabytes) never load into the game.
#pragma once
#include <string>

struct SDL_Renderer;

namespace plat {

// True when the OpenGL renderer string names a software rasterizer (llvmpipe, softpipe, ...).
bool NamesSoftwareRasterizer(const char* glRenderer);

// 1 when an accelerated renderer just created runs on a graphics card, 0 when it is a software
// rasterizer or not accelerated at all; *why says what was seen.
int JudgeRenderer(SDL_Renderer* renderer, std::string* why);

// Called before SDL's video starts in this process. 1 = an accelerated renderer on a graphics
// card, 0 = a software rasterizer or none, -1 = the check itself failed; *why says what was seen.
int ProbeAcceleratedRenderer(std::string* why);

}  // namespace plat
