#include "controls/art_pixels.h"

#include <algorithm>
#include <span>

#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/pixels/colour.h"
#include "vaun/gfx/pixels/palette.h"

namespace controls {
namespace {

constexpr uint32_t kFaintestHit = 0x10;
// Black would be a hole in a 16-bit surface.
constexpr int kDarkestChannel = 8;

bool HasAlphaPalette(const SHAPE* shape) {
  const SHAPE* palette = shape->type == kShape8Bit ? SHAPE_clut(shape) : nullptr;
  return palette && palette->type == kClutArgb;
}

}  // namespace

bool ART_IsMiss(const SHAPE* shape, int x, int y) {
  if (!shape || x < 0 || y < 0 || x >= shape->width || y >= shape->height) return true;
  return ART_PixelValue(shape, x, y) == (HasAlphaPalette(shape) ? 0u : kTransparentIndex);
}

uint32_t ART_PixelValue(const SHAPE* shape, int x, int y) {
  if (!shape) return 0;
  if (HasAlphaPalette(shape)) {
    const uint32_t colour = ART_PaletteColour(shape, x, y);
    return AlphaOf(colour) >= kFaintestHit ? colour : 0;
  }
  const int index = y * shape->width + x;
  if (shape->type == kShape8Bit) return shape->pixels()[index];
  const bool has_such_a_word = SHAPE_bpp(shape) > 8 && !(shape->type & kShapePacked);
  return has_such_a_word ? LoadPixel<2>(shape->pixels() + 2 * index) : 0;
}

uint32_t ART_PaletteColour(const SHAPE* shape, int x, int y) {
  if (shape->type != kShape8Bit) return 0;
  uint32_t buffer[kPaletteSize];
  return getclutptr(shape, buffer)[shape->pixels()[y * shape->width + x]];
}

void ART_GradientFill(uint32_t left, uint32_t right, int x, int y, int width, int height) {
  for (int column = 0; column < width; ++column) {
    const float share = static_cast<float>(column) / width;
    const auto mix = [share](int from, int to) {
      return std::max(static_cast<int>(from + (to - from) * share), kDarkestChannel);
    };
    const uint32_t colour =
        MakeArgb(0xFF, mix(RedOf(left), RedOf(right)), mix(GreenOf(left), GreenOf(right)),
                 mix(BlueOf(left), BlueOf(right)));
    WINDOW_fillrect(x + column, y, 1, height, COLOUR_pack(colour));
  }
}

void ART_ClearColourKey(SHAPE* shape) {
  const std::span pixels(shape->pixels(), shape->width * shape->height);
  if (!pixels.empty()) std::ranges::replace(pixels, uint8_t{pixels.front()}, uint8_t{0});
}

}  // namespace controls
