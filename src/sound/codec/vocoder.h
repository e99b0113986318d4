// A linear-prediction vocoder: 160 samples of voice become a pitch, a gain and the shape of a
// ten-stage lattice filter.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "vaun/core/algorithms/random_sequence.h"

namespace sound {

constexpr int kVocoderSamples = 160;
constexpr int kVocoderOrder = 10;

struct VocoderFrame {
  uint8_t period[2];                             // little-endian, samples x 256; 0 is unvoiced
  uint8_t gain;                                  // x 256
  std::array<int8_t, kVocoderOrder> reflection;  // x 128
};
static_assert(sizeof(VocoderFrame) == 13);

// The decoder. The data must hold all the frames that are decoded.
class Vocoder {
 public:
  explicit Vocoder(std::span<const uint8_t> data) : next_(data.data()) {}
  void StartPacket(std::span<const uint8_t> data) { next_ = data.data(); }
  void DecodeFrame();
  std::span<const float, kVocoderSamples> frame() const { return samples_; }

 private:
  struct Shape {
    double period = 0;
    double amplitude = 0;
    std::array<double, kVocoderOrder> reflection = {};
  };

  static Shape Unpack(const VocoderFrame& frame);
  double Excitation(const Shape& shape);
  double Filter(double value, const Shape& shape);

  const uint8_t* next_;
  Shape previous_;
  std::array<double, kVocoderOrder + 1> lattice_ = {};
  int countdown_ = 0;
  RandomSequence noise_;
  std::array<float, kVocoderSamples> samples_ = {};
};

class VocoderEncoder {
 public:
  // Half as long again as a frame.
  using Window = std::array<double, 240>;

  VocoderEncoder();
  VocoderFrame Encode(std::span<const int16_t, kVocoderSamples> samples);

 private:
  double SmoothForPitch(double sample);
  double FindPeriod();

  Window taper_;
  Window speech_ = {};
  Window smoothed_ = {};
  double low_pass_ = 0;
  std::array<double, 2> resonator_ = {};
  unsigned voicing_ = 0;  // a bit for each of the last two frames
};

}  // namespace sound
