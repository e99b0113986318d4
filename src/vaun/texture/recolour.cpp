// Changes to the colours and palettes of shapes, made in place.
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "vaun/core/memory/memory.h"
#include "vaun/gfx/pixels/colour.h"
#include "vaun/gfx/pixels/palette.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/texture/prepare.h"
#include "vaun/texture/texels.h"

namespace {

using Palette = std::array<uint32_t, kPaletteSize>;

// The bytes of a shape's ARGB palette; none when it has another kind.
std::span<uint8_t> ArgbPalette(SHAPE* shape) {
  SHAPE* clut = SHAPE_clut(shape);
  if (!clut || clut->type != kClutArgb) return {};
  return {clut->pixels(), std::clamp<int>(clut->width, 0, kPaletteSize) * sizeof(uint32_t)};
}

void ChangePalette(SHAPE* shape, auto change) {
  const std::span<uint8_t> palette = ArgbPalette(shape);
  ChangeValues<4>(palette.data(), palette.size() / sizeof(uint32_t), change);
}

// The entry, other than the last, that looks most like the last.
int NearestToLast(const Palette& palette) {
  const auto distance = [last = palette.back()](uint32_t colour) {
    int sum = 0;
    for (auto channel : {RedOf, GreenOf, BlueOf}) {
      const int difference = channel(colour) - channel(last);
      sum += difference * difference;
    }
    return sum;
  };
  return std::ranges::min_element(palette.begin(), palette.end() - 1, {}, distance) -
         palette.begin();
}

// An index whose colour is not needed: a transparent one, else an unused one, else -1.
int SpareIndex(const Palette& palette, std::span<const uint8_t> texels) {
  const auto transparent = std::ranges::find(palette, 0u, AlphaOf);
  if (transparent != palette.end()) return transparent - palette.begin();
  std::array<bool, kPaletteSize> used = {};
  for (uint8_t index : texels) used[index] = true;
  const auto unused = std::ranges::find(used, false);
  return unused != used.end() ? unused - used.begin() : -1;
}

void FreeLastIndex(Palette& palette, std::span<uint8_t> texels) {
  const int spare = SpareIndex(palette, texels);
  const int heir = spare >= 0 ? spare : NearestToLast(palette);
  if (spare >= 0) std::swap(palette[spare], palette.back());
  for (uint8_t& index : texels) {
    if (index == kTransparentIndex) {
      index = heir;
    } else if (index == spare) {
      index = kTransparentIndex;
    }
  }
  palette.back() &= ~kOpaqueAlpha;
}

}  // namespace

void TEXTURES_ClearAlphaBits(SHAPE* shape) {
  ChangeTexels<2>(shape, [](uint32_t texel) { return texel & 0x7FFF; });
}

void TEXTURES_Unpremultiply(SHAPE* shape) {
  ChangeTexels<4>(shape, [](uint32_t colour) {
    const uint32_t alpha = AlphaOf(colour);
    if (alpha == 0) return colour;
    const auto straight = [alpha](uint32_t channel) {
      return std::min(channel, alpha) * 255 / alpha;
    };
    return MakeArgb(alpha, straight(RedOf(colour)), straight(GreenOf(colour)),
                    straight(BlueOf(colour)));
  });
}

void TEXTURES_FixTransparentIndex(SHAPE* shape, void* palette) {
  Palette colours;
  std::memcpy(colours.data(), palette, sizeof colours);
  const std::span<uint8_t> texels(shape->pixels(), shape->width * shape->height);
  if (AlphaOf(colours.back()) != 0) FreeLastIndex(colours, texels);
  for (uint8_t& index : texels) {
    if (AlphaOf(colours[index]) == 0) index = kTransparentIndex;
  }
  std::memcpy(palette, colours.data(), sizeof colours);
}

void TEXTURES_HalveShape(SHAPE* shape) {
  const auto halve_argb = [](uint32_t c) { return (c & kOpaqueAlpha) | (c >> 1 & 0x7F7F7F); };
  const auto halve_565 = [](uint32_t c) { return c >> 1 & 0x7BEF; };
  switch (shape->type) {
    case kShape24Bit: return ChangeTexels<3>(shape, halve_argb);
    case kShape565: return ChangeTexels<2>(shape, halve_565);
    case kClutRgb: return ChangeValues<3>(shape->pixels(), shape->width, halve_argb);
    case kClut565: return ChangeValues<2>(shape->pixels(), shape->width, halve_565);
    case kClutArgb: return ChangeValues<4>(shape->pixels(), shape->width, halve_argb);
    case kShape8Bit:
      if (SHAPE* clut = SHAPE_clut(shape)) TEXTURES_HalveShape(clut);
      return;
  }
}

void TEXTURES_HalveShapeFile(SHAPEFILE* file) {
  for (int i = 0; i < SHAPE_count(file); ++i) TEXTURES_HalveShape(SHAPE_entry(file, i));
}

void TEXTURES_ScalePaletteAlpha(SHAPE* shape, int alpha) {
  ChangePalette(shape, [alpha](uint32_t colour) {
    return (AlphaOf(colour) * alpha / 255) << 24 | (colour & ~kOpaqueAlpha);
  });
}

void TEXTURES_TintPalette(SHAPE* shape, uint32_t colour) {
  ChangePalette(shape, [tint = colour](uint32_t entry) {
    return MakeArgb(AlphaOf(entry), RedOf(entry) * RedOf(tint) / 256,
                    GreenOf(entry) * GreenOf(tint) / 256, BlueOf(entry) * BlueOf(tint) / 256);
  });
}

uint32_t* TEXTURES_SavePalette(SHAPE* shape) {
  const std::span<uint8_t> palette = ArgbPalette(shape);
  if (palette.empty()) return nullptr;
  auto* copy = static_cast<uint32_t*>(MEM_stdalloc(sizeof(Palette)));
  if (copy) MEM_copy(copy, palette.data(), palette.size());
  return copy;
}

void TEXTURES_RestorePalette(SHAPE* shape, const uint32_t* copy) {
  const std::span<uint8_t> palette = ArgbPalette(shape);
  if (copy) MEM_copy(palette.data(), copy, palette.size());
}

SHAPE* TEXTURES_FindShape(const char* name, SHAPEFILE* primary, SHAPEFILE* secondary) {
  SHAPE* shape = primary ? SHAPE_findentry(primary, name) : nullptr;
  return shape || !secondary ? shape : SHAPE_findentry(secondary, name);
}
