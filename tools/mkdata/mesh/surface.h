// Geometry without a name: what the shape helpers make and the transforms change, until it is
// added to a piece.
#pragma once

#include <vector>

#include "mkdata/mesh/mesh.h"

namespace mkdata {

struct Surface {
  std::vector<Vertex> vertices;
  std::vector<Triangle> triangles;
};

// Adds the surface's vertices to the piece and its triangles to the part, numbered anew.
void AddSurface(Piece& piece, Part& part, const Surface& surface);
// One surface of them all.
Surface Joined(const std::vector<Surface>& surfaces);
// Every vertex in one colour, 0xAARRGGBB.
Surface Painted(Surface surface, uint32_t colour);

}  // namespace mkdata
