// The overlay's pictures that live in the common shape file beside the renderer's.
#pragma once

#include "mkdata/formats/shape_file.h"

namespace mkdata {

// The aiming meter: its field "HiCr", a square with a groove across and one up, which the game's
// markers run along at 58 pixels, and the marker "HiBl", held by its middle.
void AddAimShapes(ShapeFile& common);

}  // namespace mkdata
