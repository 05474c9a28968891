// SPDX-License-Identifier: Zlib
// The application shell's state and the main loop: start values, the instance lock, the
// frame pass with its scene bookkeeping, blink phase, mouse bookkeeping and cursor rule.
#pragma once
#include <cstdint>

namespace koSystem {

extern void* mainWindow;          // the game window; nullptr until created
extern void* appInstance;
extern char commandLine[256];     // the command line, at most 255 bytes and a zero
extern int32_t instanceMutex;     // 0 = none held, else the platform's lock
extern int32_t windowOptions;     // 1 normal z-order, 2 run while inactive, 4 hidden
extern int32_t fullScreen;
extern int32_t windowWidth, windowHeight;
extern int32_t cursorClipEnabled;
extern int32_t appActive;
extern int32_t cursorShown;
extern int32_t messageBoxOpen;
extern int32_t imeEnabled;
extern float frameTime;           // seconds covered by the current frame
extern uint32_t lastFrameTick;
extern int32_t currentScene, previousScene, pendingScene, sceneChanged;
extern int32_t blinkOn;
extern uint32_t blinkToggleTick;
extern int32_t prevMouseX, prevMouseY;
extern int32_t mouseDeltaX, mouseDeltaY;

// Start values of the shell, mouse and key variables; the first thing the entry does.
void InitState();
// 1 when this is the only running copy; 0 when another runs (it was asked to come forward).
int32_t LockInstance(const char* title);
void EnableIme(int32_t flag);
const char* GetCommandLine();
// Copies a command line (CP932) into commandLine, cut at 255 bytes on a character boundary.
void SetCommandLine(const char* text);
// commandLine from the arguments after the program name: joined by one blank, an argument
// with a blank or a tab (or an empty one) in double quotes, '"' written as \", converted from
// UTF-8 to CP932 ('?' for a character it lacks) and cut like SetCommandLine.
void SetCommandLineFromArgs(int argc, char** argv);
// frameTime = 0, lastFrameTick = now: time spent away from the loop is not one long frame.
void ResetFrameClock();
// frameTime from the clock, as the frame pass's first step does.
void MeasureFrameTime();

// One frame pass, in the loop's exact order (the loop calls it when the queue is empty).
void FramePass();
// The loop: messages first, else a frame pass; 0 on WM_QUIT.
int32_t MainLoop();
// The scene frame the pass runs for scene 1; GameFrame unless a test sets another.
void SetSceneFrame(void (*frame)());
// Where a program's run switches join the shell; the entry installs the one hook. It is
// called with kRunBeforeFrame when the queue is empty, before a frame pass (1 = it queued
// messages, pump again), and with kRunShutdown as the shutdown starts, while the screen and
// the game still exist.
enum : int32_t { kRunBeforeFrame = 1, kRunShutdown = 2 };
void SetRunHook(int32_t (*hook)(int32_t point));
// Calls the hook; 0 when none is installed.
int32_t RunHook(int32_t point);

}  // namespace koSystem
