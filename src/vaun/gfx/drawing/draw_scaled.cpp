// Stretched shapes: point-sampled and filtered.
#include <algorithm>
#include <cstdlib>

#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/drawing/scaled_rows.h"
#include "vaun/gfx/pixels/filter.h"
#include "vaun/gfx/pixels/palette.h"
#include "vaun/gfx/pixels/pixel_rules.h"
#include "vaun/gfx/pixels/row_conversion.h"
#include "vaun/gfx/windows/canvas.h"

namespace {

// Texel positions are 16.16.
constexpr int64_t kOne = 0x10000;

// A filtered shape shrunk to a hundredth is not drawn.
constexpr int64_t kSmallestScale = 655;

int32_t g_offsets[kScaledRowPixels];
uint16_t g_colours[kPaletteSize];

// The walk through the shape along one axis.
struct Walk {
  int64_t start;
  int64_t step;

  int32_t at(int64_t pixel) const { return static_cast<int32_t>(start + pixel * step); }
};

// Each pixel takes the texel under its centre.
Walk PointWalk(int texels, int pixels) {
  const int64_t step = texels * kOne / pixels;
  return {step / 2 + (pixels < 0 ? texels * kOne : 0), step};
}

// The first and the last pixel sample the two ends exactly.
Walk FilterWalk(int texels, int64_t pixels, int64_t inset, bool mirrored) {
  const int64_t last = (texels - 1) * kOne;
  inset = std::min(inset, last / 2);
  const int64_t step = (last - 2 * inset) / (pixels - 1);
  return mirrored ? Walk{last - inset, -step} : Walk{inset, step};
}

bool IsEmpty(const SHAPE* shape) { return shape->width <= 0 || shape->height <= 0; }

void UsePaletteOf(const SHAPE* shape, int window_type) {
  if (window_type == kShape4444) {
    uint32_t buffer[kPaletteSize];
    const uint32_t* colours = getclutptr(shape, buffer);
    std::transform(colours, colours + kPaletteSize, g_colours, COLOUR_to4444);
  } else {
    uint16_t buffer[kPaletteSize];
    const uint16_t* colours = getclut16ptr(shape, buffer);
    std::transform(colours, colours + kPaletteSize, g_colours,
                   window_type == kShape565 ? Unchanged : Keyed565To1555);
  }
  SPAN_setconversion(g_colours);
}

void DrawRows(const Canvas& canvas, const SHAPE* shape, const VisibleRect& rect, Walk u, Walk v,
              ScaledRow* draw) {
  const ptrdiff_t pitch = SHAPE_rowbytes(shape);
  SPAN_settexture({shape->pixels(), size_t(pitch * shape->height)}, g_offsets);
  for (int left = 0; left < rect.width; left += kScaledRowPixels) {
    const int count = std::min(kScaledRowPixels, rect.width - left);
    SPAN_buildoffsets(g_offsets, u.at(rect.skipped_columns + left), 0, u.step, 0, shape->width,
                      count);
    for (int row = 0; row < rect.height; ++row) {
      draw(canvas->offset(rect.x + left, rect.y + row),
           (v.at(rect.skipped_rows + row) >> 16) * pitch, count);
    }
  }
}

void DrawPointSampled(const SHAPE* packed, int64_t x, int64_t y, int width, int height,
                      bool keyed) {
  const Canvas canvas;
  const VisibleRect rect = canvas.Clip(x, y, std::llabs(width), std::llabs(height));
  if (rect.empty() || IsEmpty(packed) || canvas.bytes_per_pixel() == 0) return;
  const UnpackedShape shape(packed);
  if (!shape.get()) return;

  const Walk u = PointWalk(shape->width, width);
  const Walk v = PointWalk(shape->height, height);
  ScaledRow* copy = keyed ? SPAN_scaledkey : SPAN_scaled;
  if (shape->type == canvas->type) {
    DrawRows(canvas, shape.get(), rect, u, v, copy);
  } else if (shape->type == kShape8Bit && canvas.bytes_per_pixel() == 2) {
    UsePaletteOf(shape.get(), canvas->type);
    DrawRows(canvas, shape.get(), rect, u, v, keyed ? SPAN_scaled8to16key : SPAN_scaled8to16);
  } else if (const MemPtr<SHAPE> converted{ConvertShape(shape.get(), canvas->type,
                                                        keyed ? Keying::kDrawn : Keying::kPlain)}) {
    DrawRows(canvas, converted.get(), rect, u, v, copy);
  }
}

// Where the near edge lies when the stretched hotspot is at the position.
int64_t EdgeForHotspot(int position, int hotspot, int texels, int pixels) {
  const int64_t scale = pixels * kOne / texels;
  const auto scaled = [scale](int distance) { return (distance * scale + kOne / 2) >> 16; };
  return scale >= 0 ? position - scaled(hotspot) : position + scaled(texels - hotspot);
}

void DrawPointSampledHot(const SHAPE* shape, int x, int y, int width, int height, bool keyed) {
  if (IsEmpty(shape)) return;
  DrawPointSampled(shape, EdgeForHotspot(x, shape->hotx, shape->width, width),
                   EdgeForHotspot(y, shape->hoty, shape->height, height), width, height, keyed);
}

}  // namespace

void SHAPE_drawscaledclut(const SHAPE* shape, int x, int y, int width, int height) {
  DrawPointSampled(shape, x, y, width, height, false);
}

void SHAPE_drawscaledcluthot(const SHAPE* shape, int x, int y, int width, int height) {
  DrawPointSampledHot(shape, x, y, width, height, false);
}

void SHAPE_drawscaledclutatpos(const SHAPE* shape, int width, int height) {
  DrawPointSampled(shape, shape->x(), shape->y(), width, height, false);
}

void SHAPE_drawscaledkey(const SHAPE* shape, int x, int y, int width, int height) {
  DrawPointSampled(shape, x, y, width, height, true);
}

void SHAPE_drawscaledhot(const SHAPE* shape, int x, int y, int width, int height) {
  DrawPointSampledHot(shape, x, y, width, height, true);
}

void SHAPE_drawscaledkeyatpos(const SHAPE* shape, int width, int height) {
  DrawPointSampled(shape, shape->x(), shape->y(), width, height, true);
}

void SHAPE_drawscaled(const SHAPE* shape, int x, int y, int width, int height) {
  if (IsEmpty(shape)) return;
  const int64_t scale = std::llabs(width) * kOne / shape->width;
  const int64_t columns = std::max(std::llabs(width), 2LL);
  const int64_t rows = std::max(std::llabs(height), 2LL);
  const Canvas canvas;
  const VisibleRect rect = canvas.Clip(x, y, columns, rows);
  if (scale <= kSmallestScale || rect.empty()) return;

  MemPtr<SHAPE> converted;
  if (shape->type != kShape32Bit) {
    converted.reset(SHAPE_converttype(shape, kShape32Bit));
    if (!converted) return;
    shape = converted.get();
  }

  // When shrinking, the outermost samples lie half a pixel's worth of texels from the edges.
  const int64_t inset = std::max<int64_t>(0, kOne * kOne / scale / 2 - kOne / 2);
  const Walk u = FilterWalk(shape->width, columns, inset, width < 0);
  const Walk v = FilterWalk(shape->height, rows, inset, height < 0);
  for (int row = 0; row < rect.height; ++row) {
    FILTER_row32(shape, u.at(rect.skipped_columns), v.at(rect.skipped_rows + row), u.step, 0,
                 rect.x, rect.y + row, rect.width);
  }
}
