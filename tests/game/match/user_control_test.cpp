// A user plays through the controller queues: his stick moves his man, his buttons pass and shoot,
// and on defence he switches to another man.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "game/base/network_game.h"
#include "game/input/controller_queues.h"
#include "game/input/controller_slots.h"
#include "game/input/user_input.h"
#include "game/match/events/match_events.h"
#include "game/match/loop/match_loop.h"
#include "game/match/made_up_teams.h"
#include "game/match/sim_state.h"
#include "game/match/simulation.h"
#include "game/state/play_tables.h"
#include "game/state/team_record.h"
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

// He may carry the ball out of bounds, to be called for it, but the stick held off the court
// stops him on the floor inside the boards round it, never in the stands, whichever way he runs.
TEST_F(UserControl, HeRunsOutOfBoundsButNoFurtherThanTheBoards) {
  for (const int action : {kActionUp, kActionDown, kActionLeft, kActionRight}) {
    UntilUserHasTheBall();
    int32_t farthest[2] = {};
    for (int t = 0; t < 12 * 60; ++t) {
      Tick(1u << action | 1u << kActionTurbo | 15u << 24);
      const ACTOR& man = Player(std::max(Controlled(), 0));
      for (int axis = 0; axis < 2; ++axis)
        farthest[axis] = std::max(farthest[axis], std::abs(man.pos[axis]));
    }
    EXPECT_LE(farthest[0], kCourtHalfLength * kPositionOne + 5 * kFoot) << "action " << action;
    EXPECT_LE(farthest[1], kCourtHalfWidth * kPositionOne + 3 * kFoot) << "action " << action;
  }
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

// Held, turbo runs him a fifth faster until its meter is dry, four seconds on, and a dry meter
// gives no more speed; let go, the meter fills again in eight.
TEST_F(UserControl, TurboDrainsItsMeterWhileHeldAndFillsItAgainOnceLetGo) {
  UntilUserHasTheBall();
  const int man = Controlled();
  const auto speed = [man] { return FMATH_Dist(Player(man).vel[0], Player(man).vel[1]); };
  // Back and forth, so that he stays on the floor.
  const auto stick = [](int t) {
    return (t / 20 % 2 ? 1u << kActionLeft : 1u << kActionRight) | 15u << 24;
  };
  Tick(stick(0));
  const int plain = speed();
  EXPECT_EQ(Player(man).meter2, kMeterFull);
  int held = 0, fast = 0;
  while (Player(man).meter2 > 0 && held < 10 * kSecond) {
    Tick(stick(++held) | 1u << kActionTurbo);
    ASSERT_EQ(Controlled(), man);
    ASSERT_FALSE(MATCHGLOBALS.stoppage);
    fast = std::max(fast, speed());
  }
  EXPECT_NEAR(held, 4 * kSecond, 1) << "ticks of turbo from a full meter to a dry one";
  EXPECT_GE(fast * 100, plain * 115) << "turbo runs him faster";
  Tick(stick(held) | 1u << kActionTurbo);
  EXPECT_EQ(Player(man).meter2, 0) << "a held turbo does not fill";
  EXPECT_LE(speed() * 100, plain * 101) << "a dry meter gives no more speed";
  int rest = 0;
  while (Player(man).meter2 < kMeterFull && rest < 20 * kSecond) Tick(stick(held + ++rest));
  EXPECT_NEAR(rest, 8 * kSecond, 6) << "ticks from a dry meter to a full one";
}

// A side that a user plays keeps its time-outs for him to call, whatever runs go against it; the
// coach calls them for the computer's sides.
TEST_F(UserControl, TheCoachKeepsTheUsersTimeOutsForHim) {
  for (int t = 0; t < 60 * 60 * 60 && !MATCH_IsOver(); ++t) Tick(0);
  ASSERT_TRUE(MATCH_IsOver());
  EXPECT_GE(TEAMRECS[1].score - TEAMRECS[0].score, 10) << "a still user loses, with runs";
  EXPECT_EQ(int{TEAMRECS[0].timeouts}, int{TEAMRECS[0].fulltimeouts});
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

// His own free throw. The away side fouls `shooter` for one shot in live play, at a moment late
// in a close game or not, and the match plays on until the meter's markers run for him.
class FreeThrow : public UserControl {
 protected:
  FreeThrow() {
    GAMESETUP.foulout = 0;
    GAMESETUP.injuries = 0;
    GAMESETUP.shotcontrol = 1;
    CONTROLLER_ResetSlots();  // the profile's shot control and skill: the game's
  }

  static bool Aiming() { return MATCHGLOBALS.aiming != 0; }
  static int Off() {
    return std::abs(MATCHGLOBALS.aim[0] - kAimCentre) + std::abs(MATCHGLOBALS.aim[1] - kAimCentre);
  }

  static void FouledForOneShot(int shooter, bool late) {
    for (int t = 0; t < 60 * 60 && (MATCHGLOBALS.stoppage || CURRENTBALL->state == kBallShot); ++t)
      Tick(0);
    ASSERT_FALSE(MATCHGLOBALS.stoppage);
    REF_CallFoul(kRulingDefensiveFoul, 5 + shooter % 5, shooter, 1);
    MATCHGLOBALS.lategame = late;
    const auto up = [] {
      return Aiming() ||
             (MATCHGLOBALS.stoppage == kDeadFreeThrows && CURRENTBALL->state == kBallShot);
    };
    for (int t = 0; t < 10 * 60 && !up(); ++t) Tick(0);
  }

  // He waits until the markers show an aim `near` or far from the middle and presses shoot; true
  // when the throw scores. `along` is where he aimed it, long of the middle or short.
  static bool Shoot(bool near, int* along = nullptr, bool* rim_front_or_back = nullptr) {
    const auto wanted = [near] { return near ? Off() <= 4 : Off() >= 40; };
    for (int t = 0; t < 9 * 60 && !wanted(); ++t) Tick(0);
    EXPECT_TRUE(wanted()) << "the markers never showed that aim";
    if (along) *along = kAimCentre - MATCHGLOBALS.aim[1];
    const int16_t score = TEAMRECS[0].score;
    Tick(1u << kActionShoot);
    EXPECT_FALSE(Aiming());
    EXPECT_EQ(CURRENTBALL->state, kBallShot);
    if (rim_front_or_back) {
      // Past the ring's middle, away from the shooter, is long.
      const int32_t past = (CURRENTBALL->aim[0] - BasketX(0)) * TEAMRECS[0].direction;
      *rim_front_or_back = along && (past > 0) == (*along > 0);
    }
    for (int t = 0; t < 2 * 60 && CURRENTBALL->state == kBallShot; ++t) Tick(0);
    return TEAMRECS[0].score == score + 1;
  }
};

// Over each of his five men, at an ordinary moment and late in a close game, a throw that he lets
// go with both markers in the middle scores far more often than one let go with them at the edge,
// and a miss comes off the ring long or short as he aimed it.
TEST_F(FreeThrow, HisAimDecidesTheThrow) {
  constexpr int kThrows = 16;
  int made[2] = {}, misses_as_aimed = 0, misses = 0;
  for (int shooter = 0; shooter < 5; ++shooter) {
    for (const bool late : {false, true}) {
      for (int n = 0; n < kThrows; ++n) {
        for (const bool near : {true, false}) {
          FouledForOneShot(shooter, late);
          ASSERT_TRUE(Aiming());
          ASSERT_EQ(Controlled(), shooter);
          int along = 0;
          bool as_aimed = false;
          const bool scored = Shoot(near, &along, &as_aimed);
          made[near] += scored;
          if (!scored && along != 0) ++misses, misses_as_aimed += as_aimed;
        }
      }
    }
  }
  const int throws = 5 * 2 * kThrows;
  // Some 80% and 50%, where a throw that he does not aim goes in some 70% of the time.
  EXPECT_GT(made[1], throws * 70 / 100) << made[1] << " of " << throws;
  EXPECT_GT(made[1] - made[0], throws * 20 / 100) << made[1] << " and " << made[0];
  ASSERT_GT(misses, 10);
  EXPECT_EQ(misses_as_aimed, misses);
}

// The markers swing all the while he waits: the one across from edge to edge, faster for the
// poorer shooter and faster again late in a close game; unpressed, the throw goes up when its
// time is up, with the aim that the markers show.
TEST_F(FreeThrow, TheMarkersSwingFasterForAPoorerShooterAndLateInAGame) {
  const auto swing = [](int shooter, bool late) {
    FouledForOneShot(shooter, late);
    EXPECT_TRUE(Aiming());
    std::vector<int16_t> across{MATCHGLOBALS.aim[0]}, up{MATCHGLOBALS.aim[1]};
    for (int t = 0; t < 15 * 60 && Aiming(); ++t) {
      Tick(0);
      if (Aiming()) across.push_back(MATCHGLOBALS.aim[0]), up.push_back(MATCHGLOBALS.aim[1]);
    }
    EXPECT_FALSE(Aiming()) << "the throw never went up";
    EXPECT_EQ(*std::min_element(across.begin(), across.end()), 0);
    EXPECT_EQ(*std::max_element(up.begin(), up.end()), kAimSpan);
    // From the left edge to the right is half of the swing.
    const auto right = std::find(across.begin(), across.end(), kAimSpan);
    EXPECT_NE(right, across.end());
    const int period = 2 * static_cast<int>(right - across.begin());
    for (int t = 0; t < 2 * 60 && CURRENTBALL->state == kBallShot; ++t) Tick(0);
    return period;
  };
  // The centre shoots his free throws worst, the point guard best.
  const int poor = swing(0, false), good = swing(4, false), poor_late = swing(0, true);
  EXPECT_LT(poor, good);
  EXPECT_LT(poor_late, poor);
  EXPECT_GE(poor_late, 30);
}

// A time-out called while he aims stops the meter; after it he aims the same throw afresh.
TEST_F(FreeThrow, ATimeOutWhileHeAimsGivesHimTheThrowAfterIt) {
  FouledForOneShot(4, false);
  ASSERT_TRUE(Aiming());
  const STATLINE& line = LineOf(Player(4));
  const int attempts = line.value[kBoxScoreGame][kStatFreeThrowsAttempted];
  MATCH_TimeoutStoppage(SideWord(0));
  EXPECT_FALSE(Aiming());
  for (int t = 0; t < 20 * 60 && !Aiming(); ++t) Tick(0);
  ASSERT_TRUE(Aiming());
  EXPECT_EQ(MATCHGLOBALS.freethrow.shooter, 4);
  Shoot(true);
  EXPECT_EQ(line.value[kBoxScoreGame][kStatFreeThrowsAttempted], attempts + 1);
}

// Shot control and the skill level are each user's own, as his controller's slot has them from
// his profile; "Default" there is the game's option. The computer's shooters never aim.
TEST_F(FreeThrow, TheSlotsShotControlAndSkillLevelAreTheUsers) {
  struct Case {
    int profile, game;
    bool aims;
  };
  for (const Case c : {Case{kAsGameSetting, 1, true}, Case{kAsGameSetting, 0, false},
                       Case{0, 1, false}, Case{1, 0, true}}) {
    USERINPUT_SetOption(0, kInputShotControl, c.profile);
    CONTROLLER_RefreshSlots();
    GAMESETUP.shotcontrol = static_cast<uint8_t>(c.game);
    ASSERT_EQ(MATCHSETUP.slots[0].SHOTCTRL, c.profile);
    FouledForOneShot(4, false);
    EXPECT_EQ(Aiming(), c.aims) << c.profile << " " << c.game;
    if (c.aims)
      Shoot(true);
    else
      EXPECT_EQ(CURRENTBALL->state, kBallShot) << "shot at once, as ever";
    // In play his shoot button jumps with shot control, and shoots at once without it.
    UntilUserHasTheBall();
    Tick(0);
    Tick(1u << kActionShoot);
    EXPECT_EQ(CURRENTBALL->state == kBallShot, !c.aims) << c.profile << " " << c.game;
  }
  // The away side's free throws are the computer's.
  USERINPUT_SetOption(0, kInputShotControl, 1);
  CONTROLLER_RefreshSlots();
  FouledForOneShot(9, false);
  EXPECT_FALSE(Aiming());

  // A user's shot is kinder at a lower skill level: his profile's, or the game's by default.
  UntilUserHasTheBall();
  const ACTOR& shooter = Player(Controlled());
  int points = 0;
  GAMESETUP.skill = kSkillAllStar;
  const auto chance = [&](int profile) {
    USERINPUT_SetOption(0, kInputSkillLevel, profile);
    CONTROLLER_RefreshSlots();
    return TEAMAI_ShotChance(shooter, &points);
  };
  const int by_game = chance(kAsGameSetting), rookie = chance(kSkillRookie),
            superstar = chance(kSkillSuperstar), allstar = chance(kSkillAllStar);
  EXPECT_EQ(by_game, allstar);
  EXPECT_GT(rookie, allstar);
  EXPECT_LT(superstar, allstar);
  USERINPUT_SetOption(0, kInputShotControl, kAsGameSetting);
  USERINPUT_SetOption(0, kInputSkillLevel, kAsGameSetting);
}

}  // namespace
