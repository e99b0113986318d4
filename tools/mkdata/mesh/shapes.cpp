#include "mkdata/mesh/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "mkdata/mesh/normals.h"
#include "mkdata/source.h"

namespace mkdata {
namespace {

constexpr int kFewestSides = 3;
constexpr float kOnTheAxis = 1e-6f;  // of the profile's length

// A flat face of four corners, anticlockwise from outside, with the texture's corners on them.
void AddQuad(Surface& surface, const VECTOR3 (&corners)[4]) {
  constexpr float kU[] = {0, 1, 1, 0}, kV[] = {1, 1, 0, 0};
  const VECTOR3 normal = FaceNormal(corners[0], corners[1], corners[2]);
  const int first = static_cast<int>(surface.vertices.size());
  for (int corner = 0; corner < 4; ++corner)
    surface.vertices.push_back({corners[corner], normal, kU[corner], kV[corner], 0xFFFFFFFF, {}});
  surface.triangles.push_back({first, first + 1, first + 2});
  surface.triangles.push_back({first, first + 2, first + 3});
}

float Cross2(const Point2& o, const Point2& a, const Point2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Twice the area, above 0 for an outline that runs anticlockwise with y up.
float SignedArea(const std::vector<Point2>& outline) {
  float area = 0;
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
    area += outline[j].x * outline[i].y - outline[i].x * outline[j].y;
  return area;
}

bool Inside(const Point2& p, const Point2& a, const Point2& b, const Point2& c) {
  return Cross2(a, b, p) >= 0 && Cross2(b, c, p) >= 0 && Cross2(c, a, p) >= 0;
}

// Whether two edges that share no end meet.
bool Meet(const Point2& a, const Point2& b, const Point2& c, const Point2& d) {
  const float ab_c = Cross2(a, b, c), ab_d = Cross2(a, b, d);
  const float cd_a = Cross2(c, d, a), cd_b = Cross2(c, d, b);
  return (ab_c * ab_d <= 0) && (cd_a * cd_b <= 0) &&
         !(ab_c == 0 && ab_d == 0 && cd_a == 0 && cd_b == 0 &&
           (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
            std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y)));
}

bool CrossesItself(const std::vector<Point2>& outline) {
  const size_t count = outline.size();
  for (size_t i = 0; i < count; ++i)
    for (size_t j = i + 2; j < count; ++j) {
      if (i == 0 && j == count - 1) continue;  // neighbours round the end
      if (Meet(outline[i], outline[i + 1], outline[j], outline[(j + 1) % count])) return true;
    }
  return false;
}

// The outward normal in the profile's plane of a stretch that runs from a to b.
Point2 ProfileNormal(const Point2& a, const Point2& b) {
  const float dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
  return length > 0 ? Point2{dy / length, -dx / length} : Point2{};
}

}  // namespace

Surface Box(const VECTOR3& low, const VECTOR3& high) {
  const auto at = [&](int x, int y, int z) {
    return VECTOR3{x ? high.x : low.x, y ? high.y : low.y, z ? high.z : low.z};
  };
  Surface box;
  // Each face as it is seen from outside: lower left, lower right, upper right, upper left.
  AddQuad(box, {at(0, 0, 0), at(1, 0, 0), at(1, 1, 0), at(0, 1, 0)});  // front, z low
  AddQuad(box, {at(1, 0, 1), at(0, 0, 1), at(0, 1, 1), at(1, 1, 1)});  // back
  AddQuad(box, {at(0, 0, 1), at(0, 0, 0), at(0, 1, 0), at(0, 1, 1)});  // left, x low
  AddQuad(box, {at(1, 0, 0), at(1, 0, 1), at(1, 1, 1), at(1, 1, 0)});  // right
  AddQuad(box, {at(0, 1, 0), at(1, 1, 0), at(1, 1, 1), at(0, 1, 1)});  // top
  AddQuad(box, {at(0, 0, 1), at(1, 0, 1), at(1, 0, 0), at(0, 0, 0)});  // bottom
  return box;
}

Surface Panel(const VECTOR3& corner, const VECTOR3& across, const VECTOR3& up) {
  Surface panel;
  AddQuad(panel, {corner, corner + across, corner + across + up, corner + up});
  return panel;
}

Surface Lathe(const std::vector<Point2>& profile, int sides, bool smooth) {
  if (profile.size() < 2 || sides < kFewestSides)
    throw Error("Lathe: a profile of 2 points or more, turned in 3 sides or more");
  std::vector<float> along = {0};  // how far along the profile each point lies
  for (size_t i = 1; i < profile.size(); ++i)
    along.push_back(along.back() +
                    std::hypot(profile[i].x - profile[i - 1].x, profile[i].y - profile[i - 1].y));
  if (!(along.back() > 0)) throw Error("Lathe: the profile has no length");
  // A point that computing put a hair's breadth off the axis would leave a pinhole there.
  std::vector<Point2> points = profile;
  for (Point2& point : points)
    if (std::fabs(point.x) < along.back() * kOnTheAxis) point.x = 0;
  // The same place for the first and the last step round, so that the seam closes.
  std::vector<float> cos(sides), sin(sides);
  for (int step = 0; step < sides; ++step) {
    const double angle = 2 * std::numbers::pi * step / sides;
    cos[step] = static_cast<float>(std::cos(angle));
    sin[step] = static_cast<float>(std::sin(angle));
  }
  // A smooth profile has one normal at each point, between those of the stretches that meet there.
  std::vector<Point2> smoothed(points.size());
  for (size_t stretch = 0; stretch + 1 < points.size(); ++stretch) {
    const Point2 normal = ProfileNormal(points[stretch], points[stretch + 1]);
    for (const size_t point : {stretch, stretch + 1})
      smoothed[point] = {smoothed[point].x + normal.x, smoothed[point].y + normal.y};
  }
  for (Point2& normal : smoothed) {
    const float length = std::hypot(normal.x, normal.y);
    if (length > 0) normal = {normal.x / length, normal.y / length};
  }

  Surface surface;
  for (size_t stretch = 0; stretch + 1 < points.size(); ++stretch) {
    const Point2& a = points[stretch];
    const Point2& b = points[stretch + 1];
    if (a.x == b.x && a.y == b.y) continue;
    const int first = static_cast<int>(surface.vertices.size());
    for (const size_t point : {stretch, stretch + 1}) {
      const Point2 normal = smooth ? smoothed[point] : ProfileNormal(a, b);
      const Point2& p = points[point];
      for (int step = 0; step <= sides; ++step) {
        const int round = step % sides;
        surface.vertices.push_back({{p.x * cos[round], p.y, p.x * sin[round]},
                                    {normal.x * cos[round], normal.y, normal.x * sin[round]},
                                    static_cast<float>(step) / sides,
                                    along[point] / along.back(),
                                    0xFFFFFFFF,
                                    {}});
      }
    }
    const int row = sides + 1;
    for (int step = 0; step < sides; ++step) {
      const int low = first + step, high = first + row + step;
      // A point on the axis is one place all round: there the band narrows to triangles.
      if (a.x != 0) surface.triangles.push_back({low, low + 1, high + 1});
      if (b.x != 0) surface.triangles.push_back({low, high + 1, high});
    }
  }
  return surface;
}

Surface Cylinder(float radius, float bottom, float top, int sides, bool open) {
  if (open) return Lathe({{radius, bottom}, {radius, top}}, sides, false);
  return Lathe({{0, bottom}, {radius, bottom}, {radius, top}, {0, top}}, sides, false);
}

std::vector<Triangle> Triangulate(const std::vector<Point2>& outline) {
  if (outline.size() < 3) throw Error("Triangulate: an outline has 3 points or more");
  const float area = SignedArea(outline);
  if (!std::isnormal(area)) throw Error("Triangulate: the outline has no area");
  if (CrossesItself(outline)) throw Error("Triangulate: the outline crosses itself");
  const bool anticlockwise = area > 0;
  std::vector<int> left(outline.size());
  for (size_t i = 0; i < left.size(); ++i)
    left[i] = anticlockwise ? static_cast<int>(i) : static_cast<int>(left.size() - 1 - i);
  // Cut off ears: corners that turn left and hold no other point of the outline.
  std::vector<Triangle> triangles;
  while (left.size() > 3) {
    bool cut = false;
    for (size_t i = 0; i < left.size() && !cut; ++i) {
      const int p = left[(i + left.size() - 1) % left.size()], c = left[i],
                n = left[(i + 1) % left.size()];
      if (Cross2(outline[p], outline[c], outline[n]) <= 0) continue;
      const bool empty = std::none_of(left.begin(), left.end(), [&](int other) {
        return other != p && other != c && other != n &&
               Inside(outline[other], outline[p], outline[c], outline[n]);
      });
      if (!empty) continue;
      triangles.push_back({p, c, n});
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
      cut = true;
    }
    if (!cut) throw Error("Triangulate: the outline crosses itself");
  }
  triangles.push_back({left[0], left[1], left[2]});
  return triangles;
}

Surface Extrude(std::vector<Point2> outline, float depth) {
  if (SignedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
  const std::vector<Triangle> cap = Triangulate(outline);
  const auto [low_x, high_x] = std::minmax_element(
      outline.begin(), outline.end(), [](const Point2& a, const Point2& b) { return a.x < b.x; });
  const auto [low_y, high_y] = std::minmax_element(
      outline.begin(), outline.end(), [](const Point2& a, const Point2& b) { return a.y < b.y; });
  const float width = high_x->x - low_x->x, height = high_y->y - low_y->y;

  Surface surface;
  const int count = static_cast<int>(outline.size());
  for (const float z : {0.0f, depth}) {
    const VECTOR3 normal = {0, 0, z == 0 ? -1.0f : 1.0f};
    for (const Point2& p : outline)
      surface.vertices.push_back({{p.x, p.y, z},
                                  normal,
                                  (p.x - low_x->x) / width,
                                  (high_y->y - p.y) / height,
                                  0xFFFFFFFF,
                                  {}});
  }
  // The front, anticlockwise as the viewer sees it, and the back turned round.
  for (const Triangle& t : cap) {
    surface.triangles.push_back(t);
    surface.triangles.push_back({count + t[0], count + t[2], count + t[1]});
  }
  float perimeter = 0, run = 0;
  for (int i = 0; i < count; ++i) {
    const Point2 &a = outline[i], &b = outline[(i + 1) % count];
    perimeter += std::hypot(b.x - a.x, b.y - a.y);
  }
  for (int i = 0; i < count; ++i) {
    const Point2 &a = outline[i], &b = outline[(i + 1) % count];
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    const VECTOR3 corners[4] = {{b.x, b.y, 0}, {a.x, a.y, 0}, {a.x, a.y, depth}, {b.x, b.y, depth}};
    const int first = static_cast<int>(surface.vertices.size());
    AddQuad(surface, corners);
    // Along the outline rather than the whole texture on every wall, so that it runs on round.
    const float u[] = {run + length, run, run, run + length};
    for (int corner = 0; corner < 4; ++corner)
      surface.vertices[first + corner].u = u[corner] / perimeter;
    run += length;
  }
  return surface;
}

}  // namespace mkdata
