// Colours between 0xAARRGGBB and the pixel formats.
#pragma once

#include <cstdint>

#include "vaun/core/colour/ramp.h"

constexpr uint32_t kOpaqueAlpha = 0xFF000000;

constexpr uint32_t AlphaOf(uint32_t colour) { return colour >> 24; }
constexpr uint32_t RedOf(uint32_t colour) { return colour >> 16 & 0xFF; }
constexpr uint32_t GreenOf(uint32_t colour) { return colour >> 8 & 0xFF; }
constexpr uint32_t BlueOf(uint32_t colour) { return colour & 0xFF; }
constexpr uint32_t MakeArgb(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
  return alpha << 24 | red << 16 | green << 8 | blue;
}

constexpr uint32_t COLOUR_swaprb(uint32_t colour) {
  return (colour & 0xFF00FF00) | BlueOf(colour) << 16 | RedOf(colour);
}

constexpr uint32_t COLOUR_to565(uint32_t colour) {
  return (colour >> 8 & 0xF800) | (colour >> 5 & 0x07E0) | (colour >> 3 & 0x001F);
}

// Every colour but 0 gets the alpha bit.
constexpr uint32_t COLOUR_to1555(uint32_t colour) {
  if (colour == 0) return 0;
  return 0x8000 | (colour >> 9 & 0x7C00) | (colour >> 6 & 0x03E0) | (colour >> 3 & 0x001F);
}

constexpr uint32_t COLOUR_to4444(uint32_t colour) { return SHAPE_to4444(colour); }

// The colour fields shifted up to eight bits each, without alpha.
constexpr uint32_t COLOUR_from565(uint32_t pixel) {
  return (pixel & 0xF800) << 8 | (pixel & 0x07E0) << 5 | (pixel & 0x001F) << 3;
}
constexpr uint32_t COLOUR_from555(uint32_t pixel) {
  return (pixel & 0x7C00) << 9 | (pixel & 0x03E0) << 6 | (pixel & 0x001F) << 3;
}

// Each nibble, alpha too, shifted up to eight bits.
constexpr uint32_t COLOUR_from4444(uint32_t pixel) {
  return (pixel & 0xF000) << 16 | (pixel & 0x0F00) << 12 | (pixel & 0x00F0) << 8 |
         (pixel & 0x000F) << 4;
}

// To and from the current window's format.
uint32_t COLOUR_pack(uint32_t colour);
uint32_t COLOUR_unpack(uint32_t pixel);

// The usable entry of a palette (null: the system's) nearest to the colour; ties go to the lower.
int COLOUR_nearest(const uint32_t* palette, uint32_t colour);

// The system palette's entry for the colour, through the inverse table when one is installed.
int COLOUR_index(uint32_t colour);

// COLOUR_index for many colours against the system palette as it stands when this is made: the
// search looks at the palette's colours in order of red outwards from the colour's, and stops
// where the red alone is farther than the nearest found.
class ColourIndexer {
 public:
  ColourIndexer();
  int operator()(uint32_t colour) const;

 private:
  struct Entry {
    int red, green, blue, index;
  };
  const uint8_t* inverse_;
  Entry by_red_[256];  // the usable colours of the palette, by red, each with its first index
  int count_ = 0;
};
