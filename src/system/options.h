// The library entry: the test and convenience switches, the key script, the end-of-run
// writers, and RunMain (start-up then the main loop).
#pragma once
#include <cstdint>
#include <cstdio>

namespace koSystem {

struct KeyEvent {
  int32_t frame;  // counted from 1
  int32_t vk;
  int32_t down;
};

struct RunOptions {
  int32_t headless = 0;
  int32_t frames = 0;          // 0 = run until closed
  int32_t noWait = 0;
  int32_t seedGiven = 0;
  uint32_t seed = 0;
  const char* keysPath = nullptr;
  const char* capturePath = nullptr;
  const char* statePath = nullptr;
  KeyEvent* keys = nullptr;    // the parsed key script, in file order
  int32_t keyCount = 0;
};
extern RunOptions runOptions;

// Set by koDraw::Screen: writes the back buffer as a BMP; 1 on success.
extern int32_t (*captureWriter)(const char* path);
// Set by the game's set-up: writes the game's JSON state.
extern void (*stateWriter)(FILE* out);

// An extra "--name N" switch for a program's own main; register before RunMain.
void AddIntOption(const char* name, int32_t* target);
// Parses argv into runOptions; 0 with a message on standard error for a bad switch or line.
int32_t ParseOptions(int argc, char** argv);
// Reads a key script; 0 with a message naming the line when it cannot be read.
int32_t LoadKeyScript(const char* path, int32_t frames);
// Writes the capture and the state once, if asked for; the shutdown calls it first.
void WriteRunOutputs();
// Lets WriteRunOutputs write again (tests).
void ResetRunOutputs();
// Back to the process start (tests): no switches, no extra options, no key script, no writers.
void ResetOptions();
// Number of GameFrame calls so far.
extern int32_t gameFramesRun;

// The whole program: start-up, the game's set-up, the main loop. Returns the exit status.
int RunMain(int argc, char** argv);
// The key script's next event back to the first one (tests run RunMain more than once).
void ResetKeyScriptFeed();

}  // namespace koSystem
