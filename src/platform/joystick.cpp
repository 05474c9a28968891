// SPDX-License-Identifier: Zlib
// Joysticks 0 and 1 on SDL's joystick API, each query fresh; and game controllers' d-pads and
// two face buttons turned into key presses for players without a keyboard at hand.
#include "platform/joystick.h"

#include <SDL.h>

#include "platform/fresh.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace plat {

namespace {

// Per pad: the keys it holds down, by bit (left, up, right, down, C, V).
struct PadKeys {
  SDL_GameController* pad = nullptr;
  SDL_JoystickID id = -1;
  uint32_t held = 0;
  bool operator==(const PadKeys&) const = default;
};

// The joysticks' variables with their start values; ResetJoysticks makes them afresh.
struct JoysticksState {
  SDL_Joystick* sticks[2] = {};
  bool ready = false;
  PadKeys pads[2] = {};
  bool operator==(const JoysticksState&) const = default;
};
JoysticksState joysticksState;
constexpr auto& sticks = joysticksState.sticks;
constexpr auto& ready = joysticksState.ready;
constexpr auto& pads = joysticksState.pads;

const int32_t kPadVk[6] = {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, 'C', 'V'};
const SDL_GameControllerButton kPadButton[6] = {
    SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B};

bool Attached(int joy) { return sticks[joy] && SDL_JoystickGetAttached(sticks[joy]); }

void OpenStick(int joy) {
  if (Attached(joy)) return;
  if (sticks[joy]) SDL_JoystickClose(sticks[joy]);
  sticks[joy] = joy < SDL_NumJoysticks() ? SDL_JoystickOpen(joy) : nullptr;
}

void OpenPad(int i) {
  PadKeys& p = pads[i];
  if (p.pad && SDL_GameControllerGetAttached(p.pad)) return;
  if (p.pad) SDL_GameControllerClose(p.pad);  // its held keys were let go by the caller
  p = PadKeys();
  if (i < SDL_NumJoysticks() && SDL_IsGameController(i)) {
    p.pad = SDL_GameControllerOpen(i);
    if (p.pad) p.id = SDL_JoystickGetDeviceInstanceID(i);
  }
}

}  // namespace

void JoyOpen() {
  if (!ready) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) return;
    ready = true;
    AddPumpHook(JoyPadKeys);
  }
  SDL_JoystickUpdate();
  for (int j = 0; j < 2; ++j) OpenStick(j);  // pads are opened by the pump hook
}

int JoyQuery(int joy, JoyReading* out) {
  *out = JoyReading();
  if (!ready || joy < 0 || joy > 1) return 0;
  SDL_JoystickUpdate();
  OpenStick(joy);  // a stick plugged in later is found on its first query
  if (!Attached(joy)) return 0;
  out->x = static_cast<uint32_t>(SDL_JoystickGetAxis(sticks[joy], 0) + 32768);
  out->y = static_cast<uint32_t>(SDL_JoystickGetAxis(sticks[joy], 1) + 32768);
  int n = SDL_JoystickNumButtons(sticks[joy]);
  for (int b = 0; b < 4 && b < n; ++b)
    if (SDL_JoystickGetButton(sticks[joy], b)) out->buttons |= 1u << b;
  return 1;
}

void ResetJoysticks() {
  for (int j = 0; j < 2; ++j) {
    if (sticks[j]) SDL_JoystickClose(sticks[j]);
    if (pads[j].pad) SDL_GameControllerClose(pads[j].pad);
  }
  if (ready) SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
  Renew(joysticksState);
}

bool JoysticksStateIsFresh() { return IsFresh(joysticksState); }

void JoyPadKeys() {
  // Injecting a key runs the pump hooks again, this one included: changes are gathered first.
  static bool busy = false;
  if (!ready || busy) return;
  busy = true;
  int32_t vk[2 * 6 + 12];
  int32_t down[2 * 6 + 12];
  int n = 0;
  SDL_GameControllerUpdate();
  for (int i = 0; i < 2; ++i) {
    PadKeys& p = pads[i];
    if (p.pad && !SDL_GameControllerGetAttached(p.pad)) {
      for (int k = 0; k < 6; ++k)
        if (p.held & (1u << k)) vk[n] = kPadVk[k], down[n++] = 0;
      p.held = 0;
    }
    OpenPad(i);
    if (!p.pad) continue;
    for (int k = 0; k < 6; ++k) {
      bool d = SDL_GameControllerGetButton(p.pad, kPadButton[k]) != 0;
      if (d == static_cast<bool>((p.held >> k) & 1)) continue;
      p.held ^= 1u << k;
      vk[n] = kPadVk[k];
      down[n++] = d;
    }
  }
  for (int i = 0; i < n; ++i) InjectKey(vk[i], down[i]);
  busy = false;
}

}  // namespace plat
