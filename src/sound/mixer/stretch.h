// Changes a voice's tempo but not its pitch, by repeating or dropping whole periods. The periods
// were measured beforehand, one for each window of the sound.
#pragma once

#include "sound/mixer/source.h"

namespace sound {

// No data at all is valid too.
bool IsValidStretchData(std::span<const uint8_t> data);

// Answers `source` itself when the data asks for nothing, or memory is short. `data` must stay.
Owned<Source> Stretched(Owned<Source> source, std::span<const uint8_t> data, int scale);

}  // namespace sound
