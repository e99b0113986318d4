#include "sound/bank/tags.h"

#include <algorithm>

#include "sound/mixer/stretch.h"
#include "vaun/core/algorithms/bytes.h"

namespace sound {
namespace {

int32_t NumberIn(std::span<const uint8_t> payload) {
  if (payload.empty() || payload.size() > 4) return 0;
  const int unused_bits = 32 - 8 * payload.size();
  return static_cast<int32_t>(BYTES_getbe(payload.data(), payload.size()) << unused_bits) >>
         unused_bits;
}

}  // namespace

TagReader::TagReader(std::span<uint8_t> bytes) : rest_(bytes) {
  const auto head = Take(kHeadSize);
  if (head && head->back() & kLongHeadBit) Take(kHeadSize);
}

std::optional<std::span<uint8_t>> TagReader::Take(size_t count) {
  const std::span<uint8_t> bytes = std::exchange(rest_, {});
  if (count > bytes.size()) return {};
  rest_ = bytes.subspan(count);
  return bytes.first(count);
}

std::optional<Tag> TagReader::Next() {
  auto id = Take(1);
  while (id && id->front() == kFiller) id = Take(1);
  if (!id) return {};
  if (id->front() > kFiller) return Tag{id->front()};

  auto length = Take(1);
  if (length && length->front() == kLongLength) length = Take(4);
  if (!length) return {};
  const auto payload = Take(BYTES_getbe(length->data(), length->size()));
  if (!payload) return {};
  return Tag{id->front(), NumberIn(*payload), *payload};
}

void SampleHeader::Note(const Tag& tag) {
  switch (tag.id) {
    case kTagLayout: layout = tag.value; break;
    case kTagBits: bits = tag.value; break;
    case kTagChannels: channels = tag.value; break;
    case kTagCompression: compression = tag.value; break;
    case kTagCodec: codec_type = tag.value; break;
    // Rates are 16 bits without a sign, so 44100 may come in two bytes.
    case kTagRate: rate = static_cast<uint16_t>(tag.value); break;
    case kTagLength: length = tag.value; break;
    case kTagLoopStart: loop_start = tag.value; break;
    case kTagLoopEnd: loop_end = tag.value; break;
    case kTagData0: offsets[0] = tag.value; break;
    case kTagData1: offsets[1] = tag.value; break;
    case kTagData2: offsets[2] = tag.value; break;
    case kTagData3: offsets[3] = tag.value; break;
    case kTagHardware: hardware = tag; break;
    case kTagHardwareSlot: hardware_slot = tag; break;
  }
  if (const unsigned channel = tag.id - kTagStretch0; channel < kMostChannels)
    stretch[channel] = tag.payload;
  if (const unsigned channel = tag.id - kTagAngle0; channel < kMostChannels)
    angle_offsets[channel] = tag.value;
}

bool SampleHeader::IsValid() const {
  return channels >= 1 && channels <= kMostChannels && rate > 0 && length >= 0 &&
         std::ranges::all_of(stretch, IsValidStretchData);
}

Codec SampleHeader::codec() const {
  if (layout == kPackedLayout) {
    switch (compression) {
      case kDeltaCompression: return kDeltaCodec;
      case kFrameCompression: return kFrameCodec;
      case kByteCompression: return kPcm8Codec;
      default: return bits == 8 ? kPcm8Codec : kPcm16Codec;
    }
  }
  switch (codec_type) {
    case kOldPcm16Codec: return kPcm16Codec;
    case kPcm16Codec:
    case kDeltaCodec:
    case kFrameCodec:
    case kVocoderCodec: return static_cast<Codec>(codec_type);
    default: return kPcm8Codec;
  }
}

}  // namespace sound
