#include "vaun/gfx/drawing/draw_quad.h"

#include <algorithm>

#include "vaun/gfx/drawing/span_table.h"
#include "vaun/gfx/pixels/convert.h"
#include "vaun/gfx/pixels/filter.h"
#include "vaun/gfx/windows/canvas.h"

namespace {

constexpr int kCorners = 4;

// Steps from a corner to the next one, and to the previous.
constexpr int kForward = 1;
constexpr int kBackward = kCorners - 1;

struct Extremes {
  int top = 0;
  int bottom = 2;
};

// Where one side of the area crosses each row, and the texel that lies there.
struct Side {
  SpanTable x, u, v;
};

Extremes FindExtremes(const Quadrilateral& area) {
  Extremes extremes;
  for (int corner = 0; corner < kCorners; ++corner) {
    if (area[corner].y < area[extremes.top].y) {
      extremes.top = corner;
    } else if (area[corner].y > area[extremes.bottom].y) {
      extremes.bottom = corner;
    }
  }
  return extremes;
}

int64_t SlopeFrom(const Quadrilateral& area, int top, int direction) {
  const QuadCorner& to = area[(top + direction) % kCorners];
  return (int64_t{to.x} - area[top].x) * 0x10000 / (int64_t{to.y} - area[top].y + 1);
}

template <auto kBuildPixels, auto kBuildTexels>
Side TraceSide(const Quadrilateral& source, const Quadrilateral& area, Extremes extremes,
               int direction, int first_row) {
  Side side = {{first_row}, {first_row}, {first_row}};
  for (int from = extremes.top; from != extremes.bottom; from = (from + direction) % kCorners) {
    const int to = (from + direction) % kCorners;
    const int y = area[from].y;
    const int rows = area[to].y - y + 1;
    const int64_t step = kBuildPixels(side.x, y, rows, area[from].x, area[to].x);
    kBuildTexels(side.u, y, rows, source[from].x, source[to].x, step);
    kBuildTexels(side.v, y, rows, source[from].y, source[to].y, step);
  }
  return side;
}

void DrawRows(const SHAPE* shape, const Quadrilateral& source, const Quadrilateral& area) {
  const Extremes extremes = FindExtremes(area);
  const int first_row = std::max(area[extremes.top].y, WINDOW_current()->clipy0);
  const int last_row = std::min(area[extremes.bottom].y, WINDOW_current()->clipy1 - 1);
  if (first_row > last_row) return;

  const bool next_is_left =
      SlopeFrom(area, extremes.top, kForward) < SlopeFrom(area, extremes.top, kBackward);
  const Side left = TraceSide<buildtablemin, buildfixedtablemin>(
      source, area, extremes, next_is_left ? kForward : kBackward, first_row);
  const Side right = TraceSide<buildtablemax, buildfixedtablemax>(
      source, area, extremes, next_is_left ? kBackward : kForward, first_row);

  const auto draw_row = SHAPE_bpp(shape) == 8 ? FILTER_row8 : FILTER_row32;
  for (int y = first_row; y <= last_row && y < first_row + kSpanTableRows; ++y) {
    const int count = right.x[y] - left.x[y] + 1;
    if (count <= 0) continue;
    const int32_t du = (int64_t{right.u[y]} - left.u[y]) / count;
    const int32_t dv = (int64_t{right.v[y]} - left.v[y]) / count;
    draw_row(shape, left.u[y], left.v[y], du, dv, left.x[y], y, count);
  }
}

}  // namespace

void SHAPE_drawquad(const SHAPE* shape, const Quadrilateral& source,
                    const Quadrilateral& destination) {
  const UnpackedShape unpacked(shape);
  if (!unpacked.get()) return;
  const int depth = SHAPE_bpp(unpacked.get());
  if (depth == 8 || depth == 32) return DrawRows(unpacked.get(), source, destination);
  const MemPtr<SHAPE> copy(SHAPE_converttobpp(unpacked.get(), 32));
  if (copy) DrawRows(copy.get(), source, destination);
}

void SHAPE_drawtoquad(const SHAPE* shape, const Quadrilateral& destination) {
  const int32_t right = (shape->width - 1) * 0x10000;
  const int32_t bottom = (shape->height - 1) * 0x10000;
  SHAPE_drawquad(shape, {{{0, 0}, {right, 0}, {right, bottom}, {0, bottom}}}, destination);
}
