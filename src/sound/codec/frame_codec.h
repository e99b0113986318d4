// The frame codec, for speech: a sparse excitation plus an echo of itself one pitch period back,
// through a 12th-order synthesis filter. Past the end of its data it gives silence.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace sound {

// Lowest bit first; zeros past the end.
class BitReader {
 public:
  explicit BitReader(std::span<const uint8_t> data = {}) : data_(data) {}

  size_t left() const { return data_.size() * 8 - position_; }

  int Read(int count) {
    int value = 0;
    for (int i = 0; i < count && left() > 0; ++i, ++position_)
      value |= (data_[position_ / 8] >> position_ % 8 & 1) << i;
    return value;
  }

 private:
  std::span<const uint8_t> data_;
  size_t position_ = 0;
};

class FrameCodec {
 public:
  static constexpr int kSamples = 432;
  static constexpr int kOrder = 12;
  using Coefficients = std::array<float, kOrder>;

  // `data` starts with the header.
  explicit FrameCodec(std::span<const uint8_t> data);
  void StartPacket(std::span<const uint8_t> data);
  void DecodeFrame();
  std::span<const float, kSamples> frame() const { return std::span(signal_).last<kSamples>(); }

 private:
  static constexpr int kHistory = 324;

  void DecodeSubframe(int start, bool variable_code);
  void Synthesise(std::span<float> samples);

  BitReader bits_;
  int threshold_;  // frames whose first coefficient's index is below it use the variable code
  std::array<float, 64> gains_;
  Coefficients reflection_ = {};
  Coefficients outputs_ = {};  // the latest first
  std::array<float, kHistory + kSamples> signal_ = {};
};

}  // namespace sound
