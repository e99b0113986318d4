// A shape mapped onto any convex four-cornered area of the current window, filtered and blended.
#pragma once

#include <array>
#include <cstdint>

#include "vaun/gfx/shapes/shape.h"

struct QuadCorner {
  int32_t x, y;
};

// The corners in order around the area, either way round. Its edges are part of it.
using Quadrilateral = std::array<QuadCorner, 4>;

// Carries each corner of `source`, in 16.16 texels, to the same corner of `destination`, in pixels.
// At most 1200 rows may be visible.
void SHAPE_drawquad(const SHAPE* shape, const Quadrilateral& source,
                    const Quadrilateral& destination);

// The whole shape, its corners taken clockwise from the top left.
void SHAPE_drawtoquad(const SHAPE* shape, const Quadrilateral& destination);
