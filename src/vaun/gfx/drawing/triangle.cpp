#include "vaun/gfx/drawing/triangle.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "vaun/gfx/drawing/scaled_rows.h"
#include "vaun/gfx/windows/canvas.h"

namespace {

constexpr int64_t kOne = 0x10000;
constexpr int64_t kWidest = 0x5FFFFFF;

int32_t g_offsets[kScaledRowPixels];

// In 16.16, with room for differences.
struct Corner {
  int64_t x, y, u, v;
};

// Coordinates may span all of 32 bits, so their products need more than 64.
int64_t Scale(int64_t value, int64_t numerator, int64_t denominator) {
  return static_cast<int64_t>(static_cast<__int128>(value) * numerator / denominator);
}

// The point of an edge that lies a distance below its start.
Corner Along(const Corner& from, const Corner& to, int64_t distance) {
  const int64_t height = to.y - from.y;
  if (height == 0) return from;
  distance = std::min(distance, height);
  return {from.x + Scale(to.x - from.x, distance, height), from.y + distance,
          from.u + Scale(to.u - from.u, distance, height),
          from.v + Scale(to.v - from.v, distance, height)};
}

Corner AtRow(const Corner& from, const Corner& to, int row) {
  return Along(from, to, (row - (from.y >> 16)) * kOne);
}

void DrawSpan(const Canvas& canvas, const SHAPE* shape, int row, const Corner& left,
              const Corner& right) {
  const int64_t width = std::min<int64_t>((right.x >> 16) - (left.x >> 16), kScaledRowPixels);
  const VisibleRect span = canvas.Clip(left.x >> 16, row, width, 1);
  if (span.empty()) return;
  const ptrdiff_t texel = (left.v >> 16) * shape->width + (left.u >> 16);
  SPAN_settexture({shape->pixels(), SHAPE_recordsize(shape) - sizeof(SHAPE)},
                  g_offsets + span.skipped_columns);
  SPAN_scaled(canvas->offset(span.x, row), texel * canvas.bytes_per_pixel(), span.width);
}

TRIPOINT Centre(TRIPOINT pixel) {
  return {static_cast<int32_t>(pixel.x * kOne + kOne / 2),
          static_cast<int32_t>(pixel.y * kOne + kOne / 2)};
}

}  // namespace

void TRI_drawtextured(const SHAPE* shape, const TRIPOINT texture[3], const TRIPOINT screen[3]) {
  std::array<Corner, 3> corners;
  for (int i = 0; i < 3; ++i) corners[i] = {screen[i].x, screen[i].y, texture[i].x, texture[i].y};
  std::ranges::sort(corners, {}, &Corner::y);
  const auto& [top, middle, bottom] = corners;
  if (bottom.y - top.y < kOne || (shape->type & kShapePacked)) return;

  // The mapping is affine, so the texels of the widest row give every row's offsets.
  const Corner opposite = Along(top, bottom, middle.y - top.y);
  const int64_t width = middle.x - opposite.x;
  if (std::llabs(width) < kOne || std::llabs(width) > kWidest) return;
  SPAN_buildoffsets(g_offsets, kOne / 2, kOne / 2, Scale(middle.u - opposite.u, kOne, width),
                    Scale(middle.v - opposite.v, kOne, width), shape->width, kScaledRowPixels);

  const Canvas canvas;
  const int first = std::max<int64_t>(top.y >> 16, canvas->clipy0);
  const int end = std::min<int64_t>(bottom.y >> 16, canvas->clipy1);
  for (int row = first; row < end; ++row) {
    const Corner on_long = AtRow(top, bottom, row);
    const Corner on_short =
        row < middle.y >> 16 ? AtRow(top, middle, row) : AtRow(middle, bottom, row);
    DrawSpan(canvas, shape, row, width > 0 ? on_long : on_short, width > 0 ? on_short : on_long);
  }
}

void TRI_drawtexturedint(const SHAPE* shape, const TRIPOINT texture[3], const TRIPOINT screen[3]) {
  TRIPOINT fine_texture[3];
  TRIPOINT fine_screen[3];
  std::transform(texture, texture + 3, fine_texture, Centre);
  std::transform(screen, screen + 3, fine_screen, Centre);
  TRI_drawtextured(shape, fine_texture, fine_screen);
}
