// How long to wait for an acknowledgement, from a running estimate of the round trip. In ticks.
#pragma once

#include <algorithm>
#include <cstdlib>

class RoundTrip {
 public:
  RoundTrip() = default;
  explicit RoundTrip(int ticks_per_second)
      : least_((ticks_per_second + 19) / 20),
        most_(60 * ticks_per_second),
        timeout_(3 * ticks_per_second) {}

  int timeout() const { return timeout_; }

  // The mean and four deviations, times 1.25, times 1.5.
  void AddSample(int ticks) {
    if (mean_times_8_ == 0) {
      mean_times_8_ = 8 * ticks;
      deviation_times_4_ = 2 * ticks;
    } else {
      const int error = std::max(ticks, 1) - (mean_times_8_ >> 3);
      mean_times_8_ += error;
      deviation_times_4_ += std::abs(error) - (deviation_times_4_ >> 2);
    }
    int timeout = (mean_times_8_ >> 3) + deviation_times_4_;
    timeout += timeout >> 2;
    timeout += timeout >> 1;
    timeout_ = std::clamp(timeout, least_, most_);
  }

  void BackOff() { timeout_ = std::min(2 * timeout_, most_); }

 private:
  int least_ = 0;
  int most_ = 0;
  int timeout_ = 0;
  int mean_times_8_ = 0;
  int deviation_times_4_ = 0;
};
