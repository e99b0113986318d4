// Placing surfaces: each call returns the surface moved, its normals turned with it, and its
// faces turned round where the change mirrors it, so that it still faces out.
#pragma once

#include "mkdata/mesh/surface.h"

namespace mkdata {

// p * matrix + offset, as vaun/geom takes a point as a row.
Surface Transformed(Surface surface, const MATRIX3& matrix, const VECTOR3& offset);

Surface Moved(Surface surface, const VECTOR3& by);
// By so much along each axis; a negative factor mirrors.
Surface Scaled(Surface surface, const VECTOR3& factors);

enum class Axis { kX, kY, kZ };
// By so many turns, as MATRIX_setrotatex and its kin turn.
Surface Turned(Surface surface, Axis axis, float turns);

}  // namespace mkdata
