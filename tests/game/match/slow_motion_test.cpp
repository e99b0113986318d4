// The slow-motion option plays a dunk at half pace without losing a press or falling behind the
// controllers.

#include "game/match/loop/slow_motion.h"

#include <gtest/gtest.h>

#include "game/input/user_input.h"
#include "game/match/made_up_teams.h"
#include "game/match/sim_state.h"
#include "support/runtime.h"

namespace {

class SlowMotionTest : public RuntimeTest {
 protected:
  SlowMotionTest() {
    SetUpMatch();
    MATCH_Setup();
  }
  static void DunkInFlight() {
    CURRENTBALL->state = kBallShot;
    CURRENTBALL->shotkind = kDunk;
  }
};

TEST_F(SlowMotionTest, OnlyTheOptionOutsideANetworkGameSlowsADunk) {
  struct Case {
    uint8_t option;
    uint8_t mode;
    bool slow;
  };
  for (const Case& c : {Case{1, kModeExhibition, true}, Case{0, kModeExhibition, false},
                        Case{1, kModeMultiplayer, false}}) {
    GAMESETUP.slowmo = c.option;
    GAMESETUP.mode = c.mode;
    SlowMotion slow;
    DunkInFlight();
    slow.Follow();
    int played = 0;
    for (int t = 0; t < 40; ++t) {
      MatchInput input[kMatchUsers] = {};
      played += !slow.Passes(input);
    }
    EXPECT_EQ(played, c.slow ? 20 : 40) << int(c.option) << " " << int(c.mode);
  }
}

TEST_F(SlowMotionTest, ItEndsAfterTheDunkAndKeepsThePressesOfTheTicksPassedOver) {
  GAMESETUP.slowmo = 1;
  SlowMotion slow;
  DunkInFlight();
  slow.Follow();
  CURRENTBALL->state = kBallLoose;
  MatchInput pressed[kMatchUsers] = {1u << kActionPass | 9u << 24};
  ASSERT_TRUE(slow.Passes(pressed));
  MatchInput next[kMatchUsers] = {};
  ASSERT_FALSE(slow.Passes(next));
  EXPECT_EQ(next[0], 1u << kActionPass);  // the button, not the stick's old deflection
  int played = 0, clock = 0;
  for (; played < kSlowMotionTicks; ++clock) {
    MatchInput input[kMatchUsers] = {};
    if (slow.Passes(input)) continue;
    ++played;
    slow.Follow();
  }
  EXPECT_NEAR(clock, 2 * kSlowMotionTicks, 2);
  for (int t = 0; t < 10; ++t) {
    MatchInput input[kMatchUsers] = {};
    EXPECT_FALSE(slow.Passes(input));
    slow.Follow();
  }
}

}  // namespace
