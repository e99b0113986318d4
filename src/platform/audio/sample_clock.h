// What moves a ring's cursor: the host's sound device or, without one, the platform clock.
#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "platform/direct_sound.h"

namespace platform {

class SampleClock {
 public:
  enum Direction { kOutput, kInput };

  // Called on the host's audio thread with the bytes to fill, or those that were recorded.
  using Transfer = void (*)(void* user, BYTE* bytes, int size);

  SampleClock(Direction direction, const WAVEFORMATEX& format, Transfer transfer, void* user);
  // Waits for a transfer that is under way.
  ~SampleClock();
  SampleClock(const SampleClock&) = delete;

  bool has_device() const { return device_ != 0; }

  // Without a device: the bytes that have fallen due, but at most `limit`. The rest stays due, up
  // to a second's worth. With a device, 0.
  size_t TakeDue(size_t limit);

 private:
  WAVEFORMATEX format_;
  uint32_t device_ = 0;
  Nanoseconds start_ = Now();
  int64_t frames_taken_ = 0;
};

}  // namespace platform
