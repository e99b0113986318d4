// Blending one colour that carries alpha into one pixel. Sources are premultiplied unless it says
// otherwise; a channel that would overflow stops at its maximum.
#pragma once

#include <algorithm>
#include <cstdint>

#include "vaun/gfx/pixels/colour.h"
#include "vaun/gfx/pixels/pixel_format.h"

// While set, GRAPH_plotalpha and text in 32-bit windows take and leave straight colours, not
// premultiplied ones: what a picture needs that a 3D driver will blend.
inline bool UnattenuatedFlag = false;

// Adds the three colour channels of two colours; the alpha of the sum is 0.
constexpr uint32_t AddChannels(uint32_t a, uint32_t b) {
  const uint32_t red_blue = (a & 0xFF00FF) + (b & 0xFF00FF);
  const uint32_t green = (a & 0xFF00) + (b & 0xFF00);
  const uint32_t carries = (red_blue & 0x1000100) | (green & 0x10000);
  return (red_blue & 0xFF00FF) | (green & 0xFF00) | (carries - (carries >> 8));
}

// The three colour channels times weight / 256, truncated, or rounded with a bias of 0x80.
constexpr uint32_t ScaleChannels(uint32_t colour, uint32_t weight, uint32_t bias = 0) {
  const uint32_t red_blue = (colour & 0xFF00FF) * weight + bias * 0x10001;
  const uint32_t green = (colour & 0xFF00) * weight + bias * 0x100;
  return (red_blue >> 8 & 0xFF00FF) | (green >> 8 & 0xFF00);
}

// The colour channels of source over under.
constexpr uint32_t ChannelsOver(uint32_t source, uint32_t under) {
  return AddChannels(source, ScaleChannels(under, 255 - AlphaOf(source)));
}

constexpr uint32_t AlphaOver(uint32_t source, uint32_t under) {
  return 255 - (255 - AlphaOf(source)) * (255 - AlphaOf(under)) / 255;
}

// Source over under, where both have an alpha above 0: as text rounds it, as the pixel plot does,
// and for straight colours.
constexpr uint32_t TextOver(uint32_t source, uint32_t under) {
  return AlphaOver(source, under) << 24 | ChannelsOver(source, under);
}

constexpr uint32_t PlotOver(uint32_t source, uint32_t under) {
  return AlphaOver(source, under) << 24 |
         AddChannels(source, ScaleChannels(under, 256 - AlphaOf(source), 0x80));
}

constexpr uint32_t StraightOver(uint32_t source, uint32_t under) {
  const uint32_t alpha = AlphaOver(source, under);
  const uint32_t weight = (255 - AlphaOf(source)) * AlphaOf(under) >> 8;
  const auto mix = [&](uint32_t top, uint32_t bottom) {
    return std::min((top * AlphaOf(source) + bottom * weight) / alpha, 255u);
  };
  return MakeArgb(alpha, mix(RedOf(source), RedOf(under)), mix(GreenOf(source), GreenOf(under)),
                  mix(BlueOf(source), BlueOf(under)));
}

// Every BLEND_ routine returns the address of the next pixel.

// A 32-bit pixel, by one of the three rules above: BLEND_32<TextOver>(pixel, colour).
template <uint32_t (*kOver)(uint32_t, uint32_t)>
inline uint8_t* BLEND_32(uint8_t* pixel, uint32_t source) {
  if (AlphaOf(source) != 0) {
    const uint32_t under = LoadPixel<4>(pixel);
    const bool replaces = AlphaOf(source) == 255 || AlphaOf(under) == 0;
    StorePixel<4>(pixel, replaces ? source : kOver(source, under));
  }
  return pixel + 4;
}

// Sixteen bits are too coarse to show an alpha below the first or to tell the second from opaque.
constexpr uint32_t kFaintestAlpha16 = 0x10;
constexpr uint32_t kSolidAlpha16 = 0xFC;

template <uint32_t (*kUnpack)(uint32_t), uint32_t (*kPack)(uint32_t)>
inline uint8_t* Blend16(uint8_t* pixel, uint32_t source) {
  if (AlphaOf(source) >= kSolidAlpha16) {
    StorePixel<2>(pixel, kPack(source));
  } else if (AlphaOf(source) >= kFaintestAlpha16) {
    StorePixel<2>(pixel, kPack(kOpaqueAlpha | ChannelsOver(source, kUnpack(LoadPixel<2>(pixel)))));
  }
  return pixel + 2;
}

inline uint8_t* BLEND_565(uint8_t* pixel, uint32_t source) {
  return Blend16<COLOUR_from565, COLOUR_to565>(pixel, source);
}

inline uint8_t* BLEND_1555(uint8_t* pixel, uint32_t source) {
  return Blend16<COLOUR_from555, COLOUR_to1555>(pixel, source);
}

// For a source whose low half is 565 already.
inline uint8_t* BLEND_565from565(uint8_t* pixel, uint32_t source) {
  if (AlphaOf(source) >= kSolidAlpha16) {
    StorePixel<2>(pixel, source);
  } else if (AlphaOf(source) >= kFaintestAlpha16) {
    const uint32_t under = LoadPixel<2>(pixel);
    const auto mix = [&](uint32_t field) {
      const uint32_t kept = (under & field) * (255 - AlphaOf(source)) >> 8 & field;
      return std::min((source & field) + kept, field);
    };
    StorePixel<2>(pixel, mix(0xF800) | mix(0x07E0) | mix(0x001F));
  }
  return pixel + 2;
}

// An index of the system palette.
uint8_t* BLEND_8(uint8_t* pixel, uint32_t source);

// Fills 16 rows of 256 bytes: for each colour of a premultiplied ramp, the index that it makes of
// each index of the system palette. This is the table that GLYPH_blend4to8 takes.
void BLEND_buildlookup(const uint32_t ramp[16], uint8_t* lookup);
