// The idle animation of the front end's portrait figures: the clips they stand in, and the clock
// that moves them.

#include "game/screens/viewer/portrait_figures.h"

#include <gtest/gtest.h>

#include <vector>

#include "figure.h"
#include "game/animation/animation.h"
#include "game/animation/clip_numbers.h"
#include "game/render/player/player_portraits.h"
#include "game/render/player/player_pose.h"
#include "game/state/game_files.h"
#include "support/runtime.h"

namespace {

constexpr int kFirstIdle = clip::kFrontEndIdle;
constexpr int kLastIdle = clip::kFrontEndIdle + clip::kFrontEndIdleCount - 1;

class PortraitFigures : public RuntimeTest {
 protected:
  void SetUp() override {
    static const std::vector<uint8_t> bank = ReadStaged(gamefile::kFrontEndClips);
    ASSERT_TRUE(MOCAP_LoadBodyBank(bank, "feanim.bin")) << MOCAP_LastError();
    PORTRAITFIGURES_Register();
    PORTRAITFIGURES_Start();
  }
  void TearDown() override { PORTRAITFIGURES_Stop(); }
  // Plays the figure until its clips and its queue are done.
  static void PlayOut(ACTOR* actor) {
    for (int tick = 0; tick < 20000 && !(ANIM_BodyDone(actor) && ANIM_QueueLenBody(actor) == 0);
         ++tick) {
      ANIM_Advance(actor, 0);
      ANIM_UpdateIdle(actor);
    }
    ASSERT_TRUE(ANIM_BodyDone(actor));
  }
  SEPLAYER player_{};
};

TEST_F(PortraitFigures, AFigureIdlesThroughTheRestOfAGroupOfFourAndThenAWholeGroup) {
  for (int figure = 0; figure < kPortraitFigures; ++figure) {
    g_portraitFigures.choose(figure, &player_);
    ACTOR* actor = PORTRAITFIGURES_Actor(figure);
    const int clip = actor->channel[kChannelLower].clip;
    ASSERT_GE(clip, kFirstIdle) << figure;
    ASSERT_LE(clip, kLastIdle) << figure;
    const int left = clip::kIdleGroup - 1 - (clip - kFirstIdle) % clip::kIdleGroup;
    EXPECT_EQ(ANIM_QueueLenBody(actor), left) << "the rest of its group, from " << clip;
    EXPECT_EQ(actor->player, &player_);
    EXPECT_EQ(actor->slot, figure);

    Portrait_StepIdle(actor);
    EXPECT_EQ(actor->channel[kChannelLower].clip, clip) << "nothing new while clips are left";
    PlayOut(actor);
    Portrait_StepIdle(actor);
    const int group = actor->channel[kChannelLower].clip;
    EXPECT_EQ((group - kFirstIdle) % clip::kIdleGroup, 0) << group;
    EXPECT_GE(group, kFirstIdle);
    EXPECT_LE(group, kLastIdle);
    EXPECT_EQ(ANIM_QueueLenBody(actor), clip::kIdleGroup - 1);
  }
}

TEST_F(PortraitFigures, TheClockMovesEveryFigureButAfterALongPauseNone) {
  for (int figure = 0; figure < 3; ++figure) g_portraitFigures.choose(figure, &player_);
  g_portraitFigures.choose(3, nullptr);  // an empty portrait has no figure to move
  const auto keys = [] {
    std::vector<int32_t> out;
    for (int figure = 0; figure < 4; ++figure)
      out.push_back(PORTRAITFIGURES_Actor(figure)->channel[kChannelLower].key);
    return out;
  };
  uint32_t ticks = 100000;
  PORTRAITFIGURES_AdvanceTo(4, ticks);  // the first call after so long sets the clock only
  const std::vector<int32_t> before = keys();
  PORTRAITFIGURES_AdvanceTo(4, ticks += 12);  // six steps
  const std::vector<int32_t> after = keys();
  for (int figure = 0; figure < 3; ++figure) EXPECT_NE(after[figure], before[figure]) << figure;
  EXPECT_EQ(after[3], before[3]);
  PORTRAITFIGURES_AdvanceTo(4, ticks += 242);  // just over two seconds
  EXPECT_EQ(keys(), after) << "nobody jumps ahead after a pause";
  PORTRAITFIGURES_AdvanceTo(0, ticks += 12);
  EXPECT_EQ(keys(), after);
  PORTRAITFIGURES_AdvanceTo(4, ticks += 12);
  EXPECT_NE(keys(), after) << "and they go on from there";
}

}  // namespace
