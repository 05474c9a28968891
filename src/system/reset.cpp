// SPDX-License-Identifier: Zlib
// The shell's reset: each variable to the value it is defined with, the pacing to what the
// start-up frame timer sets.
#include "system/reset.h"

#include <cstring>

#include "system/entry.h"
#include "system/errors.h"
#include "system/options.h"
#include "system/pacing.h"
#include "system/record.h"
#include "system/shell.h"
#include "system/textenc.h"
#include "system/utils.h"
#include "system/winproc.h"

namespace koSystem {

static void resetShell() {
  mainWindow = nullptr;
  appInstance = nullptr;
  std::memset(commandLine, 0, sizeof commandLine);
  instanceMutex = 0;
  windowOptions = 0;
  fullScreen = 0;
  windowWidth = 800;
  windowHeight = 600;
  cursorClipEnabled = 0;
  appActive = 0;
  cursorShown = 0;
  messageBoxOpen = 0;
  imeEnabled = 0;
  frameTime = 0.0f;
  lastFrameTick = 0;
  currentScene = previousScene = pendingScene = sceneChanged = 0;
  blinkOn = 0;
  blinkToggleTick = 0;
  prevMouseX = prevMouseY = 0;
  mouseDeltaX = mouseDeltaY = 0;
  SetSceneFrame(nullptr);
  SetRunHook(nullptr);
}

static void resetWindowProcedure() {
  mouseX = mouseY = 0;
  leftButtonDown = rightButtonDown = 0;
  leftPressLatch = rightPressLatch = 0;
  leftClicked = rightClicked = 0;
  leftDoubleClicked = rightDoubleClicked = 0;
  heldMouseButton = 0;
  lastMouseButton = 0;
  lockedLeftButtonDown = 0;
  clientOriginX = clientOriginY = 0;
  presentRect = {0, 0, 0, 0};
  cursorClipped = 0;
  closeState = 0;
}

static void resetPacing() {
  std::memset(waitSlots, 0, sizeof waitSlots);
  SetFrameRate(60);
  SetWaitMode(1);
}

void ResetSystemModule() {
  resetShell();
  resetWindowProcedure();
  resetPacing();
  errorRaised = 0;
  shutdownDone = 0;
  ResetOptions();
  ResetEntry();
  ResetRecording();
  ResetTextEncoding();
  std::memset(exeFolder, 0, sizeof exeFolder);
  std::memset(saveFolder, 0, sizeof saveFolder);
  std::memset(saveFolderLeaf, 0, sizeof saveFolderLeaf);
}

}  // namespace koSystem
