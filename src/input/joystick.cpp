// SPDX-License-Identifier: Zlib
// Joystick state for two joysticks: every read queries the stick anew and turns its axes and
// first four buttons into directions, keypad numbers, edge states, ramps and analog values.
#include "input/joystick.h"

#include "draw/present.h"
#include "input/keys.h"
#include "platform/joystick.h"
#include "system/shell.h"

namespace koSystem {

// Measures stick readings against a rest position stored for each stick; calibration sets it, and
// the direction, keypad and analog reads use it. Edge states, ramps and analog values also build
// on what the previous call left in joyState, so a second call in the same frame moves them on as
// if another frame had passed. InitJoystick comes first, since it opens the devices and takes the
// centres.
JoystickState joystickState;
// The names the public headers give its members.
decltype(joystickState.joyCentreX)& joyCentreX = joystickState.joyCentreX;
decltype(joystickState.joyCentreY)& joyCentreY = joystickState.joyCentreY;
decltype(joystickState.joyState)& joyState = joystickState.joyState;

namespace {

bool Valid(int joy) { return joy == 0 || joy == 1; }

int Query(int joy, plat::JoyReading* r) { return Valid(joy) && plat::JoyQuery(joy, r); }

// -1, 0 or +1 for an axis value against its centre (halves truncate toward zero).
int Direction(int32_t v, int32_t c) {
  // With a centre of 32767 the limits are 16383 and 49150; anything between them counts as
  // centred.
  if (v <= c / 2) return -1;
  if (v >= c / 2 + c) return 1;
  return 0;
}

int32_t Edge(int32_t state, bool down) {
  // A steady press gives 1, 3, 3 and its release 2, 0. A press straight after a 2 gives 3, not 1,
  // so a gap of one call does not show as a new push.
  if (down) state = state == 0 ? 1 : 3;
  else state = (state == 1 || state == 3) ? 2 : 0;
  // Forcing 0 forgets the press, so a button still held when the block ends reports 1 again.
  if (koDraw::transitionStep != 0 || koDraw::scrollViewActive || inputLocked) state = 0;
  return state;
}

float Ramp(float ramp, float rate, bool down) {
  if (!down) return 0;
  ramp = ramp + rate * frameTime;
  return ramp >= 100 ? 100 : ramp;
}

float Analog(float value, int d, float s) {
  float t = frameTime;
  if (d != 0) {
    value = value + t * (s * d);
    if (value >= 100) value = 100;
    if (value <= -100) value = -100;
    return value;
  }
  // With the stick centred the value falls back at the same rate and stops at 0 instead of
  // crossing it: 3 with a step of 5 would be -2 and becomes 0.
  if (value > 0) {
    value = value - s * t;
    if (value < 0) value = 0;
  }
  if (value < 0) {
    value = value + s * t;
    if (value > 0) value = 0;
  }
  return value;
}

}  // namespace

void InitJoystick() {
  plat::JoyOpen();
  CalibrateJoystick();
  joyState[0] = JoyState();
  joyState[1] = JoyState();
}

void CalibrateJoystick() {
  for (int j = 0; j < 2; ++j) {
    plat::JoyReading r;
    // Whatever position the stick has now becomes its centre, so it must be at rest.
    if (plat::JoyQuery(j, &r)) {
      joyCentreX[j] = static_cast<int32_t>(r.x);
      joyCentreY[j] = static_cast<int32_t>(r.y);
    } else {
      joyCentreX[j] = joyCentreY[j] = 0;
    }
  }
}

// Button edge states, speeds and centres stay as they are.
void ResetJoystick() {
  for (JoyState& s : joyState) {
    s.analogX = s.analogY = 0;
    for (float& r : s.buttonRamp) r = 0;
  }
}

void SetJoySpeeds(int joy, float analogSpeed, float rampRate) {
  if (!Valid(joy)) return;
  joyState[joy].analogSpeed = analogSpeed;
  joyState[joy].rampRate = rampRate;
}

void GetJoyCentre(int joy, int* x, int* y) {
  if (!Valid(joy)) return;
  *x = joyCentreX[joy];
  *y = joyCentreY[joy];
}

int JoyButton(int joy, int n) {
  plat::JoyReading r;
  if (n < 1 || n > 4 || !Query(joy, &r)) return 0;
  return (r.buttons >> (n - 1)) & 1;
}

void JoyButtons(int joy, int* b1, int* b2, int* b3, int* b4) {
  int* out[4] = {b1, b2, b3, b4};
  plat::JoyReading r;
  int ok = Query(joy, &r);
  for (int i = 0; i < 4; ++i) *out[i] = ok ? (r.buttons >> i) & 1 : 0;
}

int JoyButtonState(int joy, int n) {
  plat::JoyReading r;
  // A failed query returns 0 but keeps the stored state, so the sequence later resumes where it
  // stood.
  if (n < 1 || n > 4 || !Query(joy, &r)) return 0;
  int32_t& s = joyState[joy].buttonState[n - 1];
  s = Edge(s, (r.buttons >> (n - 1)) & 1);
  return s;
}

void JoyButtonStates(int joy, int* s1, int* s2, int* s3, int* s4) {
  int* out[4] = {s1, s2, s3, s4};
  plat::JoyReading r;
  int ok = Query(joy, &r);
  for (int i = 0; i < 4; ++i) {
    if (!ok) {
      *out[i] = 0;
      continue;
    }
    int32_t& s = joyState[joy].buttonState[i];
    s = Edge(s, (r.buttons >> i) & 1);
    *out[i] = s;
  }
}

int JoyButtonRamp(int joy, int n) {
  if (!Valid(joy) || n < 1 || n > 4) return 0;
  JoyState& st = joyState[joy];
  float& ramp = st.buttonRamp[n - 1];
  // JoyButton also gives 0 on a failed query, which resets the ramp here; JoyButtonRamps leaves
  // the stored ramp alone in that case.
  ramp = Ramp(ramp, st.rampRate, JoyButton(joy, n) != 0);
  return static_cast<int>(ramp);
}

void JoyButtonRamps(int joy, int* r1, int* r2, int* r3, int* r4) {
  int* out[4] = {r1, r2, r3, r4};
  plat::JoyReading r;
  int ok = Query(joy, &r);
  for (int i = 0; i < 4; ++i) {
    if (!ok) {
      *out[i] = 0;
      continue;
    }
    JoyState& st = joyState[joy];
    st.buttonRamp[i] = Ramp(st.buttonRamp[i], st.rampRate, (r.buttons >> i) & 1);
    *out[i] = static_cast<int>(st.buttonRamp[i]);
  }
}

void JoyPosition(int joy, int* x, int* y) {
  plat::JoyReading r;
  int ok = Query(joy, &r);
  *x = ok ? static_cast<int>(r.x) : 0;
  *y = ok ? static_cast<int>(r.y) : 0;
}

void JoyDirection(int joy, int* dx, int* dy) {
  plat::JoyReading r;
  if (!Query(joy, &r)) {
    *dx = *dy = 0;
    return;
  }
  *dx = Direction(static_cast<int32_t>(r.x), joyCentreX[joy]);
  *dy = Direction(static_cast<int32_t>(r.y), joyCentreY[joy]);
}

int JoyPad(int joy) {
  plat::JoyReading r;
  if (!Query(joy, &r)) return 5;
  int dx = Direction(static_cast<int32_t>(r.x), joyCentreX[joy]);
  int dy = Direction(static_cast<int32_t>(r.y), joyCentreY[joy]);
  // Smaller y means up: dx 1 with dy -1 picks pad[2][0], which is 9.
  static const int pad[3][3] = {{7, 4, 1}, {8, 5, 2}, {9, 6, 3}};  // [dx + 1][dy + 1]
  return pad[dx + 1][dy + 1];
}

void JoyAnalog(int joy, int* x, int* y) {
  plat::JoyReading r;
  if (!Query(joy, &r)) {
    *x = *y = 0;
    return;
  }
  JoyState& st = joyState[joy];
  // The stored floats keep the fractions that the int outputs drop, so slow movement still adds up
  // over several calls.
  st.analogX = Analog(st.analogX, Direction(static_cast<int32_t>(r.x), joyCentreX[joy]), st.analogSpeed);
  st.analogY = Analog(st.analogY, Direction(static_cast<int32_t>(r.y), joyCentreY[joy]), st.analogSpeed);
  *x = static_cast<int>(st.analogX);
  *y = static_cast<int>(st.analogY);
}

}  // namespace koSystem
