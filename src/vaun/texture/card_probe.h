// Finds out what the 3D card really does, by drawing small scenes and reading them back.
#pragma once

#include <cstdint>

namespace cardprobe {

enum Result : uint32_t {
  kMappingInexact = 0x0004,  // a 1:1 quad does not copy its texels
  kAddsByRawStates = 0x0010,
  kUpdateInFrame = 0x0020,  // a texture can be drawn, changed and drawn again in one frame
  kAdds = 0x0040,
  kScreen565 = 0x0080,
  kShading = 0x0100,
  kVertexAlpha4444 = 0x0200,  // the alpha of a vertex fades a texture of this format
  kOffers4444 = 0x0400,
  kVertexAlpha565 = 0x0800,
  kOffers565 = 0x1000,
  kVertexAlpha1555 = 0x2000,
  kTransparency = 0x4000,  // texels without their alpha bit are left out
  kOffers1555 = 0x8000,
};

}  // namespace cardprobe

// Returns cardprobe::Result bits. Needs a display mode, draws into the pages, and resets the
// dynamic textures: run it before any are made.
uint32_t CardProbe_Run();
