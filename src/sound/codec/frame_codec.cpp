#include "sound/codec/frame_codec.h"

#include <algorithm>

#include "sound/mixer/routines.h"

namespace sound {
namespace {

constexpr size_t kFilterBits = 64;  // with which every frame starts
constexpr int kSubframeSamples = 108;
constexpr int kPulses = kSubframeSamples / 2;
using Pulses = std::array<float, kPulses>;

// The upper half of a table that is odd about index 32. Index 0 is 0 too.
constexpr float kReflections[32] = {
    0,           0.0515870005, 0.103174999, 0.154762,    0.206349,    0.257937014, 0.309524,
    0.361110985, 0.412698001,  0.464286,    0.515873015, 0.567460001, 0.619047999, 0.670634985,
    0.698611021, 0.724404991,  0.750198007, 0.775991976, 0.801786005, 0.827579021, 0.853372991,
    0.87916702,  0.904959977,  0.930754006, 0.95163703,  0.958085001, 0.964533985, 0.970982015,
    0.977430999, 0.98387903,   0.990327001, 0.996775985};

float Reflection(int index) {
  return index >= 32 ? kReflections[index - 32] : -kReflections[(32 - index) % 32];
}

int Signed(BitReader& bits, int size) { return bits.Read(1) ? size : -size; }

int CountOnes(BitReader& bits, int most) {
  int ones = 0;
  while (ones < most && bits.Read(1)) ++ones;
  return ones;
}

// A size is counted in ones, and a sign follows it. After a size of 2 or more, the sizes from 2 on
// take one bit less.
Pulses ReadVariablePulses(BitReader& bits) {
  constexpr int kEscape = 7;
  constexpr int kZeroRun = 8;
  constexpr int kShortestRun = 7;
  Pulses pulses = {};
  bool after_large = false;
  for (int at = 0; at < kPulses; ++at) {
    int size = CountOnes(bits, kZeroRun - after_large);
    if (size == 0) {
      if (bits.Read(1)) pulses[at] = after_large ? Signed(bits, 1) : -1;
    } else if (size == 1 && !after_large) {
      pulses[at] = 1;
    } else if ((size += after_large) == kZeroRun) {
      at += bits.Read(6) + kShortestRun - 1;
    } else {
      pulses[at] = Signed(bits, size == kEscape ? size + CountOnes(bits, INT16_MAX) : size);
    }
    after_large = size >= 2 && size != kZeroRun;
  }
  return pulses;
}

Pulses ReadSimplePulses(BitReader& bits) {
  Pulses pulses;
  for (float& pulse : pulses) pulse = bits.Read(1) ? Signed(bits, 2) : 0;
  return pulses;
}

// The value half-way between pulses n - 1 and n.
float Between(const Pulses& pulses, int n) {
  const auto at = [&](int i) { return i >= 0 && i < kPulses ? pulses[i] : 0; };
  return 0.01803268f * (at(n - 3) + at(n + 2)) - 0.11459156f * (at(n - 2) + at(n + 1)) +
         0.59738594f * (at(n - 1) + at(n));
}

// Takes the lattice's impulse response, and finds the direct form that has the same.
FrameCodec::Coefficients Predictor(const FrameCodec::Coefficients& reflection) {
  constexpr int kLast = FrameCodec::kOrder - 1;
  FrameCodec::Coefficients lattice = {1}, response, predictor;
  std::copy_n(reflection.begin(), kLast, lattice.begin() + 1);
  for (int j = 0; j <= kLast; ++j) {
    float x = -lattice[kLast] * reflection[kLast];
    for (int m = kLast - 1; m >= 0; --m) {
      x -= reflection[m] * lattice[m];
      lattice[m + 1] = lattice[m] + x * reflection[m];
    }
    lattice[0] = response[j] = x;
    for (int i = 0; i < j; ++i) x -= response[j - 1 - i] * predictor[i];
    predictor[j] = x;
  }
  return predictor;
}

}  // namespace

FrameCodec::FrameCodec(std::span<const uint8_t> data) : bits_(data) {
  bits_.Read(1);
  threshold_ = 32 - bits_.Read(4);
  gains_[0] = (bits_.Read(4) + 1) * 8.0f;
  const float step = 1.04f + bits_.Read(6) * 0.001f;
  for (size_t i = 1; i < gains_.size(); ++i) gains_[i] = gains_[i - 1] * step;
}

void FrameCodec::StartPacket(std::span<const uint8_t> data) {
  if (data[0]) {
    *this = FrameCodec(data.subspan(1));
  } else {
    bits_ = BitReader(data.subspan(1));
  }
}

void FrameCodec::DecodeFrame() {
  if (bits_.left() < kFilterBits) return signal_.fill(0);

  const int first_index = bits_.Read(6);
  Coefficients change;
  for (int k = 0; k < kOrder; ++k) {
    const int index = k == 0 ? first_index : k < 4 ? bits_.Read(6) : 16 + bits_.Read(5);
    change[k] = (Reflection(index) - reflection_[k]) * 0.25f;
  }
  for (int start = 0; start < kSamples; start += kSubframeSamples)
    DecodeSubframe(kHistory + start, first_index < threshold_);
  std::copy(signal_.end() - kHistory, signal_.end(), signal_.begin());

  // The filter reaches its new shape in four steps, at the start of the frame.
  std::span<float> rest = std::span(signal_).last(kSamples);
  for (const int run : {12, 12, 12, kSamples - 36}) {
    for (int k = 0; k < kOrder; ++k) reflection_[k] += change[k];
    Synthesise(rest.first(run));
    rest = rest.subspan(run);
  }
}

void FrameCodec::DecodeSubframe(int start, bool variable_code) {
  const int period = kSubframeSamples + bits_.Read(8);
  const float pitch_gain = bits_.Read(4) * 0.06666667f;
  float gain = gains_[bits_.Read(6)];
  const int phase = bits_.Read(1);
  const bool interpolated = !bits_.Read(1);
  const Pulses pulses = variable_code ? ReadVariablePulses(bits_) : ReadSimplePulses(bits_);
  if (interpolated) gain *= 0.5f;

  for (int j = 0; j < kSubframeSamples; ++j) {
    const int n = (j + 1 - phase) / 2;
    const float excitation = j % 2 == phase ? pulses[n] : interpolated ? Between(pulses, n) : 0;
    const int echo = start + j - period;
    signal_[start + j] = Tame(gain * excitation + pitch_gain * (echo >= 0 ? signal_[echo] : 0));
  }
}

void FrameCodec::Synthesise(std::span<float> samples) {
  const Coefficients predictor = Predictor(reflection_);
  for (float& sample : samples) {
    for (int k = 0; k < kOrder; ++k) sample += predictor[k] * outputs_[k];
    std::shift_right(outputs_.begin(), outputs_.end(), 1);
    outputs_[0] = sample = Tame(sample);
  }
}

}  // namespace sound
