#include "sound/codec/interleave.h"

#include <algorithm>
#include <vector>

namespace sound {

void SplitChannels(std::span<uint8_t> data, Codec codec, FirstNibble first) {
  const size_t width = codec == kPcm16Codec ? 2 : 1;
  const auto byte_of = [&](size_t channel, size_t at) -> uint8_t {
    if (codec != kDeltaCodec) return data[2 * at - at % width + channel * width];
    const int shift = channel == 0 ? first : 4 - first;
    return (data[2 * at] >> shift & 15) << 4 | (data[2 * at + 1] >> shift & 15);
  };

  // Channel 0 only ever moves towards the front, over bytes that have been read.
  std::vector<uint8_t> second(data.size() / 2);
  for (size_t at = 0; at < second.size(); ++at) second[at] = byte_of(1, at);
  for (size_t at = 0; at < second.size(); ++at) data[at] = byte_of(0, at);
  std::ranges::copy(second, data.begin() + second.size());
}

}  // namespace sound
