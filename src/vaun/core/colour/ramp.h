// Blends and ramps of 0xAARRGGBB colours, and the drawing of glyph coverage through them.
#pragma once

#include <array>
#include <cstdint>

// The weighted mean of two colours, channel by channel.
uint32_t COLOUR_blend(uint32_t x, int x_weight, uint32_t y, int y_weight);

// Keeps the top four bits of each channel.
constexpr uint16_t SHAPE_to4444(uint32_t colour) {
  return (colour >> 16 & 0xF000) | (colour >> 12 & 0x0F00) | (colour >> 8 & 0x00F0) |
         (colour >> 4 & 0x000F);
}

// The colour of a glyph's pixel for each 4-bit coverage.
using ColourRamp = std::array<uint32_t, 16>;

// A font's states 8 to 11.
struct GlyphColours {
  uint32_t foreground;
  uint32_t background;
  uint32_t outline;
  uint32_t middle;  // of a two-tone font
};

// Style bits of a font description.
constexpr uint32_t kRampOutlined = 0x2;
constexpr uint32_t kRampTwoTone = 0x4;

// The ramp of a font of that style; FONT_makeramp stores it in the font.
ColourRamp COLOUR_makeramp(const GlyphColours& colours, uint32_t style);

// Draws 4-bit coverage, left pixel in the high nibble, over 8-bit pixels: a pixel d under coverage
// k becomes table[k * 256 + d]. The skips are the bytes from the end of a row to the next.
void GLYPH_blend4to8(const uint8_t* table, const uint8_t* source, uint8_t* destination,
                     int source_bytes, int rows, int source_skip, int destination_skip);
