// Reads a source at another speed.
#pragma once

#include <array>

#include "sound/mixer/routines.h"
#include "sound/mixer/source.h"

namespace sound {

class Resampler {
 public:
  static constexpr uint32_t kMostStep = 8 * kUnityStep;
  static constexpr int kMostHeld = 4;
  using Scratch = std::array<float, kBlockSamples * kMostStep / kUnityStep + kMostHeld>;

  explicit Resampler(bool cubic = false) : cubic_(cubic) {}

  void SetStep(uint32_t step) { step_ = step < kMostStep ? step : kMostStep; }

  // At most a block. At the unity step the samples pass unchanged.
  Pulled Pull(Source& source, std::span<float> out, Scratch& scratch);

 private:
  bool cubic_;
  uint32_t step_ = kUnityStep;
  uint32_t fraction_ = 0;
  // The sample before the position, and those from it on that were pulled already.
  std::array<float, kMostHeld> held_ = {};
  int held_count_ = 1;
};

}  // namespace sound
