// SPDX-License-Identifier: Zlib
// The frames-per-second display, drawn like the one-shot text.
#include "draw/fps.h"

#include <cstdio>

#include "draw/text.h"
#include "platform/clock.h"

namespace koDraw {

int32_t fpsFrames = 0;
uint32_t fpsNextTime = 0;
float fps = 0, fpsMax = 0, fpsMin = 999.9f;
char fpsText[64];

void ShowFps() {
  uint32_t now = plat::timeGetTime();
  if (now >= fpsNextTime) {
    fps = static_cast<float>(fpsFrames / 2.0);
    if (fpsMax < fps) fpsMax = fps;
    if (fps > 0 && fps < fpsMin) fpsMin = fps;
    fpsNextTime = plat::timeGetTime() + 2000;
    fpsFrames = 0;
  }
  if (++fpsFrames > 999) fpsFrames = 999;
  snprintf(fpsText, sizeof fpsText, "%3.1f fps ( max %3.1f / min %3.1f )", fps, fpsMax, fpsMin);
  PrintCp932(0, 0, fpsText);
}

}  // namespace koDraw
