#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/render/arena/ball.h"
#include "game/render/arena/net.h"
#include "game/state/actor.h"
#include "support/runtime.h"

namespace {

using testing::ElementsAre;

TEST(BallLevels, TheDepthChoosesTheModelAndAtLowDetailTheTexture) {
  struct Case {
    float depth;
    int detail;
    int model, texture;
  };
  for (const Case& c :
       {Case{100, 1, 0, 0}, Case{699, 0, 0, 0}, Case{700, 1, 0, 1}, Case{950, 1, 1, 1},
        Case{1400, 1, 1, 2}, Case{2999, 0, 1, 3}, Case{3000, 1, 2, 3}, Case{5000, 1, 3, 3},
        Case{5000, 2, 3, 0}, Case{950, 4, 1, 0}}) {
    const ball::Levels levels = ball::LevelsAt(c.depth, c.detail);
    EXPECT_EQ(levels.model, c.model) << c.depth << " at detail " << c.detail;
    EXPECT_EQ(levels.texture, c.texture) << c.depth << " at detail " << c.detail;
  }
}

TEST(BallReflection, FadesWithHeightUntilItIsNotDrawn) {
  struct Case {
    int height, reflections, shade;
  };
  for (const Case& c : {Case{0, 1, 68}, Case{10, 1, 38}, Case{-10, 1, 38}, Case{22, 1, 2},
                        // 0.75 x 8 x 23 = 138 passes the cap of 137: too faint to draw
                        Case{23, 1, -1}, Case{0, 2, 46}, Case{37, 2, 2}, Case{38, 2, -1}}) {
    EXPECT_EQ(ball::ReflectionShade(c.height, c.reflections), c.shade)
        << c.height << " with reflections " << c.reflections;
  }
}

class NetAnimation : public testing::Test {
 protected:
  void SetUp() override {
    for (net::NETANIM& anim : g_nets) anim = {};
    object_ = {};
  }
  // A ball at a court place (x along the court), moving at a speed along x.
  ACTOR& Ball(int x, int z, int speed) {
    object_.pos[0] = x << 8;
    object_.pos[2] = z << 8;
    object_.vel[0] = speed;
    return object_;
  }
  ACTOR object_;
};

TEST_F(NetAnimation, AKindPicksItsSetOnTheNearerEnd) {
  struct Case {
    int x, z, speed, kind;
    int end, set, frame;
    bool sway;
  };
  for (const Case& c : {Case{-334, 80, 300, net::kTouch | net::kSway, 1, 6, 0, true},
                        Case{334, 80, 200, net::kTouch, 0, 5, 0, false},
                        Case{334, 80, 400, net::kTouch, 0, 7, 6, false},
                        Case{334, 80, 0, net::kThrough, 0, 1, 0, false},
                        Case{334, 250, 0, net::kThrough, 0, 2, 0, false},
                        Case{-334, 80, 0, net::kSideDunk, 1, 3, 0, false},
                        Case{334, 80, 0, net::kFrontDunk, 0, 4, 0, false}}) {
    SetUp();
    RENDER_StartNetAnim(Ball(c.x, c.z, c.speed), c.kind);
    const net::NETANIM& anim = g_nets[c.end];
    EXPECT_EQ(anim.set, c.set) << c.kind << " at " << c.x;
    EXPECT_EQ(anim.frame, c.frame) << c.kind;
    EXPECT_EQ(anim.sway != 0, c.sway) << c.kind;
    EXPECT_EQ(anim.rim, c.set == 2 ? anim.rim : (c.end == 0 ? 256 : 768));
    EXPECT_EQ(g_nets[1 - c.end].set, 0) << "the other net is still";
  }
}

TEST_F(NetAnimation, AFrontDunkWaitsForASwayAndASideDunkStopsIt) {
  RENDER_StartNetAnim(Ball(334, 80, 0), net::kTouch | net::kSway);
  ASSERT_EQ(g_nets[0].sway, 1);
  RENDER_StartNetAnim(Ball(334, 80, 0), net::kFrontDunk);
  EXPECT_EQ(g_nets[0].set, 5) << "set 4 is ignored while the net sways";
  RENDER_StartNetAnim(Ball(334, 80, 0), net::kSideDunk);
  EXPECT_EQ(g_nets[0].set, 3);
  EXPECT_EQ(g_nets[0].sway, 0);
  RENDER_StartNetAnim(Ball(334, 80, 0), 0);
  EXPECT_EQ(g_nets[0].set, 3) << "an unknown kind starts nothing";
}

TEST_F(NetAnimation, TicksRunTheSwayOutAndEndASetThatIsNotLoaded) {
  RENDER_StartNetAnim(Ball(334, 80, 0), net::kTouch | net::kSway);
  RENDER_AnimateNets(7);
  EXPECT_EQ(g_nets[0].sway, 8);
  // Without the net's frames loaded a set ends at once.
  EXPECT_EQ(g_nets[0].set, 0);
  RENDER_AnimateNets(7);
  EXPECT_EQ(g_nets[0].sway, 15);
  RENDER_AnimateNets(1);
  EXPECT_EQ(g_nets[0].sway, 0) << "past 15 the net is still again";
}

class FrameTable : public RuntimeTest {
 protected:
  static std::vector<uint8_t> File(uint32_t positions, uint32_t frames, size_t floats) {
    std::vector<uint8_t> bytes(8 + floats * 4);
    std::memcpy(bytes.data(), &positions, 4);
    std::memcpy(bytes.data() + 4, &frames, 4);
    for (size_t i = 0; i < floats; ++i) {
      const float value = static_cast<float>(i);
      std::memcpy(bytes.data() + 8 + i * 4, &value, 4);
    }
    return bytes;
  }
};

TEST_F(FrameTable, AWholeTableIsReadAndItsFramesFound) {
  const std::vector<uint8_t> bytes = File(2, 3, 2 * 3 * 3);
  net::FRAMETABLE table;
  ASSERT_TRUE(net::ReadFrameTable(bytes, 2, "swish.bin", &table));
  EXPECT_EQ(table.frames, 3);
  EXPECT_FLOAT_EQ(table.Frame(2)[1].z, 17.0f);
}

TEST_F(FrameTable, ACutOrMismatchedTableIsRefusedByName) {
  net::FRAMETABLE table;
  std::vector<uint8_t> cut = File(2, 3, 2 * 3 * 3);
  cut.pop_back();
  EXPECT_FALSE(net::ReadFrameTable(cut, 2, "swish.bin", &table));
  EXPECT_FALSE(net::ReadFrameTable(File(2, 3, 2 * 3 * 3), 5, "plunk.bin", &table))
      << "the net has five positions";
  EXPECT_FALSE(net::ReadFrameTable(File(2, 0, 0), 2, "check.bin", &table));
  EXPECT_FALSE(net::ReadFrameTable({}, 2, "gbend.bin", &table));
  EXPECT_EQ(table.frames, 0);
  EXPECT_THAT(errors.Take(), ElementsAre("NET_Setup - BAD NET FILE swish.bin (counts)\n",
                                         "NET_Setup - BAD NET FILE plunk.bin (counts)\n",
                                         "NET_Setup - BAD NET FILE check.bin (counts)\n",
                                         "NET_Setup - BAD NET FILE gbend.bin (cut)\n"));
}

}  // namespace
