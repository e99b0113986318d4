#include "vaun/gfx/drawing/blitter.h"

#include <algorithm>
#include <array>

#include "vaun/core/diagnostics/error.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/pixels/blend.h"
#include "vaun/gfx/pixels/palette.h"
#include "vaun/gfx/pixels/pixel_rules.h"
#include "vaun/gfx/pixels/row_conversion.h"
#include "vaun/gfx/windows/canvas.h"

namespace {

// Rows that need converting are drawn in pieces of this many pixels.
constexpr int kPiece = 1024;

// Palettes are laid out as ramps of sixteen colours that darken; a shadow is four steps down.
std::array<uint8_t, kPaletteSize> g_shade = [] {
  std::array<uint8_t, kPaletteSize> table{};
  for (int index = 0; index < kPaletteSize; ++index) {
    table[index] = std::min({index + 4, index | 15, kQuarterShadowIndex - 1});
  }
  return table;
}();

// ---- Row routines ----

template <int kBytes>
void CopyRow(uint8_t* destination, const uint8_t* source, int count) {
  std::memmove(destination, source, size_t(count) * kBytes);
}

// Each pixel becomes rule(source pixel, pixel under it).
template <int kBytes, auto kRule>
void MixRow(uint8_t* destination, const uint8_t* source, int count) {
  for (; count > 0; --count, destination += kBytes, source += kBytes) {
    StorePixel<kBytes>(destination,
                       kRule(LoadPixel<kBytes>(source), LoadPixel<kBytes>(destination)));
  }
}

constexpr uint32_t UnlessKeyIndex(uint32_t top, uint32_t under) {
  return top != kTransparentIndex ? top : under;
}
constexpr uint32_t UnlessZero(uint32_t top, uint32_t under) { return top != 0 ? top : under; }
constexpr uint32_t UnlessClear(uint32_t top, uint32_t under) { return AlphaOf(top) ? top : under; }

template <uint8_t* (*kBlend)(uint8_t*, uint32_t)>
void BlendRow(uint8_t* destination, const uint8_t* source, int count) {
  for (; count > 0; --count, source += 4) destination = kBlend(destination, LoadPixel<4>(source));
}

uint8_t* BlendIndex(uint8_t* pixel, uint32_t source) {
  if (AlphaOf(source) != 0) {
    const uint32_t under = PALETTE_system()[*pixel];
    *pixel = COLOUR_index(AlphaOf(under) != 0 ? ChannelsOver(source, under) : source);
  }
  return pixel + 1;
}

uint8_t* Blend24(uint8_t* pixel, uint32_t source) {
  if (AlphaOf(source) != 0) StorePixel<3>(pixel, ChannelsOver(source, LoadPixel<3>(pixel)));
  return pixel + 3;
}

constexpr uint32_t ShapeOver(uint32_t source, uint32_t under) {
  const uint32_t alpha = 255 - ((255 - AlphaOf(under)) * (255 - AlphaOf(source)) >> 8);
  return alpha << 24 | ChannelsOver(source, under);
}

uint8_t* Blend4444(uint8_t* pixel, uint32_t source) {
  if (AlphaOf(source) >= kFaintestAlpha16) {
    StorePixel<2>(pixel, COLOUR_to4444(ShapeOver(source, Widen4444To32(LoadPixel<2>(pixel)))));
  }
  return pixel + 2;
}

// ---- Span sets ----

constexpr SPANSET KeyedSet(SpanRoutine indexed) {
  return {.by_depth = {indexed, MixRow<2, UnlessZero>, MixRow<2, UnlessZero>, MixRow<3, UnlessZero>,
                       MixRow<4, UnlessClear>},
          .mode = SpanMode::kKeyed};
}

constexpr SPANSET BlendSet(SpanRoutine sixteen_bit) {
  return {.by_depth = {BlendRow<BlendIndex>, BlendRow<BLEND_1555>, sixteen_bit, BlendRow<Blend24>,
                       BlendRow<BLEND_32<ShapeOver>>},
          .mode = SpanMode::kBlend,
          .type = kShape32Bit};
}

constexpr SPANSET kOpaqueSet = {
    .by_depth = {CopyRow<1>, CopyRow<2>, CopyRow<2>, CopyRow<3>, CopyRow<4>},
    .mode = SpanMode::kOpaque};
constexpr SPANSET kTransparentSet = KeyedSet(MixRow<1, UnlessKeyIndex>);
constexpr SPANSET kShadeSet = KeyedSet(MixRow<1, Shaded8>);
constexpr SPANSET kBlendSet = BlendSet(BlendRow<BLEND_565>);
constexpr SPANSET kBlend4444Set = BlendSet(BlendRow<Blend4444>);

const SPANSET& SetFor(BlitStyle style, int window_type) {
  switch (style) {
    case BlitStyle::kTransparent: return kTransparentSet;
    case BlitStyle::kOpaque: return kOpaqueSet;
    case BlitStyle::kShade: return kShadeSet;
    default: return window_type == kShape4444 ? kBlend4444Set : kBlendSet;
  }
}

Keying KeyingOf(SpanMode mode) {
  if (mode == SpanMode::kOpaque) return Keying::kPlain;
  return mode == SpanMode::kKeyed ? Keying::kDrawn : Keying::kKeyed;
}

// ---- The blitter ----

// Two of the older type codes have rows longer than their pixels fill.
bool HasItsKindsSize(const SHAPE* shape) {
  const PixelKind kind = SHAPE_kind(shape->type);
  return kind != kKindNone && PixelBytes(kind, shape->width) == size_t(SHAPE_rowbytes(shape));
}

// Calls draw(destination, source, count) for each visible row, or once where rows are contiguous.
template <typename Draw>
void ForEachRow(const Canvas& canvas, const SHAPE* shape, const VisibleRect& rect, Draw draw) {
  const int bits = GRAPH_storagebits(SHAPE_bpp(shape));
  const ptrdiff_t source_pitch = SHAPE_rowbytes(shape);
  const ptrdiff_t pitch = canvas->pitch;
  const uint8_t* source =
      shape->pixels() + rect.skipped_rows * source_pitch + rect.skipped_columns * bits / 8;
  uint8_t* destination = canvas->address(rect.x, rect.y);

  const bool unpadded = bits >= 8 && rect.width == shape->width && HasItsKindsSize(shape);
  if (unpadded && rect.width * canvas.bytes_per_pixel() == pitch) {
    draw(destination, source, rect.width * rect.height);
    return;
  }
  for (int row = 0; row < rect.height; ++row) {
    draw(destination + row * pitch, source + row * source_pitch, rect.width);
  }
}

void ConvertAndDraw(const Canvas& canvas, const SHAPE* shape, const VisibleRect& rect, int type,
                    SpanMode mode, SpanRoutine draw) {
  if (!RowConversion::Exists(shape->type, type)) return;
  const RowConversion convert(shape, SHAPE_kind(type), KeyingOf(mode), mode == SpanMode::kRemap);
  if (mode == SpanMode::kOpaque) return ForEachRow(canvas, shape, rect, convert);

  const PixelKind kind = SHAPE_kind(shape->type);
  ForEachRow(canvas, shape, rect, [&](uint8_t* destination, const uint8_t* source, int count) {
    uint8_t converted[kPiece * 4];
    for (int done = 0; done < count; done += kPiece) {
      const int piece = std::min(kPiece, count - done);
      convert(converted, source + PixelBytes(kind, done), piece);
      draw(destination + done * canvas.bytes_per_pixel(), converted, piece);
    }
  });
}

// 8-bit art on a 565 display is the common case, and goes straight through its palette.
void DrawIndexedOn565(const SHAPE* shape, int x, int y, BlitStyle style) {
  const Canvas canvas;
  const VisibleRect rect = canvas.Clip(x, y, shape->width, shape->height);
  if (rect.empty()) return;
  const auto for_each_pixel = [&](auto draw) {
    ForEachRow(canvas, shape, rect, [&](uint8_t* destination, const uint8_t* source, int count) {
      for (int i = 0; i < count; ++i) draw(destination + 2 * i, source[i]);
    });
  };

  if (style == BlitStyle::kShade) {
    uint16_t buffer[kPaletteSize];
    const uint16_t* colours = getclut16ptr(shape, buffer);
    for_each_pixel([colours](uint8_t* pixel, int index) {
      StorePixel<2>(pixel, Shaded16(index, LoadPixel<2>(pixel), colours, kShadow565));
    });
    return;
  }
  uint32_t buffer[kPaletteSize];
  const uint32_t* colours = getclut16aptr(shape, buffer);
  if (style == BlitStyle::kBlend) {
    for_each_pixel(
        [colours](uint8_t* pixel, int index) { BLEND_565from565(pixel, colours[index]); });
  } else {
    for_each_pixel([colours](uint8_t* pixel, int index) {
      if (index != kTransparentIndex) StorePixel<2>(pixel, colours[index]);
    });
  }
}

}  // namespace

void movdfl(const SHAPE* shape, int x, int y, const SPANSET& set) {
  if (SHAPE_bpp(shape) == 0) {
    ERROR_report("movdfl - INVALID SHAPE TYPE ($%02x)\n", shape->type);
    return;
  }
  const Canvas canvas;
  const VisibleRect rect = canvas.Clip(x, y, shape->width, shape->height);
  const int depth_index = GRAPH_depthindex(canvas->depth);
  if (rect.empty() || depth_index == 0) return;
  const UnpackedShape source(shape);
  if (!source.get()) return;

  const int type = set.type != 0 ? set.type : canvas->type;
  const SpanRoutine draw = set.any_depth ? set.any_depth : set.by_depth[depth_index - 1];
  if (set.any_depth || source->type == type) {
    ForEachRow(canvas, source.get(), rect, draw);
  } else {
    ConvertAndDraw(canvas, source.get(), rect, type, set.mode, draw);
  }
}

void Blit(const SHAPE* shape, int x, int y, BlitStyle style) {
  const int window_type = WINDOW_current()->type;
  const bool indexed = (shape->type & ~kShapePacked) == kShape8Bit;
  if (indexed && window_type == kShape565 && style != BlitStyle::kOpaque) {
    const UnpackedShape source(shape);
    if (source.get()) DrawIndexedOn565(source.get(), x, y, style);
  } else {
    movdfl(shape, x, y, SetFor(style, window_type));
  }
}

uint32_t Shaded8(int index, uint32_t under) {
  if (index < kHalfShadowIndex) return index;
  return index == kHalfShadowIndex ? g_shade[under] : under;
}

void SHADE_set(const uint8_t table[256]) { SHADE_setrange(0, kPaletteSize, table); }

void SHADE_get(uint8_t table[256]) { std::ranges::copy(g_shade, table); }

void SHADE_setrange(int first, int count, const uint8_t* entries) {
  if (first < 0 || first >= kPaletteSize) return;
  std::copy_n(entries, std::min(count, kPaletteSize - first), g_shade.begin() + first);
}
