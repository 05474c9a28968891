// SPDX-License-Identifier: Zlib
// The one window and the one message queue: SDL events translated into window messages,
// posted messages in the same FIFO, the window procedure's dispatch, and the cursor.
#pragma once
#include <cstdint>

#include "platform/messages.h"

struct SDL_Window;

namespace plat {

using WindowProcFn = intptr_t (*)(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// The procedure every dispatched message goes to (the shell's koSystem::WindowProc).
void SetWindowProc(WindowProcFn proc);

// Creates the window with a client area of w x h, centred (full screen: the desktop),
// hidden until ShowMainWindow. Sends WM_MOVE to the procedure. Returns the handle or nullptr.
void* CreateMainWindow(const char* titleCp932, int32_t w, int32_t h, int32_t fullScreen);
// Why the last CreateMainWindow returned nullptr, for the message the entry prints.
const char* WindowFailure();
// Shows or hides the window; showing sends WM_ACTIVATEAPP(1) once.
void ShowMainWindow(int32_t show);
void SetTopmost(int32_t on);
// Destroys the window: WM_DESTROY goes to the procedure first. Harmless when none exists.
void DestroyWindow();
// The SDL window, for the present and the audio layer; nullptr before creation.
SDL_Window* SdlWindow();
// Restores and raises the window (the running copy does this for a second start).
void RaiseMainWindow();
// Counts RaiseMainWindow calls, for tests.
int32_t RaiseCount();

// Message queue. PeekMessage takes one message (1) or reports an empty queue (0); it runs
// the pump hooks and translates pending SDL events first.
int32_t PeekMessage(Msg* msg);
// Blocks until the queue has something, without taking it.
void WaitMessage();
// Updates the key-down table for key and button messages, then calls the window procedure.
intptr_t DispatchMessage(const Msg& msg);
// Appends a message to the queue after every event that arrived before it. Main thread only.
void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
void PostQuitMessage(int32_t code);
// The default handling: WM_CLOSE destroys, WM_SETCURSOR sets the arrow, SC_CLOSE and
// Alt+F4 close, SC_MINIMIZE minimises.
intptr_t DefWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);
// A key event made up by the program (key script, game pad): it takes the path of a real
// key through the event translation and so reaches the queue as WM_KEYDOWN/WM_SYSKEYDOWN.
void InjectKey(int32_t vk, int32_t down);
// Called on the main thread every time PeekMessage or WaitMessage looks at the queue.
void AddPumpHook(void (*hook)());
// Drops queued messages and resets the queue (tests).
void ClearMessageQueue();
// Back to the process start (tests): the window destroyed without a message to the
// procedure, the queue, the procedure and the pump hooks gone, cursor and counters reset.
void ResetWindow();
// For the reset test: whether the window's and the queue's variables are at their start
// values (the injected keys included).
bool WindowStateIsFresh();

// Cursor. ShowCursor keeps the display counter and returns it; the cursor is visible while
// the counter is >= 0 and a cursor is set.
int32_t ShowCursor(int32_t show);
// 1 = the arrow, 0 = no cursor (SetCursor(NULL)).
void SetCursor(int32_t arrow);
// Cursor position in screen coordinates; 1 on success.
int32_t GetCursorPos(int32_t* x, int32_t* y);
int32_t SetCursorPos(int32_t x, int32_t y);
// Confines the cursor to a screen rectangle (nullptr frees it); 1 on success.
int32_t ClipCursor(const int32_t* ltrb);
// Turns the input method's text events on or off.
void EnableTextInput(int32_t on);

// Drops the focus changes a notice of ours caused, so they never read as activation.
void ForgetOwnFocusChanges();

// Screen metrics the window geometry asks for.
int32_t ScreenWidth();
int32_t ScreenHeight();

}  // namespace plat
