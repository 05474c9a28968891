// SPDX-License-Identifier: Zlib
// koSystem, the application shell, as programs use it: the game hooks and the entry, the run
// switches, the error box and log, frame pacing and waits, the shell's and the window
// procedure's state, and the small system services. Texts are CP932 bytes.
#pragma once
#include <cstdint>
#include <cstdio>

#include "ko/cp932.h"
#include "ko/messages.h"

// ---- what a program supplies -------------------------------------------------------------

// Called once after the window exists; sets up the screen (koDraw::Screen) and the scenes.
void GameSetup();
// Called once per frame pass while scene 1 is current.
void GameFrame();
// The window title, also naming the single-instance lock. Define it as an array.
extern const char GameTitle[];

namespace koSystem {

// ---- entry and run switches --------------------------------------------------------------

// The whole program (libko_main's main calls it): switches, instance lock, window,
// GameSetup, the main loop. Returns the exit status: 0, 2 for a bad switch or key script,
// 3 when an asked-for output (--capture, --state, --record) could not be written.
int RunMain(int argc, char** argv);

struct KeyEvent {
  int32_t frame;  // counted from 1
  int32_t vk;
  int32_t down;
  bool operator==(const KeyEvent&) const = default;
};

// The switches as read from the command line.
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
extern RunOptions& runOptions;

// Set by koDraw::Screen: writes the back buffer as a BMP for --capture; 1 on success.
extern int32_t (*&captureWriter)(const char* path);
// Set by a program's set-up to answer --state: writes its state (JSON) to out.
extern void (*&stateWriter)(FILE* out);
// Number of GameFrame calls so far.
extern int32_t& gameFramesRun;

// An extra "--name N" switch for a program's own main; register before RunMain. help, if
// given, is its line in the --help text.
void AddIntOption(const char* name, int32_t* target, const char* help = nullptr);

// ---- text encoding -----------------------------------------------------------------------

// TextCp932 (the default): every text is CP932 bytes and nothing is converted. TextUtf8: every
// text a program passes (captions, formats and their %s arguments, texts, file and face
// names, GameTitle) is UTF-8 and every text the library gives back (folders, the day name,
// the command line) is UTF-8; inside, the library keeps CP932, so pictures are the same. A
// character without a CP932 form is drawn as "・"; a file name holding one names no file.
// Call it before RunMain (a main of your own) so that the title and the lock name follow.
enum : int32_t { TextCp932 = 0, TextUtf8 = 1 };
void SetTextEncoding(int32_t encoding);
int32_t GetTextEncoding();

// ---- errors, messages, log, shutdown -----------------------------------------------------

extern int32_t& errorRaised;
extern int32_t& shutdownDone;

// Beep and the box "location : message" captioned "エラー発生"; sets errorRaised; returns 0.
int32_t ErrorBox(const char* location, const char* message, int32_t code);
int32_t ErrorRaised();
// Runs Shutdown first when errorRaised is 1; returns errorRaised.
int32_t ShutdownIfError();
void MessageBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
// 1 for yes.
int32_t AskYesNo(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Appends one line to DEBUG.TXT in the working folder; silently skipped when unwritable.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Releases the library's resources once and closes the window; later calls return 1 at once.
int32_t Shutdown();

// ---- frame pacing and waits --------------------------------------------------------------

extern uint32_t& targetFrameRate;
extern uint32_t& framePeriodMs;
extern uint32_t& frameSlotStart;
extern uint8_t& timerWaitEnabled;
// Slots 1 to 10 for SetWait/InitWait/IsWaitOver, 11 for Delay; index 0 is unused.
extern uint32_t (&waitSlots)[12];
constexpr uint32_t kWaitReset = 999999999u;

int32_t SetFrameRate(uint32_t fps);
int32_t WaitFrame();
void SetWaitMode(int32_t flag);
int32_t SetWait(int32_t number, uint32_t ms);
int32_t InitWait(int32_t number);
int32_t IsWaitOver(int32_t number);
void Delay(uint32_t ms);

// ---- the shell's state -------------------------------------------------------------------

extern void*& mainWindow;         // the game window; nullptr until created
extern void*& appInstance;
extern char (&commandLine)[256];  // the command line, at most 255 bytes and a zero
extern int32_t& instanceMutex;    // 0 = none held, else the platform's lock
extern int32_t& windowOptions;    // 1 normal z-order, 2 run while inactive, 4 hidden
extern int32_t& fullScreen;
extern int32_t &windowWidth, &windowHeight;
extern int32_t& cursorClipEnabled;
extern int32_t& appActive;
extern int32_t& cursorShown;
extern int32_t& messageBoxOpen;
extern int32_t& imeEnabled;
extern float& frameTime;          // seconds covered by the current frame
extern uint32_t& lastFrameTick;
extern int32_t &currentScene, &previousScene, &pendingScene, &sceneChanged;
extern int32_t& blinkOn;
extern uint32_t& blinkToggleTick;
extern int32_t &prevMouseX, &prevMouseY;
extern int32_t &mouseDeltaX, &mouseDeltaY;

void EnableIme(int32_t flag);
const char* GetCommandLine();

// ---- the window procedure and the mouse --------------------------------------------------

extern int32_t &mouseX, &mouseY;
extern int32_t &leftButtonDown, &rightButtonDown;
extern int32_t &leftPressLatch, &rightPressLatch;
extern int32_t &leftClicked, &rightClicked;
extern int32_t &leftDoubleClicked, &rightDoubleClicked;
extern int32_t& heldMouseButton;    // 1 left, 2 right, 0 none
extern int32_t& lastMouseButton;
extern int32_t& lockedLeftButtonDown;

extern int32_t &clientOriginX, &clientOriginY;
struct WinRect {
  int32_t left, top, right, bottom;
  bool operator==(const WinRect&) const = default;
};
extern WinRect& presentRect;        // where the present puts the back buffer, windowed
extern int32_t& cursorClipped;
extern int32_t& closeState;         // 0 running, 1 user closed, 2 shutdown has run

intptr_t WindowProc(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void SetActive(int32_t flag);
int32_t ClipCursorRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t ClipCursorToScreen();
int32_t FreeCursor();
int32_t IsCursorClipped();
int32_t SetMousePos(int32_t x, int32_t y);

// ---- system services ---------------------------------------------------------------------

extern char (&exeFolder)[256];
extern char (&saveFolder)[256];
extern char (&saveFolderLeaf)[256];

// The executable's folder ending in "\"; with 1 and a save folder, saveFolder\leaf\.
const char* GetExeFolder(int32_t useSaveFolder);
void LoadSaveFolder(const char* fileName);
void WriteNumber(const char* fileName, int32_t value);
// The variant that reports: 0 when the file cannot be created, else the close result.
int32_t WriteNumberChecked(const char* fileName, int32_t value);
// 0 when the file is missing or holds no number.
int32_t ReadNumber(const char* fileName);
// The day-name table, Sunday (0) first: one two-byte CP932 character each.
const char* DayName(int32_t weekday);
void GetDate(int32_t* year, int32_t* month, int32_t* day, char* dayName);
void GetTime(int32_t* hour, int32_t* minute, int32_t* second);
uint32_t GetDiskFree(char driveLetter);
uint32_t GetFreeMemory();
int32_t GetWindowsVersion();

}  // namespace koSystem
