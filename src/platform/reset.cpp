// SPDX-License-Identifier: Zlib
// The platform reset: each piece's own reset, in the order their dependencies need (the
// synthesiser feeds the mixer, the present draws into the window).
#include "platform/reset.h"

#include <SDL.h>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/instance.h"
#include "platform/joystick.h"
#include "platform/midi.h"
#include "platform/notices.h"
#include "platform/present.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace plat {

void ResetPlatform() {
  ResetMidi();
  ResetAudio();
  ResetPresent();
  ResetWindow();
  ResetJoysticks();
  ResetInstance();
  ResetSurfaces();
  ClearKeyTable();
  ResetNotices();
  ResetClock();
  ResetFonts();
  // Also drops the hints and whatever a test opened through SDL directly.
  if (SDL_WasInit(0) != 0) SDL_Quit();
}

}  // namespace plat
