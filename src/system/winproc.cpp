// SPDX-License-Identifier: Zlib
// The window procedure, message by message, with the mouse, activation and close state it
// keeps; the cursor clip operations and the shell's reset routine.
#include "system/winproc.h"

#include "draw/screen.h"
#include "input/keys.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "sound/music.h"
#include "system/errors.h"
#include "system/pacing.h"
#include "system/shell.h"

namespace koSystem {

// Turns window messages into plain state variables, which the references below expose under their
// own names. WindowProc takes each message, updates that state or calls another module, then
// either answers the message itself or hands it on to the default procedure. The cursor clip
// functions serve WindowProc as well as ResetSystemState, and in a window they rely on the client
// origin stored by the latest WM_MOVE. Button releases clear the down flags here, while the
// clicked, latch and double-click flags are only set here.
WindowProcState windowProcState;
// The names the public headers give its members.
decltype(windowProcState.clientOriginX)& clientOriginX = windowProcState.clientOriginX;
decltype(windowProcState.clientOriginY)& clientOriginY = windowProcState.clientOriginY;
decltype(windowProcState.closeState)& closeState = windowProcState.closeState;
decltype(windowProcState.cursorClipped)& cursorClipped = windowProcState.cursorClipped;
decltype(windowProcState.heldMouseButton)& heldMouseButton = windowProcState.heldMouseButton;
decltype(windowProcState.lastMouseButton)& lastMouseButton = windowProcState.lastMouseButton;
decltype(windowProcState.leftButtonDown)& leftButtonDown = windowProcState.leftButtonDown;
decltype(windowProcState.leftClicked)& leftClicked = windowProcState.leftClicked;
decltype(windowProcState.leftDoubleClicked)& leftDoubleClicked = windowProcState.leftDoubleClicked;
decltype(windowProcState.leftPressLatch)& leftPressLatch = windowProcState.leftPressLatch;
decltype(windowProcState.lockedLeftButtonDown)& lockedLeftButtonDown = windowProcState.lockedLeftButtonDown;
decltype(windowProcState.mouseX)& mouseX = windowProcState.mouseX;
decltype(windowProcState.mouseY)& mouseY = windowProcState.mouseY;
decltype(windowProcState.presentRect)& presentRect = windowProcState.presentRect;
decltype(windowProcState.rightButtonDown)& rightButtonDown = windowProcState.rightButtonDown;
decltype(windowProcState.rightClicked)& rightClicked = windowProcState.rightClicked;
decltype(windowProcState.rightDoubleClicked)& rightDoubleClicked = windowProcState.rightDoubleClicked;
decltype(windowProcState.rightPressLatch)& rightPressLatch = windowProcState.rightPressLatch;

void SetActive(int32_t flag) { appActive = flag; }

// The flag becomes 1 whatever the platform answers; a caller that cares about failure must look at
// the result.
int32_t ClipCursorRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  int32_t r[4] = {left, top, right, bottom};
  int32_t result = plat::ClipCursor(r);
  cursorClipped = 1;
  return result;
}

// Clip rectangles are in screen coordinates. With the client origin at (100, 50) and a 640 x 480
// screen, the windowed rectangle is 100, 50, 740, 530; full screen starts at 0, 0.
int32_t ClipCursorToScreen() {
  if (fullScreen) return ClipCursorRect(0, 0, koDraw::screenWidth, koDraw::screenHeight);
  return ClipCursorRect(clientOriginX, clientOriginY, clientOriginX + koDraw::screenWidth,
                        clientOriginY + koDraw::screenHeight);
}

int32_t FreeCursor() {
  int32_t result = plat::ClipCursor(nullptr);
  cursorClipped = 0;
  return result;
}

int32_t IsCursorClipped() { return cursorClipped; }

// Takes client coordinates and adds the origin, since the platform call expects screen
// coordinates.
int32_t SetMousePos(int32_t x, int32_t y) {
  return plat::SetCursorPos(x + clientOriginX, y + clientOriginY);
}

int32_t ResetSystemState() {
  // Slot 0 is left as it is; the loop covers 1 to 11.
  for (int i = 1; i <= 11; ++i) waitSlots[i] = kWaitReset;
  UnlockInput();
  SetAltKeyMode(0);
  if (fullScreen) ClipCursorToScreen();
  return 1;
}

// Sign-extends a 16-bit word: 0xFFF6 becomes -10. Window positions go negative left of or above
// the primary monitor.
static int32_t signedWord(uint32_t w) { return static_cast<int16_t>(static_cast<uint16_t>(w)); }

intptr_t WindowProc(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  (void)window;
  int32_t code = static_cast<int32_t>(wParam);
  switch (message) {
    case plat::WM_DESTROY:
      plat::PostQuitMessage(0);
      return 0;
    case plat::WM_MOVE:
      clientOriginX = signedWord(plat::LowWord(lParam));
      clientOriginY = signedWord(plat::HighWord(lParam));
      // Must follow both origin assignments, as must the clip below, or the rectangles would stay
      // where the window was before.
      presentRect = {clientOriginX, clientOriginY, clientOriginX + koDraw::screenWidth, clientOriginY + koDraw::screenHeight};
      if (cursorClipEnabled) ClipCursorToScreen();
      break;
    case plat::WM_CLOSE:
      if (closeState == 0) closeState = 1;
      // A close that arrives with the state already at 2 skips the shutdown and only destroys the
      // window.
      if (closeState < 2) Shutdown();
      plat::DestroyWindow();
      return 0;
    case plat::WM_ACTIVATEAPP:
      if (wParam == 0) {
        SetActive(0);
        // Win32 counts ShowCursor calls, so the flag keeps a repeated deactivation from raising
        // the count again.
        if (cursorShown == 0) {
          plat::ShowCursor(1);
          cursorShown = 1;
        }
        if (cursorClipEnabled) FreeCursor();
      } else {
        SetActive(1);
        ResetFrameClock();
        if (cursorClipEnabled) ClipCursorToScreen();
      }
      return 0;
    case plat::WM_SETCURSOR:
      if (fullScreen == 1 && messageBoxOpen == 0) {
        plat::SetCursor(0);
        // Answering 1 stops further processing, which would otherwise put the window's default
        // cursor back.
        return 1;
      }
      break;
    case plat::WM_KEYDOWN:
      KeyDownMessage(code);
      break;
    case plat::WM_KEYUP:
      KeyUpMessage(code);
      break;
    case plat::WM_SYSKEYDOWN:
      if (SysKeyDownMessage(code)) return 0;
      break;
    case plat::WM_SYSCOMMAND:
      // Windows uses the low four bits of this wParam internally, so they are masked off before
      // comparing. Answering 0 keeps the screen saver from starting.
      if ((wParam & 0xFFF0) == plat::SC_SCREENSAVE) return 0;
      break;
    case plat::WM_MOUSEMOVE:
      mouseX = static_cast<int32_t>(plat::LowWord(lParam));
      mouseY = static_cast<int32_t>(plat::HighWord(lParam));
      break;
    case plat::WM_LBUTTONDOWN:
      // A left press under the lock is noted only in its own flag; a right press under the lock
      // leaves no trace.
      if (inputLocked) {
        lockedLeftButtonDown = 1;
      } else {
        leftButtonDown = leftClicked = leftPressLatch = 1;
        heldMouseButton = lastMouseButton = 1;
      }
      break;
    case plat::WM_LBUTTONUP:
      // Releases are handled even while input is locked, so a button pressed before the lock does
      // not stay down.
      leftButtonDown = 0;
      // Cleared only if this button is the held one: left down, right down, left up leaves 2.
      if (heldMouseButton == 1) heldMouseButton = 0;
      lockedLeftButtonDown = 0;
      break;
    case plat::WM_LBUTTONDBLCLK:
      if (!inputLocked) leftDoubleClicked = 1;
      return 0;
    case plat::WM_RBUTTONDOWN:
      if (!inputLocked) {
        rightButtonDown = rightClicked = rightPressLatch = 1;
        heldMouseButton = lastMouseButton = 2;
      }
      break;
    case plat::WM_RBUTTONUP:
      rightButtonDown = 0;
      if (heldMouseButton == 2) heldMouseButton = 0;
      break;
    case plat::WM_RBUTTONDBLCLK:
      if (!inputLocked) rightDoubleClicked = 1;
      // The clip toggles on a right double click even while input is locked.
      if (cursorClipEnabled) {
        if (cursorClipped == 1)
          FreeCursor();
        else
          ClipCursorToScreen();
      }
      return 0;
    case plat::MM_MCINOTIFY:
      // The MIDI module checks the sequencer's mode and restarts or closes the piece.
      koSound::MidiNotify(wParam, lParam);
      break;
    default:
      break;
  }
  return plat::DefWindowProc(message, wParam, lParam);
}

}  // namespace koSystem
