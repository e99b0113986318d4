#include "sound/mixer/resampler.h"

#include <algorithm>

namespace sound {

Pulled Resampler::Pull(Source& source, std::span<float> out, Scratch& scratch) {
  const uint32_t end = fraction_ + step_ * out.size();
  const int advance = end >> 16;
  const int to_hold = step_ == kUnityStep ? 1 : cubic_ ? 4 : 3;
  const int total = std::max(advance + to_hold, held_count_);

  std::copy_n(held_.begin(), held_count_, scratch.begin());
  if (total > held_count_) {
    const Pulled pulled = source.Pull(std::span(scratch).subspan(held_count_, total - held_count_));
    if (pulled != Pulled::kFilled) return pulled;
  }

  const float* const position = &scratch[1];
  if (step_ == kUnityStep) {
    std::copy_n(position, out.size(), out.begin());
  } else {
    (cubic_ ? InterpolateCubic : InterpolateLinear)(position, fraction_, step_, out);
  }
  fraction_ = end & 0xFFFF;
  held_count_ = total - advance;
  std::copy_n(&scratch[advance], held_count_, held_.begin());
  return Pulled::kFilled;
}

}  // namespace sound
