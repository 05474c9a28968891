// SPDX-License-Identifier: Zlib
// Window-message numbers, virtual-key codes and the few system values the shell's window
// procedure speaks, with their standard values.
#pragma once
#include <cstdint>

#include "ko/messages.h"

namespace plat {

struct Msg {
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
  bool operator==(const Msg&) const = default;
};

// The codes themselves are the public API's (<ko/messages.h>); the platform speaks them too.
using namespace koSystem::messages;

// Packs two 16-bit words into an lParam, as the mouse and move messages carry them.
inline intptr_t MakeLParam(int32_t low, int32_t high) {
  return static_cast<intptr_t>((static_cast<uint32_t>(low) & 0xFFFFu) |
                               ((static_cast<uint32_t>(high) & 0xFFFFu) << 16));
}
inline uint32_t LowWord(intptr_t l) { return static_cast<uint32_t>(l) & 0xFFFFu; }
inline uint32_t HighWord(intptr_t l) { return (static_cast<uint32_t>(l) >> 16) & 0xFFFFu; }

}  // namespace plat
