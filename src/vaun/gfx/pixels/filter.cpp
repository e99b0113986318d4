#include "vaun/gfx/pixels/filter.h"

#include <algorithm>
#include <array>
#include <limits>

#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/pixels/blend.h"
#include "vaun/gfx/pixels/palette.h"
#include "vaun/gfx/windows/canvas.h"

namespace {

// One digit each, in eighths, for the texel and its neighbours to the right, below and diagonally;
// a row for each eighth of v, a column for each of u. They are near the bilinear weights, not
// equal to them: each must be a sum of shifts.
constexpr uint16_t kWeights[8][8] = {
    {0x8000, 0x7100, 0x6200, 0x5300, 0x4400, 0x3500, 0x2600, 0x1700},
    {0x7010, 0x6110, 0x5210, 0x4310, 0x4400, 0x3401, 0x2501, 0x1601},
    {0x6020, 0x5120, 0x4220, 0x4211, 0x3311, 0x2411, 0x2402, 0x1502},
    {0x5030, 0x4130, 0x4121, 0x3221, 0x2222, 0x2312, 0x1412, 0x1403},
    {0x4040, 0x4040, 0x3131, 0x2222, 0x2222, 0x2222, 0x1313, 0x0404},
    {0x3050, 0x3041, 0x2141, 0x2132, 0x2222, 0x1223, 0x1214, 0x0314},
    {0x2060, 0x2051, 0x2042, 0x1142, 0x1133, 0x1124, 0x0224, 0x0215},
    {0x1070, 0x1061, 0x1052, 0x1043, 0x0044, 0x0134, 0x0125, 0x0116},
};

// The four texels of a sample, worked on together.
using Quad = uint32_t __attribute__((vector_size(16)));

// Which shifted copies of each texel its weight is made of. Each mask also stops bits from crossing
// into the next channel. Seven eighths is the whole less one eighth.
struct Terms {
  Quad whole, half, quarter, eighth, less;
};

struct Weighting {
  Terms terms;
  bool right, below;  // whether those neighbours count at all
};

Weighting WeightingOf(int digits) {
  Weighting weighting = {.right = (digits & 0x0F0F) != 0, .below = (digits & 0x00FF) != 0};
  for (int texel = 0; texel < 4; ++texel) {
    const int weight = digits >> (12 - 4 * texel) & 0xF;
    const int parts = weight == 7 ? 8 : weight;
    weighting.terms.whole[texel] = parts & 8 ? 0xFFFFFFFF : 0;
    weighting.terms.half[texel] = parts & 4 ? 0x7F7F7F7F : 0;
    weighting.terms.quarter[texel] = parts & 2 ? 0x3F3F3F3F : 0;
    weighting.terms.eighth[texel] = parts & 1 ? 0x1F1F1F1F : 0;
    weighting.terms.less[texel] = weight == 7 ? 0x1F1F1F1F : 0;
  }
  return weighting;
}

const std::array<Weighting, 64> kWeightings = [] {
  std::array<Weighting, 64> all;
  for (size_t i = 0; i < all.size(); ++i) all[i] = WeightingOf(kWeights[i / 8][i % 8]);
  return all;
}();

template <int kBytes, typename Colour>
inline uint32_t Sample(const uint8_t* texel, int32_t u, int32_t v, ptrdiff_t pitch, Colour colour) {
  const Weighting& weighting = kWeightings[(v >> 10 & 0x38) | (u >> 13 & 7)];
  const ptrdiff_t right = weighting.right * kBytes;
  const ptrdiff_t below = weighting.below * pitch;
  const Quad texels = {colour(texel), colour(texel + right), colour(texel + below),
                       colour(texel + below + right)};
  const Terms& terms = weighting.terms;
  const Quad parts = (texels & terms.whole) + (texels >> 1 & terms.half) +
                     (texels >> 2 & terms.quarter) + (texels >> 3 & terms.eighth) -
                     (texels >> 3 & terms.less);
  return parts[0] + parts[1] + parts[2] + parts[3];
}

constexpr auto kDirectColour = [](const uint8_t* texel) { return LoadPixel<4>(texel); };

auto Through(const uint32_t* palette) {
  return [palette](const uint8_t* texel) { return palette[*texel]; };
}

template <uint8_t* (*kBlend)(uint8_t*, uint32_t)>
void BlendAll(uint8_t* pixel, std::span<const uint32_t> colours) {
  for (uint32_t colour : colours) pixel = kBlend(pixel, colour);
}

void BlendRun(const Canvas& canvas, int x, int y, std::span<const uint32_t> colours) {
  uint8_t* pixel = canvas->address(x, y);
  switch (canvas->type) {
    case kShape565: return BlendAll<BLEND_565>(pixel, colours);
    case kShape1555: return BlendAll<BLEND_1555>(pixel, colours);
    case kShape8Bit: return BlendAll<BLEND_8>(pixel, colours);
    case kShape32Bit:
      if (UnattenuatedFlag) return BlendAll<BLEND_32<StraightOver>>(pixel, colours);
      return BlendAll<BLEND_32<PlotOver>>(pixel, colours);
    default:
      for (uint32_t colour : colours) GRAPH_plotalpha(x++, y, colour);
  }
}

// At the last column or row the fraction is 0, so no neighbour beyond it is read.
int32_t Inside(int64_t position, int texels) {
  return std::clamp<int64_t>(position, 0, int64_t{texels - 1} << 16);
}

template <int kBytes, typename Colour>
void FilterRow(const SHAPE* shape, int64_t u, int64_t v, int64_t du, int64_t dv, int x, int y,
               int count, Colour colour) {
  constexpr int kRun = 256;
  const int width = shape->width;
  const int height = shape->height;
  // Neither a packed shape nor a palette has the rows that its header would suggest.
  if (SHAPE_bpp(shape) != kBytes * 8 || SHAPE_kind(shape->type) == kKindNone) return;
  if (width <= 0 || height <= 0) return;

  const Canvas canvas;
  const VisibleRect rect = canvas.Clip(x, y, count, 1);
  const ptrdiff_t pitch = width * kBytes;
  u += rect.skipped_columns * du;
  v += rect.skipped_columns * dv;
  for (int done = 0; done < rect.width; done += kRun) {
    uint32_t buffer[kRun];
    const std::span samples(buffer, std::min(kRun, rect.width - done));
    for (uint32_t& sample : samples) {
      const int32_t column = Inside(u, width);
      const int32_t row = Inside(v, height);
      const uint8_t* texel = shape->pixels() + (row >> 16) * pitch + (column >> 16) * kBytes;
      sample = Sample<kBytes>(texel, column, row, pitch, colour);
      u += du;
      v += dv;
    }
    BlendRun(canvas, rect.x + done, y, samples);
  }
}

}  // namespace

uint32_t FILTER_sample32(const uint8_t* texel, int32_t u, int32_t v, int row_bytes) {
  return Sample<4>(texel, u, v, row_bytes, kDirectColour);
}

uint32_t FILTER_sample8(const uint8_t* texel, int32_t u, int32_t v, int row_bytes,
                        const uint32_t* palette) {
  return Sample<1>(texel, u, v, row_bytes, Through(palette));
}

void FILTER_row32(const SHAPE* shape, int32_t u, int32_t v, int32_t du, int32_t dv, int x, int y,
                  int count) {
  FilterRow<4>(shape, u, v, du, dv, x, y, count, kDirectColour);
}

void FILTER_row8(const SHAPE* shape, int32_t u, int32_t v, int32_t du, int32_t dv, int x, int y,
                 int count) {
  uint32_t buffer[kPaletteSize];
  FilterRow<1>(shape, u, v, du, dv, x, y, count, Through(getclutptr(shape, buffer)));
}

int32_t FIX_recip(int32_t value) {
  using Limits = std::numeric_limits<int32_t>;
  if (value == 0) return Limits::max();
  return std::clamp<int64_t>((int64_t{1} << 32) / value, Limits::min(), Limits::max());
}
