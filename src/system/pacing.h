// SPDX-License-Identifier: Zlib
// Frame pacing and waits: frame rate and period, the frame wait (sleep, then spin, with a
// 3 ms margin), timer or vertical-blank pacing, the numbered wait slots and the delay.
#pragma once
#include <cstdint>

#include "ko/system.h"  // the public declarations; this header adds the internal ones

namespace koSystem {

extern uint32_t targetFrameRate;
extern uint32_t framePeriodMs;
extern uint32_t frameSlotStart;
extern uint8_t timerWaitEnabled;
// Slots 1 to 10 for SetWait/InitWait/IsWaitOver, 11 for Delay; index 0 is unused.
extern uint32_t waitSlots[12];

int32_t SetFrameRate(uint32_t fps);
int32_t WaitFrame();
void SetWaitMode(int32_t flag);
int32_t SetWait(int32_t number, uint32_t ms);
int32_t InitWait(int32_t number);
int32_t IsWaitOver(int32_t number);
void Delay(uint32_t ms);

}  // namespace koSystem

namespace koDraw {

// 1 = the present waits for the vertical blank; set through SetVBlankWait / SetWaitMode.
extern int32_t vblankWaitEnabled;
void SetVBlankWait(int32_t flag);

}  // namespace koDraw
