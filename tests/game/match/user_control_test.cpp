// A user plays through the controller queues: his stick moves his man, his buttons pass and shoot,
// and on defence he switches to another man.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "game/base/network_game.h"
#include "game/input/controller_queues.h"
#include "game/input/user_input.h"
#include "game/match/events/match_events.h"
#include "game/match/loop/match_loop.h"
#include "game/match/made_up_teams.h"
#include "game/match/sim_state.h"
#include "game/match/simulation.h"
#include "game/state/play_tables.h"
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

// One play of one long step after another: the five trade places across the court and back.
void AWeavingPlay() {
  PLAYTABLES = {};
  PLAYTABLES.set[0] = {0, 1};
  OFFENSIVEPLAY& play = PLAYTABLES.play[0];
  for (int step = 0; step < 4; ++step) {
    play.step[step].duration = PLAY_TicksToDuration(90);
    for (int place = 0; place < kPlayers; ++place) {
      const int16_t across = static_cast<int16_t>((40 + place * 30) * (step % 2 ? -1 : 1));
      play.path[place][step] = {static_cast<int16_t>(150 + place * 40), across};
    }
  }
  play.step[4].duration = kPlayEnd;
}

TEST_F(UserControl, WhileHeHoldsTheBallHisTeamRunsItsPlaysAndTheDefenceGuardsThem) {
  AWeavingPlay();
  UntilUserHasTheBall();
  const uint32_t toward = TEAMRECS[0].direction > 0 ? 1u << kActionRight : 1u << kActionLeft;
  for (int t = 0; t < 10 * 60 && !SIM.frontcourt; ++t) Tick(toward | 15u << 24);
  ASSERT_TRUE(SIM.frontcourt);
  const int holder = Controlled();
  ASSERT_EQ(CURRENTBALL->holder, holder);
  // He stands with the ball and presses nothing; once the others have found their places, each
  // man's longest way over eight seconds from where he stood.
  for (int t = 0; t < 4 * 60; ++t) Tick(0);
  int32_t start[kPlayersOnCourt][2], farthest[kPlayersOnCourt] = {};
  for (int id = 0; id < kPlayersOnCourt; ++id) std::copy_n(Player(id).pos, 2, start[id]);
  for (int t = 0; t < 8 * 60 && CURRENTBALL->holder == holder; ++t) {
    Tick(0);
    for (int id = 0; id < kPlayersOnCourt; ++id)
      farthest[id] = std::max(farthest[id], Dist(Player(id).pos, start[id]));
  }
  ASSERT_EQ(CURRENTBALL->holder, holder);
  EXPECT_LT(farthest[holder], 2 * kFoot);
  for (int id = 0; id < kPlayersOnCourt; ++id) {
    if (id == holder || id == Player(holder).guardindex) continue;
    EXPECT_GT(farthest[id], 6 * kFoot) << "player " << id << " stood";
  }
  EXPECT_GE(TEAMRECS[0].currentplay, 0);
}

// Play calling held down turns his buttons into the calls of his controller's assignments.
constexpr uint32_t kCalling = 1u << kActionPlayCalling;

// Sets 3 and 16 of the play tables, each play one long step.
void TwoSets() {
  PLAYTABLES = {};
  PLAYTABLES.set[3] = {20, 4};
  PLAYTABLES.set[16] = {kOffensivePlays - 1, 1};
  for (int play : {20, 21, 22, 23, kOffensivePlays - 1}) {
    PLAYTABLES.play[play].step[0].duration = 5000;
    PLAYTABLES.play[play].step[1].duration = kPlayEnd;
  }
}

TEST_F(UserControl, OnOffenceHisButtonsCallTheAssignedPlays) {
  TwoSets();
  ControllerSlot& slot = MATCHSETUP.slots[0];
  slot.OFFPLAY[1] = 3;  // shoot: the third play of set 3
  slot.PLAYNUM[1] = 3;
  slot.OFFPLAY[7] = 16;  // direct pass: a set of one play
  slot.PLAYNUM[7] = 0;
  UntilUserHasTheBall();
  const uint32_t captions = MATCHEVENT_Count(kEventPlayCallText);
  Tick(kCalling);
  Tick(kCalling | 1u << kActionShoot);
  // The call, not a shot: the offence runs the play from its first step.
  EXPECT_NE(CURRENTBALL->state, kBallShot);
  EXPECT_EQ(TEAMRECS[0].currentplay, PLAYTABLES.set[3].first + 2);
  EXPECT_EQ(TEAMRECS[0].playstep, 0);
  EXPECT_EQ(MATCHEVENT_Count(kEventPlayCallText), captions + 1);
  Tick(kCalling);
  Tick(kCalling | 1u << kActionDirectPassSwitch);
  EXPECT_NE(CURRENTBALL->state, kBallPassed);
  EXPECT_EQ(TEAMRECS[0].currentplay, PLAYTABLES.set[16].first);
  // Without play calling the same button is a shot again.
  Tick(0);
  Tick(1u << kActionShoot);
  EXPECT_EQ(CURRENTBALL->state, kBallShot);
}

TEST_F(UserControl, OnDefenceHisCallsSetTheDefenceFoulAndDouble) {
  ControllerSlot& slot = MATCHSETUP.slots[0];
  // jump, handcheck, switch, steal, turbo, face-up, direct pass, last man back
  const uint8_t calls[8] = {2, 8, 6, 7, 5, 0, 1, 3};
  std::copy(std::begin(calls), std::end(calls), slot.DEFPLAY);
  for (int t = 0; t < 60 * 60 * 5 && (SIM.offence != 1 || MATCHGLOBALS.stoppage ||
                                      CURRENTBALL->state != kBallHeld || !SIM.frontcourt);
       ++t)
    Tick(0);
  ASSERT_EQ(SIM.offence, 1);
  const int controlled = Controlled();
  const auto call = [](int action) {
    Tick(kCalling);
    Tick(kCalling | 1u << action);
  };
  call(kActionJump);
  EXPECT_EQ(TEAMRECS[0].strategy.defset, 2);
  call(kActionTurbo);
  EXPECT_EQ(TEAMRECS[0].strategy.defset, kDefensiveSets);
  const uint8_t boxout = TEAMRECS[0].strategy.boxout;
  call(kActionHandCheck);
  EXPECT_EQ(TEAMRECS[0].strategy.boxout, boxout == 2 ? 1 : 2);
  call(kActionSteal);
  EXPECT_EQ(SIM.doublecall[0], 1);
  EXPECT_EQ(SIM.doublecall[1], 0);
  // The switch button calls the foul and switches nobody; the foul is made as soon as a defender
  // reaches the man with the ball.
  const int16_t fouls = TEAMRECS[0].fouls;
  call(kActionSwitch);
  EXPECT_EQ(Controlled(), controlled);
  for (int t = 0; t < 10 * 60 && TEAMRECS[0].fouls == fouls; ++t) Tick(0);
  EXPECT_EQ(TEAMRECS[0].fouls, fouls + 1);
  EXPECT_EQ(MATCHGLOBALS.foul.ruling, kRulingDefensiveFoul);
  EXPECT_LT(MATCHGLOBALS.foul.player, 5);
  EXPECT_EQ(SIM.foulcall[0], 0);
}

// His card names the buttons of this machine's users; the other machine's bindings are not here.
TEST_F(UserControl, APlayCardNamesOnlyTheButtonsOfThisMachinesUsers) {
  constexpr int kScanJ = 0x24;
  uint32_t kept[kQueuesPerSide][kActionCount];
  for (int u = 0; u < kQueuesPerSide; ++u)
    for (int action = 0; action < kActionCount; ++action)
      kept[u][action] = USERINPUT_GetBinding(u, action);
  USERINPUT_SetBinding(0, kActionShoot, MakeBinding(kDeviceKeyboard, kScanJ));
  const std::string key = USERINPUT_BindingLabel(0, kActionShoot);
  ASSERT_FALSE(key.empty());
  static int state = 0;
  MP_NetworkCalls().session_state = [] { return state; };
  MP_SetReach(true);
  // One machine, the host, the machine that joined.
  for (const auto& [machine, own, other] : {std::tuple{0, 0, 4}, {1, 0, 4}, {2, 4, 0}}) {
    state = machine;
    EXPECT_EQ(GAME_PlayCardLabel(own, kActionShoot), key) << machine;
    EXPECT_STREQ(GAME_PlayCardLabel(other, kActionShoot), "") << machine;
  }
  MP_SetReach(false);
  MP_NetworkCalls().session_state = nullptr;
  for (int u = 0; u < kQueuesPerSide; ++u)
    for (int action = 0; action < kActionCount; ++action)
      USERINPUT_SetBinding(u, action, kept[u][action]);
}

}  // namespace
