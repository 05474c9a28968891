// SPDX-License-Identifier: Zlib
// Key-down table by virtual-key code, kept by the message dispatch, and the mapping from
// SDL keys to virtual-key codes.
#pragma once
#include <cstdint>

namespace plat {

// 0x80 set while the key is down, bit 0 toggled on every press (as GetKeyState reports).
int16_t GetKeyState(int32_t vk);
// Written by DispatchMessage as key and button messages reach the window procedure.
void SetKeyDown(int32_t vk, int32_t down);
void ClearKeyTable();
// For the reset test: whether every key is up with its toggle clear.
bool KeyTableIsFresh();

// Virtual-key code of an SDL key: letters and digits from the keycode, the rest from the
// scancode, both sides of a modifier as its generic code; 0 when it has none.
int32_t VirtualKeyOf(int32_t sdlKeycode, int32_t sdlScancode);
// The SDL scancode and keycode that stand for a virtual-key code (for injected keys).
int32_t ScancodeOfVirtualKey(int32_t vk);
int32_t KeycodeOfVirtualKey(int32_t vk);

}  // namespace plat
