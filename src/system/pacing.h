// SPDX-License-Identifier: Zlib
// Frame pacing and waits: frame rate and period, the frame wait (sleep, then spin, with a
// 3 ms margin), timer or vertical-blank pacing, the numbered wait slots and the delay.
#pragma once
#include <cstdint>

#include "ko/draw.h"    // koDraw::vblankWaitEnabled
#include "ko/system.h"  // the public declarations; this header adds the internal ones

namespace koSystem {

// Pacing's variables with the values the process starts with: 60 frames per second, timer
// pacing (nanosleep has the 1 ms resolution already). The test reset makes a fresh one; the
// names below stand for its members.
struct PacingState {
  uint32_t targetFrameRate = 60;
  uint32_t framePeriodMs = 1000 / 60;
  uint32_t frameSlotStart = 0;
  uint8_t timerWaitEnabled = 1;
  // Slots 1 to 10 for SetWait/InitWait/IsWaitOver, 11 for Delay; index 0 is unused.
  uint32_t waitSlots[12] = {};
  // 1 = the present waits for the vertical blank; set through SetVBlankWait / SetWaitMode.
  int32_t vblankWaitEnabled = 0;
  bool operator==(const PacingState&) const = default;
};
extern PacingState pacingState;

}  // namespace koSystem

namespace koDraw {

}  // namespace koDraw
