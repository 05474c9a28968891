// SPDX-License-Identifier: Zlib
// Frame pacing, the wait mode, the wait slots and the delay, on the manual clock.
#include "system/shell_fixture.h"

using namespace koSystem;

TEST_F(ShellTest, FrameRateGivesThePeriod) {
  const struct {
    uint32_t fps, period;
  } cases[] = {{75, 13}, {60, 16}, {1000, 1}, {1, 1000}, {3000, 0}};
  for (auto c : cases) {
    plat::SetManualTime(5000 + c.fps);
    EXPECT_EQ(SetFrameRate(c.fps), 1);
    EXPECT_EQ(targetFrameRate, c.fps);
    EXPECT_EQ(framePeriodMs, c.period) << c.fps;
    EXPECT_EQ(frameSlotStart, 5000 + c.fps);
  }
  EXPECT_EQ(SetFrameRate(0), 1);  // no division by zero
  EXPECT_EQ(targetFrameRate, 0u);
}

// Runs one frame of `work` ms at period 13 from a slot start of 1000 and reports the sleep
// asked for and where the wait left the clock.
struct WaitResult {
  uint32_t sleepCalls, sleptMs, slotStart, pauses, reads;
};
static WaitResult frameOf(uint32_t work) {
  plat::UseManualClock(1000, 0);
  SetFrameRate(75);
  plat::SetManualTime(1000 + work);
  plat::SetManualStep(1);  // every read of the spin moves the clock on by 1 ms
  WaitFrame();
  plat::SetManualStep(0);
  const plat::SleepLog& log = plat::ManualSleepLog();
  return {log.calls, log.totalMs, frameSlotStart, log.pauses, log.reads};
}

TEST_F(ShellTest, WaitFrameSleepsThenSpinsToThePeriod) {
  const struct {
    uint32_t work, sleep, slotStart, pauses;
  } cases[] = {
      {5, 5, 1013, 3},   // 13 - 5 - 3 = 5 ms asleep, then a spin to 13
      {0, 10, 1013, 3},
      {10, 0, 1013, 3},  // Sleep(0), spin
      {11, 0, 1013, 2},
      {12, 0, 1013, 1},
      {13, 0, 1013, 0},  // at the period: no spin
      {40, 0, 1040, 0},  // overrun: no wait, the next slot starts late
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.work);
    WaitResult r = frameOf(c.work);
    EXPECT_EQ(r.sleepCalls, 1u) << "the sleep is called in every case";
    EXPECT_EQ(r.sleptMs, c.sleep);
    EXPECT_EQ(r.slotStart, c.slotStart);
    // One pause between two reads of the spin; pauses neither move the clock nor count
    // as sleeps.
    EXPECT_EQ(r.pauses, c.pauses);
    EXPECT_EQ(r.reads, 2 + c.pauses) << "the rate's read, the first one, one per pause";
  }
}

TEST_F(ShellTest, OverrunIsNotMadeUp) {
  plat::UseManualClock(1000, 0);
  SetFrameRate(75);
  plat::SetManualTime(1040);
  WaitFrame();
  EXPECT_EQ(frameSlotStart, 1040u);
  // The next frame takes 5 ms: it is held to 13 ms after the late slot start.
  plat::SetManualTime(1045);
  plat::SetManualStep(1);
  WaitFrame();
  EXPECT_EQ(frameSlotStart, 1053u);
  EXPECT_EQ(plat::ManualSleepLog().lastMs, 5u);
}

TEST_F(ShellTest, WaitModeSwitch) {
  SetWaitMode(0);
  EXPECT_EQ(timerWaitEnabled, 0);
  EXPECT_EQ(koDraw::vblankWaitEnabled, 1);
  SetFrameRate(75);
  uint32_t slot = frameSlotStart;
  plat::AdvanceManualClock(5);
  plat::ClearSleepLog();
  EXPECT_EQ(WaitFrame(), 1);
  EXPECT_EQ(plat::ManualSleepLog().calls, 0u) << "returns at once";
  EXPECT_EQ(frameSlotStart, slot) << "the slot is not touched";
  SetWaitMode(1);
  EXPECT_EQ(timerWaitEnabled, 1);
  EXPECT_EQ(koDraw::vblankWaitEnabled, 0);
}

TEST_F(ShellTest, WaitSlots) {
  EXPECT_EQ(SetWait(10, 100), 1);
  EXPECT_EQ(IsWaitOver(10), 0);
  plat::AdvanceManualClock(99);
  EXPECT_EQ(IsWaitOver(10), 0);
  plat::AdvanceManualClock(1);
  EXPECT_EQ(IsWaitOver(10), 1);
  plat::AdvanceManualClock(1000);
  EXPECT_EQ(IsWaitOver(10), 1) << "stays over until armed again";
  EXPECT_EQ(InitWait(3), 1);
  EXPECT_EQ(waitSlots[3], 999999999u);
  EXPECT_EQ(IsWaitOver(3), 0);
  plat::SetManualTime(999999999u);
  EXPECT_EQ(IsWaitOver(3), 1) << "the reset value is a tick like any other";
  EXPECT_TRUE(plat::Notices().empty());
}

TEST_F(ShellTest, WaitSlotsAcrossTheWrap) {
  plat::SetManualTime(0xFFFFFFF0u);
  SetWait(1, 0x20);
  EXPECT_EQ(waitSlots[1], 0x10u);
  EXPECT_EQ(IsWaitOver(1), 1) << "the comparison is unsigned, as the tick values stand";
  plat::SetManualTime(0x5);
  EXPECT_EQ(IsWaitOver(1), 0);
  plat::SetManualTime(0x10);
  EXPECT_EQ(IsWaitOver(1), 1);
}

TEST_F(ShellTest, IsWaitOverOutsideTheTableReadsNothing) {
  for (int32_t n : {-100000, -1, 0, 12, 13, 1 << 30}) EXPECT_EQ(IsWaitOver(n), 0) << n;
  waitSlots[11] = 0;
  EXPECT_EQ(IsWaitOver(11), 1) << "11 is the delay's slot and may be asked";
}

TEST_F(ShellTest, ResetSlotsAtScreenSetUp) {
  SetWait(4, 5);
  ResetSystemState();
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(waitSlots[i], 999999999u) << i;
}

TEST_F(ShellTest, DelaySpinsPastItsSlotAndResetsTheFrameClock) {
  const struct {
    uint32_t ms, end;
  } cases[] = {{0, 1002}, {20, 1022}};  // the spin ends at slot + 1, the reset reads once more
  for (auto c : cases) {
    plat::UseManualClock(1000, 1);
    frameTime = 0.3f;
    Delay(c.ms);
    EXPECT_EQ(waitSlots[11], 1000 + c.ms);
    EXPECT_EQ(plat::ManualSleepLog().calls, 0u) << "spins without sleeping";
    EXPECT_EQ(plat::ManualSleepLog().pauses, 0u) << "and without pausing";
    EXPECT_EQ(frameTime, 0.0f);
    EXPECT_EQ(lastFrameTick, c.end) << "reset right after the first tick past the slot";
  }
}

// Near the top of the tick range and across the wrap the delay still lasts ms: a slot of
// 0xFFFFFFFF, which no tick exceeds, and a slot past the wrap, which every tick before it does.
TEST_F(ShellTest, DelayEndsAfterMsAcrossTheWrap) {
  const struct {
    uint32_t start, ms, step, end;
  } cases[] = {
      {0xFFFFFFFEu, 1, 1, 1},
      {0xFFFFFF00u, 0x200, 1, 0x102},
      {0, 0xFFFFFFFFu, 0x40000000u, 0x40000000u},
      {5, 0xFFFFFFFFu, 0x40000000u, 0x40000005u},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.start);
    plat::UseManualClock(c.start, c.step);
    frameTime = 0.3f;
    Delay(c.ms);
    EXPECT_EQ(waitSlots[11], c.start + c.ms);
    EXPECT_EQ(frameTime, 0.0f);
    EXPECT_EQ(lastFrameTick, c.end);
  }
}
