// Normals and the checks that a surface is a whole solid, facing out.
#pragma once

#include "mkdata/mesh/surface.h"

namespace mkdata {

// The outward normal of a face whose corners run anticlockwise from outside, of length 1; the
// zero vector for a face without area.
VECTOR3 FaceNormal(const VECTOR3& a, const VECTOR3& b, const VECTOR3& c);

// Gives every vertex the mean of the normals of the faces around its position, each weighted by
// its angle there, so that vertices in one place (on a seam of the texture, say) share one normal.
void SmoothNormals(Surface& surface);

// Whether the surface is closed with every face turned the same way: each edge between two
// positions is run once in each direction.
bool IsClosed(const Surface& surface);

// The volume that a closed surface holds: above 0 when its faces wind anticlockwise from outside,
// below 0 when it is inside out.
double Volume(const Surface& surface);

}  // namespace mkdata
