// SPDX-License-Identifier: Zlib
// The clock: CLOCK_MONOTONIC in milliseconds from the process start, nanosleep, and the
// manual clock that tests drive.
#include "platform/clock.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <ctime>
#include <cerrno>
#include <sched.h>

#include "platform/fresh.h"

namespace plat {

static uint64_t monotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

// Ticks change on whole monotonic milliseconds (the origin is a whole millisecond too).
static timespec nextTickTime() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  ts.tv_nsec = (ts.tv_nsec / 1000000L + 1) * 1000000L;
  if (ts.tv_nsec >= 1000000000L) {
    ts.tv_sec += 1;
    ts.tv_nsec -= 1000000000L;
  }
  return ts;
}

// The origin is taken on first use, which static initialisation makes the process start
// whatever order other files' static objects are built in. It is the process's, so
// ResetClock keeps it.
static uint64_t processStartMs = 0;
static bool started = false;

static uint64_t processStart() {
  if (!started) {
    processStartMs = monotonicMs();
    started = true;
  }
  return processStartMs;
}
static const bool kOriginTaken = (processStart(), true);

// The clock's variables with their start values; ResetClock makes them afresh.
namespace {
struct ClockState {
  uint64_t rebaseMs = 0;  // SetClockBase's moment, after the process start
  uint32_t base = 0;
  bool manual = false;
  uint32_t manualNow = 0;
  uint32_t manualStep = 0;
  SleepLog sleepLog = {};
  bool operator==(const ClockState&) const = default;
};
}  // namespace
static ClockState clockState;
static constexpr auto& rebaseMs = clockState.rebaseMs;
static constexpr auto& base = clockState.base;
static constexpr auto& manual = clockState.manual;
static constexpr auto& manualNow = clockState.manualNow;
static constexpr auto& manualStep = clockState.manualStep;
static constexpr auto& sleepLog = clockState.sleepLog;

static uint64_t origin() { return processStart() + rebaseMs; }

uint32_t timeGetTime() {
  if (manual) {
    ++sleepLog.reads;
    uint32_t now = manualNow;
    manualNow += manualStep;
    return now;
  }
  return static_cast<uint32_t>(monotonicMs() - origin()) + base;
}

#ifdef __EMSCRIPTEN__
// In a page the one thread must hand the browser its turn (events, painting) whenever it
// waits. A message to a port of its own comes back as the next task, without the 4 ms floor
// browsers put on nested timers, so a wait still ends on its millisecond. The spin yields
// thousands of times a second: one channel serves them all, as a channel apiece leaves the
// collector pauses of 0.1 to 0.35 s every few seconds.
EM_ASYNC_JS(void, koYieldToPage, (), {
  if (!Module.koYield) {
    var channel = new MessageChannel();
    var waiting = [];
    // Under node (the test programs) a port that listens keeps the process alive: it holds
    // on only while a yield waits.
    var port = channel.port1;
    port.onmessage = function() {
      waiting.shift()();
      if (!waiting.length && port.unref) port.unref();
    };
    Module.koYield = function(resume) {
      if (port.ref) port.ref();
      waiting.push(resume);
      channel.port2.postMessage(0);
    };
  }
  await new Promise(Module.koYield);
});
#endif

void Sleep(uint32_t ms) {
  if (manual) {
    ++sleepLog.calls;
    sleepLog.totalMs += ms;
    sleepLog.lastMs = ms;
    manualNow += ms;
    return;
  }
#ifdef __EMSCRIPTEN__
  if (ms == 0) {
    koYieldToPage();
    return;
  }
  emscripten_sleep(ms);
  return;
#endif
  timespec ts;
  ts.tv_sec = ms / 1000;
  ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
  if (ms == 0) {
    sched_yield();
    return;
  }
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

void SpinPause() {
  if (manual) {
    ++sleepLog.pauses;
    return;
  }
#ifdef __EMSCRIPTEN__
  koYieldToPage();
  return;
#endif
  // An absolute deadline: a signal or a late wake-up never stretches the pause past the tick.
  timespec at = nextTickTime();
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

void SetClockBase(uint32_t b) {
  // Rebase so that the clock reads b at this moment.
  rebaseMs = monotonicMs() - processStart();
  base = b;
}

void UseManualClock(uint32_t start, uint32_t step) {
  manual = true;
  manualNow = start;
  manualStep = step;
  sleepLog = {};
}

void UseRealClock() { manual = false; }
bool ManualClockOn() { return manual; }
void SetManualTime(uint32_t now) { manualNow = now; }
void AdvanceManualClock(uint32_t ms) { manualNow += ms; }
void SetManualStep(uint32_t step) { manualStep = step; }
const SleepLog& ManualSleepLog() { return sleepLog; }
void ClearSleepLog() { sleepLog = {}; }

void ResetClock() { Renew(clockState); }

bool ClockStateIsFresh() { return IsFresh(clockState); }

}  // namespace plat
