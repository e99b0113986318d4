// A user plays through the controller queues: his stick moves his man, his buttons pass and shoot,
// and on defence he switches to another man.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "game/input/controller_queues.h"
#include "game/input/user_input.h"
#include "game/match/made_up_teams.h"
#include "game/match/sim_state.h"
#include "game/match/simulation.h"
#include "support/runtime.h"

namespace {

class UserControl : public RuntimeTest {
 protected:
  UserControl() {
    ControllerInput_Init();
    ControllerInput_SetEnabled(false);
    ControllerInput_Flush();
    SetUpMatch();
    GAMESETUP.ctrlside[0] = kSideHome;
    GAMESETUP.ctrlpos[0] = 4;
    MATCH_Setup();
  }
  ~UserControl() override { ControllerInput_Shutdown(); }

  // One tick with the first controller's word, by way of the queues.
  static void Tick(uint32_t word) {
    std::vector<uint8_t> packet(kInputPacketBytes);
    packet[0] = kPacketInput;
    std::memcpy(packet.data() + 4, &word, sizeof word);
    ASSERT_TRUE(ControllerInput_PushFrames(packet, false));
    std::array<uint32_t, kMatchUsers> input{};
    ASSERT_TRUE(ControllerInput_TakeFrame(input.data()));
    MATCH_Tick(input.data());
  }

  static int Controlled() { return USERS[0].controlled; }
  static bool HomeHasTheBall() {
    const BALLREC& ball = *CURRENTBALL;
    return ball.holder >= 0 && ball.holder < 5 && !MATCHGLOBALS.stoppage;
  }

  // Plays on, pressing pass on an inbound, until the user holds the ball in play.
  static void UntilUserHasTheBall() {
    for (int t = 0; t < 60 * 60 * 5; ++t) {
      if (HomeHasTheBall() && CURRENTBALL->state == kBallHeld &&
          Controlled() == CURRENTBALL->holder)
        return;
      Tick(HomeHasTheBall() && (t & 1) ? 1u << kActionPass : 0);
    }
    FAIL() << "the user never had the ball";
  }
};

TEST_F(UserControl, TheStickMovesHimAndHisButtonsPassAndShoot) {
  UntilUserHasTheBall();
  const int holder = Controlled();
  const int32_t x = Player(holder).pos[0];
  for (int t = 0; t < 30; ++t) Tick(1u << kActionRight | 15u << 24);
  EXPECT_GT(Player(holder).pos[0], x + 4 * kFoot);

  Tick(1u << kActionPass);
  EXPECT_EQ(CURRENTBALL->state, kBallPassed);
  EXPECT_EQ(CURRENTBALL->passer, holder);
  for (int t = 0; t < 120 && CURRENTBALL->state == kBallPassed; ++t) Tick(0);
  // The catch hands him the receiver, who shoots on the press.
  ASSERT_EQ(CURRENTBALL->state, kBallHeld);
  ASSERT_EQ(Controlled(), CURRENTBALL->holder);
  EXPECT_NE(Controlled(), holder);
  const int shooter = Controlled();
  Tick(0);
  Tick(1u << kActionShoot);
  EXPECT_EQ(CURRENTBALL->state, kBallShot);
  EXPECT_EQ(CURRENTBALL->shooter, shooter);
}

TEST_F(UserControl, OnDefenceHeSwitchesToAnotherMan) {
  for (int t = 0; t < 60 * 60 * 5 && (SIM.offence != 1 || MATCHGLOBALS.stoppage); ++t) Tick(0);
  ASSERT_EQ(SIM.offence, 1);
  const int before = Controlled();
  ASSERT_GE(before, 0);
  ASSERT_LT(before, 5);
  Tick(1u << kActionSwitch);
  EXPECT_NE(Controlled(), before);
  EXPECT_LT(Controlled(), 5);
  EXPECT_EQ(Player(Controlled()).user, 1);
  EXPECT_EQ(Player(before).user, kComputerControlled);
}

}  // namespace
