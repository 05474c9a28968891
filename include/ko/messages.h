// SPDX-License-Identifier: Zlib
// The window-message numbers, virtual-key codes and notification values the window procedure
// and the key functions speak, with their standard values.
#pragma once
#include <cstdint>

namespace koSystem {
// Being inline, this namespace lets callers write koSystem::VK_LEFT directly, while code that
// wants just these constants can import koSystem::messages alone.
inline namespace messages {

enum : uint32_t {
  WM_NULL = 0x0000,
  WM_DESTROY = 0x0002,
  WM_MOVE = 0x0003,
  WM_ACTIVATE = 0x0006,
  WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012,
  WM_ACTIVATEAPP = 0x001C,
  WM_SETCURSOR = 0x0020,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102,
  // Windows sends the SYS pair in place of WM_KEYDOWN and WM_KEYUP for keys pressed with Alt held,
  // and for F10.
  WM_SYSKEYDOWN = 0x0104,
  WM_SYSKEYUP = 0x0105,
  WM_SYSCOMMAND = 0x0112,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  // A double click arrives as down, up, this message, up: it replaces the second WM_LBUTTONDOWN.
  WM_LBUTTONDBLCLK = 0x0203,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_RBUTTONDBLCLK = 0x0206,
  WM_MBUTTONDOWN = 0x0207,
  WM_MBUTTONUP = 0x0208,
  WM_MBUTTONDBLCLK = 0x0209,
  MM_MCINOTIFY = 0x03B9,
  WM_USER = 0x0400,
};

// WM_SYSCOMMAND values (wParam & 0xFFF0).
enum : uint32_t {
  // The mask drops four low bits the system uses itself: 0xF063 & 0xFFF0 gives SC_CLOSE.
  SC_MINIMIZE = 0xF020,
  SC_CLOSE = 0xF060,
  SC_SCREENSAVE = 0xF140,
};

// MM_MCINOTIFY wParam.
enum : uint32_t {
  MCI_NOTIFY_SUCCESSFUL = 1,
  MCI_NOTIFY_SUPERSEDED = 2,
  MCI_NOTIFY_ABORTED = 4,
  MCI_NOTIFY_FAILURE = 8,
};

// Virtual-key codes.
enum : int32_t {
  // No code may be 0, since 0 ends KeyClick's argument list.
  VK_LBUTTON = 0x01,
  VK_RBUTTON = 0x02,
  VK_MBUTTON = 0x04,
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_MENU = 0x12,
  VK_PAUSE = 0x13,
  VK_CAPITAL = 0x14,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_SNAPSHOT = 0x2C,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  // '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A.
  VK_NUMPAD0 = 0x60,
  // Keypad digits 1 to 9 fill 0x61 to 0x69, so 7 is VK_NUMPAD0 + 7 = 0x67.
  VK_MULTIPLY = 0x6A,
  VK_ADD = 0x6B,
  VK_SUBTRACT = 0x6D,
  VK_DECIMAL = 0x6E,
  VK_DIVIDE = 0x6F,
  // Function keys run consecutively: F5 is VK_F1 + 4 = 0x74.
  VK_F1 = 0x70,
  VK_F4 = 0x73,
  VK_F10 = 0x79,
  VK_F11 = 0x7A,
  VK_F12 = 0x7B,
  VK_NUMLOCK = 0x90,
  VK_SCROLL = 0x91,
  // The characters noted for the OEM codes are those of the US layout; other layouts may differ.
  VK_OEM_1 = 0xBA,       // ;:
  VK_OEM_PLUS = 0xBB,
  VK_OEM_COMMA = 0xBC,
  VK_OEM_MINUS = 0xBD,
  VK_OEM_PERIOD = 0xBE,
  VK_OEM_2 = 0xBF,       // /?
  VK_OEM_3 = 0xC0,       // `~
  VK_OEM_4 = 0xDB,       // [{
  VK_OEM_5 = 0xDC,       // backslash
  VK_OEM_6 = 0xDD,       // ]}
  VK_OEM_7 = 0xDE,       // '"
};

}  // namespace messages
}  // namespace koSystem
