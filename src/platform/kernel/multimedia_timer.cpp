#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

#include "platform/clock_wait.h"
#include "platform/kernel/object.h"

using namespace platform;

namespace {

constexpr UINT kShortestPeriod = 1;
constexpr UINT kLongestPeriod = 1'000'000;

struct Timer {
  UINT id;
  Nanoseconds due;
  Nanoseconds period;  // 0 for a one-shot
  LPTIMECALLBACK callback;
  uintptr_t user;
};

class TimerQueue {
 public:
  TimerQueue() { std::thread(&TimerQueue::Serve, this).detach(); }

  UINT Add(Timer timer) {
    std::scoped_lock lock(mutex_);
    if (++last_id_ == 0) ++last_id_;
    timer.id = last_id_;
    timers_.push_back(timer);
    added_ = true;
    changed_.notify_one();
    return timer.id;
  }

  bool Remove(UINT id) {
    std::scoped_lock lock(mutex_);
    return std::erase_if(timers_, [id](const Timer& timer) { return timer.id == id; });
  }

 private:
  [[noreturn]] void Serve() {
    for (;;) {
      const Timer timer = TakeDue();
      timer.callback(timer.id, 0, timer.user, 0, 0);
    }
  }

  Timer TakeDue() {
    std::unique_lock lock(mutex_);
    for (;;) {
      const auto next = std::ranges::min_element(timers_, {}, &Timer::due);
      const Nanoseconds due = next == timers_.end() ? kNever : next->due;
      if (due > Now()) {
        WaitUntil(changed_, lock, due, [this] { return std::exchange(added_, false); });
        continue;
      }
      const Timer timer = *next;
      if (timer.period)
        next->due += timer.period;
      else
        timers_.erase(next);
      return timer;
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Timer> timers_;
  UINT last_id_ = 0;
  bool added_ = false;
};

MMRESULT CheckPeriod(UINT milliseconds) {
  const bool valid = milliseconds >= kShortestPeriod && milliseconds <= kLongestPeriod;
  return valid ? TIMERR_NOERROR : TIMERR_NOCANDO;
}

}  // namespace

MMRESULT timeGetDevCaps(TIMECAPS* caps, UINT) {
  *caps = {kShortestPeriod, kLongestPeriod};
  return TIMERR_NOERROR;
}

// The host's timers are always finer than a millisecond.
MMRESULT timeBeginPeriod(UINT milliseconds) { return CheckPeriod(milliseconds); }
MMRESULT timeEndPeriod(UINT milliseconds) { return CheckPeriod(milliseconds); }

MMRESULT timeSetEvent(UINT delay, UINT, LPTIMECALLBACK callback, uintptr_t user, UINT flags) {
  if (CheckPeriod(delay) != TIMERR_NOERROR || !callback) return 0;
  const Nanoseconds period = flags & TIME_PERIODIC ? delay * kMillisecond : 0;
  return Immortal<TimerQueue>().Add({0, DeadlineAfter(delay), period, callback, user});
}

MMRESULT timeKillEvent(UINT id) {
  return Immortal<TimerQueue>().Remove(id) ? TIMERR_NOERROR : TIMERR_NOCANDO;
}
