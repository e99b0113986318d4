#include "mkdata/mesh/transform.h"

#include <cmath>
#include <utility>

namespace mkdata {
namespace {

VECTOR3 Cross(const VECTOR3& a, const VECTOR3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const VECTOR3& a, const VECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

Surface Transformed(Surface surface, const MATRIX3& matrix, const VECTOR3& offset) {
  // A normal goes by the inverse transpose. With points as rows that is, up to a factor that the
  // normalising drops, the matrix whose rows are the cross products of the other two rows.
  const VECTOR3* const r = matrix.row;
  const MATRIX3 normals = {{Cross(r[1], r[2]), Cross(r[2], r[0]), Cross(r[0], r[1])}};
  const float determinant = Dot(r[0], normals.row[0]);
  for (Vertex& vertex : surface.vertices) {
    vertex.position = vertex.position * matrix + offset;
    VECTOR3 normal = vertex.normal * normals;
    // The factor is the determinant; a mirror's is negative, and would turn the normal in.
    if (determinant < 0) normal = normal * -1;
    const float length = std::sqrt(Dot(normal, normal));
    if (length > 0) vertex.normal = normal * (1 / length);
  }
  if (determinant < 0)
    for (Triangle& triangle : surface.triangles) std::swap(triangle[1], triangle[2]);
  return surface;
}

Surface Moved(Surface surface, const VECTOR3& by) {
  return Transformed(std::move(surface), kIdentityMatrix, by);
}

Surface Scaled(Surface surface, const VECTOR3& factors) {
  const MATRIX3 matrix = {{{factors.x, 0, 0}, {0, factors.y, 0}, {0, 0, factors.z}}};
  return Transformed(std::move(surface), matrix, {});
}

Surface Turned(Surface surface, Axis axis, float turns) {
  MATRIX3 matrix;
  switch (axis) {
    case Axis::kX: MATRIX_setrotatex(&matrix, turns); break;
    case Axis::kY: MATRIX_setrotatey(&matrix, turns); break;
    case Axis::kZ: MATRIX_setrotatez(&matrix, turns); break;
  }
  return Transformed(std::move(surface), matrix, {});
}

}  // namespace mkdata
