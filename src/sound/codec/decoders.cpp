#include "sound/codec/decoders.h"

namespace sound {
namespace {

int16_t Sample16(const uint8_t* bytes) { return static_cast<int16_t>(bytes[0] | bytes[1] << 8); }

int64_t Frames(int64_t samples, int frame) { return (samples + frame - 1) / frame; }

}  // namespace

int64_t StoredSize(Codec codec, int64_t samples) {
  switch (codec) {
    case kPcm16Codec: return 2 * samples;
    case kDeltaCodec: return Frames(samples, kDeltaBlockSamples) * kDeltaBlockSize;
    case kVocoderCodec: return Frames(samples, kVocoderSamples) * sizeof(VocoderFrame);
    case kFrameCodec: return 0;
    default: return samples;
  }
}

template <int kBytes>
void PcmDecoder<kBytes>::Read(std::span<float> out) {
  const uint8_t* next = next_;
  for (float& sample : out) {
    sample = kBytes == 2 ? Sample16(next) : static_cast<int8_t>(*next) * 256;
    next += kBytes;
  }
  next_ = next;
}
template class PcmDecoder<1>;
template class PcmDecoder<2>;

void DeltaCodec::StartPacket(std::span<const uint8_t> data) {
  block_.end()[-1] = Sample16(&data[0]);
  block_.end()[-2] = Sample16(&data[2]);
  next_ = data.data() + kDeltaHistorySize;
}

void DeltaCodec::DecodeFrame() {
  // A damaged block may sound wrong, but stays within the tables.
  const DeltaPredictor predictor = kDeltaPredictors[(next_[0] >> 4) % kDeltaPredictors.size()];
  const int shift = std::min(next_[0] & 15, kDeltaMostShift);
  float latest = block_.end()[-1];
  float earlier = block_.end()[-2];
  for (int i = 0; i < kDeltaBlockSamples; ++i) {
    const int nibble = next_[1 + i / 2] >> (i % 2 ? 0 : 4) & 15;
    block_[i] = predictor.latest * latest + predictor.earlier * earlier + DeltaStep(shift, nibble);
    earlier = latest;
    latest = block_[i];
  }
  next_ += kDeltaBlockSize;
}

}  // namespace sound
