// SPDX-License-Identifier: Zlib
// The library entry's switches: the test and convenience switches, the key script, the
// end-of-run writers and the --help text.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ko/system.h"  // the public declarations; this header adds the internal ones

#include "system/entry.h"

namespace koSystem {

// A program's own "--name N" switch (AddIntOption).
struct IntOption {
  std::string name;
  int32_t* target;
  std::string help;
  bool operator==(const IntOption&) const = default;
};

// The switches' variables with their start values; ResetOptions makes a fresh one. The
// names below stand for its members.
struct OptionsState {
  RunOptions runOptions;
  // Set by koDraw::Screen: writes the back buffer as a BMP; 1 on success.
  int32_t (*captureWriter)(const char* path) = nullptr;
  // Set by the game's set-up: writes the game's JSON state.
  void (*stateWriter)(FILE* out) = nullptr;
  int32_t gameFramesRun = 0;  // number of GameFrame calls so far
  std::vector<IntOption> extraOptions;
  std::vector<KeyEvent> keyEvents;
  std::string extraGiven;
  int64_t keyScriptLineBase = 0;  // tests: lines counted before the next key script's first
  bool outputsWritten = false;
  bool outputsFailed = false;
  bool operator==(const OptionsState&) const = default;
};
extern OptionsState optionsState;

// Parses argv into runOptions; 0 with a message on standard error for a bad switch or line.
// Arguments that do not start with "--" are ignored (a launcher's file, a field code).
int32_t ParseOptions(int argc, char** argv);
// The extra switches given, as "--name N ..." (for the replay command of a recording).
const char* ExtraSwitchesGiven();
// The key script's name of a key ("Left", "V", "1"), nullptr for a key scripts do not have.
const char* KeyScriptName(int32_t vk);
// Reads a key script whose events must not pass frame `frames` (-1: no bound); 0 with a
// message naming the line when it cannot be read. Only a regular file is read.
int32_t LoadKeyScript(const char* path, int32_t frames);
// Tests: the line count of the next key script starts after this many lines (0).
void SetKeyScriptLineBase(int64_t base);
// The --help text for the program named so.
void PrintHelp(FILE* out, const char* program);
// Writes the capture and the state once, if asked for; 1 when every asked-for output was
// written, else 0 after a message naming the switch and the file.
int32_t WriteRunOutputs();
// 1 once an asked-for output could not be written.
int32_t RunOutputsFailed();
// Lets WriteRunOutputs write again (tests).
void ResetRunOutputs();
// Back to the process start (tests): no switches, no extra options, no key script, no writers.
void ResetOptions();

}  // namespace koSystem
