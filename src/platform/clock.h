// SPDX-License-Identifier: Zlib
// The millisecond clock and the sleep the frame pacing leans on: unsigned 32-bit ticks
// counted from the process start (plus a settable base), and a manual clock for tests.
#pragma once
#include <cstdint>

namespace plat {

// Milliseconds since the process started, plus the base, wrapping at 2^32.
uint32_t timeGetTime();
// Gives up the processor for ms milliseconds (0 only yields).
void Sleep(uint32_t ms);
// Called by the frame wait between two clock reads of its spin: gives up the processor until
// the clock's next tick (a fraction of a millisecond), so the spin costs little and still
// sees the tick change at once. Not a Sleep: the manual clock neither moves nor logs it as one.
void SpinPause();
// Rebases the real clock so that it reads `base` at this moment (tests cross the wrap).
void SetClockBase(uint32_t base);

// Manual clock for tests: from now on timeGetTime reads `start`, and every read adds `step`
// afterwards (so a spin on the clock ends). Sleep(ms) then advances it by ms and is recorded.
void UseManualClock(uint32_t start, uint32_t step);
// Back to the real monotonic clock.
void UseRealClock();
bool ManualClockOn();
void SetManualTime(uint32_t now);
void AdvanceManualClock(uint32_t ms);
void SetManualStep(uint32_t step);

// What Sleep was asked for since the manual clock was set (cleared by UseManualClock).
struct SleepLog {
  uint32_t calls;     // every Sleep call, Sleep(0) included
  uint32_t totalMs;
  uint32_t lastMs;
  uint32_t reads;     // timeGetTime reads
  uint32_t pauses;    // SpinPause calls
  bool operator==(const SleepLog&) const = default;
};
const SleepLog& ManualSleepLog();
void ClearSleepLog();

// Back to the process start (tests): the real clock counted from the start with base 0,
// the manual clock off and its log empty.
void ResetClock();
// For the reset test: whether the clock's variables are at their start values (the process
// start it counts from is kept).
bool ClockStateIsFresh();

}  // namespace plat
