#include "sound/mixer/filters.h"

#include <algorithm>
#include <numbers>
#include <utility>

#include "sound/mixer/routines.h"

namespace sound {
namespace {

constexpr float kHighestCutOff = 0.49f;
constexpr float kGlidePerBlock = 0.1f;

}  // namespace

void LowPass::Filter(std::span<float> samples) {
  const float share = share_;
  float output = output_;
  for (float& sample : samples) sample = output = output * (1 - share) + share * sample;
  output_ = Tame(output);
}

void HighPass::SetCutOff(float share) { target_ = std::min(share, kHighestCutOff); }

void HighPass::Glide() {
  share_ = std::clamp(target_, share_ - kGlidePerBlock, share_ + kGlidePerBlock);
  const double w = std::tan(std::numbers::pi * share_);
  const double gain = 1 / (w * w + std::numbers::sqrt2 * w + 1);
  gain_ = gain;
  feedback_[0] = 2 * gain * (w * w - 1);
  feedback_[1] = gain * (w * w - std::numbers::sqrt2 * w + 1);
}

void HighPass::Filter(std::span<float> samples) {
  if (share_ != target_) Glide();
  for (float& sample : samples) {
    const float output = gain_ * (sample - 2 * inputs_[0] + inputs_[1]) -
                         feedback_[0] * outputs_[0] - feedback_[1] * outputs_[1];
    inputs_[1] = std::exchange(inputs_[0], sample);
    outputs_[1] = std::exchange(outputs_[0], output);
    sample = output;
  }
  for (float& output : outputs_) output = Tame(output);
}

}  // namespace sound
