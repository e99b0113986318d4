// Choosing the colours of an 8-bit picture.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "mkdata/bytes.h"

namespace mkdata {

inline constexpr int kPaletteSize = 256;
inline constexpr uint8_t kTransparentIndex = 255;

struct IndexedPixels {
  std::vector<uint32_t> palette;  // kPaletteSize entries of 0xAARRGGBB
  Bytes indices;
};

// Pixels of alpha 0 get kTransparentIndex, whose entry is 0. Up to 255 other colours are kept
// exactly; more are merged by cutting the colour space into boxes.
IndexedPixels Quantise(std::span<const uint32_t> pixels);

}  // namespace mkdata
