#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "game/render/model/model.h"
#include "game/render/scene/arena_models.h"
#include "game/render/scene/projection.h"
#include "game/render/scene/scene_draw.h"
#include "game/render/scene/scene_tree.h"
#include "game/render/target.h"
#include "game/state/actor.h"
#include "game/state/camera.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "support/runtime.h"
#include "vaun/core/memory/memory.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/pixels/pixel_format.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/render_state.h"

namespace {

class RenderCoreTest : public RuntimeTest {
 protected:
  RenderCoreTest() {
    GAMESETUP = {};
    DETAILSVARS = {};
  }
  ~RenderCoreTest() override { GAMESETUP = {}; }
};

TEST_F(RenderCoreTest, OnlyABallIsProjected) {
  ACTOR player{};
  PROJECTED out;
  out.depth = 99;
  EXPECT_FALSE(RENDER_ProjectActor(player, &out));
  EXPECT_EQ(out.depth, 0);
  ACTOR ball{};
  ball.kind = kActorBall;
  EXPECT_TRUE(RENDER_ProjectActor(ball, &out));
}

TEST_F(RenderCoreTest, ItemsAndObjectsMapToTheirSlots) {
  struct Case {
    int id, ball, object;
  };
  for (const Case& c : {Case{0, -1, 0}, Case{9, -1, 9}, Case{10, 0, -1}, Case{13, 3, -1},
                        Case{14, -1, 10}, Case{15, -1, -1}, Case{-1, -1, -1}}) {
    EXPECT_EQ(RENDER_ItemToBallSlot(c.id), c.ball) << c.id;
    EXPECT_EQ(RENDER_ObjectSlot(c.id), c.object) << c.id;
  }
}

int ItemsWalked() {
  for (int i = 0; i < kSceneItems; ++i) g_drawOrder[i] = i % kItemFirstExtra;
  RENDER_DrawItemList();
  return static_cast<int>(std::count(std::begin(g_drawOrder), std::end(g_drawOrder), kNoItem));
}

TEST_F(RenderCoreTest, TheItemPassWalksAsManyItemsAsTheSceneCanHold) {
  GAMESETUP.referee = 0;
  DETAILSVARS.crowddetail = 2;
  EXPECT_EQ(ItemsWalked(), 32);
  DETAILSVARS.crowddetail = 1;
  EXPECT_EQ(ItemsWalked(), 28);
  GAMESETUP.referee = 1;
  GAMESETUP.threepoint = 1;
  EXPECT_EQ(ItemsWalked(), 39);
}

// A 5-6-5 picture drawn on a 5-5-5 screen leaves the pixels that it covers opaque, within the clip
// only, and the rest of the window clear; a clear 1-5-5-5 picture leaves them clear.
TEST_F(RenderCoreTest, AMaskedShapeMarksTheWindowOnlyUnderItsOwnPixels) {
  constexpr uint16_t kOpaque = 0x8000;
  WINDOW* window = WINDOW_new(8, 4, 15, MEM_defaultflags);
  ASSERT_NE(window, nullptr);
  for (const int type : {int{kShape565}, int{kShape1555}}) {
    SHAPE* shape = SHAPE_create(4, 2, type == kShape565 ? 565 : 1555, MEM_defaultflags);
    ASSERT_NE(shape, nullptr);
    auto* texels = reinterpret_cast<uint16_t*>(shape->pixels());
    const uint16_t picture[8] = {0x0010, 0, 0x0010, 0x0010, 0, 0x0010, 0, 0x0010};
    std::copy(std::begin(picture), std::end(picture), texels);
    WINDOW_set(window);
    WINDOW_clear(0);
    GRAPH_setclip(0, 0, 4, 4);  // the shape's last column lies outside
    RENDER_DrawShapeMasked(shape, 1, 1);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) {
        const auto* row = reinterpret_cast<const uint16_t*>(window->pixels + window->offset(0, y));
        const bool under = x >= 1 && x < 4 && y >= 1 && y < 3 && picture[(y - 1) * 4 + x - 1];
        EXPECT_EQ((row[x] & kOpaque) != 0, under && type == kShape565)
            << type << " at " << x << "," << y;
      }
    WINDOW_release();
    MEM_free(shape);
  }
  WINDOW_destroy(window);
}

MODELPIECE Piece(const char* name) {
  MODELPIECE piece{};
  std::fill(std::begin(piece.name), std::end(piece.name), 'x');
  std::copy(name, name + std::strlen(name), piece.name);
  return piece;
}

// From the bench side of the sideline the benches and the press table would fill the view, and
// go; the other side of the court keeps them, with the benches that the detail asks for.
TEST_F(RenderCoreTest, TheCameraAmongTheBenchesHidesThemAndThePressTable) {
  g_bSoftDriver = true;
  DETAILSVARS.crowddetail = 1;
  DETAILSVARS.playerbench = 1;
  MODELPIECE media = Piece("xxmediatable");
  std::vector<MODELPIECE> benches(kBenchSides * kBenchPieces, Piece("xxbench"));
  g_arena = {};
  g_arena.stands = &media;
  for (int side = 0; side < kBenchSides; ++side)
    for (int i = 0; i < kBenchPieces; ++i)
      g_arena.benches[side][i] = &benches[side * kBenchPieces + i];
  CAMREC& camera = *g_currentCamera;
  const CAMREC saved = camera;
  camera.id = kCameraSideline;
  const auto hidden = [](const MODELPIECE& piece) { return (piece.flags & model::kHidden) != 0; };
  for (const bool reverse : {true, false}) {
    camera.reverse = reverse;
    RENDER_UpdatePieceVisibility();
    EXPECT_EQ(hidden(media), reverse);
    for (int i = 0; i < kBenchSides * kBenchPieces; ++i)
      EXPECT_EQ(hidden(benches[i]), reverse || i % kBenchPieces == 0) << reverse << i;
  }
  camera = saved;
  g_arena = {};
  g_bSoftDriver = false;
}

}  // namespace
