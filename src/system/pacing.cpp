// SPDX-License-Identifier: Zlib
// Frame pacing and the wait slots, on plat::timeGetTime ticks compared as unsigned values.
#include "system/pacing.h"

#include "ko/cp932.h"
#include "platform/clock.h"
#include "system/errors.h"
#include "system/shell.h"

namespace koSystem {

PacingState pacingState;
// The names the public headers give its members.
decltype(pacingState.framePeriodMs)& framePeriodMs = pacingState.framePeriodMs;
decltype(pacingState.frameSlotStart)& frameSlotStart = pacingState.frameSlotStart;
decltype(pacingState.targetFrameRate)& targetFrameRate = pacingState.targetFrameRate;
decltype(pacingState.timerWaitEnabled)& timerWaitEnabled = pacingState.timerWaitEnabled;
decltype(pacingState.waitSlots)& waitSlots = pacingState.waitSlots;
}  // namespace koSystem

namespace koDraw {
// The names the public headers give its members.
decltype(koSystem::pacingState.vblankWaitEnabled)& vblankWaitEnabled = koSystem::pacingState.vblankWaitEnabled;
}  // namespace koDraw

namespace koSystem {

static const char* const kWaitRange = KO_CP932("ウェイトNoが範囲外です");

int32_t SetFrameRate(uint32_t fps) {
  targetFrameRate = fps;
  // 0 has no period; it is taken as 1 frame per second rather than divided by.
  framePeriodMs = 1000u / (fps ? fps : 1u);
  frameSlotStart = plat::timeGetTime();
  return 1;
}

int32_t WaitFrame() {
  if (timerWaitEnabled == 0) return 1;
  uint32_t now = plat::timeGetTime();
  uint32_t elapsed = now - frameSlotStart;
  int32_t s = static_cast<int32_t>(framePeriodMs - elapsed - 3u);
  plat::Sleep(s > 0 ? static_cast<uint32_t>(s) : 0u);
  // The first test uses the reading from before the sleep. Between reads the spin pauses
  // until the next tick, which costs a few wake-ups per frame instead of a whole core.
  while (elapsed < framePeriodMs) {
    plat::SpinPause();
    now = plat::timeGetTime();
    elapsed = now - frameSlotStart;
  }
  frameSlotStart = now;
  return 1;
}

void SetWaitMode(int32_t flag) {
  timerWaitEnabled = static_cast<uint8_t>(flag);
  koDraw::SetVBlankWait(flag == 0 ? 1 : 0);
}

int32_t SetWait(int32_t number, uint32_t ms) {
  if (number < 1 || number > 10) return ErrorBoxCp932("koSystem::SetWait", kWaitRange, 0);
  waitSlots[number] = plat::timeGetTime() + ms;
  return 1;
}

int32_t InitWait(int32_t number) {
  if (number < 1 || number > 10) return ErrorBoxCp932("koSystem::InitWait", kWaitRange, 0);
  waitSlots[number] = kWaitReset;
  return 1;
}

int32_t IsWaitOver(int32_t number) {
  // No range check is asked for, but nothing outside the table is read: such a number
  // answers "not over".
  if (number < 1 || number > 11) return 0;
  return plat::timeGetTime() >= waitSlots[number] ? 1 : 0;
}

void Delay(uint32_t ms) {
  uint32_t last = plat::timeGetTime();
  waitSlots[11] = last + ms;
  // The time spent is summed in 64 bits from the ticks' differences, so a slot at the top of
  // the tick range or past the wrap still ends, after ms like any other.
  uint64_t elapsed = 0;
  while (elapsed <= ms) {
    uint32_t now = plat::timeGetTime();
    elapsed += static_cast<uint32_t>(now - last);
    last = now;
  }
  ResetFrameClock();
}

}  // namespace koSystem

namespace koDraw {

void SetVBlankWait(int32_t flag) { vblankWaitEnabled = flag; }

}  // namespace koDraw
