// Waiting on a condition variable by the platform clock.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "platform/clock.h"
#include "platform/types.h"

namespace platform {

// How long to sleep, in real time, before looking at the clock again; zero once it has passed.
std::chrono::nanoseconds RealTimeUntil(Nanoseconds deadline);

// WaitForMultipleObjectsEx for any one of the objects, until a moment of the clock (kNever for
// none) rather than for a time counted from the call: a thread that times its wait from an
// earlier moment is not held up when the clock moves on before it gets to the wait.
DWORD WaitForAnyUntil(DWORD count, const HANDLE* objects, Nanoseconds deadline);

// For tests that step a stopped clock: a sleep of the thread that sets this calls `step` until its
// time has come, in place of waiting for somebody else to move the clock on. Empty removes it.
void SetSleepStep(std::function<void()> step);

// While it lives, every step or change of pace of the clock wakes the waiters of `changed`, so
// that a sleeper on a clock that a test moves looks at it again at once.
class ClockWatch {
 public:
  explicit ClockWatch(std::condition_variable& changed);
  ~ClockWatch();
  ClockWatch(const ClockWatch&) = delete;

 private:
  std::condition_variable& changed_;
};

// Waits until `ready()` or the deadline, and answers `ready()`.
template <typename Predicate>
bool WaitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
               Nanoseconds deadline, Predicate ready) {
  if (deadline == kNever) {
    changed.wait(lock, ready);
    return true;
  }
  if (ready()) return true;
  const ClockWatch watch(changed);
  while (!ready()) {
    const auto wait = RealTimeUntil(deadline);
    if (wait.count() == 0) return false;
    changed.wait_for(lock, wait);
  }
  return true;
}

}  // namespace platform
