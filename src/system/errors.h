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

// The library's own: CP932 texts whatever the program's encoding.
int32_t ErrorBoxCp932(const char* location, const char* message, int32_t code);
// The library's own box and question: a CP932 format and arguments in either encoding.
void MessageBoxCp932(const char* format, ...) __attribute__((format(printf, 1, 2)));
int32_t AskYesNoCp932(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace koSystem
