#include "vaun/gfx/drawing/scaled_rows.h"

#include "vaun/core/colour/palette_convert.h"
#include "vaun/gfx/pixels/pixel_rules.h"
#include "vaun/gfx/windows/canvas.h"

namespace {

std::span<const uint8_t> g_texture;
const int32_t* g_offsets;
const uint8_t* const* g_translucency;
const uint16_t* g_conversion;

// Each pixel becomes rule(texel, pixel under it).
template <int kTexelBytes, int kPixelBytes, typename Rule>
void DrawRow(ptrdiff_t destination, ptrdiff_t source, int count, Rule rule) {
  const uint8_t* texture = g_texture.data();
  const size_t size = g_texture.size();
  const int32_t* offsets = g_offsets;
  uint8_t* pixel = WINDOW_current()->pixels + destination;
  for (int i = 0; i < count; ++i, pixel += kPixelBytes) {
    const size_t at = source + ptrdiff_t{offsets[i]} * kTexelBytes;
    if (at >= size || size - at < kTexelBytes) continue;
    StorePixel<kPixelBytes>(
        pixel, rule(LoadPixel<kTexelBytes>(texture + at), LoadPixel<kPixelBytes>(pixel)));
  }
}

template <bool kKeyed>
void CopyTexels(ptrdiff_t destination, ptrdiff_t source, int count) {
  WithPixelSize(WINDOW_current()->storagebits / 8, [&]<int kBytes>() {
    constexpr uint32_t kKey = kBytes == 1 ? kTransparentIndex : 0;
    DrawRow<kBytes, kBytes>(destination, source, count, [](uint32_t texel, uint32_t under) {
      return kKeyed && texel == kKey ? under : texel;
    });
  });
}

void ShadeTexels(ptrdiff_t destination, ptrdiff_t source, int count, ShadowMasks masks) {
  DrawRow<1, 2>(destination, source, count, [masks](int index, uint32_t under) {
    return Shaded16(index, under, g_conversion, masks);
  });
}

}  // namespace

void SPAN_buildoffsets(int32_t* table, int32_t u, int32_t v, int32_t du, int32_t dv, int row_length,
                       int count) {
  for (int64_t i = 0; i < count; ++i) {
    table[i] = static_cast<int32_t>(((v + i * dv) >> 16) * row_length + ((u + i * du) >> 16));
  }
}

void SPAN_settexture(std::span<const uint8_t> pixels, const int32_t* offsets) {
  g_texture = pixels;
  g_offsets = offsets;
}

void SPAN_settranslucency(const uint8_t* const* rows) { g_translucency = rows; }

void SPAN_setconversion(const uint16_t* colours) { g_conversion = colours; }

void SPAN_scaled(ptrdiff_t destination, ptrdiff_t source, int count) {
  CopyTexels<false>(destination, source, count);
}

void SPAN_scaledkey(ptrdiff_t destination, ptrdiff_t source, int count) {
  CopyTexels<true>(destination, source, count);
}

void SPAN_scaledremap(ptrdiff_t destination, ptrdiff_t source, int count) {
  const auto& remap = REMAP_table();
  DrawRow<1, 1>(destination, source, count, [&](int index, int) { return remap[index]; });
}

void SPAN_scaledremapkey(ptrdiff_t destination, ptrdiff_t source, int count) {
  const auto& remap = REMAP_table();
  DrawRow<1, 1>(destination, source, count, [&](int index, uint8_t under) {
    return remap[index] != kTransparentIndex ? remap[index] : under;
  });
}

void SPAN_scaledshade(ptrdiff_t destination, ptrdiff_t source, int count) {
  DrawRow<1, 1>(destination, source, count, Shaded8);
}

void SPAN_scaledremapshade(ptrdiff_t destination, ptrdiff_t source, int count) {
  const auto& remap = REMAP_table();
  DrawRow<1, 1>(destination, source, count,
                [&](int index, int under) { return Shaded8(remap[index], under); });
}

void SPAN_scaledtranslucent(ptrdiff_t destination, ptrdiff_t source, int count) {
  DrawRow<1, 1>(destination, source, count,
                [](int index, int under) { return g_translucency[index][under]; });
}

void SPAN_scaled8to16(ptrdiff_t destination, ptrdiff_t source, int count) {
  DrawRow<1, 2>(destination, source, count, [](int index, int) { return g_conversion[index]; });
}

void SPAN_scaled8to16key(ptrdiff_t destination, ptrdiff_t source, int count) {
  DrawRow<1, 2>(destination, source, count, [](int index, uint16_t under) {
    return index != kTransparentIndex ? g_conversion[index] : under;
  });
}

void SPAN_scaled8to565shade(ptrdiff_t destination, ptrdiff_t source, int count) {
  ShadeTexels(destination, source, count, kShadow565);
}

void SPAN_scaled8to1555shade(ptrdiff_t destination, ptrdiff_t source, int count) {
  ShadeTexels(destination, source, count, kShadow1555);
}
