// SPDX-License-Identifier: Zlib
// The key-down table GetKeyState reads, and SDL keys to virtual-key codes.
#include "platform/input.h"

#include <SDL.h>

#include "platform/fresh.h"
#include "platform/messages.h"

namespace plat {

// The key-down table with its start values; ClearKeyTable makes it afresh.
namespace {
// Both arrays are indexed directly by virtual-key code, so every access needs a code from 0 to
// 255; GetKeyState and SetKeyDown check that before they touch them.
struct KeyTable {
  uint8_t keyDown[256] = {};
  // Bit 0 flips when a key goes from up to down; a release leaves it alone.
  uint8_t keyToggle[256] = {};
  // IsFresh compares through this, element by element, so a field added here joins the reset test
  // by itself.
  bool operator==(const KeyTable&) const = default;
};
}  // namespace
static KeyTable keyTable;
// These references stay valid across ClearKeyTable because Renew rebuilds the table at the same
// address.
static constexpr auto& keyDown = keyTable.keyDown;
static constexpr auto& keyToggle = keyTable.keyToggle;

// Gives 0, 1, 0x80 or 0x81, never a negative number, so callers must test the 0x80 bit and not the
// sign. A code outside the table reads as up and untoggled.
int16_t GetKeyState(int32_t vk) {
  if (vk < 0 || vk > 255) return 0;
  return static_cast<int16_t>((keyDown[vk] ? 0x80 : 0) | (keyToggle[vk] & 1));
}

void SetKeyDown(int32_t vk, int32_t down) {
  if (vk < 0 || vk > 255) return;
  // Must run before the store below, since it needs the old state to tell a press from a repeat.
  // Down, down, up, down leaves the toggle at 1, 1, 1, 0.
  if (down && !keyDown[vk]) keyToggle[vk] ^= 1;
  keyDown[vk] = down ? 1 : 0;
}

void ClearKeyTable() { Renew(keyTable); }

bool KeyTableIsFresh() { return IsFresh(keyTable); }

// One pair, searched in both directions; the first match wins, so the table's order matters where
// two scancodes share a code.
struct ScanEntry {
  SDL_Scancode scan;
  int32_t vk;
};

// Keys other than letters and digits, by position. Both sides of a modifier give its
// generic code.
static const ScanEntry kScanTable[] = {
    {SDL_SCANCODE_BACKSPACE, VK_BACK},     {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_RETURN, VK_RETURN},      {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},       {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},      {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LALT, VK_MENU},          {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},        {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},      {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},       {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_END, VK_END},            {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_LEFT, VK_LEFT},          {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},        {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT}, {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0},       {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2},   {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4},   {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6},   {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8},   {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY}, {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},  {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_F1, VK_F1},              {SDL_SCANCODE_F2, VK_F1 + 1},
    {SDL_SCANCODE_F3, VK_F1 + 2},          {SDL_SCANCODE_F4, VK_F1 + 3},
    {SDL_SCANCODE_F5, VK_F1 + 4},          {SDL_SCANCODE_F6, VK_F1 + 5},
    {SDL_SCANCODE_F7, VK_F1 + 6},          {SDL_SCANCODE_F8, VK_F1 + 7},
    {SDL_SCANCODE_F9, VK_F1 + 8},          {SDL_SCANCODE_F10, VK_F1 + 9},
    {SDL_SCANCODE_F11, VK_F1 + 10},        {SDL_SCANCODE_F12, VK_F1 + 11},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK}, {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},  {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},        {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
};

// The keycode is tried first, so on a French layout the key in the US semicolon position, which
// types M, gives 'M' and not VK_OEM_1. That layout's unshifted digit row types symbols, so it
// falls through to the position tests and still gives digits.
int32_t VirtualKeyOf(int32_t sdlKeycode, int32_t sdlScancode) {
  // Letters and digits follow the layout, as the virtual-key codes do.
  if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) return 'A' + (sdlKeycode - SDLK_a);
  if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) return '0' + (sdlKeycode - SDLK_0);
  for (const ScanEntry& e : kScanTable)
    if (e.scan == sdlScancode) return e.vk;
  // A letter or digit key whose layout gives something else: by position.
  if (sdlScancode >= SDL_SCANCODE_A && sdlScancode <= SDL_SCANCODE_Z)
    return 'A' + (sdlScancode - SDL_SCANCODE_A);
  // SDL numbers the digit row 1 to 9 and then 0, so 0 needs its own test.
  if (sdlScancode >= SDL_SCANCODE_1 && sdlScancode <= SDL_SCANCODE_9)
    return '1' + (sdlScancode - SDL_SCANCODE_1);
  if (sdlScancode == SDL_SCANCODE_0) return '0';
  return 0;
}

int32_t ScancodeOfVirtualKey(int32_t vk) {
  if (vk >= 'A' && vk <= 'Z') return SDL_SCANCODE_A + (vk - 'A');
  if (vk >= '1' && vk <= '9') return SDL_SCANCODE_1 + (vk - '1');
  if (vk == '0') return SDL_SCANCODE_0;
  // VK_RETURN likewise gives the main Return key, listed before the keypad's Enter.
  for (const ScanEntry& e : kScanTable)
    if (e.vk == vk) return e.scan;  // the left-hand one for modifiers
  return SDL_SCANCODE_UNKNOWN;
}

// Paired with ScancodeOfVirtualKey's result, this value leads VirtualKeyOf back to the same code:
// letters and digits through the keycode, the others through the table.
int32_t KeycodeOfVirtualKey(int32_t vk) {
  if (vk >= 'A' && vk <= 'Z') return SDLK_a + (vk - 'A');
  if (vk >= '0' && vk <= '9') return SDLK_0 + (vk - '0');
  int32_t scan = ScancodeOfVirtualKey(vk);
  // An unknown scancode is caught first because the macro sets a high bit, which would turn zero
  // into a nonzero keycode.
  return scan == SDL_SCANCODE_UNKNOWN ? SDLK_UNKNOWN : SDL_SCANCODE_TO_KEYCODE(scan);
}

}  // namespace plat
