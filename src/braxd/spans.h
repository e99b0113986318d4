// The lower half of the rasteriser: given runs of pixels and the planes that say what lies there,
// it textures, tests, blends and stores them, eight at a time.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

#include "braxd/texture.h"

namespace braxd {

// 16-bit pixels with a depth beside each.
struct Surface {
  std::byte* pixels = nullptr;
  ptrdiff_t pitch = 0;  // bytes
  int width = 0;
  int height = 0;
  bool is555 = false;
  float* depth = nullptr;  // rows of `width`, and kLanes more at the end
};

// Pixels `left` up to `right` of row `y`, inside the surface, and never none.
struct Span {
  int y, left, right;
};

// A quantity that is linear on the screen, measured from the centre of the shading's origin pixel.
struct Plane {
  float at_origin, per_x, per_y;
};

enum class Sampling { kNone, kPoint, kBilinear };
enum class Combining { kReplace, kAlpha, kAdd };

constexpr int kLanes = 8;

// Texture coordinates are handed over in 256ths of a texel of the top level.
constexpr int kTexelFractionBits = 8;

struct Shading {
  int origin_x, origin_y;

  // With perspective, z, u and v hold their values times w, and w holds 1 / eye depth.
  bool perspective;
  Plane w, z, u, v;

  bool gouraud;
  bool opaque;      // every corner's alpha is 255
  uint32_t colour;  // without Gouraud shading
  Plane alpha, red, green, blue;

  std::span<const MipLevel> levels;  // of the texture, none without one
  float texels_per_pixel;            // the area under a pixel is this divided by w cubed
  size_t level;                      // on which every pixel is sampled, or kLevelOfEachPixel
  uint32_t least_alpha;              // pixels with less alpha are left out

  bool pass_nearer_only;  // the depth test is "less", not "less or equal"
  bool test_depth;
  bool write_depth;
};

constexpr size_t kLevelOfEachPixel = SIZE_MAX;

// The level on which a pixel that covers `area` texels of the top level covers the nearest to
// one: half the area's binary exponent, rounded up, and never below the last of `count` levels.
inline size_t MipLevelOf(float area, size_t count) {
  // The exponent is biased by 127, so an area under two texels has 127 or less.
  const uint32_t biased_exponent = std::bit_cast<uint32_t>(area) >> 23 & 0xFF;
  const uint32_t level = (std::max(biased_exponent, 126u) - 126) / 2;
  return std::min<size_t>(level, count - 1);
}

using SpanFiller = void (*)(const Surface&, const Shading&, std::span<const Span>);

// The same source built for two instruction sets. Both give the same pixels.
SpanFiller PortableSpanFiller(Sampling sampling, Combining combining);
// Null on a processor without AVX2.
SpanFiller Avx2SpanFiller(Sampling sampling, Combining combining);

// The most pixels that a packed filler packs.
constexpr int kMostPacked = 64;

// The same pixels as the span fillers give, from any spans. A few short ones, as a small
// primitive's are, take fewer groups of eight where each lane takes a pixel of any row than where
// each row takes its own: those are shaded so, up to kMostPacked pixels, and the rest along rows.
SpanFiller PortablePackedFiller(Sampling sampling, Combining combining);
SpanFiller Avx2PackedFiller(Sampling sampling, Combining combining);

}  // namespace braxd
