// All that tells the two drivers apart.
#pragma once

#include <cstdint>

namespace braxd {

struct Identity {
  uint32_t id;
  bool software;  // takes 8-bit textures, a caller's target and the lower resolutions
};

extern const Identity kIdentity;

}  // namespace braxd
