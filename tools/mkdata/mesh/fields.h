// Fields of the 3D sources: numbers, points and colours, each checked where it is taken.
#pragma once

#include <cstdint>

#include "mkdata/source.h"
#include "vaun/geom/vector.h"

namespace mkdata {

// A finite number.
float Coordinate(const Row& row, size_t index);
// Three numbers from `first` on.
VECTOR3 Point(const Row& row, size_t first);
// RRGGBB, opaque, or AARRGGBB, as 0xAARRGGBB.
uint32_t Colour(const Row& row, size_t index);

}  // namespace mkdata
