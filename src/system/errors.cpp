// SPDX-License-Identifier: Zlib
// The error box, the message box and question, the debug log and the shutdown.
#include "ko/cp932.h"
#include "system/errors.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "draw/screen.h"
#include "draw/text.h"
#include "platform/files.h"
#include "platform/instance.h"
#include "platform/messages.h"
#include "platform/notices.h"
#include "platform/window.h"
#include "sound/device.h"
#include "system/shell.h"
#include "system/winproc.h"

namespace koSystem {

int32_t errorRaised = 0;
int32_t shutdownDone = 0;

static const char* const kErrorCaption = KO_CP932("エラー発生");
static const char* const kMessageCaption = KO_CP932("メッセージ");

int32_t ErrorBox(const char* location, const char* message, int32_t code) {
  (void)code;  // the failing call's result: accepted, not shown
  char text[260];
  std::snprintf(text, sizeof text, "%s : %s", location ? location : "", message ? message : "");
  // The box is shown in the window as it is; full screen here is a desktop-sized window, so
  // no flip to the desktop's surface is needed first.
  koSound::Beep();
  plat::ShowErrorNotice(text, kErrorCaption);
  errorRaised = 1;
  return 0;
}

int32_t ErrorRaised() { return errorRaised; }

int32_t ShutdownIfError() {
  if (errorRaised == 1) Shutdown();
  return errorRaised;
}

// Formats into 260 bytes leaving room for "\r\n" and the zero; a longer text is cut.
static void formatNotice(char* text, size_t size, const char* format, va_list args) {
  int n = std::vsnprintf(text, size - 2, format, args);
  size_t len = n < 0 ? 0 : (static_cast<size_t>(n) < size - 3 ? static_cast<size_t>(n) : size - 3);
  text[len] = '\r';
  text[len + 1] = '\n';
  text[len + 2] = '\0';
}

// Shows the cursor and marks the box open, so neither the loop nor the window procedure
// hides it while the box is up.
static void beforeBox() {
  if (cursorShown == 0) {
    plat::ShowCursor(1);
    cursorShown = 1;
  }
  messageBoxOpen = 1;
}

static void afterBox() {
  messageBoxOpen = 0;
  ResetFrameClock();
}

void MessageBox(const char* format, ...) {
  char text[260];
  va_list args;
  va_start(args, format);
  formatNotice(text, sizeof text, format, args);
  va_end(args);
  beforeBox();
  plat::ShowNotice(text, kMessageCaption);
  afterBox();
}

int32_t AskYesNo(const char* format, ...) {
  char text[260];
  va_list args;
  va_start(args, format);
  formatNotice(text, sizeof text, format, args);
  va_end(args);
  beforeBox();
  int32_t yes = plat::AskNotice(text, kMessageCaption);
  afterBox();
  return yes ? 1 : 0;
}

void Log(const char* format, ...) {
  FILE* f = plat::OpenFile("DEBUG.TXT", "a");
  if (!f) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(f, format, args);
  va_end(args);
  std::fputc('\n', f);
  std::fclose(f);
}

int32_t Shutdown() {
  if (shutdownDone == 1) return 1;
  shutdownDone = 1;
  RunHook(kRunShutdown);
  FreeCursor();
  koDraw::FreeFont();
  koSound::Release();
  koDraw::Release();
  if (instanceMutex != 0) {
    plat::ReleaseInstanceLock(instanceMutex);
    instanceMutex = 0;
  }
  if (closeState == 0) plat::PostMessage(plat::WM_CLOSE, 0, 0);
  closeState = 2;
  return 1;
}

}  // namespace koSystem
