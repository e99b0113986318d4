#include "mkdata/mesh/surface.h"

namespace mkdata {
namespace {

void Append(std::vector<Vertex>& vertices, std::vector<Triangle>& triangles,
            const Surface& surface) {
  const int first = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), surface.vertices.begin(), surface.vertices.end());
  for (const Triangle& triangle : surface.triangles)
    triangles.push_back({triangle[0] + first, triangle[1] + first, triangle[2] + first});
}

}  // namespace

void AddSurface(Piece& piece, Part& part, const Surface& surface) {
  Append(piece.vertices, part.triangles, surface);
}

Surface Joined(const std::vector<Surface>& surfaces) {
  Surface joined;
  for (const Surface& surface : surfaces) Append(joined.vertices, joined.triangles, surface);
  return joined;
}

Surface Painted(Surface surface, uint32_t colour) {
  for (Vertex& vertex : surface.vertices) vertex.colour = colour;
  return surface;
}

}  // namespace mkdata
