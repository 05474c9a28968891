// Start-up in its fixed order, the game's hooks, and the switches' part in the loop: the
// key script fed before each frame and the end after the last asked-for frame.
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/notices.h"
#include "platform/window.h"
#include "system/errors.h"
#include "system/game_hooks.h"
#include "system/options.h"
#include "system/pacing.h"
#include "system/shell.h"
#include "system/winproc.h"

namespace koSystem {

static int32_t nextKeyEvent = 0;

// Injects the script's events for the frame about to run; 1 when any were queued.
static int32_t feedKeyScript() {
  int32_t frame = gameFramesRun + 1;
  int32_t queued = 0;
  while (nextKeyEvent < runOptions.keyCount && runOptions.keys[nextKeyEvent].frame <= frame) {
    const KeyEvent& e = runOptions.keys[nextKeyEvent++];
    plat::InjectKey(e.vk, e.down);
    queued = 1;
  }
  return queued;
}

void ResetKeyScriptFeed() { nextKeyEvent = 0; }

static void runGameFrame() {
  GameFrame();
  ++gameFramesRun;
  if (runOptions.frames > 0 && gameFramesRun == runOptions.frames) Shutdown();
}

int RunMain(int argc, char** argv) {
  InitState();
  if (!ParseOptions(argc, argv)) return 2;
  if (runOptions.headless) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    plat::SetNoticesToStderr(true);
  } else if (!LockInstance(GameTitle)) {
    return 0;
  }
  // commandLine keeps the switches as one text, as the command line was given.
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  SetCommandLine(line.c_str());
  plat::SetWindowProc(WindowProc);
  windowOptions = 3;
  fullScreen = 0;
  windowWidth = 800;
  windowHeight = 600;
  cursorClipEnabled = 0;
  mainWindow = plat::CreateMainWindow(GameTitle, windowWidth, windowHeight, fullScreen);
  if (!mainWindow) return 0;
  plat::ShowMainWindow((windowOptions & 4) ? 0 : 1);
  if (!fullScreen && !(windowOptions & 1)) plat::SetTopmost(1);
  static int moduleInstance;
  appInstance = &moduleInstance;
  std::srand(runOptions.seedGiven ? runOptions.seed : static_cast<unsigned>(std::time(nullptr)));
  EnableIme(0);
  SetSceneFrame(runGameFrame);
  if (runOptions.noWait) timerWaitEnabled = 0;
  GameSetup();
  // Only the frame wait is switched off; the vertical-blank choice stays as it was.
  if (runOptions.noWait) timerWaitEnabled = 0;
  if (runOptions.keyCount > 0) SetBeforeFrameHook(feedKeyScript);
  ResetFrameClock();
  MainLoop();
  return 0;
}

}  // namespace koSystem
