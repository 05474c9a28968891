// SPDX-License-Identifier: Zlib
// Start-up in its fixed order, the game's hooks, and the run switches' part in the loop: the
// key script fed before each frame, the recorder, the end after the last asked-for frame and
// the end-of-run outputs, all behind the one run hook.
#include "system/entry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/fresh.h"
#include "platform/notices.h"
#include "platform/window.h"
#include "system/errors.h"
#include "system/game_hooks.h"
#include "system/options.h"
#include "system/pacing.h"
#include "system/record.h"
#include "system/shell.h"
#include "system/textenc.h"
#include "system/winproc.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifndef KO_VERSION
#error "KO_VERSION is the CMake project's version, given by the build"
#endif

namespace koSystem {

EntryState entryState;
static constexpr auto& nextKeyEvent = entryState.nextKeyEvent;
static constexpr auto& recordFailed = entryState.recordFailed;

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

void ResetEntry() { plat::Renew(entryState); }

static int32_t runHook(int32_t point) {
  if (point == kRunBeforeFrame) return feedKeyScript();
  if (point == kRunShutdown) {
    // The window tests count shutdowns of the real program this way.
    if (std::getenv("KO_TRACE_SHUTDOWN")) std::fprintf(stderr, "koSystem::Shutdown\n");
    // The capture and the state need the screen and the game still there.
    WriteRunOutputs();
    if (!StopRecording()) recordFailed = 1;
  }
  return 0;
}

static void runGameFrame() {
  RecordFrameStart(gameFramesRun + 1);
  GameFrame();
  ++gameFramesRun;
  if (runOptions.framesGiven && gameFramesRun == runOptions.frames) Shutdown();
}

static const char* programName(const char* argv0) {
  if (!argv0 || !*argv0) return "ko";
  const char* slash = std::strrchr(argv0, '/');
  return slash && slash[1] ? slash + 1 : argv0;
}

static int32_t runMain(int argc, char** argv) {
  InitState();
  if (!ParseOptions(argc, argv)) return 2;
  const char* program = programName(argc > 0 ? argv[0] : nullptr);
  if (runOptions.help || runOptions.version) {
    if (runOptions.help)
      PrintHelp(stdout, program);
    else
      std::printf("%s %s\n", program, KO_VERSION);
    // Asked-for text that does not arrive (a full disk) is an output not written.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      std::fprintf(stderr, "%s: cannot write standard output: %s\n",
                   runOptions.help ? "--help" : "--version", std::strerror(errno));
      return 3;
    }
    return 0;
  }
  if (runOptions.headless) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
#ifndef __EMSCRIPTEN__  // a page has no thread for the dummy device: it keeps Web Audio
    setenv("SDL_AUDIODRIVER", "dummy", 1);
#endif
    plat::SetNoticesToStderr(true);
  } else if (!LockInstance(TextIn(GameTitle))) {
    return 0;
  }
  SetCommandLineFromArgs(argc, argv);
  // The seed is known before the window, so that the recording names it from its first line.
  uint32_t seed = runOptions.seedGiven ? runOptions.seed : static_cast<uint32_t>(std::time(nullptr));
  runOptions.seed = seed;
  if (runOptions.recordPath && !StartRecording(runOptions.recordPath, argc > 0 ? argv[0] : program, seed))
    return 2;
  SetRunHook(runHook);
  plat::SetWindowProc(runOptions.recordPath ? RecordingWindowProc : WindowProc);
  windowOptions = 3;
  fullScreen = 0;
  windowWidth = 800;
  windowHeight = 600;
  cursorClipEnabled = 0;
  mainWindow = plat::CreateMainWindow(TextIn(GameTitle), windowWidth, windowHeight, fullScreen);
  if (!mainWindow) {
    std::fprintf(stderr, "%s: no window can be opened: %s; --headless runs without one\n", program,
                 plat::WindowFailure());
    // Nothing ran, so an asked-for capture or state is not there.
    int status = StopRecording() ? 0 : 3;
    if (runOptions.capturePath) {
      std::fprintf(stderr, "--capture: nothing written to %s: no window\n", runOptions.capturePath);
      status = 3;
    }
    if (runOptions.statePath) {
      std::fprintf(stderr, "--state: nothing written to %s: no window\n", runOptions.statePath);
      status = 3;
    }
    return status;
  }
  plat::ShowMainWindow((windowOptions & 4) ? 0 : 1);
  if (!fullScreen && !(windowOptions & 1)) plat::SetTopmost(1);
  static int moduleInstance;
  appInstance = &moduleInstance;
  std::srand(seed);
  EnableIme(0);
  SetSceneFrame(runGameFrame);
  if (runOptions.noWait) timerWaitEnabled = 0;
  GameSetup();
  // Only the frame wait is switched off; the vertical-blank choice stays as it was.
  if (runOptions.noWait) timerWaitEnabled = 0;
  ResetFrameClock();
  // --frames 0 (the replay of a run that ended before its first frame) ends here.
  if (runOptions.framesGiven && runOptions.frames == 0) Shutdown();
  MainLoop();
  if (!StopRecording()) recordFailed = 1;
  return (RunOutputsFailed() || recordFailed) ? 3 : 0;
}

#ifdef __EMSCRIPTEN__
// A main that has waited (ASYNCIFY) returns into the browser's event loop, where the runtime
// drops its status and never ends the program; the end is forced from a task of its own.
static void endPage(void* status) {
  emscripten_force_exit(static_cast<int>(reinterpret_cast<intptr_t>(status)));
}
#endif

int RunMain(int argc, char** argv) {
  int32_t status = runMain(argc, argv);
#ifdef __EMSCRIPTEN__
  emscripten_async_call(endPage, reinterpret_cast<void*>(static_cast<intptr_t>(status)), 0);
#endif
  return status;
}

}  // namespace koSystem
