#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "game/render/model/model_draw.h"
#include "game/render/scene/state_sort.h"
#include "game/render/view.h"
#include "game/state/details.h"
#include "support/driver_test.h"
#include "vaun/geom/geom.h"

namespace {

using testing::ElementsAre;

// What reached the driver: the triangles in order, each by its first index, and what blended.
struct Submitted {
  std::vector<int> firsts;
  std::vector<intptr_t> additive;
  std::vector<uint32_t> alphas;  // of each triangle's first corner
};
Submitted g_submitted;

void RecordTriangles(int count, const BRAXELVERTEX* vertices, const int* indices) {
  for (int i = 0; i < count; ++i) {
    g_submitted.firsts.push_back(indices[3 * i]);
    g_submitted.alphas.push_back(vertices[indices[3 * i]].colour >> 24);
  }
  g_submitted.additive.push_back(RENDER_CachedState(braxel::kAdditive));
}

// Triangles facing the eye at the given depths, each of its own three vertices.
MODELPIECE TrianglesAt(const char* name, std::initializer_list<float> depths, char blend) {
  MODELPIECE piece{};
  std::strncpy(piece.name, name, sizeof piece.name);
  piece.vertexsets = 1;
  for (float depth : depths) {
    for (VECTOR3 corner : {VECTOR3{-10, 10, depth}, {10, 10, depth}, {0, -10, depth}}) {
      piece.positions.push_back(corner);
      piece.vertices.push_back({0, 0, 0, 0, 0xFF808080, 0, 0, 0});
    }
  }
  piece.vertexcount = static_cast<int>(piece.positions.size());
  piece.duplicates.assign(piece.vertexcount, 0);
  piece.clipflags.assign(piece.vertexcount, 0);
  for (int i = 0; i < 8; ++i) piece.box[i] = piece.positions[i % piece.vertexcount];
  MODELPART& part = piece.parts.emplace_back();
  part.tag[0] = blend;
  for (int i = 0; i < piece.vertexcount; ++i) part.triangles.push_back(i);
  return piece;
}

class ModelDrawTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    DISPLAYINFO.screen_width = 640;
    DISPLAYINFO.screen_height = 480;
    DETAILSVARS.additiveblending = 1;
    DETAILSVARS.resolution = kResolutionFull;
    View_SetFullScreen(kNormalFieldOfView);
    GEOM_setrotation(&kIdentityMatrix);
    GEOM_settranslation(&kOrigin);
    g_submitted = {};
    GEOM_setdrawhooks({.drawtrimesh = RecordTriangles});
  }
  void TearDown() override {
    GEOM_setdrawhooks({});
    DriverTest::TearDown();
  }

  static constexpr VECTOR3 kOrigin = {0, 0, 0};
};

TEST_P(ModelDrawTest, SortedPartsAreDrawnFarToNearAndTheirListKeepsThatOrder) {
  MODELPIECE piece = TrianglesAt("xxsx0", {300, 100, 500}, 'a');
  EXPECT_TRUE(MODEL_DrawEntry({.piece = &piece}));
  EXPECT_EQ(DEFER_Count(), 0);
  EXPECT_THAT(g_submitted.firsts, ElementsAre(6, 0, 3));
  EXPECT_THAT(piece.parts[0].triangles, ElementsAre(6, 7, 8, 0, 1, 2, 3, 4, 5));
}

TEST_P(ModelDrawTest, APiecesSortedPartsAreMergedFarToNearWithTheEarlierPartFirstOnATie) {
  // Seven triangles in three parts: the second part starts farther than the first and ends
  // between and beyond it, with one depth the same as the first's; the third is nearest of all.
  MODELPIECE piece = TrianglesAt("xxsx0", {300, 100, 400, 200, 100, 50, 20}, 'a');
  const std::vector<int32_t> all = piece.parts[0].triangles;
  piece.parts.resize(3, piece.parts[0]);
  piece.parts[0].triangles.assign(all.begin(), all.begin() + 6);
  piece.parts[1].triangles.assign(all.begin() + 6, all.begin() + 18);
  piece.parts[2].triangles.assign(all.begin() + 18, all.end());
  MODEL_DrawEntry({.piece = &piece});
  EXPECT_THAT(g_submitted.firsts, ElementsAre(6, 0, 9, 3, 12, 15, 18));
}

TEST_P(ModelDrawTest, AnyNumberOfDeferredPrimitivesIsDrawn) {
  std::initializer_list<float> one = {200};
  MODELPIECE piece = TrianglesAt("xxsx0", one, 't');
  // 2500 copies of the triangle, each a little nearer than the one before.
  MODELPART& part = piece.parts[0];
  part.triangles.clear();
  for (int i = 0; i < 2500; ++i) part.triangles.insert(part.triangles.end(), {0, 1, 2});
  MODEL_DrawEntry({.piece = &piece});
  EXPECT_EQ(g_submitted.firsts.size(), 2500u);
}

TEST_P(ModelDrawTest, PiecesNeverDrawnOrHiddenSubmitNothing) {
  MODELPIECE never = TrianglesAt("xxxx9", {100}, 'o');
  MODELPIECE hidden = TrianglesAt("xxxx0", {100}, 'o');
  hidden.flags |= model::kHidden;
  MODELPIECE behind = TrianglesAt("xxxx0", {-100}, 'o');
  for (MODELPIECE* piece : {&never, &hidden, &behind})
    EXPECT_FALSE(MODEL_DrawEntry({.piece = piece})) << piece->name;
  EXPECT_TRUE(g_submitted.firsts.empty());
}

TEST_P(ModelDrawTest, AReflectedOpaquePartIsAddedAndFaintUntilDrawnUpright) {
  MODELPIECE piece = TrianglesAt("xxxx0", {100}, 'o');
  MODEL_DrawEntry({.piece = &piece, .reflection = true});
  EXPECT_THAT(g_submitted.additive, ElementsAre(1));
  EXPECT_EQ(piece.vertices[0].colour >> 24, 0x40u);
  EXPECT_EQ(RENDER_CachedState(braxel::kAdditive), 0);
  MODEL_DrawEntry({.piece = &piece});
  EXPECT_THAT(g_submitted.additive, ElementsAre(1, 0));
  EXPECT_EQ(piece.vertices[0].colour, 0xFF808080u);
}

// The card's state sort draws the boards upright after their image in the floor, without
// transforming them through the model's own draw.
TEST_P(ModelDrawTest, APieceDrawnMirroredIsDrawnSolidByTheStateSort) {
  MODELPIECE piece = TrianglesAt("xxxx1", {100}, 'o');
  View_LookThrough({kIdentityMatrix, kOrigin});  // the view that the state sort loads
  StateSort_Build(&piece, nullptr);
  MODEL_DrawEntry({.piece = &piece, .reflection = true});
  StateSort_DrawPass(kPassFloor);
  StateSort_DrawPass(kPassNormal);
  StateSort_Clear();
  EXPECT_THAT(g_submitted.alphas, ElementsAre(0x40u, 0xFFu));
}

// A piece with a reflected copy: the card draws the copy, the software driver the first set,
// seen through as the copy's alpha has it, half as strong.
TEST_P(ModelDrawTest, ASoftwareReflectionFadesAsItsCopySays) {
  MODELPIECE piece = TrianglesAt("xxxa0", {100}, 'o');
  const int total = piece.VertexTotal();
  piece.vertexsets = 2;
  piece.vertices.resize(2 * total);
  for (int i = 0; i < total; ++i) piece.vertices[total + i].colour = (i ? 0x20u : 0x80u) << 24;
  MODEL_DrawEntry({.piece = &piece, .reflection = true});
  const uint32_t first = piece.vertices[0].colour >> 24, second = piece.vertices[1].colour >> 24;
  if (g_bSoftDriver) {
    EXPECT_EQ(first, 0x40u);
    EXPECT_EQ(second, 0x10u);
  } else {
    EXPECT_EQ(first, 0xFFu) << "the card draws the copy";
  }
  MODEL_DrawEntry({.piece = &piece});
  EXPECT_EQ(piece.vertices[1].colour >> 24, 0xFFu);
}

TEST_P(ModelDrawTest, DepthFadesAlphaBetweenItsTwoDistances) {
  const float scale = View_DetailScale();
  BRAXELVERTEX vertices[4] = {};
  const float depths[] = {0.01f, 0.02f, 0.03f, 0.05f};
  for (int i = 0; i < 4; ++i) vertices[i].z = depths[i] * scale;
  EXPECT_TRUE(MODEL_FadeByDepth(4, vertices, 0.01f, 0.03f));
  EXPECT_EQ(vertices[0].colour, 0xFFFFFFFFu);
  EXPECT_EQ(vertices[1].colour, 0x80FFFFFFu);
  EXPECT_EQ(vertices[2].colour, 0x00FFFFFFu);
  EXPECT_FALSE(MODEL_FadeByDepth(2, vertices + 2, 0.01f, 0.03f));
}

// A piece of quads at a depth of 100, each from its left x to its right x, its two left corners
// first; the corners of quad k are vertices 4k + shift on, round the piece. A vertex not yet
// transformed lies at x 12345.
MODELPIECE QuadsAcross(const std::vector<std::array<float, 2>>& spans, int shift) {
  MODELPIECE piece{};
  std::strncpy(piece.name, "xxxx3", sizeof piece.name);
  piece.vertexsets = 1;
  piece.vertexcount = 4 * static_cast<int>(spans.size());
  piece.positions.resize(size_t(piece.vertexcount));
  piece.vertices.assign(size_t(piece.vertexcount), {12345, 0, 0, 1, 0xFF808080, 0, 0, 0});
  piece.duplicates.assign(size_t(piece.vertexcount), 0);
  piece.clipflags.assign(size_t(piece.vertexcount), 0);
  MODELPART& part = piece.parts.emplace_back();
  part.tag[0] = 'o';
  for (size_t k = 0; k < spans.size(); ++k) {
    const auto [left, right] = spans[k];
    const VECTOR3 corners[] = {
        {left, 10, 100}, {left, -10, 100}, {right, -10, 100}, {right, 10, 100}};
    for (int c = 0; c < 4; ++c) {
      const int at = (4 * int(k) + c + shift) % piece.vertexcount;
      piece.positions[size_t(at)] = corners[c];
      part.quads.push_back(at);
    }
  }
  for (int i = 0; i < 8; ++i) piece.box[i] = {i & 1 ? 3000.f : -3000.f, i & 2 ? 10.f : -10.f, 100};
  return piece;
}

std::vector<BRAXELVERTEX> g_drawnCorners;

// The stands' many quads are transformed by runs of vertices, and a run wholly beyond one side is
// left out; a quad drawn never takes a vertex that was left out, even one whose corners lie in two
// runs.
TEST_P(ModelDrawTest, AQuadDrawnTakesOnlyTransformedVertices) {
  GEOM_setdrawhooks({
      .drawquad =
          [](auto a, auto b, auto c, auto d) {
            g_drawnCorners.insert(g_drawnCorners.end(), {*a, *b, *c, *d});
          },
      .drawtrimesh =
          [](int count, const BRAXELVERTEX* vertices, const int* indices) {
            for (int i = 0; i < 3 * count; ++i) g_drawnCorners.push_back(vertices[indices[i]]);
          },
  });
  constexpr float kFar = -3000;
  for (const int shift : {0, 2}) {
    // Far to the left, one quad across the left edge, then quads in view.
    std::vector<std::array<float, 2>> spans(16, {kFar, kFar + 20});
    spans[7] = {kFar, 0};
    spans.resize(48, {-5, 5});
    if (shift == 0) spans[7] = {kFar, kFar + 20};
    spans.back() = {kFar, kFar + 20};
    MODELPIECE piece = QuadsAcross(spans, shift);
    g_drawnCorners.clear();
    EXPECT_TRUE(MODEL_DrawEntry({.piece = &piece}));
    EXPECT_GE(g_drawnCorners.size(), 31u * 4) << shift;
    for (const BRAXELVERTEX& corner : g_drawnCorners) ASSERT_NE(corner.x, 12345) << shift;
    if (shift == 0) {
      // The quads far to the left, two whole runs, are left as they were.
      for (int i = 0; i < 64; ++i) ASSERT_EQ(piece.vertices[size_t(i)].x, 12345) << i;
    }
  }
}

RUN_WITH_EACH_DRIVER(ModelDrawTest);

}  // namespace
