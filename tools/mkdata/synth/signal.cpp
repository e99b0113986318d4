#include "mkdata/synth/signal.h"

#include <algorithm>
#include <numbers>

namespace mkdata {
namespace {

// In samples, and with no common factor, so that the reflections never line up.
constexpr int kWalls[] = {647, 751, 877, 1009};
constexpr int kScatterers[] = {113, 281};
constexpr int kRightSideExtra = 22;

// A delay that feeds itself through a dull wall.
void AddReflections(Signal& out, const Signal& in, size_t delay) {
  constexpr float kFeedback = 0.84f;
  constexpr float kBrightness = 0.62f;
  Signal line(delay);
  float dulled = 0;
  for (size_t at = 0, place = 0; at < in.size(); ++at, place = place + 1 < delay ? place + 1 : 0) {
    float& stored = line[place];
    out[at] += stored;
    dulled += (stored - dulled) * kBrightness;
    stored = in[at] + dulled * kFeedback;
  }
}

// An all-pass filter: it smears the reflections without colouring them.
void Scatter(Signal& signal, size_t delay) {
  constexpr float kShare = 0.6f;
  Signal line(delay);
  size_t place = 0;
  for (float& sample : signal) {
    float& stored = line[place];
    const float fed = sample + stored * kShare;
    sample = stored - fed * kShare;
    stored = fed;
    if (++place == delay) place = 0;
  }
}

}  // namespace

void MixInto(Signal& mix, const Signal& part, size_t start, float gain) {
  if (gain == 0) return;
  float* const samples = mix.data();
  const size_t size = mix.size();
  size_t at = start % size;
  for (const float sample : part) {
    samples[at] += sample * gain;
    if (++at == size) at = 0;
  }
}

float Peak(const Signal& signal) {
  float peak = 0;
  for (const float sample : signal) peak = std::fmax(peak, std::abs(sample));
  return peak;
}

void Scale(Signal& signal, float gain) {
  for (float& sample : signal) sample *= gain;
}

void FadeOut(Signal& signal, double seconds) {
  const int length = std::min<int>(Samples(seconds), signal.size());
  for (int left = 0; left < length; ++left)
    signal[signal.size() - 1 - left] *= static_cast<float>(left) / length;
}

void RemoveRumble(Signal& signal) {
  constexpr double kLowestHeard = 22;
  constexpr float kRate = 2 * std::numbers::pi * kLowestHeard / kSampleRate;
  float rumble = 0;
  for (float& sample : signal) {
    sample -= rumble;
    rumble += sample * kRate;
  }
}

void AddReverb(Stereo& mix, const Signal& send) {
  constexpr float kReturn = 0.16f;
  for (int side = 0; side < 2; ++side) {
    Signal hall(send.size());
    for (const int wall : kWalls) AddReflections(hall, send, wall + side * kRightSideExtra);
    for (const int delay : kScatterers) Scatter(hall, delay + side * kRightSideExtra);
    MixInto(mix[side], hall, 0, kReturn);
  }
}

void AddEcho(Stereo& mix, const Signal& send, int delay) {
  constexpr int kEchoes = 4;
  constexpr double kLoss = -7;
  for (int echo = 0; echo < kEchoes; ++echo)
    MixInto(mix[echo % 2], send, (echo + 1) * delay, Gain(echo * kLoss));
}

void Master(Stereo& mix, double decibels) {
  constexpr float kKnee = 0.55f;
  constexpr float kRoom = 0.33f;  // the most that a peak may rise above the knee
  double energy = 0;
  for (const Signal& side : mix)
    for (const float sample : side) energy += sample * sample;
  if (energy == 0) return;

  const float gain = Gain(decibels) / std::sqrt(energy / (2 * mix[0].size()));
  for (Signal& side : mix) {
    for (float& sample : side) {
      sample *= gain;
      const float over = std::abs(sample) - kKnee;
      if (over > 0) sample = std::copysign(kKnee + kRoom * std::tanh(over / kRoom), sample);
    }
  }
}

}  // namespace mkdata
