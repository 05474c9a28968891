// SPDX-License-Identifier: Zlib
// The frames-per-second display, drawn like the one-shot text.
#include "draw/fps.h"

#include <cstdio>

#include "draw/text.h"
#include "platform/clock.h"

namespace koDraw {

FpsState fpsState;
// The names the public headers give its members.
decltype(fpsState.fps)& fps = fpsState.fps;
decltype(fpsState.fpsFrames)& fpsFrames = fpsState.fpsFrames;
decltype(fpsState.fpsMax)& fpsMax = fpsState.fpsMax;
decltype(fpsState.fpsMin)& fpsMin = fpsState.fpsMin;
decltype(fpsState.fpsNextTime)& fpsNextTime = fpsState.fpsNextTime;
decltype(fpsState.fpsText)& fpsText = fpsState.fpsText;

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
