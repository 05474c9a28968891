// SPDX-License-Identifier: Zlib
// Screen capture: the back buffer's top-left width x height written as a 24-bit BMP.
#pragma once
#include <cstdint>

namespace koDraw {

// name is relative to the program's folder; 1, or 0 when the back buffer cannot be locked.
int32_t SaveBitmap(const char* name, int32_t width, int32_t height);
// The capture hook the entry calls at the end of a run (a path as given on the command line);
// 1 when the whole file was written, else 0 with errno set (0 when nothing could be read).
int32_t WriteCapture(const char* path);

}  // namespace koDraw
