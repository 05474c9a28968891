// SPDX-License-Identifier: Zlib
// The error box, the message box and question, the debug log and the one shutdown.
#pragma once
#include <cstdint>

#include "ko/system.h"  // the public declarations; this header adds the internal ones

namespace koSystem {

// The error state with its start values (the test reset makes a fresh one).
struct ErrorState {
  int32_t errorRaised = 0;
  int32_t shutdownDone = 0;
  bool operator==(const ErrorState&) const = default;
};
extern ErrorState errorState;

// Beep and the box "location : message" captioned エラー発生; sets errorRaised; returns 0.
// A program's call: location and message in the program's text encoding (system/textenc.h).
int32_t ErrorBox(const char* location, const char* message, int32_t code);
// The library's own: CP932 texts whatever the program's encoding.
int32_t ErrorBoxCp932(const char* location, const char* message, int32_t code);
int32_t ErrorRaised();
// Runs Shutdown first when errorRaised is 1; returns errorRaised.
int32_t ShutdownIfError();
void MessageBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
int32_t AskYesNo(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The library's own box and question: a CP932 format and arguments in either encoding.
void MessageBoxCp932(const char* format, ...) __attribute__((format(printf, 1, 2)));
int32_t AskYesNoCp932(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Appends one line to DEBUG.TXT in the working folder; silently skipped when unwritable.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Releases the library's resources once and closes the window; later calls return 1 at once.
int32_t Shutdown();

}  // namespace koSystem
