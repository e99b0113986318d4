// Shapes to build models from. Each is closed and faces out unless it says otherwise, with flat
// normals where its faces meet at an edge, texture coordinates from 0 to 1 and white vertices.
#pragma once

#include <vector>

#include "mkdata/mesh/surface.h"

namespace mkdata {

// A point of a flat outline or of a profile.
struct Point2 {
  float x = 0, y = 0;
};

// A box between two opposite corners, each face with the whole texture.
Surface Box(const VECTOR3& low, const VECTOR3& high);

// One rectangle, open: its front is seen with `across` running to the right and `up` upwards,
// and the texture lies the same way up on it.
Surface Panel(const VECTOR3& corner, const VECTOR3& across, const VECTOR3& up);

// The profile turned about the y axis in `sides` steps: x is the distance from the axis, y the
// height. Run it as a cup's wall is seen from its right, bottom to top on the outside, and its
// outside faces out; a point on the axis closes the shape there. With `smooth` the profile is one
// curve, else each stretch of it has its own edge. u runs round, v along the profile.
Surface Lathe(const std::vector<Point2>& profile, int sides, bool smooth);

// An upright cylinder on the y axis, with its ends closed unless `open`.
Surface Cylinder(float radius, float bottom, float top, int sides, bool open = false);

// A flat outline in the plane z = 0, pushed out to z = depth: its front at z = 0 faces the viewer.
// The outline is simple (it does not cross itself) and may be hollowed in (an L, a letter), in
// either direction. The ends take the texture over the outline's bounds, the walls along it.
Surface Extrude(std::vector<Point2> outline, float depth);

// Three corners a triangle, anticlockwise: the outline cut into triangles.
std::vector<Triangle> Triangulate(const std::vector<Point2>& outline);

}  // namespace mkdata
