#include "sound/bank/entry.h"

#include <algorithm>
#include <cstring>

#include "sound/codec/decoders.h"
#include "sound/sound.h"
#include "vaun/core/algorithms/bytes.h"

namespace sound {
namespace {

constexpr int kCurveSize = 128;

constexpr auto kDefaults = [] {
  std::array<int, kRegionTagCount> values = {};
  values[kTagHighVelocity] = values[kTagHighKey] = 127;
  values[kTagVolume] = values[kTagEnvelopeStart] = kSoundFullVolume;
  values[kTagEnvelopePoints] = values[kTagPanScale] = 1;
  values[kTagRootKey] = 60;
  values[kTagPan] = kSoundCentre;
  return values;
}();

// Where in the image a region's table tags point.
using TablePositions = std::array<std::optional<int64_t>, kRegionTagCount>;

BankHeader HeaderOf(std::span<const uint8_t> image) {
  BankHeader header;
  std::memcpy(&header, image.data(), sizeof header);
  return header;
}

int64_t SlotPosition(std::span<const uint8_t> image, int index) {
  return BankTablePosition(HeaderOf(image).version) + 4 * index;
}

int32_t EntryOffset(std::span<const uint8_t> image, int index) {
  return BYTES_getle(&image[SlotPosition(image, index)], 4);
}

bool Holds(std::span<const uint8_t> image, int64_t position, int64_t size) {
  return position >= 0 && position + size <= std::ssize(image);
}

std::span<uint8_t> EntryBytes(std::span<uint8_t> image, int index) {
  const int64_t position = SlotPosition(image, index) + EntryOffset(image, index);
  return Holds(image, position, 0) ? image.subspan(position) : std::span<uint8_t>();
}

bool HasSoundDurations(std::span<const uint8_t> envelope) {
  for (size_t at = 0; at < envelope.size(); at += sizeof(EnvelopePoint)) {
    if (BYTES_getle(&envelope[at], 4) == 0) return false;
  }
  return true;
}

bool FindTables(std::span<const uint8_t> image, const TablePositions& positions, Region& region) {
  const auto find = [&](RegionTag tag, int size, std::span<const uint8_t>& table) {
    if (!positions[tag]) return true;
    if (size <= 0 || !Holds(image, *positions[tag], size)) return false;
    table = image.subspan(*positions[tag], size);
    return true;
  };
  // These counts are bytes without a sign.
  const auto count = [&](RegionTag tag) { return region.values[tag] & 0xFF; };
  return find(kTagVolumeCurve, kCurveSize, region.volume_curve) &&
         find(kTagBendCurve, kCurveSize, region.bend_curve) &&
         find(kTagVolumeModulation, count(kTagVolumeModulationLength), region.volume_modulation) &&
         find(kTagPitchModulation, count(kTagPitchModulationLength), region.pitch_modulation) &&
         find(kTagEnvelope, count(kTagEnvelopePoints) * sizeof(EnvelopePoint), region.envelope) &&
         HasSoundDurations(region.envelope);
}

bool FindChannels(std::span<const uint8_t> image, Region& region) {
  const SampleHeader& header = region.header;
  if (!header.IsValid()) return false;
  const int loop_start = std::max(header.loop_start, 0);
  if (header.loop_end > 0 && (header.loop_end >= header.length || loop_start > header.loop_end))
    return false;

  const Codec codec = header.codec();
  const int64_t size = StoredSize(codec, header.length);
  const int64_t spacing = codec == kFrameCodec ? header.length : size;
  for (int i = 0; i < header.channels; ++i) {
    const int64_t position =
        header.layout == kPackedLayout ? header.offsets[0] + i * spacing : header.offsets[i];
    if (!Holds(image, position, size)) return false;
    region.channels[i] = {codec, image.subspan(position), header.length, loop_start,
                          header.loop_end};
  }
  return true;
}

}  // namespace

int CountEntries(std::span<const uint8_t> image) {
  if (image.size() < sizeof(BankHeader) || std::memcmp(image.data(), "BNK", 3) != 0) return -1;
  const int entries = HeaderOf(image).entries;
  return SlotPosition(image, entries) <= std::ssize(image) ? entries : -1;
}

bool HasEntry(std::span<const uint8_t> image, int index) {
  return index >= 0 && index < CountEntries(image) && EntryOffset(image, index) != 0;
}

bool Region::Selects(int key, int velocity) const {
  return velocity >= values[kTagLowVelocity] && velocity <= values[kTagHighVelocity] &&
         key >= values[kTagLowKey] && key <= values[kTagHighKey];
}

RegionReader::RegionReader(std::span<uint8_t> image, int entry)
    : image_(image), tags_(EntryBytes(image, entry)) {}

std::optional<Region> RegionReader::Next() {
  if (ended_ || damaged_) return {};
  std::optional<Region> region = Read();
  damaged_ = !region;
  return region;
}

std::optional<Region> RegionReader::Read() {
  Region region = {.values = kDefaults};
  TablePositions tables;
  bool has_sample = false;
  while (const std::optional<Tag> tag = tags_.Next()) {
    if (tag->id == kNextRegionMark || tag->id == kEndMark) {
      ended_ = tag->id == kEndMark;
      if (has_sample && FindTables(image_, tables, region) && FindChannels(image_, region))
        return region;
      break;
    }
    if (tag->id < kRegionTagCount) {
      // Sixteen bits hold every meaningful value, and keep the sums and products of them safe.
      region.values[tag->id] = std::clamp<int>(tag->value, INT16_MIN, INT16_MAX);
      tables[tag->id] = tag->payload.data() - image_.data() + tag->value;
    }
    has_sample |= tag->id == kSampleHeaderMark;
    if (has_sample) region.header.Note(*tag);
  }
  return {};
}

}  // namespace sound
