#include <time.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/clock_wait.h"
#include "platform/kernel/waitable.h"

using namespace platform;

namespace {

// Sleepers look at the clock this often, in case a test has changed it under them.
constexpr Nanoseconds kLongestSleep = 50 * kMillisecond;
constexpr Nanoseconds kSleepWhileStopped = kMillisecond;

// A machine has been up for a while when a program starts, and callers take 0 for "never".
constexpr Nanoseconds kStartTime = 1000 * kSecond;

Nanoseconds ReadHost(clockid_t clock) {
  timespec time;
  clock_gettime(clock, &time);
  return time.tv_sec * kSecond + time.tv_nsec;
}

// The platform's time is a line through the host's: it reads `base` at `host_base`.
struct Clock {
  Nanoseconds At(Nanoseconds host) const {
    return base + static_cast<Nanoseconds>(static_cast<double>(host - host_base) * speed);
  }

  std::mutex mutex;
  Nanoseconds host_base = ReadHost(CLOCK_MONOTONIC);
  Nanoseconds base = kStartTime;
  double speed = 1;
  const Nanoseconds calendar_offset = ReadHost(CLOCK_REALTIME) - kStartTime;
};

Nanoseconds CalendarTime() { return Now() + Immortal<Clock>().calendar_offset; }

// The condition variables of the timed waits under way.
struct Watchers {
  std::mutex mutex;
  std::vector<std::condition_variable*> waits;
};

void WakeWatchers() {
  auto& watchers = Immortal<Watchers>();
  std::scoped_lock lock(watchers.mutex);
  for (std::condition_variable* changed : watchers.waits) changed->notify_all();
}

bool ClockIsStopped() {
  auto& clock = Immortal<Clock>();
  std::scoped_lock lock(clock.mutex);
  return clock.speed == 0;
}

}  // namespace

namespace platform {

Nanoseconds Now() {
  auto& clock = Immortal<Clock>();
  std::scoped_lock lock(clock.mutex);
  return clock.At(ReadHost(CLOCK_MONOTONIC));
}

Nanoseconds DeadlineAfter(DWORD milliseconds) {
  return milliseconds == INFINITE ? kNever : Now() + milliseconds * kMillisecond;
}

std::chrono::nanoseconds RealTimeUntil(Nanoseconds deadline) {
  auto& clock = Immortal<Clock>();
  std::scoped_lock lock(clock.mutex);
  const Nanoseconds now = clock.At(ReadHost(CLOCK_MONOTONIC));
  if (deadline <= now) return {};
  if (clock.speed == 0) return std::chrono::nanoseconds(kSleepWhileStopped);
  const double real = static_cast<double>(deadline - now) / clock.speed;
  return std::chrono::nanoseconds(
      static_cast<Nanoseconds>(std::clamp<double>(real, 1, kLongestSleep)));
}

thread_local std::function<void()> sleep_step;

void SetSleepStep(std::function<void()> step) { sleep_step = std::move(step); }

ClockWatch::ClockWatch(std::condition_variable& changed) : changed_(changed) {
  auto& watchers = Immortal<Watchers>();
  std::scoped_lock lock(watchers.mutex);
  watchers.waits.push_back(&changed_);
}

ClockWatch::~ClockWatch() {
  auto& watchers = Immortal<Watchers>();
  std::scoped_lock lock(watchers.mutex);
  watchers.waits.erase(std::ranges::find(watchers.waits, &changed_));
}

void SleepUntil(Nanoseconds deadline) {
  std::mutex mutex;
  std::condition_variable changed;
  std::unique_lock lock(mutex);
  const ClockWatch watch(changed);
  for (std::chrono::nanoseconds wait; (wait = RealTimeUntil(deadline)).count() > 0;) {
    if (sleep_step && ClockIsStopped()) {
      // A step that sleeps itself waits as any other sleeper does.
      const std::function<void()> step = std::exchange(sleep_step, {});
      lock.unlock();
      step();
      lock.lock();
      sleep_step = step;
    } else {
      changed.wait_for(lock, wait);
    }
  }
}

int64_t CalendarSeconds() { return CalendarTime() / kSecond; }

void SetClockSpeed(double speed) {
  {
    auto& clock = Immortal<Clock>();
    std::scoped_lock lock(clock.mutex);
    const Nanoseconds host = ReadHost(CLOCK_MONOTONIC);
    clock.base = clock.At(host);
    clock.host_base = host;
    clock.speed = std::max(speed, 0.0);
  }
  WakeWatchers();
}

void StepClock(DWORD milliseconds) {
  {
    auto& clock = Immortal<Clock>();
    std::scoped_lock lock(clock.mutex);
    clock.base += milliseconds * kMillisecond;
  }
  WakeWatchers();
}

}  // namespace platform

DWORD GetTickCount() { return static_cast<DWORD>(Now() / kMillisecond); }

BOOL QueryPerformanceCounter(int64_t* count) {
  *count = ReadHost(CLOCK_MONOTONIC);
  return TRUE;
}

BOOL QueryPerformanceFrequency(int64_t* counts_per_second) {
  *counts_per_second = kSecond;
  return TRUE;
}

void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    std::this_thread::yield();
  } else {
    SleepUntil(DeadlineAfter(milliseconds));
  }
  EndIfTerminated();
}

void GetLocalTime(SYSTEMTIME* time) {
  const Nanoseconds now = CalendarTime();
  const time_t seconds = now / kSecond;
  tm local;
  localtime_r(&seconds, &local);
  time->wYear = local.tm_year + 1900;
  time->wMonth = local.tm_mon + 1;
  time->wDayOfWeek = local.tm_wday;
  time->wDay = local.tm_mday;
  time->wHour = local.tm_hour;
  time->wMinute = local.tm_min;
  time->wSecond = local.tm_sec;
  time->wMilliseconds = now % kSecond / kMillisecond;
}
