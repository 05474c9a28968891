// SPDX-License-Identifier: Zlib
// The error box, the message box and question, the debug log and the shutdown.
#include "system/errors.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "draw/screen.h"
#include "draw/text.h"
#include "ko/cp932.h"
#include "platform/files.h"
#include "platform/instance.h"
#include "platform/messages.h"
#include "platform/notices.h"
#include "platform/window.h"
#include "sound/device.h"
#include "system/shell.h"
#include "system/textenc.h"
#include "system/winproc.h"

namespace koSystem {

ErrorState errorState;
// The names the public headers give its members.
decltype(errorState.errorRaised)& errorRaised = errorState.errorRaised;
decltype(errorState.shutdownDone)& shutdownDone = errorState.shutdownDone;

static const char* const kErrorCaption = KO_CP932("エラー発生");
static const char* const kMessageCaption = KO_CP932("メッセージ");

int32_t ErrorBoxCp932(const char* location, const char* message, int32_t code) {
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

int32_t ErrorBox(const char* location, const char* message, int32_t code) {
  return ErrorBoxCp932(TextIn(location), TextIn(message), code);
}

int32_t ErrorRaised() { return errorRaised; }

int32_t ShutdownIfError() {
  if (errorRaised == 1) Shutdown();
  return errorRaised;
}

// Formats into 260 bytes leaving room for "\r\n" and the zero; a longer text is cut.
static void formatNotice(char* text, size_t size, bool program, const char* format,
                         va_list args) {
  int n = program ? FormatText(text, size - 2, format, args)
                  : std::vsnprintf(text, size - 2, format, args);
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

// The box and the question; program = 1 when the format came from a program (converted in
// UTF-8 mode), 0 from the library itself (CP932).
static void showMessage(bool program, const char* format, va_list args) {
  char text[260];
  formatNotice(text, sizeof text, program, format, args);
  beforeBox();
  plat::ShowNotice(text, kMessageCaption);
  afterBox();
}

static int32_t askQuestion(bool program, const char* format, va_list args) {
  char text[260];
  formatNotice(text, sizeof text, program, format, args);
  beforeBox();
  int32_t yes = plat::AskNotice(text, kMessageCaption);
  afterBox();
  return yes ? 1 : 0;
}

void MessageBox(const char* format, ...) {
  va_list args;
  va_start(args, format);
  showMessage(true, format, args);
  va_end(args);
}

void MessageBoxCp932(const char* format, ...) {
  va_list args;
  va_start(args, format);
  showMessage(false, format, args);
  va_end(args);
}

int32_t AskYesNo(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int32_t yes = askQuestion(true, format, args);
  va_end(args);
  return yes;
}

int32_t AskYesNoCp932(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int32_t yes = askQuestion(false, format, args);
  va_end(args);
  return yes;
}

void Log(const char* format, ...) {
  FILE* f = plat::OpenFile("DEBUG.TXT", "a");
  if (!f) return;
  va_list args;
  va_start(args, format);
  if (textEncoding == TextUtf8) {
    // The line is written in CP932 like every other text; FormatText gives its length first.
    va_list again;
    va_copy(again, args);
    int n = FormatText(nullptr, 0, format, args);
    std::string line(n > 0 ? static_cast<size_t>(n) + 1 : 1, '\0');
    FormatText(&line[0], line.size(), format, again);
    va_end(again);
    std::fputs(line.c_str(), f);
  } else {
    std::vfprintf(f, format, args);
  }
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
