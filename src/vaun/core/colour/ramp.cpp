#include "vaun/core/colour/ramp.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr uint32_t kAlphaMask = 0xFF000000;

// The colour `step` steps of `steps` along the way.
uint32_t Between(uint32_t from, uint32_t to, int step, int steps) {
  return COLOUR_blend(from, steps - step, to, step);
}

ColourRamp OutlinedRamp(const GlyphColours& colours) {
  const uint32_t background = colours.background & kAlphaMask ? colours.background : 0;
  ColourRamp ramp = {background};
  for (int i = 0; i < 4; ++i) ramp[1 + i] = Between(colours.outline, background, i, 4);
  for (int i = 0; i < 4; ++i) ramp[5 + i] = Between(background, colours.foreground, i + 1, 5);
  for (int i = 0; i < 5; ++i) ramp[9 + i] = Between(colours.foreground, colours.outline, i, 5);
  return ramp;
}

ColourRamp TwoToneRamp(const GlyphColours& colours) {
  const uint32_t background =
      colours.background & kAlphaMask ? colours.background : colours.middle & ~kAlphaMask;
  ColourRamp ramp;
  for (int i = 0; i < 8; ++i) {
    ramp[i] = Between(background, colours.middle, i, 8);
    ramp[8 + i] = Between(colours.middle, colours.foreground, i, 7);
  }
  return ramp;
}

// An odd background colour asks for the foreground to fade out instead.
ColourRamp PlainRamp(const GlyphColours& colours) {
  const uint32_t background =
      colours.background & 1 ? colours.foreground & ~kAlphaMask : colours.background;
  ColourRamp ramp;
  for (int i = 0; i < 16; ++i) ramp[i] = Between(background, colours.foreground, i, 15);
  return ramp;
}

}  // namespace

uint32_t COLOUR_blend(uint32_t x, int x_weight, uint32_t y, int y_weight) {
  const int64_t total = int64_t{x_weight} + y_weight;
  if (total == 0) return 0;
  uint32_t blend = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int64_t sum =
        int64_t{x_weight} * (x >> shift & 0xFF) + int64_t{y_weight} * (y >> shift & 0xFF);
    blend |= std::clamp<int64_t>(sum / total, 0, 0xFF) << shift;
  }
  return blend;
}

ColourRamp COLOUR_makeramp(const GlyphColours& colours, uint32_t style) {
  if (style & kRampOutlined) return OutlinedRamp(colours);
  return style & kRampTwoTone ? TwoToneRamp(colours) : PlainRamp(colours);
}

void GLYPH_blend4to8(const uint8_t* table, const uint8_t* source, uint8_t* destination,
                     int source_bytes, int rows, int source_skip, int destination_skip) {
  if (source_bytes < 1) return;
  for (ptrdiff_t row = 0; row < rows; ++row) {
    const uint8_t* coverage = source + row * (source_bytes + source_skip);
    uint8_t* pixel = destination + row * (2 * source_bytes + destination_skip);
    for (int i = 0; i < source_bytes; ++i, pixel += 2) {
      pixel[0] = table[(coverage[i] >> 4) * 256 + pixel[0]];
      pixel[1] = table[(coverage[i] & 15) * 256 + pixel[1]];
    }
  }
}
