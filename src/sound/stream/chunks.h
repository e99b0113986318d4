// Reads the header and data chunks of an audio stream. Both answer nothing for a damaged chunk.
#pragma once

#include <optional>

#include "sound/arena.h"
#include "sound/stream/feed.h"

namespace sound {

// What a voice is set up for. Items that agree in it can share one.
struct StreamFormat {
  int rate = 0;  // 0 before the first header
  int channels = 0;
  Codec codec = kPcm16Codec;
  bool packed = false;
  bool stretched = false;
  int bend_range_cents = 0;
  int reverb_send = 0;
  std::array<uint16_t, kMostChannels> angle_offsets = {};

  bool operator==(const StreamFormat&) const = default;
  int BytesPerSecond() const;
};

struct StreamHeader {
  StreamFormat format;
  int length = 0;
  std::array<OwnedArray<uint8_t>, kMostChannels> stretch;  // copies, since the chunk goes back
};

std::optional<StreamHeader> ReadHeaderChunk(STREAMCHUNK& chunk);

// Parts interleaved channels in place.
std::optional<Packet> ReadDataChunk(STREAMCHUNK& chunk, const StreamFormat& format);

}  // namespace sound
