// What the timer thread shares with the timed tasks and the secondary timer. Private to the core.
#pragma once

#include <cstdint>

// Counts ticks as TIMER_ticks does, but is never reset.
uint32_t TIMER_taskclock();

// Sleeps until the task clock has left `seen`, or for a moment if the timer is stopped, and returns
// its new value. Timed tasks run at most once a tick, so a loop that polls them need wake no
// sooner.
uint32_t TIMER_sleeppast(uint32_t seen);

// Has the secondary timer's thread, if there is one, make a pass.
void TIMER2_wake();

// How far a wrapping counter is past `mark`; negative before it.
constexpr int32_t TicksPast(uint32_t now, uint32_t mark) { return now - mark; }

// When the ticks fall due on a clock of milliseconds. The period is kept in 16.16, so a rate that
// does not divide 1000 still comes out right on average.
class TickSchedule {
 public:
  constexpr TickSchedule(int rate, uint32_t now) : period_((1000 << 16) / rate), due_(now) {}

  // Moves on to the next tick and returns the milliseconds to sleep for it. Late ticks follow each
  // other closely until the schedule is met; after a long stall it starts afresh.
  constexpr int NextDelay(uint32_t now) {
    const uint32_t step = period_ + fraction_;
    due_ += step >> 16;
    fraction_ = step & 0xFFFF;
    const int delay = TicksPast(due_, now + 1);  // waking takes time too
    if (delay < -kLongestCatchUp) due_ = now + 1;
    return delay < 1 ? 1 : delay;
  }

 private:
  static constexpr int kLongestCatchUp = 1000;

  uint32_t period_;
  uint32_t fraction_ = 0;
  uint32_t due_;
};
