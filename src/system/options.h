// SPDX-License-Identifier: Zlib
// The library entry's switches: the test and convenience switches, the key script, the
// end-of-run writers and the --help text.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "system/entry.h"

namespace koSystem {

struct KeyEvent {
  int32_t frame;  // counted from 1
  int32_t vk;
  int32_t down;
  bool operator==(const KeyEvent&) const = default;
};

struct RunOptions {
  int32_t headless = 0;
  int32_t frames = 0;          // the last game frame, when framesGiven
  int32_t framesGiven = 0;     // 0 = run until closed; --frames 0 ends before the first frame
  int32_t noWait = 0;
  int32_t seedGiven = 0;
  uint32_t seed = 0;
  const char* keysPath = nullptr;
  const char* capturePath = nullptr;
  const char* statePath = nullptr;
  const char* recordPath = nullptr;
  int32_t help = 0;            // --help or --version ends the reading: print and exit 0
  int32_t version = 0;
  KeyEvent* keys = nullptr;    // the parsed key script, in file order
  int32_t keyCount = 0;
  bool operator==(const RunOptions&) const = default;
};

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
inline constexpr auto& runOptions = optionsState.runOptions;
inline constexpr auto& captureWriter = optionsState.captureWriter;
inline constexpr auto& stateWriter = optionsState.stateWriter;
inline constexpr auto& gameFramesRun = optionsState.gameFramesRun;

// An extra "--name N" switch for a program's own main; register before RunMain. help, if
// given, is its line in the --help text.
void AddIntOption(const char* name, int32_t* target, const char* help = nullptr);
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
