#include "sound/stream/chunks.h"

#include <algorithm>

#include "sound/bank/tags.h"
#include "sound/codec/decoders.h"
#include "sound/codec/interleave.h"
#include "vaun/core/algorithms/bytes.h"
#include "vaun/file/streams/stream.h"

namespace sound {
namespace {

constexpr int kWordSize = 4;

// The frame codec cannot do with less than a bit for this many samples.
constexpr int kMostFrameSamplesPerBit = 3;

std::span<uint8_t> Payload(STREAMCHUNK& chunk) {
  return {reinterpret_cast<uint8_t*>(&chunk + 1), chunk.size() - sizeof chunk};
}

// The least that one channel of a packet takes, with what precedes its samples.
int64_t LeastSize(Codec codec, int samples) {
  if (codec == kFrameCodec) return 1 + samples / (8 * kMostFrameSamplesPerBit);
  return StoredSize(codec, samples) + (codec == kDeltaCodec ? kDeltaHistorySize : 0);
}

bool CanBePacked(const StreamFormat& format) {
  return format.channels <= (format.codec == kFrameCodec ? 1 : 2);
}

bool FindSeparateChannels(std::span<uint8_t> data, const StreamFormat& format, Packet& packet) {
  const size_t table_size = kWordSize * format.channels;
  if (data.size() < table_size) return false;
  const std::span<uint8_t> blocks = data.subspan(table_size);
  for (int i = 0; i < format.channels; ++i) {
    const int64_t offset = BYTES_getle(&data[kWordSize * i], kWordSize);
    if (offset + LeastSize(format.codec, packet.samples) > std::ssize(blocks)) return false;
    packet.data[i] = blocks.subspan(offset);
  }
  return true;
}

bool FindPackedChannels(std::span<uint8_t> data, const StreamFormat& format, Packet& packet) {
  const size_t history = format.codec == kDeltaCodec ? kDeltaHistorySize : 0;
  const size_t size = LeastSize(format.codec, packet.samples);
  const size_t blocks = size - history;
  if (2 * history + format.channels * blocks > data.size()) return false;

  if (format.channels == 1) {
    std::copy_n(data.begin(), history, data.begin() + history);  // over the unused second pair
    packet.data[0] = data.subspan(history);
    return true;
  }
  SplitChannels(data.subspan(2 * history, 2 * blocks), format.codec, kHighNibbleFirst);
  // The second channel's history moves behind the first channel's blocks.
  std::ranges::rotate(data.subspan(history, size), data.begin() + 2 * history);
  packet.data = {data.first(size), data.subspan(size)};
  return true;
}

}  // namespace

int StreamFormat::BytesPerSecond() const {
  const int samples = rate * channels;
  switch (codec) {
    case kPcm16Codec: return 2 * samples;
    case kPcm8Codec: return samples;
    case kDeltaCodec: return samples * 136 / 256;
    case kFrameCodec: return samples * 51 / 256;
    default: return 0;
  }
}

std::optional<StreamHeader> ReadHeaderChunk(STREAMCHUNK& chunk) {
  StreamHeader header;
  StreamFormat& format = header.format;
  SampleHeader sample;
  TagReader tags(Payload(chunk));
  std::optional<Tag> tag;
  while ((tag = tags.Next()) && tag->id != kEndMark) {
    sample.Note(*tag);
    if (tag->id == kTagBendRange) format.bend_range_cents = static_cast<int16_t>(tag->value) * 100;
    if (tag->id == kTagReverbSend) format.reverb_send = tag->value;
  }
  if (!tag || !sample.IsValid()) return {};

  header.length = sample.length;
  format.rate = sample.rate;
  format.channels = sample.channels;
  format.codec = sample.codec();
  format.packed = sample.layout == kPackedLayout;
  format.angle_offsets = sample.angle_offsets;
  if (format.packed && !CanBePacked(format)) return {};
  for (int i = 0; i < format.channels; ++i) {
    OwnedArray<uint8_t>& copy = header.stretch[i] = OwnedArray<uint8_t>(sample.stretch[i].size());
    std::copy_n(sample.stretch[i].begin(), copy.size(), copy.begin());
    format.stretched |= !copy.empty();
  }
  return header;
}

std::optional<Packet> ReadDataChunk(STREAMCHUNK& chunk, const StreamFormat& format) {
  const std::span<uint8_t> payload = Payload(chunk);
  if (payload.size() < kWordSize) return {};
  Packet packet = {&chunk, static_cast<int32_t>(BYTES_getle(payload.data(), kWordSize))};
  if (packet.samples < 0) return {};
  const auto find_channels = format.packed ? FindPackedChannels : FindSeparateChannels;
  if (packet.samples > 0 && !find_channels(payload.subspan(kWordSize), format, packet)) return {};
  return packet;
}

}  // namespace sound
