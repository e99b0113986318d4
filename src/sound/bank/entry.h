// The entries of a bank image, and their regions. What these hand out lies within the image.
#pragma once

#include "sound/bank/tags.h"
#include "sound/mixer/source.h"

namespace sound {

// -1 when the image is no bank, or ends within its table.
int CountEntries(std::span<const uint8_t> image);
bool HasEntry(std::span<const uint8_t> image, int index);

// A range of keys and velocities, the sample that it plays, and how.
struct Region {
  std::array<int, kRegionTagCount> values;  // by tag
  std::span<const uint8_t> envelope;
  std::span<const uint8_t> volume_curve;
  std::span<const uint8_t> bend_curve;
  std::span<const uint8_t> volume_modulation;
  std::span<const uint8_t> pitch_modulation;
  SampleHeader header;
  std::array<Sample, kMostChannels> channels;

  bool Selects(int key, int velocity) const;
};

class RegionReader {
 public:
  // The entry must exist.
  RegionReader(std::span<uint8_t> image, int entry);

  // Nothing after the last region, and from the first damaged one on.
  std::optional<Region> Next();
  bool damaged() const { return damaged_; }

 private:
  std::optional<Region> Read();

  std::span<uint8_t> image_;
  TagReader tags_;
  bool ended_ = false;
  bool damaged_ = false;
};

}  // namespace sound
