#include <time.h>

#include <algorithm>
#include <thread>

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

void SleepUntil(Nanoseconds deadline) {
  for (std::chrono::nanoseconds wait; (wait = RealTimeUntil(deadline)).count() > 0;)
    std::this_thread::sleep_for(wait);
}

int64_t CalendarSeconds() { return CalendarTime() / kSecond; }

void SetClockSpeed(double speed) {
  auto& clock = Immortal<Clock>();
  std::scoped_lock lock(clock.mutex);
  const Nanoseconds host = ReadHost(CLOCK_MONOTONIC);
  clock.base = clock.At(host);
  clock.host_base = host;
  clock.speed = std::max(speed, 0.0);
}

void StepClock(DWORD milliseconds) {
  auto& clock = Immortal<Clock>();
  std::scoped_lock lock(clock.mutex);
  clock.base += milliseconds * kMillisecond;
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
