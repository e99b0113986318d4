// The one clock that all time comes from. Tests can speed it up, stop it and step it.
#pragma once

#include "platform/types.h"

// Milliseconds; wraps.
DWORD GetTickCount();

// The host's own counter, which tests neither speed up nor stop: for measuring the machine itself.
BOOL QueryPerformanceCounter(int64_t* count);
BOOL QueryPerformanceFrequency(int64_t* counts_per_second);
// 0 yields the processor.
void Sleep(DWORD milliseconds);

struct SYSTEMTIME {
  WORD wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};
void GetLocalTime(SYSTEMTIME* time);

using MMRESULT = UINT;
constexpr MMRESULT TIMERR_NOERROR = 0;
constexpr MMRESULT TIMERR_NOCANDO = 97;

struct TIMECAPS {
  UINT wPeriodMin;
  UINT wPeriodMax;
};
MMRESULT timeGetDevCaps(TIMECAPS* caps, UINT size);
MMRESULT timeBeginPeriod(UINT milliseconds);
MMRESULT timeEndPeriod(UINT milliseconds);

constexpr UINT TIME_ONESHOT = 0;
constexpr UINT TIME_PERIODIC = 1;
using LPTIMECALLBACK = void (*)(UINT id, UINT message, uintptr_t user, uintptr_t, uintptr_t);

// Answers the timer's id, or 0. All callbacks run on one thread of the platform's.
MMRESULT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, uintptr_t user,
                      UINT flags);
// Does not wait for a callback that is already running.
MMRESULT timeKillEvent(UINT id);

namespace platform {

using Nanoseconds = int64_t;
constexpr Nanoseconds kMillisecond = 1'000'000;
constexpr Nanoseconds kSecond = 1'000'000'000;
constexpr Nanoseconds kNever = INT64_MAX;

// Never goes back.
Nanoseconds Now();
// kNever for INFINITE.
Nanoseconds DeadlineAfter(DWORD milliseconds);
void SleepUntil(Nanoseconds deadline);
// Seconds since 1970, as time() gives them.
int64_t CalendarSeconds();

// For tests: 1 is real time, 0 stops the clock.
void SetClockSpeed(double speed);
void StepClock(DWORD milliseconds);

}  // namespace platform
