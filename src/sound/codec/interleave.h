// Two interleaved channels are parted in place, so that each voice reads a run of its own.
#pragma once

#include <cstdint>
#include <span>

#include "sound/format.h"

namespace sound {

// Which nibble of a byte of delta data is channel 0's, as its shift.
enum FirstNibble { kLowNibbleFirst = 0, kHighNibbleFirst = 4 };

// Leaves channel 0 in the first half and channel 1 in the second. For PCM and delta data.
void SplitChannels(std::span<uint8_t> data, Codec codec, FirstNibble first);

}  // namespace sound
