// What the machine's accelerated renderer really is, asked in a short-lived child process so
// that a software rasterizer's libraries (tens of megabytes) never load into the game.
#pragma once
#include <string>

namespace plat {

// True when the OpenGL renderer string names a software rasterizer (llvmpipe, softpipe, ...).
bool NamesSoftwareRasterizer(const char* glRenderer);

// Called before SDL's video starts in this process. 1 = an accelerated renderer on a graphics
// card, 0 = a software rasterizer or none, -1 = the check itself failed; *why says what was seen.
int ProbeAcceleratedRenderer(std::string* why);

}  // namespace plat
