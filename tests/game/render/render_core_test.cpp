#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "game/render/scene/projection.h"
#include "game/render/scene/scene_draw.h"
#include "game/render/scene/scene_tree.h"
#include "game/state/actor.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "support/runtime.h"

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

}  // namespace
