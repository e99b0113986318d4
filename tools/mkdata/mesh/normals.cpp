#include "mkdata/mesh/normals.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace mkdata {
namespace {

using Place = std::tuple<float, float, float>;

Place PlaceOf(const VECTOR3& point) { return {point.x, point.y, point.z}; }

// (c - a) x (b - a): in the game's left-handed space, the outward side of an anticlockwise face.
VECTOR3 Outward(const VECTOR3& a, const VECTOR3& b, const VECTOR3& c) {
  const VECTOR3 u = c - a, v = b - a;
  return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

VECTOR3 Normalized(const VECTOR3& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 0 ? v * (1 / length) : VECTOR3{};
}

}  // namespace

VECTOR3 FaceNormal(const VECTOR3& a, const VECTOR3& b, const VECTOR3& c) {
  return Normalized(Outward(a, b, c));
}

void SmoothNormals(Surface& surface) {
  std::map<Place, VECTOR3> sums;
  for (const Triangle& t : surface.triangles) {
    const VECTOR3 normal =
        FaceNormal(surface.vertices[t[0]].position, surface.vertices[t[1]].position,
                   surface.vertices[t[2]].position);
    // By the angle at each corner, so that how a face is cut into triangles does not matter.
    for (int corner = 0; corner < 3; ++corner) {
      const VECTOR3& at = surface.vertices[t[corner]].position;
      const VECTOR3 a = Normalized(surface.vertices[t[(corner + 1) % 3]].position - at);
      const VECTOR3 b = Normalized(surface.vertices[t[(corner + 2) % 3]].position - at);
      const float cosine = std::clamp(a.x * b.x + a.y * b.y + a.z * b.z, -1.0f, 1.0f);
      VECTOR3& sum = sums[PlaceOf(at)];
      sum = sum + normal * std::acos(cosine);
    }
  }
  for (Vertex& vertex : surface.vertices) {
    const auto sum = sums.find(PlaceOf(vertex.position));
    if (sum != sums.end() && Normalized(sum->second) != VECTOR3{})
      vertex.normal = Normalized(sum->second);
  }
}

bool IsClosed(const Surface& surface) {
  std::map<std::pair<Place, Place>, int> runs;
  for (const Triangle& t : surface.triangles)
    for (int corner = 0; corner < 3; ++corner) {
      const Place from = PlaceOf(surface.vertices[t[corner]].position);
      const Place to = PlaceOf(surface.vertices[t[(corner + 1) % 3]].position);
      if (from == to) return false;
      ++runs[{from, to}];
    }
  for (const auto& [edge, count] : runs) {
    const auto back = runs.find({edge.second, edge.first});
    if (count != 1 || back == runs.end() || back->second != 1) return false;
  }
  return !runs.empty();
}

double Volume(const Surface& surface) {
  double volume = 0;
  for (const Triangle& t : surface.triangles) {
    const VECTOR3& a = surface.vertices[t[0]].position;
    const VECTOR3& b = surface.vertices[t[1]].position;
    const VECTOR3& c = surface.vertices[t[2]].position;
    // a . (c x b): the tetrahedron from the origin, of the sign that the left-handed winding gives.
    volume += double(a.x) * (double(c.y) * b.z - double(c.z) * b.y) +
              double(a.y) * (double(c.z) * b.x - double(c.x) * b.z) +
              double(a.z) * (double(c.x) * b.y - double(c.y) * b.x);
  }
  return volume / 6;
}

}  // namespace mkdata
