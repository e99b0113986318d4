// Waiting on a condition variable by the platform clock.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/clock.h"

namespace platform {

// How long to sleep, in real time, before looking at the clock again; zero once it has passed.
std::chrono::nanoseconds RealTimeUntil(Nanoseconds deadline);

// Waits until `ready()` or the deadline, and answers `ready()`.
template <typename Predicate>
bool WaitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
               Nanoseconds deadline, Predicate ready) {
  while (!ready()) {
    if (deadline == kNever) {
      changed.wait(lock);
    } else if (const auto wait = RealTimeUntil(deadline); wait.count() > 0) {
      changed.wait_for(lock, wait);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace platform
