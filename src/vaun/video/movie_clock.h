// The time within a movie, in milliseconds. It runs by the system's clock, which is smooth, and is
// pulled towards the position of the sound, which moves in steps.
#pragma once

#include <cstdint>

class MovieClock {
 public:
  constexpr explicit MovieClock(uint32_t clock) : base_(clock) {}

  constexpr int Time(uint32_t clock) const { return static_cast<int>(clock - base_); }

  constexpr void FollowSound(uint32_t clock, int position) {
    if (position <= position_) return;
    position_ = position;
    drift_ += position - Time(clock) - drift_ / kSmoothing;
    if (drift_ >= -kTolerance && drift_ <= kTolerance) return;
    base_ -= drift_ / kSmoothing;
    drift_ = 0;
  }

 private:
  // The drift is a running sum of errors, about eight times their mean.
  static constexpr int kSmoothing = 8;
  static constexpr int kTolerance = 33 * kSmoothing;

  uint32_t base_;
  int position_ = 0;
  int drift_ = 0;
};
