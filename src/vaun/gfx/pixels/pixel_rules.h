// How one pixel or palette entry changes format. The keyed rules keep 16-bit 0 for transparent.
#pragma once

#include "vaun/gfx/pixels/colour.h"

// A colour with less alpha than this is transparent where there is only a key.
constexpr uint32_t kKeyAlpha = 0x40;

constexpr uint32_t Unchanged(uint32_t pixel) { return pixel; }

constexpr uint32_t SwapRedBlue15(uint32_t pixel) {
  return (pixel & 0x001F) << 10 | (pixel & 0x03E0) | (pixel >> 10 & 0x001F);
}

constexpr uint32_t Widen1555To565(uint32_t pixel) { return (pixel & 0x7FE0) << 1 | (pixel & 0x1F); }

constexpr uint32_t Narrow565To555(uint32_t pixel) { return (pixel >> 1 & 0x7FE0) | (pixel & 0x1F); }

constexpr uint32_t Keyed565To1555(uint32_t pixel) {
  return pixel != 0 ? 0x8000 | Narrow565To555(pixel) : 0;
}

constexpr uint32_t Keyed565To32(uint32_t pixel) {
  return pixel != 0 ? kOpaqueAlpha | COLOUR_from565(pixel) : 0;
}

// The key decides, not the alpha bit.
constexpr uint32_t Keyed1555To32(uint32_t pixel) {
  return pixel != 0 ? kOpaqueAlpha | COLOUR_from555(pixel) : 0;
}

constexpr uint32_t Keyed565To4444(uint32_t pixel) { return COLOUR_to4444(Keyed565To32(pixel)); }

constexpr uint32_t Widen4444To32(uint32_t pixel) {
  return COLOUR_from4444(pixel) | COLOUR_from4444(pixel) >> 4;
}

constexpr uint32_t Widen24To32(uint32_t pixel) { return kOpaqueAlpha | pixel; }

// Opaque black becomes 1, the faintest blue.
constexpr uint32_t Keyed32To565(uint32_t colour) {
  if (AlphaOf(colour) < kKeyAlpha) return 0;
  return COLOUR_to565(colour) != 0 ? COLOUR_to565(colour) : 1;
}

constexpr uint32_t Keyed32To1555(uint32_t colour) {
  return AlphaOf(colour) < kKeyAlpha ? 0 : COLOUR_to1555(colour);
}

// What the shadow indices make of a 16-bit pixel. The masks keep each field's bits to itself.
constexpr int kQuarterShadowIndex = 253;
constexpr int kHalfShadowIndex = 254;

struct ShadowMasks {
  uint32_t half, quarter;
};
constexpr ShadowMasks kShadow565 = {0x7BEF, 0x39E7};
constexpr ShadowMasks kShadow1555 = {0x3DEF, 0x1CE7};

constexpr uint32_t Shaded16(int index, uint32_t under, const uint16_t* colours, ShadowMasks masks) {
  if (index < kQuarterShadowIndex) return colours[index];
  if (index == kQuarterShadowIndex) return under - (under >> 2 & masks.quarter);
  return index == kHalfShadowIndex ? under >> 1 & masks.half : under;
}

// The same for an 8-bit pixel, which has one depth of shadow: that of the shade table.
uint32_t Shaded8(int index, uint32_t under);
