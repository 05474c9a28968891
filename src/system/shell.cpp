// SPDX-License-Identifier: Zlib
// The shell's state, its start values and the main loop with its frame pass.
#include "system/shell.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "draw/blit.h"
#include "draw/fx_curtain.h"
#include "draw/present.h"
#include "input/keys.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "platform/instance.h"
#include "platform/window.h"
#include "system/pacing.h"
#include "system/winproc.h"
#include "system/textenc.h"

namespace koSystem {

// Keeps the shell's variables in one struct and runs the program's loop over them. MainLoop
// handles queued messages one by one and starts FramePass only once the queue is empty, so a pass
// works on mouse, key and scene values that the messages before it have settled. FramePass
// compares those values with the ones it stored at the end of the previous pass to get mouse
// movement and scene changes. InitState has to come first, since it gives the frame clock and the
// blink timer their starting ticks.
ShellState shellState;
// The names the public headers give its members.
decltype(shellState.appActive)& appActive = shellState.appActive;
decltype(shellState.appInstance)& appInstance = shellState.appInstance;
decltype(shellState.blinkOn)& blinkOn = shellState.blinkOn;
decltype(shellState.blinkToggleTick)& blinkToggleTick = shellState.blinkToggleTick;
decltype(shellState.commandLine)& commandLine = shellState.commandLine;
decltype(shellState.currentScene)& currentScene = shellState.currentScene;
decltype(shellState.cursorClipEnabled)& cursorClipEnabled = shellState.cursorClipEnabled;
decltype(shellState.cursorShown)& cursorShown = shellState.cursorShown;
decltype(shellState.frameTime)& frameTime = shellState.frameTime;
decltype(shellState.fullScreen)& fullScreen = shellState.fullScreen;
decltype(shellState.imeEnabled)& imeEnabled = shellState.imeEnabled;
decltype(shellState.instanceMutex)& instanceMutex = shellState.instanceMutex;
decltype(shellState.lastFrameTick)& lastFrameTick = shellState.lastFrameTick;
decltype(shellState.mainWindow)& mainWindow = shellState.mainWindow;
decltype(shellState.messageBoxOpen)& messageBoxOpen = shellState.messageBoxOpen;
decltype(shellState.mouseDeltaX)& mouseDeltaX = shellState.mouseDeltaX;
decltype(shellState.mouseDeltaY)& mouseDeltaY = shellState.mouseDeltaY;
decltype(shellState.pendingScene)& pendingScene = shellState.pendingScene;
decltype(shellState.prevMouseX)& prevMouseX = shellState.prevMouseX;
decltype(shellState.prevMouseY)& prevMouseY = shellState.prevMouseY;
decltype(shellState.previousScene)& previousScene = shellState.previousScene;
decltype(shellState.sceneChanged)& sceneChanged = shellState.sceneChanged;
decltype(shellState.windowHeight)& windowHeight = shellState.windowHeight;
decltype(shellState.windowOptions)& windowOptions = shellState.windowOptions;
decltype(shellState.windowWidth)& windowWidth = shellState.windowWidth;
static constexpr auto& sceneFrame = shellState.sceneFrame;
static constexpr auto& runHook = shellState.runHook;

// Zeroes mainWindow and instanceMutex without releasing anything, so it belongs before
// LockInstance and the creation of the window. Window size, command line, appInstance, imeEnabled,
// the scene frame and the run hook are not touched and keep what they held.
void InitState() {
  mainWindow = nullptr;
  instanceMutex = 0;
  mouseX = mouseY = prevMouseX = prevMouseY = mouseDeltaX = mouseDeltaY = 0;
  appActive = 0;
  currentScene = pendingScene = previousScene = sceneChanged = 0;
  windowOptions = 0;
  cursorClipEnabled = 0;
  messageBoxOpen = 0;
  leftButtonDown = rightButtonDown = 0;
  leftPressLatch = rightPressLatch = 0;
  leftClicked = rightClicked = leftDoubleClicked = rightDoubleClicked = 0;
  heldMouseButton = lastMouseButton = lockedLeftButtonDown = 0;
  lastKeyDown = lastKeyPressed = lockedKeyDown = 0;
  koDraw::scrollViewKey = 0;
  shiftToggle = countedKey = countedKeyReleases = 0;
  frameTime = 0.0f;
  blinkOn = 1;
  // Differs from the struct's start value of 0; while it is nonzero, updateCursor leaves the
  // cursor alone.
  fullScreen = 1;
  cursorShown = 1;
  lastFrameTick = plat::timeGetTime();
  blinkToggleTick = plat::timeGetTime() + 1000;
}

// A null title gives the name ":KoMutex", and a long one is cut to fit the buffer. On failure
// instanceMutex keeps its old value.
int32_t LockInstance(const char* title) {
  char name[300];
  std::snprintf(name, sizeof name, "%s:KoMutex", title ? title : "");
  int32_t handle = 0;
  int32_t alone = plat::AcquireInstanceLock(name, &handle);
  // The running copy has been asked to come forward; this one ends quietly.
  if (!alone) return 0;
  instanceMutex = handle;
  return 1;
}

void EnableIme(int32_t flag) {
  plat::EnableTextInput(flag);
  imeEnabled = flag;
}

// In UTF-8 mode the pointer leads into a reused conversion buffer, so callers that keep the text
// must copy it.
const char* GetCommandLine() { return TextOut(commandLine); }

void SetCommandLine(const char* text) {
  // Cut at 255 bytes, never past the buffer nor between a lead byte and its trail byte.
  size_t len = text ? std::strlen(text) : 0;
  size_t n = 0;
  while (n < len) {
    size_t step = plat::IsDBCSLeadByte(static_cast<unsigned char>(text[n])) && n + 1 < len ? 2 : 1;
    // With 254 bytes taken, a two-byte character would make 256, so the copy ends at 254 rather
    // than splitting it.
    if (n + step > sizeof commandLine - 1) break;
    n += step;
  }
  if (n) std::memcpy(commandLine, text, n);
  commandLine[n] = '\0';
}

// For example, a "b becomes "a \"b", while a"b has no blank and becomes a\"b without outer quotes.
static std::string quoteArgument(const char* arg) {
  std::string out;
  bool quote = !*arg || std::strpbrk(arg, " \t") != nullptr;
  if (quote) out += '"';
  for (const char* p = arg; *p; ++p) {
    if (*p == '"') out += '\\';
    out += *p;
  }
  if (quote) out += '"';
  return out;
}

void SetCommandLineFromArgs(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += quoteArgument(argv[i] ? argv[i] : "");
    // Nothing past the buffer's 255 bytes is kept; a CP932 character takes at most as many
    // bytes as its UTF-8 form, so this much UTF-8 always fills it.
    if (line.size() > 1024) break;
  }
  // Converted once after joining, because the cut in SetCommandLine looks for CP932 lead bytes.
  SetCommandLine(plat::Utf8ToCp932Lossy(line.c_str()).c_str());
}

void ResetFrameClock() {
  frameTime = 0.0f;
  lastFrameTick = plat::timeGetTime();
}

void MeasureFrameTime() {
  // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 gives 32
  // ms, a frameTime of 0.032.
  uint32_t elapsed = plat::timeGetTime() - lastFrameTick;
  frameTime = static_cast<float>(static_cast<double>(elapsed) / 1000.0);
  lastFrameTick = plat::timeGetTime();
}

void SetSceneFrame(void (*frame)()) { sceneFrame = frame; }
void SetRunHook(int32_t (*hook)(int32_t point)) { runHook = hook; }
int32_t RunHook(int32_t point) { return runHook ? runHook(point) : 0; }

// Shows or hides the cursor through cursorShown, so the display counter never drifts.
static void updateCursor() {
  if (fullScreen != 0 || messageBoxOpen != 0) return;
  int32_t x = 0, y = 0;
  plat::GetCursorPos(&x, &y);
  // The right and bottom edges are outside: origin 100 and width 800 cover x from 100 to 899.
  bool inside = clientOriginX <= x && x < clientOriginX + windowWidth && clientOriginY <= y &&
                y < clientOriginY + windowHeight;
  if (inside) {
    if (cursorShown == 1) {
      plat::ShowCursor(0);
      cursorShown = 0;
    }
  } else if (cursorShown == 0) {
    plat::ShowCursor(1);
    cursorShown = 1;
  }
}

void FramePass() {
  MeasureFrameTime();
  mouseDeltaX = mouseX - prevMouseX;
  mouseDeltaY = mouseY - prevMouseY;
  // The first scene has no predecessor, so the change is flagged here, before its frame runs; the
  // comparison further down then clears it in the same pass.
  if (previousScene == 0 && currentScene != 0) {
    sceneChanged = 1;
    previousScene = currentScene;
  }
  if (koDraw::transitionDirection == 1) {
    // A closing transition runs alone: its steps, no scene frame and no frame wait.
    koDraw::Present();
    // Present may have finished the transition just now; the pending scene takes over and the
    // comparison below sees the switch.
    if (koDraw::transitionDirection == 0) currentScene = pendingScene;
  } else if (currentScene == 1) {
    if (sceneFrame) sceneFrame();
    WaitFrame();
  }
  // A switch made during this pass sets sceneChanged for the next one, which is the new scene's
  // first and clears the flag at its end.
  if (currentScene != previousScene) {
    sceneChanged = 1;
    // A clip effect still running belongs to the old scene; without restoring the saved rectangle
    // the new scene would draw under a partial clip.
    if (koDraw::clipEffectState > 0) {
      koDraw::clipRect = koDraw::savedClipRect;
      koDraw::clipEffectState = 0;
    }
  } else {
    sceneChanged = 0;
  }
  previousScene = currentScene;
  if (plat::timeGetTime() >= blinkToggleTick) {
    blinkOn = !blinkOn;
    // On for 1000 ms, off for 200: lit at 5000, it goes dark at 6000 and lights again at 6200.
    // Counting from now means a late pass toggles once and doesn't catch up.
    blinkToggleTick = plat::timeGetTime() + (blinkOn ? 1000u : 200u);
  }
  prevMouseX = mouseX;
  prevMouseY = mouseY;
  // Clicks last for one pass. This must stay after the scene frame, or the scene would never see
  // them.
  leftClicked = rightClicked = leftDoubleClicked = rightDoubleClicked = 0;
  updateCursor();
}

int32_t MainLoop() {
  plat::Msg msg;
  for (;;) {
    if (plat::PeekMessage(&msg)) {
      if (msg.message == plat::WM_QUIT) return 0;
      plat::DispatchMessage(msg);
      continue;
    }
    // Without option 2 an inactive program blocks here, running neither the hook nor a pass.
    // lastFrameTick ages meanwhile, so unless ResetFrameClock is called the next pass measures the
    // whole pause.
    if (appActive == 0 && (windowOptions & 2) == 0) {
      plat::WaitMessage();
      continue;
    }
    // Input a run switch queued for the coming frame is handled first.
    if (RunHook(kRunBeforeFrame)) continue;
    FramePass();
  }
}

}  // namespace koSystem
