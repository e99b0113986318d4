// What the two font drivers share.
#pragma once

#include <algorithm>
#include <cstdint>

#include "vaun/core/colour/ramp.h"
#include "vaun/gfx/pixels/colour.h"

// The two top bits of a count of quads are flags that neither driver knows.
constexpr int kQuadCountMask = 0x3FFFFFFF;

// A table for 8-bit windows: what each level of a glyph makes of each palette index.
constexpr int kLookupRowBytes = 256;
constexpr int kLookupBytes = 16 * kLookupRowBytes;

struct GlyphSheet {
  int width, height;
  const uint8_t* levels;  // null until uploaded
  ColourRamp ramp;

  int rowbytes() const { return (width + 1) / 2; }

  void Take(const uint8_t* new_levels, const uint32_t* new_ramp) {
    levels = new_levels;
    std::copy_n(new_ramp, ramp.size(), ramp.begin());
  }

  ColourRamp PremultipliedRamp() const {
    ColourRamp result;
    std::ranges::transform(ramp, result.begin(), [](uint32_t colour) {
      const uint32_t alpha = AlphaOf(colour);
      const auto scale = [alpha](uint32_t channel) { return (channel * alpha + 128) / 255; };
      return MakeArgb(alpha, scale(RedOf(colour)), scale(GreenOf(colour)), scale(BlueOf(colour)));
    });
    return result;
  }
};
