// A voice's two filters. Both work in place and keep their state from block to block.
#pragma once

#include <span>

namespace sound {

// One pole.
class LowPass {
 public:
  // As a share of half the mix rate.
  void SetCutOff(float share) { share_ = share; }
  void Filter(std::span<float> samples);

 private:
  float share_ = 0.5f;
  float output_ = 0;
};

// Second-order Butterworth. The cut-off glides to where it is set, so that it does not click.
class HighPass {
 public:
  // As a share of the mix rate.
  void SetCutOff(float share);
  void Filter(std::span<float> samples);

 private:
  void Glide();

  float target_ = 0;
  float share_ = 0;
  float gain_ = 1;
  float feedback_[2] = {};
  float inputs_[2] = {};
  float outputs_[2] = {};
};

}  // namespace sound
