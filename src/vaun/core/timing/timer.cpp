#include "vaun/core/timing/timer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <utility>

#include "platform/clock.h"
#include "platform/clock_wait.h"
#include "platform/sync.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/diagnostics/exit.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/threads/event.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/core/timing/tick_clock.h"

namespace {

constexpr int kDefaultRate = 100;
constexpr int kHighestSaneRate = 10000;
constexpr int kHighestRate = 1000;
constexpr UINT kResolutionMs = 1;
constexpr DWORD kFirstTickPatienceMs = 30000;
constexpr DWORD kLongestNapMs = 100;

std::atomic<uint32_t> ticks;
std::atomic<uint32_t> task_clock;
std::atomic<uint32_t> delta_mark;
std::atomic<uint32_t> time_out;
std::atomic<int> wake_suppression;

std::mutex hooks_mutex;  // for changes; the timer thread reads the slots without it
std::array<std::atomic<TimerFunction>, 8> hooks;

// Changed only while no timer thread runs.
THREADREC timer_thread;
HANDLE stop_event;
HANDLE ticked_event;

// Set while the task clock reads `value`. Two events take turns, so that a thread which starts its
// wait just too late still finds the tick signalled.
HANDLE EventOfTick(uint32_t value) {
  static const HANDLE events[] = {EVENT_createmanual(), EVENT_createmanual()};
  return events[value % 2];
}

void Tick() {
  EVENT_reset(EventOfTick(task_clock));
  ++ticks;
  EVENT_set(EventOfTick(++task_clock));
  for (const auto& slot : hooks) {
    if (const TimerFunction hook = slot) hook();
  }
}

// The thread sleeps until each tick itself, so no wake-up can be lost to one that came before.
void RunTimer() {
  const HANDLE stop = stop_event;
  HANDLE first_tick = ticked_event;
  TickSchedule schedule(std::max(DISPLAYINFO.timer_rate.load(), 1), GetTickCount());
  platform::Nanoseconds next_tick;
  do {
    // The next tick is timed from this one's moment, so that neither the hooks' time nor a clock
    // that moves on before the thread gets to its sleep holds it up.
    const platform::Nanoseconds now = platform::Now();
    if (wake_suppression == 0) {
      Tick();
      if (first_tick) EVENT_set(std::exchange(first_tick, nullptr));
    }
    TIMER2_wake();
    const int delay = schedule.NextDelay(static_cast<uint32_t>(now / platform::kMillisecond));
    next_tick = now + delay * platform::kMillisecond;
  } while (DISPLAYINFO.timer_rate != 0 &&
           platform::WaitForAnyUntil(1, &stop, next_tick) != WAIT_OBJECT_0);
}

// Returns what went wrong, or null.
const char* Start(int rate) {
  TIMECAPS capabilities;
  if (timeGetDevCaps(&capabilities, sizeof capabilities) != TIMERR_NOERROR) {
    return "MULTIMEDIA TIMER NOT FOUND.";
  }
  if (rate > kHighestRate) return "MULTIMEDIA TIMER CANNOT SUPPORT THIS FREQUENCY.";
  if (timeBeginPeriod(kResolutionMs) != TIMERR_NOERROR)
    return "FAILED TO INITIALIZE MULTIMEDIA TIMER.";

  SYS_atexit(TIMER_shutdown);
  stop_event = EVENT_createmanual();
  ticked_event = EVENT_createmanual();
  DISPLAYINFO.timer_rate = rate;
  if (!THREAD_create(RunTimer, 0, kPriorityHighest, &timer_thread)) {
    return "FAILED TO CREATE TIMER THREAD.";
  }
  if (!EVENT_waitmany(1, &ticked_event, kFirstTickPatienceMs)) {
    return "FAILED TO INITIALIZE WINDOWS MULTIMEDIA TIMER, TRY RE-RUNNING.";
  }
  return nullptr;
}

}  // namespace

void TIMER_init(int rate) {
  TIMER_shutdown();
  if (rate < 0 || rate > kHighestSaneRate) {
    ERROR_report("TIMER_init - BAD TIMER FREQUENCY SPECIFIED %d\n", rate);
    rate = kDefaultRate;
  }
  // The count starts again, and so does TIMER_delta's, which would otherwise measure from a tick
  // of the count before.
  ticks = 0;
  delta_mark = 0;
  if (const char* failure = Start(rate == 0 ? kDefaultRate : rate)) {
    TIMER_shutdown();
    ERROR_report("TIMER_init - %s\n", failure);
  }
}

void TIMER_shutdown() {
  if (DISPLAYINFO.timer_rate.exchange(0) == 0) return;
  EVENT_set(stop_event);
  if (!THREAD_iscurrent(&timer_thread)) THREAD_wait(&timer_thread, 0);
  EVENT_destroy(stop_event);
  EVENT_destroy(ticked_event);
  timeEndPeriod(kResolutionMs);
  wake_suppression = 0;
}

uint32_t TIMER_ticks() { return ticks; }
uint32_t TIMER_taskclock() { return task_clock; }

uint32_t TIMER_sleeppast(uint32_t seen) {
  const HANDLE next_tick = EventOfTick(seen + 1);
  if (task_clock == seen) EVENT_waitmany(1, &next_tick, kLongestNapMs);
  return task_clock;
}

int TIMER_delta() {
  const uint32_t now = ticks;
  return TicksPast(now, delta_mark.exchange(now));
}

void TIMER_reset() {
  ticks = 0;
  delta_mark = 0;
  time_out = 0;
}

void TIMER_settimeout(int length) { time_out = ticks + length; }
bool TIMER_timedout() { return TicksPast(ticks, time_out) >= 0; }

int TIMER_waittimeout() {
  // A task may move the time-out meanwhile, so it is looked at again every tick.
  while (!TIMER_timedout()) TIMER_wait(1);
  return 1;
}

int TIMER_wait(int length) {
  const uint32_t end = ticks + length;
  for (uint32_t seen = task_clock; TicksPast(ticks, end) < 0; seen = TIMER_sleeppast(seen))
    SYNCTASK_poll(0);
  return TicksPast(ticks, end);
}

void TIMER_suspendwake() { ++wake_suppression; }

int TIMER_resumewake() {
  int depth = wake_suppression;
  while (depth > 0 && !wake_suppression.compare_exchange_weak(depth, depth - 1)) continue;
  return std::max(depth - 1, 0);
}

void TIMER_addtickhook(TimerFunction hook) {
  std::scoped_lock lock(hooks_mutex);
  if (std::find(hooks.begin(), hooks.end(), hook) != hooks.end()) return;
  const auto slot = std::find(hooks.begin(), hooks.end(), nullptr);
  if (slot != hooks.end()) *slot = hook;
}

void TIMER_removetickhook(TimerFunction hook) {
  std::scoped_lock lock(hooks_mutex);
  std::replace(hooks.begin(), hooks.end(), hook, TimerFunction{});
}
