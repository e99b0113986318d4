// One decoder for each codec. Each is made from a bank sample's data, or made empty and given a
// stream's packets with StartPacket; Read gives the next samples, at 16-bit scale. A copy goes on
// from the same place, which is all that a loop needs.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "sound/codec/frame_codec.h"
#include "sound/codec/vocoder.h"
#include "sound/format.h"

namespace sound {

// The bytes that `samples` of one channel take; 0 for the frame codec, whose frames vary.
int64_t StoredSize(Codec codec, int64_t samples);

// The data must hold all that is read.
template <int kBytes>
class PcmDecoder {
 public:
  explicit PcmDecoder(std::span<const uint8_t> data = {}) : next_(data.data()) {}
  void StartPacket(std::span<const uint8_t> data) { next_ = data.data(); }
  void Read(std::span<float> out);

 private:
  const uint8_t* next_;
};
using Pcm8Decoder = PcmDecoder<1>;
using Pcm16Decoder = PcmDecoder<2>;

// The data must hold all the blocks that are decoded.
class DeltaCodec {
 public:
  explicit DeltaCodec(std::span<const uint8_t> data) : next_(data.data()) {}
  void StartPacket(std::span<const uint8_t> data);
  void DecodeFrame();
  std::span<const float, kDeltaBlockSamples> frame() const { return block_; }

 private:
  const uint8_t* next_;
  std::array<float, kDeltaBlockSamples> block_ = {};  // its last two are the history
};

// Serves any number of samples from a codec that makes them a frame at a time.
template <typename FrameMaker>
class Framed {
 public:
  explicit Framed(std::span<const uint8_t> data = {}) : codec_(data) {}

  void StartPacket(std::span<const uint8_t> data) {
    codec_.StartPacket(data);
    left_ = 0;
  }

  void Read(std::span<float> out) {
    while (!out.empty()) {
      if (left_ == 0) {
        codec_.DecodeFrame();
        left_ = codec_.frame().size();
      }
      const size_t count = std::min(left_, out.size());
      std::copy_n(codec_.frame().end() - left_, count, out.begin());
      left_ -= count;
      out = out.subspan(count);
    }
  }

 private:
  FrameMaker codec_;
  size_t left_ = 0;
};
using DeltaDecoder = Framed<DeltaCodec>;
using FrameDecoder = Framed<FrameCodec>;
using VocoderDecoder = Framed<Vocoder>;

}  // namespace sound
