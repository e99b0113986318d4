#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "game/render/model/model.h"
#include "game/render/scene/scene_draw.h"
#include "game/render/scene/scene_tree.h"
#include "game/render/scene/state_sort.h"
#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/camera.h"
#include "game/state/game_setup.h"
#include "support/runtime.h"

namespace {

using testing::Contains;
using testing::Not;

class SceneTreeTest : public RuntimeTest {
 protected:
  SceneTreeTest() {
    GAMESETUP = {};
    GAMESETUP.referee = 1;
    std::fill(std::begin(ACTORTABLE), std::end(ACTORTABLE), nullptr);
    std::fill(std::begin(g_itemKeys), std::end(g_itemKeys), 500);
    for (BALLREC& ball : BALLS) ball.holder = kNobody;
    SceneTree_Build();
  }
  ~SceneTreeTest() override {
    std::fill(std::begin(ACTORTABLE), std::end(ACTORTABLE), nullptr);
    SceneTree_Clear();
    g_cameras[0].pose = {};
  }

  // An actor in mid-court, away from both baskets, at a depth key.
  void Place(int id, int32_t key) {
    ACTOR& actor = actors_[id];
    actor = {};
    actor.id = static_cast<int16_t>(id);
    actor.pos[0] = 100 << 8;
    ACTOR_Object(id) = &actor;
    g_itemKeys[id] = key;
  }

  void LookFrom(int32_t z) { g_cameras[0].pose.x = z << 13; }

  std::vector<int> Order() {
    SceneTree_Order();
    std::vector<int> order;
    for (int item : g_drawOrder) {
      if (item == kNoItem) break;
      order.push_back(item);
    }
    return order;
  }

  static int Find(const std::vector<int>& order, int item) {
    return static_cast<int>(std::find(order.begin(), order.end(), item) - order.begin());
  }

  ACTOR actors_[kActorItems];
};

TEST_F(SceneTreeTest, FarThingsComeFirstFromMidCourtAndNearOnesLastFromBehindABaseline) {
  Place(0, 900);
  Place(1, 100);
  LookFrom(0);
  std::vector<int> order = Order();
  ASSERT_EQ(order.size(), 2u + 2 + 10);  // two players, two nets, five basket pieces an end
  EXPECT_EQ(order.front(), 0);
  EXPECT_EQ(order.back(), 1);

  LookFrom(3000);
  order = Order();
  EXPECT_EQ(Find(order, 0), 1) << "merged from the end, with nothing as far: slot 1";
  EXPECT_EQ(order.back(), 1);
}

TEST_F(SceneTreeTest, TheFarBasketAndItsNetComeBeforeTheNearOne) {
  for (int32_t z : {5000, -5000}) {
    LookFrom(z);
    const std::vector<int> order = Order();
    const int near_first = z > 0 ? kItemFirstBasket : kItemFirstBasket + 6;
    const int far_first = z > 0 ? kItemFirstBasket + 6 : kItemFirstBasket;
    const int near_net = z > 0 ? kItemFirstNet : kItemFirstNet + 1;
    const int far_net = z > 0 ? kItemFirstNet + 1 : kItemFirstNet;
    int last_far = -1, first_near = kSceneItems;
    for (int i = 0; i < std::ssize(order); ++i) {
      if (order[i] == far_net || (order[i] >= far_first && order[i] < far_first + 6))
        last_far = std::max(last_far, i);
      if (order[i] == near_net || (order[i] >= near_first && order[i] < near_first + 6))
        first_near = std::min(first_near, i);
    }
    EXPECT_LT(last_far, first_near) << "camera at z " << z;
  }
}

TEST_F(SceneTreeTest, AHeldBallIsLeftOutAndALooseOneIsIn) {
  Place(kFirstBallObject, 300);
  Place(kFirstBallObject + 1, 300);
  actors_[kFirstBallObject + 1].kind = kActorBall;
  BALLS[0].holder = 3;
  const std::vector<int> order = Order();
  EXPECT_THAT(order, Not(Contains(kFirstBallObject)));
  EXPECT_THAT(order, Contains(kFirstBallObject + 1));
}

TEST_F(SceneTreeTest, ABenchedPlayerAndAnAbsentRefereeAreLeftOut) {
  Place(2, 300);
  actors_[2].state = kOffCourtState;
  Place(kRefereeObject, 300);
  GAMESETUP.referee = 0;
  const std::vector<int> order = Order();
  EXPECT_THAT(order, Not(Contains(2)));
  EXPECT_THAT(order, Not(Contains(kRefereeObject)));
}

TEST_F(SceneTreeTest, TheListNeverHoldsMoreThanItsSlots) {
  GAMESETUP.threepoint = 1;
  for (int id = 0; id < kActorItems; ++id) Place(id, 100 + id);
  const std::vector<int> order = Order();
  EXPECT_EQ(order.size(), 15u + 10 + 2 + 10);
  std::vector<int> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
}

// A piece of the stands, of one part per tag given.
MODELPIECE Stands(const char* name, std::initializer_list<std::pair<const char*, uint32_t>> parts) {
  MODELPIECE piece{};
  std::strncpy(piece.name, name, sizeof piece.name);
  for (auto [tag, flags] : parts) {
    MODELPART& part = piece.parts.emplace_back();
    std::memcpy(part.tag, tag, 4);
    part.flags = flags;
  }
  return piece;
}

class StateSortTest : public RuntimeTest {
 protected:
  ~StateSortTest() override { StateSort_Clear(); }
};

TEST_F(StateSortTest, AnAddedPartOfAFloorPieceGoesToTheAddedPass) {
  MODELPIECE floor = Stands("flr_4", {{"lglo", 0}, {"oflr", 0}});
  StateSort_Build(&floor, nullptr);
  EXPECT_EQ(StateSort_BlockCount(kPassAdded), 1);
  EXPECT_EQ(StateSort_BlockCount(kPassFloor), 1);
  EXPECT_EQ(StateSort_BlockCount(kPassNormal), 0);
}

TEST_F(StateSortTest, FadingPartsWithOtherStatesKeepMeshesOfTheirOwn) {
  MODELPIECE stands = Stands("std_1", {{"oseat", model::kDepthFade},
                                       {"oseat", model::kDepthFade | model::kNoDepthTest},
                                       {"oseat", model::kDepthFade}});
  StateSort_Build(&stands, nullptr);
  ASSERT_EQ(StateSort_BlockCount(kPassNormal), 1);
  EXPECT_EQ(StateSort_MeshCount(kPassNormal, 0), 2);
}

TEST_F(StateSortTest, TheOutdoorCourtLeavesItsFloorOut) {
  MODELPIECE floor = Stands("flr_4", {{"oflr", 0}});
  GAMESETUP.courtflag = 1;
  StateSort_Build(&floor, &floor);
  GAMESETUP.courtflag = 0;
  EXPECT_EQ(StateSort_BlockCount(kPassFloor), 0);
}

TEST(ObjectAnimRate, TheStepAndPeriodFollowTheRateAndARateOfNoneDividesByNothing) {
  struct Case {
    int rate;
    int32_t step, period;
  };
  for (const Case c : {Case{78, 65536, 256}, Case{39, 32768, 512}, Case{156, 131072, 128},
                       Case{100, 84020, 199}, Case{0, 0, 0}}) {
    ACTOR actor{};
    RENDER_SetObjectAnimRate(&actor, c.rate);
    EXPECT_EQ(actor.animrate, c.rate);
    EXPECT_EQ(actor.animstep, c.step) << c.rate;
    EXPECT_EQ(actor.animperiod, c.period) << c.rate;
  }
}

}  // namespace
