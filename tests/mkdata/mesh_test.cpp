#include <cmath>
#include <functional>
#include <numbers>

#include <gmock/gmock.h>

#include "mkdata/mesh/normals.h"
#include "mkdata/mesh/shapes.h"
#include "mkdata/mesh/transform.h"
#include "mkdata/source.h"

namespace mkdata {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

float Dot(const VECTOR3& a, const VECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The normals that a surface's vertices carry agree with the faces that they belong to.
void ExpectNormalsFollowFaces(const Surface& surface, float least_agreement) {
  for (const Triangle& t : surface.triangles) {
    const VECTOR3 face =
        FaceNormal(surface.vertices[t[0]].position, surface.vertices[t[1]].position,
                   surface.vertices[t[2]].position);
    ASSERT_NE(face, VECTOR3{}) << "a face without area";
    for (const int corner : t)
      ASSERT_GT(Dot(face, surface.vertices[corner].normal), least_agreement) << corner;
  }
}

// Where the 3D driver draws a point that lies ahead of a viewer at the origin looking along z.
std::pair<double, double> OnScreen(const VECTOR3& p) { return {p.x / p.z, -p.y / p.z}; }

struct Solid {
  const char* name;
  std::function<Surface()> make;
  double volume;
  VECTOR3 centre;  // inside, and each face's normal points away from it (for the convex ones)
  bool convex;
  float agreement;  // the least cosine between a vertex's normal and its faces'
};

const double kPi = std::numbers::pi;

// A regular polygon of `sides` corners on a circle of radius 1 has this area.
double PolygonArea(int sides) { return sides / 2.0 * std::sin(2 * kPi / sides); }

const Solid kSolids[] = {
    {"box",
     [] {
       return Box({-1, 0, 2}, {3, 2, 3});
     },
     4 * 2 * 1,
     {1, 1, 2.5f},
     true,
     0.999f},
    {"cylinder",
     [] { return Cylinder(1, 0, 5, 12); },
     PolygonArea(12) * 5,
     {0, 2.5f, 0},
     true,
     static_cast<float>(std::cos(kPi / 12)) - 1e-4f},
    {"cone",
     [] {
       return Lathe({{0, 0}, {2, 0}, {0, 3}}, 16, false);
     },
     PolygonArea(16) * 4 * 3 / 3,
     {0, 1, 0},
     true,
     static_cast<float>(std::cos(kPi / 16)) - 1e-4f},
    {"ball",
     [] {
       std::vector<Point2> arc;
       for (int i = 0; i <= 8; ++i)
         arc.push_back({static_cast<float>(std::sin(kPi * i / 8)),
                        static_cast<float>(-std::cos(kPi * i / 8))});
       return Lathe(arc, 16, true);
     },
     0,
     {0, 0, 0},
     true,
     0.9f},
    {"L",
     [] {
       return Extrude({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 4}, {0, 4}}, 2);
     },
     (3 + 3) * 2,
     {0.5f, 0.5f, 1},
     false,
     0.999f},
    {"L drawn clockwise",
     [] {
       return Extrude({{0, 4}, {1, 4}, {1, 1}, {3, 1}, {3, 0}, {0, 0}}, 2);
     },
     (3 + 3) * 2,
     {0.5f, 0.5f, 1},
     false,
     0.999f},
    {"mirrored, turned and stretched",
     [] {
       return Moved(Turned(Scaled(Extrude({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 4}, {0, 4}}, 2),
                                  {-1, 2, 0.5f}),
                           Axis::kY, 0.125f),
                    {10, 0, 0});
     },
     (3 + 3) * 2 * 1,
     {0, 0, 0},
     false,
     0.999f},
};

TEST(MkdataMesh, ShapesAreClosedSolidsThatFaceOut) {
  for (const Solid& solid : kSolids) {
    SCOPED_TRACE(solid.name);
    const Surface surface = solid.make();
    EXPECT_TRUE(IsClosed(surface));
    const double volume = Volume(surface);
    EXPECT_GT(volume, 0);
    if (solid.volume > 0) {
      EXPECT_NEAR(volume, solid.volume, 1e-4 * solid.volume);
    }
    ExpectNormalsFollowFaces(surface, solid.agreement);
    for (const Vertex& vertex : surface.vertices)
      EXPECT_TRUE(!solid.convex || Dot(vertex.normal, vertex.position - solid.centre) > 0);
  }
}

TEST(MkdataMesh, TheFacesTowardTheViewerAreTheDriversFront) {
  // The rasteriser keeps, under its usual culling, the triangles whose screen corners run
  // anticlockwise: x1 * y2 - x2 * y1 < 0 with y down the screen.
  const Surface box = Turned(Moved(Box({-1, -1, -1}, {1, 1, 1}), {0, 0, 0}), Axis::kY, 0.1f);
  const VECTOR3 ahead = {0.3f, 0.2f, 6};
  int seen = 0, hidden = 0;
  for (const Triangle& t : box.triangles) {
    const auto [x0, y0] = OnScreen(box.vertices[t[0]].position + ahead);
    const auto [x1, y1] = OnScreen(box.vertices[t[1]].position + ahead);
    const auto [x2, y2] = OnScreen(box.vertices[t[2]].position + ahead);
    const double clockwise_area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    const VECTOR3 to_viewer = (box.vertices[t[0]].position + ahead) * -1;
    const bool facing = Dot(box.vertices[t[0]].normal, to_viewer) > 0;
    EXPECT_EQ(clockwise_area < 0, facing);
    (facing ? seen : hidden)++;
  }
  EXPECT_GT(seen, 0);
  EXPECT_GT(hidden, 0);
}

TEST(MkdataMesh, APanelFacesWhereItsAcrossAndUpShowIt) {
  const Surface panel = Panel({0, 0, 5}, {2, 0, 0}, {0, 1, 0});
  EXPECT_FALSE(IsClosed(panel));
  EXPECT_EQ(panel.vertices[0].normal, (VECTOR3{0, 0, -1}));
  ExpectNormalsFollowFaces(panel, 0.999f);
  // The texture lies upright: its top row (v = 0) on the top edge.
  for (const Vertex& vertex : panel.vertices) EXPECT_EQ(vertex.v == 0, vertex.position.y == 1);
}

TEST(MkdataMesh, SmoothingSharesOneNormalAtEachPlace) {
  Surface box = Box({0, 0, 0}, {1, 1, 1});
  SmoothNormals(box);
  for (const Vertex& vertex : box.vertices) {
    const VECTOR3 corner = vertex.position * 2 - VECTOR3{1, 1, 1};
    EXPECT_NEAR(Dot(vertex.normal, corner * (1 / std::sqrt(3.0f))), 1, 1e-5);
  }
}

TEST(MkdataMesh, SurfacesJoinIntoAPieceNumberedAnew) {
  Piece piece{"boards", {}, {}, {}, {{"obbc", {}, {}, {}}}};
  AddSurface(piece, piece.parts[0], Painted(Panel({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 0xFF102030));
  AddSurface(piece, piece.parts[0], Joined({Panel({2, 0, 0}, {1, 0, 0}, {0, 1, 0})}));
  ASSERT_EQ(piece.vertices.size(), 8u);
  EXPECT_EQ(piece.vertices[3].colour, 0xFF102030u);
  EXPECT_EQ(piece.vertices[4].colour, 0xFFFFFFFFu);
  EXPECT_EQ(piece.parts[0].triangles[2], (Triangle{4, 5, 6}));
}

TEST(MkdataMesh, OutlinesThatCannotBeCutAreRefused) {
  const std::pair<std::function<void()>, const char*> refusals[] = {
      {[] {
         Triangulate({{0, 0}, {4, 4}, {4, 0}, {0, 2}});
       },
       "the outline crosses itself"},
      {[] {
         Extrude({{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}, 1);
       },
       "the outline crosses itself"},
      {[] {
         Triangulate({{0, 0}, {1, 1}, {2, 2}});
       },
       "the outline has no area"},
      {[] {
         Lathe({{1, 0}}, 8, false);
       },
       "a profile of 2 points or more"},
      {[] { Cylinder(1, 0, 1, 2); }, "3 sides or more"},
  };
  for (const auto& [make, message] : refusals)
    EXPECT_THAT(make, ThrowsMessage<Error>(HasSubstr(message)));
}

}  // namespace
}  // namespace mkdata
