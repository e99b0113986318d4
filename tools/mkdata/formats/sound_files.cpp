#include "mkdata/formats/sound_files.h"

#include <algorithm>
#include <limits>

#include "sound/format.h"

namespace mkdata {
namespace {

using namespace sound;

constexpr float kFullScale = 32767;

int16_t ToPcm(float value) { return std::lrint(std::clamp(value, -kFullScale, kFullScale)); }

void PutTag(Bytes& bytes, uint8_t tag, uint32_t value) {
  bytes.push_back(tag);
  bytes.push_back(sizeof value);
  for (const int shift : {24, 16, 8, 0}) bytes.push_back(value >> shift);
}

// A head, and the tags that banks and streams share.
Bytes SampleHeader(int channels, Codec codec, int length) {
  Bytes header(kHeadSize + 1);
  header.back() = kSampleHeaderMark;
  PutTag(header, kTagLayout, kSeparateLayout);
  PutTag(header, kTagChannels, channels);
  PutTag(header, kTagCodec, codec);
  PutTag(header, kTagRate, kSampleRate);
  PutTag(header, kTagLength, length);
  return header;
}

Bytes Chunk(uint32_t tag, Bytes payload) {
  Align(payload, sizeof(uint32_t));
  Bytes chunk;
  Put<uint32_t>(chunk, tag);
  Put<uint32_t>(chunk, 2 * sizeof(uint32_t) + payload.size());
  Append(chunk, payload);
  return chunk;
}

// Codes one channel. It keeps what the decoder will have made, so that errors do not add up.
class DeltaEncoder {
 public:
  explicit DeltaEncoder(const Signal& signal) : signal_(signal) {}

  Bytes Packet(size_t first, size_t count) {
    Bytes packet;
    for (float* history : {&latest_, &earlier_}) {
      Put<int16_t>(packet, ToPcm(*history));
      *history = ToPcm(*history);
    }
    Append(packet, Blocks(first, count));
    Align(packet, sizeof(uint32_t));
    return packet;
  }

  // A bank's sample has no history: it starts from silence.
  Bytes Blocks(size_t first, size_t count) {
    Bytes blocks;
    for (size_t at = first; at < first + count; at += kDeltaBlockSamples) PutBlock(blocks, at);
    return blocks;
  }

 private:
  using Block = float[kDeltaBlockSamples];

  // The most that a predictor misses by.
  float WorstMiss(const Block& block, DeltaPredictor predictor) const {
    float latest = latest_;
    float earlier = earlier_;
    float worst = 0;
    for (const float sample : block) {
      const float miss = std::abs(sample - predictor.latest * latest - predictor.earlier * earlier);
      if (miss > worst) worst = miss;
      earlier = latest;
      latest = sample;
    }
    return worst;
  }

  int Nibble(float sample, DeltaPredictor predictor, int shift) {
    const float predicted = predictor.latest * latest_ + predictor.earlier * earlier_;
    const long steps = std::lrint((sample - predicted) / DeltaStep(shift, 1));
    const int nibble = (steps < -8 ? -8 : steps > 7 ? 7 : steps) & 0xF;
    earlier_ = latest_;
    latest_ = predicted + DeltaStep(shift, nibble);
    return nibble;
  }

  void PutBlock(Bytes& packet, size_t first) {
    Block block = {};
    for (size_t i = 0; i < kDeltaBlockSamples && first + i < signal_.size(); ++i)
      block[i] = signal_[first + i] * kFullScale;

    size_t best = 0;
    float least = std::numeric_limits<float>::max();
    for (size_t index = 0; index < kDeltaPredictors.size(); ++index) {
      const float miss = WorstMiss(block, kDeltaPredictors[index]);
      if (miss >= least) continue;
      least = miss;
      best = index;
    }
    int shift = kDeltaMostShift;
    while (shift > 0 && DeltaStep(shift, 7) < least) --shift;

    packet.push_back(best << 4 | shift);
    for (int i = 0; i < kDeltaBlockSamples; i += 2) {
      const int high = Nibble(block[i], kDeltaPredictors[best], shift);
      packet.push_back(high << 4 | Nibble(block[i + 1], kDeltaPredictors[best], shift));
    }
  }

  const Signal& signal_;
  float latest_ = 0;
  float earlier_ = 0;
};

}  // namespace

Bytes BankFile(const std::map<int, BankSample>& samples) {
  const int entries = samples.empty() ? 0 : samples.rbegin()->first + 1;
  Bytes bank;
  Put<BankHeader>(bank, {.entries = static_cast<uint16_t>(entries)});
  bank.resize(bank.size() + entries * sizeof(int32_t));

  for (const auto& [index, sample] : samples) {
    const int length = sample.signal.size();
    Bytes entry = SampleHeader(1, sample.delta ? kDeltaCodec : kPcm16Codec, length);
    PutTag(entry, kTagData0, bank.size());
    if (sample.loops) {
      PutTag(entry, kTagLoopStart, 0);
      PutTag(entry, kTagLoopEnd, length - 1);
    }
    entry.push_back(kEndMark);

    if (sample.delta)
      Append(bank, DeltaEncoder(sample.signal).Blocks(0, length));
    else
      for (const float value : sample.signal) Put<int16_t>(bank, ToPcm(value * kFullScale));
    Align(bank, sizeof(int32_t));
    const size_t slot = sizeof(BankHeader) + index * sizeof(int32_t);
    PutAt<int32_t>(bank, slot, bank.size() - slot);
    Append(bank, entry);
    Align(bank, sizeof(int32_t));
  }
  return bank;
}

std::vector<Bytes> StreamChunks(const Stereo& sound) {
  const size_t length = sound[0].size();
  Bytes header = SampleHeader(sound.size(), kDeltaCodec, length);
  header.push_back(kEndMark);
  Bytes count;
  Put<uint32_t>(count, (length + kChunkSamples - 1) / kChunkSamples);
  std::vector<Bytes> chunks = {Chunk(kHeaderChunk, header), Chunk(kCountChunk, count)};

  DeltaEncoder left(sound[0]);
  DeltaEncoder right(sound[1]);
  for (size_t first = 0; first < length; first += kChunkSamples) {
    const size_t samples = std::min<size_t>(kChunkSamples, length - first);
    const Bytes left_packet = left.Packet(first, samples);
    Bytes data;
    Put<uint32_t>(data, samples);
    Put<uint32_t>(data, 0);  // where each channel starts
    Put<uint32_t>(data, left_packet.size());
    Append(data, left_packet);
    Append(data, right.Packet(first, samples));
    chunks.push_back(Chunk(kDataChunk, data));
  }
  chunks.push_back(Chunk(kEndChunk, {}));
  return chunks;
}

Bytes StreamFile(const Stereo& sound) {
  Bytes file;
  for (const Bytes& chunk : StreamChunks(sound)) Append(file, chunk);
  return file;
}

}  // namespace mkdata
