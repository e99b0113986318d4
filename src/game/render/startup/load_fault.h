// Why a load that looks in several places gave nothing.
#pragma once

#include <cstdint>

// No place held the file, or one did and its bytes did not unpack into a block. A load that takes
// one sets it to kNotUnpacked when it meets such a file, and leaves it alone otherwise.
enum class LoadFault : uint8_t { kNone, kNotRetrieved, kNotUnpacked };
