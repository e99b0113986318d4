#include "vaun/gfx/pixels/blend.h"

#include "vaun/gfx/pixels/palette.h"

namespace {

// The source plus what keep leaves of each component of a palette entry.
template <typename Keep>
uint32_t Mixed(uint32_t source, int index, Keep keep) {
  const uint32_t under = PALETTE_system()[index];
  const uint32_t kept = MakeArgb(0, keep(RedOf(under)), keep(GreenOf(under)), keep(BlueOf(under)));
  return kOpaqueAlpha | AddChannels(source, kept);
}

}  // namespace

uint8_t* BLEND_8(uint8_t* pixel, uint32_t source) {
  if (AlphaOf(source) != 0) {
    const uint32_t weight = 0x10000 - AlphaOf(source) * 257;
    *pixel = COLOUR_index(
        Mixed(source, *pixel, [&](uint32_t c) { return (c * weight + 0x8000) >> 16; }));
  }
  return pixel + 1;
}

void BLEND_buildlookup(const uint32_t ramp[16], uint8_t* lookup) {
  const ColourIndexer nearest;
  for (uint32_t colour : std::span(ramp, 16)) {
    const auto keep = [&](uint32_t component) { return component * (255 - AlphaOf(colour)) / 255; };
    for (int index = 0; index < kPaletteSize; ++index) {
      *lookup++ = AlphaOf(colour) == 0 ? index : nearest(Mixed(colour, index, keep));
    }
  }
}
