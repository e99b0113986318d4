// Reads the tag streams of bank entries and stream headers, never past their end.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "sound/format.h"

namespace sound {

// A mark is a tag without a payload.
struct Tag {
  uint8_t id;
  int32_t value = 0;
  std::span<uint8_t> payload;
};

class TagReader {
 public:
  // `bytes` starts with the head.
  explicit TagReader(std::span<uint8_t> bytes);

  // Nothing when the bytes run out.
  std::optional<Tag> Next();

 private:
  std::optional<std::span<uint8_t>> Take(size_t count);

  std::span<uint8_t> rest_;
};

// What the sample tags say.
struct SampleHeader {
  int layout = kPackedLayout;
  int bits = 16;
  int channels = 1;
  int compression = kUncompressed;
  int codec_type = kDeltaCodec;
  int rate = kDefaultRate;
  int length = 0;
  int loop_start = -1;
  int loop_end = -1;
  std::array<int, kMostChannels> offsets = {};
  std::array<uint16_t, kMostChannels> angle_offsets = {};
  std::array<std::span<const uint8_t>, kMostChannels> stretch = {};
  Tag hardware = {};
  Tag hardware_slot = {};

  // Passes over other tags.
  void Note(const Tag& tag);
  // Checks what holds for banks and streams alike.
  bool IsValid() const;
  // One that has a decoder.
  Codec codec() const;
};

}  // namespace sound
