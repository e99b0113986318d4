#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <set>
#include <span>
#include <vector>

#include "support/runtime.h"
#include "vaun/geom/camera.h"
#include "vaun/geom/clip.h"
#include "vaun/geom/geom.h"
#include "vaun/geom/maths.h"

namespace {

using namespace clip;
using namespace geom;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr double kTurn = 2 * std::numbers::pi;

MATCHER_P(IsNear, point, "") { return VECTOR_distance(arg, point) < 1e-4f; }

TEST(Maths, SinesFollowTheCircle) {
  for (int fine = -70000; fine < 70000; fine += 7) {
    int sin, cos;
    MATH_finesincos(fine, &sin, &cos);
    ASSERT_NEAR(sin, 65536 * std::sin(fine * kTurn / 65536), 4) << fine;
    ASSERT_NEAR(MATH_cosfine(fine), 65536 * std::cos(fine * kTurn / 65536), 4) << fine;
    ASSERT_NEAR(cos, MATH_cosfine(fine), 2) << fine;
  }
  EXPECT_EQ(MATH_sin(-256), -65536);
  EXPECT_EQ(MATH_sin(105), 39361);  // one below the true value
  EXPECT_EQ(MATH_cos(INT_MAX), MATH_cos(-1));
}

TEST(Maths, ArctangentsFindEveryDirection) {
  for (const double radius : {5000.0, 2e9}) {
    for (int angle = -511; angle < 512; ++angle) {
      const int x = std::lround(radius * std::cos(angle * kTurn / 1024));
      const int y = std::lround(radius * std::sin(angle * kTurn / 1024));
      ASSERT_NEAR(MATH_atan2i(y, x), angle, 1);
      ASSERT_NEAR(MATH_atan2fix(y, x), angle * 64, 3);
      ASSERT_NEAR(MATH_length2d(x, y), radius, radius / 200);
    }
  }
  EXPECT_THAT((std::array{MATH_atan2i(0, 0), MATH_atan2i(1, -1), MATH_atan2i(-1, -1),
                          MATH_atan2i(0, INT_MIN), MATH_atan2fix(0, 0)}),
              ElementsAre(128, 384, -384, 512, 0x2000));
}

TEST(Maths, RootsAndQuotientsAreExact) {
  for (uint32_t root = 1; root < 65536; ++root) {
    ASSERT_EQ(MATH_isqrt(root * root), root);
    ASSERT_EQ(MATH_isqrt(root * root - 1), root - 1);
  }
  EXPECT_EQ(MATH_isqrt(0xFFFFFFFF), 65535u);
  EXPECT_EQ(MATH_fixdiv(-7, 2), -229376);
  EXPECT_EQ(MATH_fixdiv(1, 3), 21845);
  EXPECT_EQ(MATH_fixdivparts(1, 3).remainder, 1);
}

TEST(Matrices, RotationsAgreeAndComposeInOrder) {
  const std::pair<VECTOR3, void (*)(MATRIX3*, float)> axes[] = {{{2, 0, 0}, MATRIX_setrotatex},
                                                                {{0, 2, 0}, MATRIX_setrotatey},
                                                                {{0, 0, 2}, MATRIX_setrotatez}};
  const VECTOR3 point = {1, 2, 3};
  MATRIX3 a, b;
  for (const auto& [axis, set] : axes) {
    set(&a, 0.1f);
    MATRIX_axisangle(axis, 0.1f, &b);
    EXPECT_THAT(point * a, IsNear(point * b));
  }
  MATRIX_setrotatez(&a, 0.25f);
  EXPECT_THAT(point * a, IsNear(VECTOR3{-2, 1, 3}));

  MATRIX_setrotatex(&b, 0.25f);
  MATRIX_transform3(b, a, &b);
  MATRIX_rotatex(a, 0.25f, &a);
  EXPECT_THAT(point * a, IsNear(VECTOR3{3, 1, 2}));
  EXPECT_THAT(point * b, IsNear(VECTOR3{3, 1, 2}));
  MATRIX_transpose(a, &b);
  EXPECT_THAT(point * a * b, IsNear(point));
  MATRIX_axisangle({}, 0, &a);
  EXPECT_EQ(a, kIdentityMatrix);
}

TEST(Vectors, ParallelOnesHaveAnAngle) {
  for (int i = 1; i < 200; ++i) {
    const VECTOR3 v = {i * 0.1f, 1.7f, 3.f / i};
    ASSERT_NEAR(VECTOR_angle(v, v), 0, 2e-4);
    ASSERT_NEAR(VECTOR_angle(v, v * -3), 0.5, 2e-4);
  }
}

// Sees through a square of 201 pixels, 45 degrees to each side, and keeps what is submitted.
class Pipeline : public RuntimeTest {
 protected:
  Pipeline() {
    CAMERA_set(0, 0, 201, 201, 1, 101, 0.125f, 0.125f);
    CLIP_setmode(kColour);
    CLIP_setflags(kDepthFromRhw);
    GEOM_setvertexformat(0);
    GEOM_setrotation(nullptr);
    GEOM_settranslation(nullptr);
    GEOM_setoutcodes(codes);
    GEOM_setstride(0);
    drawn.clear();
    meshes.clear();
    GEOM_setdrawhooks({
        .drawquad =
            [](auto a, auto b, auto c, auto d) {
              drawn.insert(drawn.end(), {*a, *b, *c, *d});
            },
        .drawtri =
            [](auto a, auto b, auto c) {
              drawn.insert(drawn.end(), {*a, *b, *c});
            },
        .drawtrimesh =
            [](int count, const BRAXELVERTEX* vertices, const int* indices) {
              meshes.push_back(count);
              for (int i = 0; i < 3 * count; ++i) drawn.push_back(vertices[indices[i]]);
            },
        .drawline =
            [](auto a, auto b) {
              drawn.insert(drawn.end(), {*a, *b});
            },
    });
  }

  ~Pipeline() override {
    GEOM_setdrawhooks({});
    GEOM_setoutcodes(nullptr);
  }

  static BRAXELVERTEX Seen(VECTOR3 point, uint32_t colour = 0, float u = 0) {
    BRAXELVERTEX vertex = {.colour = colour, .u = u};
    GEOM_draw(kProject, 1, &point, &vertex);
    return vertex;
  }

  static BRAXELVERTEX Flat(float x, float y, uint32_t colour = 0) {
    return {x, y, 0.1f, 0.5f, colour};
  }

  static void Triangle(BRAXELVERTEX a, BRAXELVERTEX b, BRAXELVERTEX c) {
    CLIP_drawtriangleverts(&a, &b, &c);
  }

  static float DrawnArea() {
    float twice = 0;
    for (size_t i = 0; i < drawn.size(); i += 3) {
      const BRAXELVERTEX* v = &drawn[i];
      twice += (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
    }
    return twice / 2;
  }

  uint8_t codes[8] = {};
  static inline std::vector<BRAXELVERTEX> drawn;
  static inline std::vector<int> meshes;
};

TEST_F(Pipeline, RotatesTranslatesAndProjects) {
  MATRIX3 rotation;
  MATRIX_setrotatez(&rotation, 0.25f);
  const VECTOR3 ahead = {0, 0, 11};
  const VECTOR3 points[] = {{5.5f, 0, 0}, {0, 22, 0}, {0, 0, -11}, {0, 0, -12}, {0, 0, 95}};
  BRAXELVERTEX out[5] = {{.colour = 7}};
  GEOM_setrotation(&rotation);
  EXPECT_EQ(GEOM_draw(kToScreen | kKeepView | kIndexed, 1, points, out), kRotate | kProject);

  GEOM_settranslation(&ahead);
  GEOM_draw(kToScreen | kOutcodes, 5, points, out);
  EXPECT_THAT((VECTOR3{out[0].x, out[0].y, out[0].z}), IsNear(VECTOR3{99.5f, 49.5f, 0.1f}));
  EXPECT_EQ(out[0].colour, 7u);
  EXPECT_EQ(out[2].rhw, 10000);
  EXPECT_THAT(std::span(codes, 5), ElementsAre(0, kLeft, kNear, 0x3D, kFar));
  EXPECT_EQ(GEOM_andcodes, 0);
  EXPECT_EQ(GEOM_orcodes, 0x3F);

  VECTOR3 direction;
  GEOM_unproject(out[0].x, out[0].y, &direction);
  EXPECT_THAT(direction, IsNear(VECTOR3{0, 0.5f, 1}));
}

TEST_F(Pipeline, IndexesAndReplicates) {
  const VECTOR3 points[] = {{0, 0, 2}, {0, 0, 4}, {90, 0, 8}};
  BRAXELVERTEX out[3] = {}, copies[4] = {};
  VECTOR3 view[3] = {};
  const int only = 1;
  GEOM_setindexlist(&only);
  GEOM_setviewarray(view);
  GEOM_draw(kIndexed | kProject | kKeepView, 1, points, out);
  GEOM_setindexlist(nullptr);
  GEOM_setviewarray(nullptr);
  EXPECT_THAT((std::array{out[0].rhw, out[1].rhw, view[0].z, view[1].z}),
              ElementsAre(0, 0.25f, 0, 4));

  const int counts[] = {2, 0, 1};
  uint8_t copy_codes[4] = {9, 9, 9, 9};
  GEOM_setrepcounts(counts);
  GEOM_setrepdest(copies);
  const uint32_t flags = kProject | kOutcodes | kReplicate;
  EXPECT_EQ(GEOM_draw(flags, 3, points, out), kProject | kOutcodes);
  GEOM_setrepoutcodes(copy_codes);
  EXPECT_EQ(GEOM_draw(flags, 3, points, out), flags);
  EXPECT_THAT((std::array{copies[0].rhw, copies[1].rhw, copies[2].rhw, copies[3].rhw}),
              ElementsAre(0.5f, 0.5f, 0.125f, 0));
  EXPECT_THAT(copy_codes, ElementsAre(0, 0, kRight, 9));
}

TEST_F(Pipeline, ReplicatesOnlyThePointsThatHaveCopies) {
  // Whole runs of four without copies, a count below zero, and a short last run.
  constexpr int kPoints = 9;
  const int counts[kPoints] = {0, 0, 0, 0, 0, -1, 0, 2, 1};
  VECTOR3 points[kPoints];
  for (int i = 0; i < kPoints; ++i) points[i] = {0, 0, float(i + 1)};
  BRAXELVERTEX out[kPoints] = {}, copies[4] = {};
  GEOM_setrepcounts(counts);
  GEOM_setrepdest(copies);
  GEOM_draw(kProject | kReplicate, kPoints, points, out);
  GEOM_setrepcounts(nullptr);
  GEOM_setrepdest(nullptr);
  EXPECT_THAT((std::array{copies[0].rhw, copies[1].rhw, copies[2].rhw, copies[3].rhw}),
              ElementsAre(1 / 8.0f, 1 / 8.0f, 1 / 9.0f, 0));
}

// The screen vertex of a point, worked out one field at a time.
BRAXELVERTEX OnScreen(VECTOR3 point, const MATRIX3* rotation, const VECTOR3& translation) {
  if (rotation) point = point * *rotation;
  point = point + translation;
  const PROJECTION& view = g_projection;
  const float rhw = point.z == 0 ? 10000 : 1 / point.z;
  return {point.x * view.scalex * rhw + view.centrex, view.centrey - point.y * view.scaley * rhw,
          (point.z - view.znear) * view.zscale, rhw};
}

std::array<uint32_t, 4> Bits(const BRAXELVERTEX& v) {
  return {std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y), std::bit_cast<uint32_t>(v.z),
          std::bit_cast<uint32_t>(v.rhw)};
}

// Many points at once, in any order, come out as each would alone, and so do their codes.
TEST_F(Pipeline, ALongDrawGivesEachPointItsOwnVertexAndCode) {
  std::mt19937 random(17);
  std::uniform_real_distribution<float> spread(-150, 150);
  constexpr int kCount = 103;
  std::vector<VECTOR3> points(kCount);
  for (VECTOR3& p : points) p = {spread(random), spread(random), spread(random)};
  points[5] = {1, 2, -40};  // at the eye once translated
  points[6] = {-0.0f, 0, -40.5f};
  MATRIX3 turned;
  MATRIX_axisangle({1, 2, 3}, 0.1f, &turned);
  const VECTOR3 ahead = {3, -1, 40};
  std::vector<int> order(kCount / 2);
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i * 37 % kCount);
  GEOM_settranslation(&ahead);
  std::vector<uint8_t> codes(kCount);
  GEOM_setoutcodes(codes.data());
  for (const MATRIX3* rotation : std::array<const MATRIX3*, 2>{&turned, nullptr}) {
    for (const bool indexed : {false, true}) {
      GEOM_setrotation(rotation);
      GEOM_setindexlist(indexed ? order.data() : nullptr);
      std::vector<BRAXELVERTEX> out(kCount, BRAXELVERTEX{.colour = 7});
      std::fill(codes.begin(), codes.end(), 0xEE);
      const int drawn = indexed ? int(order.size()) : kCount;
      GEOM_draw(kToScreen | kOutcodes | kIndexed, drawn, points.data(), out.data());
      uint8_t all = 0xFF, any = 0;
      for (int n = 0; n < drawn; ++n) {
        const int i = indexed ? order[size_t(n)] : n;
        ASSERT_EQ(Bits(out[size_t(i)]), Bits(OnScreen(points[size_t(i)], rotation, ahead))) << i;
        ASSERT_EQ(codes[size_t(i)], CLIP_outcode(&out[size_t(i)])) << i;
        all &= codes[size_t(i)];
        any |= codes[size_t(i)];
      }
      EXPECT_EQ(GEOM_andcodes, all);
      EXPECT_EQ(GEOM_orcodes, any);
      const auto untouched = [&](const BRAXELVERTEX& v) { return v.colour == 7 && v.rhw == 0; };
      EXPECT_EQ(std::count_if(out.begin(), out.end(), untouched), kCount - drawn);
      EXPECT_EQ(std::count(codes.begin(), codes.end(), 0xEE), kCount - drawn);
      EXPECT_NE(any, 0);
    }
  }
  GEOM_setindexlist(nullptr);
}

// Points of records of any size, the last of them at the very end of its buffer, come out as each
// would alone: no point is read beyond its own twelve bytes where no record follows.
TEST_F(Pipeline, PointsOfAnyStrideAreReadWithinTheirRecords) {
  const VECTOR3 ahead = {3, -1, 40};
  GEOM_settranslation(&ahead);
  constexpr int kCount = 8;
  for (const int stride : {12, 16, 20}) {
    std::vector<std::byte> records(size_t((kCount - 1) * stride) + sizeof(VECTOR3));
    std::vector<VECTOR3> points;
    for (int i = 0; i < kCount; ++i) {
      points.push_back({float(7 * i - 20), float(5 - i), float(i)});
      std::memcpy(records.data() + i * stride, &points.back(), sizeof(VECTOR3));
    }
    std::vector<BRAXELVERTEX> out(kCount);
    GEOM_setinstride(stride);
    GEOM_draw(kToScreen | kOutcodes, kCount, records.data(), out.data());
    for (int i = 0; i < kCount; ++i) {
      ASSERT_EQ(Bits(out[size_t(i)]), Bits(OnScreen(points[size_t(i)], nullptr, ahead)))
          << stride << " " << i;
      ASSERT_EQ(codes[i], CLIP_outcode(&out[size_t(i)])) << stride << " " << i;
    }
  }
  GEOM_setinstride(0);
}

// Drawn by runs, the points of a run wholly beyond one side of the view are left as they were and
// take a code of that side, which every one of them has; every other run is drawn as at once.
TEST_F(Pipeline, RunsWhollyBeyondOneSideAreLeftOutWithTheirSideAsCode) {
  constexpr int kRun = 8;
  std::mt19937 random(29);
  std::uniform_real_distribution<float> jitter(-2, 2);
  // In view, far to the left, across the right edge, behind the eye, half left and half right,
  // and a short last run beyond the far plane.
  const std::array<std::array<float, 2>, 6> reaches = {
      {{0, 0}, {-1000, -1000}, {-3, 1000}, {0, 0}, {-1000, 1000}, {0, 0}}};
  const float depths[] = {0, 0, 0, -100, 0, 500};
  std::vector<VECTOR3> points;
  for (size_t r = 0; r < reaches.size(); ++r) {
    for (int i = 0; i < (r + 1 < reaches.size() ? kRun : 5); ++i) {
      const float x = reaches[r][0] + (reaches[r][1] - reaches[r][0]) * float(i % 2);
      points.push_back({x + jitter(random), jitter(random), depths[r] + jitter(random)});
    }
  }
  const int count = int(points.size());
  std::vector<VECTOR3> boxes(8 * reaches.size());
  GEOM_boundruns(count, points.data(), kRun, boxes.data());
  const VECTOR3 ahead = {1, -1, 40};
  MATRIX3 turned;
  MATRIX_axisangle({0, 1, 0}, 0.01f, &turned);
  GEOM_settranslation(&ahead);
  for (const MATRIX3* rotation : std::array<const MATRIX3*, 2>{&turned, nullptr}) {
    GEOM_setrotation(rotation);
    std::vector<uint8_t> whole(size_t(count) + 1, 0xEE), runs(whole);
    std::vector<BRAXELVERTEX> at_once(points.size()), by_runs(points.size(), {.colour = 7});
    GEOM_setoutcodes(whole.data());
    GEOM_draw(kToScreen | kOutcodes, count, points.data(), at_once.data());
    GEOM_setoutcodes(runs.data());
    GEOM_drawruns(count, points.data(), by_runs.data(), kRun, boxes.data());
    std::vector<int> left_out;
    uint8_t all = 0xFF, any = 0;
    for (int i = 0; i < count; ++i) {
      const size_t n = size_t(i);
      all &= runs[n];
      any |= runs[n];
      if (by_runs[n].colour == 7 && by_runs[n].rhw == 0) {
        if (i % kRun == 0) left_out.push_back(i / kRun);
        ASSERT_NE(runs[n], 0) << i;
        ASSERT_EQ(runs[n] & ~whole[n], 0) << i;
        ASSERT_EQ(runs[n], runs[n / kRun * kRun]) << i;
      } else {
        ASSERT_EQ(Bits(by_runs[n]), Bits(at_once[n])) << i;
        ASSERT_EQ(runs[n], whole[n]) << i;
      }
    }
    EXPECT_THAT(left_out, ElementsAre(1, 3, 5));
    EXPECT_EQ(runs[size_t(count)], 0xEE);
    EXPECT_EQ(GEOM_andcodes, all);
    EXPECT_EQ(GEOM_orcodes, any);
  }
  GEOM_setoutcodes(codes);
}

// Points projected together land where each lands alone, across several batches and a short one.
TEST_F(Pipeline, PointsProjectedTogetherLandAsEachAlone) {
  std::mt19937 random(23);
  std::uniform_real_distribution<float> spread(-150, 150);
  std::vector<VECTOR3> points(71);
  for (VECTOR3& p : points) p = {spread(random), spread(random), spread(random)};
  points[3] = {4, 5, 0};  // in the plane of the eye
  std::vector<float> x(points.size()), y(points.size()), heights(points.size());
  GEOM_setinstride(16);  // the call reads its points as they are packed, whatever was set
  GEOM_projectpoints(int(points.size()), points.data(), x.data(), y.data());
  GEOM_projectpoints(int(points.size()), points.data(), nullptr, heights.data());
  GEOM_setinstride(0);
  for (size_t i = 0; i < points.size(); ++i) {
    float alone_x, alone_y;
    GEOM_projectpoint(points[i], &alone_x, &alone_y, nullptr, nullptr, nullptr);
    ASSERT_EQ(std::bit_cast<uint32_t>(x[i]), std::bit_cast<uint32_t>(alone_x)) << i;
    ASSERT_EQ(std::bit_cast<uint32_t>(y[i]), std::bit_cast<uint32_t>(alone_y)) << i;
    ASSERT_EQ(std::bit_cast<uint32_t>(heights[i]), std::bit_cast<uint32_t>(alone_y)) << i;
  }
}

// Codes made for vertices already on the screen follow the clipper's, whatever the bits.
TEST_F(Pipeline, CodesOfScreenVerticesAgreeWithTheClipperForAnyBits) {
  std::mt19937 random(5);
  const float special[] = {0.0f,  -0.0f, 1.0f,      -1.0f, 200.0f, 201.0f, 0.5f,
                           1e-9f, 1e30f, -INFINITY, NAN,   -NAN,   101.0f};
  std::uniform_int_distribution<size_t> pick(0, std::size(special) - 1);
  std::vector<BRAXELVERTEX> vertices(4 * 250 + 1);
  for (BRAXELVERTEX& v : vertices) {
    float* fields[] = {&v.x, &v.y, &v.z, &v.rhw};
    for (float* f : fields) *f = random() % 3 ? special[pick(random)] : float(random() % 300) - 50;
  }
  std::vector<uint8_t> codes(vertices.size());
  GEOM_setoutcodes(codes.data());
  GEOM_draw(kOutcodes, int(vertices.size()), vertices.data(), vertices.data());
  std::set<uint8_t> seen;
  for (size_t i = 0; i < vertices.size(); ++i) {
    ASSERT_EQ(codes[i], CLIP_outcode(&vertices[i])) << i;
    seen.insert(codes[i]);
  }
  EXPECT_GT(seen.size(), 20u);
}

TEST_F(Pipeline, TestsVisibilityAndKeepsTheOutcodeArray) {
  VECTOR3 box[8];
  for (int i = 0; i < 8; ++i) box[i] = {i & 1 ? 2.f : -2.f, i & 2 ? 2.f : -2.f, i & 4 ? 2.f : -2.f};
  const int faces[] = {0, 1, 3, 2, 4, 5, 7, 6, 0, 1, 5, 4, 2, 3, 7, 6, 0, 2, 6, 4, 1, 3, 7, 5};
  const std::pair<VECTOR3, int> cases[] = {
      {{0, 0, 20}, kInside},   {{20, 0, 20}, kCrossing}, {{0, 0, 0.5f}, kCrossing},
      {{0, 0, -20}, kOutside}, {{0, -30, 20}, kOutside}, {{0, 0, 200}, kOutside},
  };
  for (const auto& [place, visibility] : cases) {
    GEOM_settranslation(&place);
    EXPECT_EQ(GEOM_classifypoints(8, box), visibility) << place.z;
    EXPECT_EQ(GEOM_boxvisible(8, box, 6, faces), visibility) << place.z;
    EXPECT_EQ(GEOM_spherevisible({}, 3), visibility != kOutside) << place.z;
  }
  EXPECT_EQ(GEOM_setoutcodes(nullptr), codes);
  EXPECT_THAT(drawn, IsEmpty());
}

TEST_F(Pipeline, CutsToTheViewportAndKeepsTheWinding) {
  Triangle(Flat(-500, -500), Flat(2000, -500), Flat(-500, 2000));
  EXPECT_NEAR(DrawnArea(), 201 * 201, 0.1);
  drawn.clear();
  Triangle(Flat(-5, 0), Flat(-1, 50), Flat(-9, 90));
  Triangle(Flat(-50, 20), Flat(20, -50), Flat(-50, -50));  // passes by the corner
  EXPECT_THAT(drawn, IsEmpty());
}

TEST_F(Pipeline, AnEdgeFromBehindTheEyeIsCutWhereItMeetsTheNearPlane) {
  // Blue and u both grow in step with depth.
  Triangle(Seen({0, -0.5f, -3}, 0, 0), Seen({-0.5f, -0.5f, 5}, 200, 8),
           Seen({0.5f, -0.5f, 5}, 200, 8));
  ASSERT_THAT(meshes, ElementsAre(2));
  for (const BRAXELVERTEX& vertex : drawn) {
    const float depth = 1 / vertex.rhw;
    EXPECT_EQ(CLIP_outcode(&vertex), 0);
    EXPECT_NEAR(vertex.u, depth + 3, 1e-4);
    EXPECT_NEAR(vertex.colour, 25 * (depth + 3), 1);
    EXPECT_NEAR(vertex.y, 99.5 + 50 / depth, 1e-3);
  }
}

TEST_F(Pipeline, AnEdgeMayCrossBothDepthPlanes) {
  Triangle(Seen({0, -0.2f, 0.5f}), Seen({-20, -0.2f, 400}), Seen({20, -0.2f, 400}));
  ASSERT_THAT(meshes, ElementsAre(2));
  for (const BRAXELVERTEX& vertex : drawn) {
    EXPECT_NEAR(std::abs(vertex.z - 0.5f), 0.5f, 1e-4);
    EXPECT_NEAR(vertex.y, 99.5 + 20 * vertex.rhw, 1e-3);
  }
}

TEST_F(Pipeline, EachModeHasItsColourRule) {
  const std::pair<int, uint32_t> cases[] = {
      {kFlat, 0xFF102000},  {kGrey, 0xFF7F7F7F},      {kColour, 0x80878F7F},
      {kAlpha, 0x80102000}, {kGreyAlpha, 0x807F7F7F},
  };
  for (const auto& [mode, colour] : cases) {
    drawn.clear();
    CLIP_setmode(mode);
    Triangle(Flat(10, 50, 0xFF102000), Flat(-10, 50, 0x00FFFFFF), Flat(10, 90));
    const auto made = std::ranges::find_if(drawn, [](auto& v) { return v.x == 0 && v.y == 50; });
    ASSERT_NE(made, drawn.end());
    EXPECT_EQ(made->colour, colour) << mode;
  }
  drawn.clear();
  CLIP_setmode(7);
  Triangle(Flat(10, 50), Flat(-10, 50), Flat(10, 90));
  EXPECT_THAT(drawn, IsEmpty());
  CLIP_setmode(kNearOnly);
  Triangle(Flat(10, 50), Flat(-10, 50), Flat(10, 90));
  EXPECT_EQ(drawn.at(1).x, -10);
}

TEST_F(Pipeline, CutsTheSecondTextureCoordinates) {
  const BRAXELVERTEX2 vertices[] = {
      {Flat(10, 50), 1, 0}, {Flat(-10, 50), 3, 0}, {Flat(10, 90), 1, 0}};
  const int indices[] = {0, 1, 2};
  codes[1] = kLeft;
  static std::vector<float> seconds;
  GEOM_setdrawhooks({.drawtrimesh = [](int count, const BRAXELVERTEX* made, const int* order) {
    for (int i = 0; i < 3 * count; ++i) {
      seconds.push_back(static_cast<const BRAXELVERTEX2*>(made)[order[i]].u2);
    }
  }});
  GEOM_setvertexformat(1);
  CLIP_drawtrianglelist(1, vertices, indices, codes);
  GEOM_setvertexformat(0);
  EXPECT_THAT(seconds, ElementsAre(1, 1, 2, 1, 2, 2));
}

TEST_F(Pipeline, BatchesWhatNeedsNoCutting) {
  const BRAXELVERTEX vertices[] = {Flat(10, 10), Flat(50, 10), Flat(10, 50), Flat(-10, 50)};
  codes[3] = kLeft;
  std::vector<int> indices;
  for (int i = 0; i < 700; ++i) indices.insert(indices.end(), {0, 1, 2});
  indices.insert(indices.end(), {0, 1, 3, 3, 3, 3});
  CLIP_drawtribatch(702, vertices, indices.data(), codes);
  EXPECT_THAT(meshes, ElementsAre(666, 2, 34));

  drawn.clear();
  const BRAXELVERTEX ribbon[] = {Flat(0, 0), Flat(10, 0), Flat(0, 10), Flat(10, 10)};
  const int strip[] = {0, 1, 2, 3};
  codes[3] = 0;
  CLIP_drawtrianglestrip(2, ribbon, strip, codes);
  EXPECT_EQ(DrawnArea(), 100);
}

TEST_F(Pipeline, WrongCodesAreReported) {
  const BRAXELVERTEX a = Flat(10, 10), b = Flat(50, 10), c = Flat(10, 50);
  CLIP_drawtrianglecodes(&a, &b, &c, 0, kRight, 0);
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr(" Vertex 1: debug and supplied flags")));
}

TEST_F(Pipeline, CutsLines) {
  const auto line = [](BRAXELVERTEX a, BRAXELVERTEX b) {
    drawn.clear();
    CLIP_drawline(&a, &b, CLIP_outcode(&a), CLIP_outcode(&b));
    std::vector<long> ends;
    for (const BRAXELVERTEX& end : drawn) ends.insert(ends.end(), {lround(end.x), lround(end.y)});
    return ends;
  };
  EXPECT_THAT(line(Flat(-20, 10), Flat(280, 310)), ElementsAre(0, 30, 171, 201));
  EXPECT_THAT(line(Flat(-20, 0), Flat(50, 0)), ElementsAre(0, 0, 50, 0));
  EXPECT_THAT(line(Flat(-50, 20), Flat(20, -50)), IsEmpty());
  EXPECT_THAT(line(Seen({0.305f, 0.205f, -4}), Seen({0.305f, 0.205f, 2})),
              ElementsAre(130, 79, 115, 89));
}

}  // namespace
