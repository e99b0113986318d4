// Two programs play one network game over each kind of link: the test is the host, and the
// machine that joins is another process that runs the same test with its part named in the
// environment.

#include <sys/prctl.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "game/base/settings_file.h"
#include "game/ingame/flow/in_game_menus.h"
#include "game/input/controller_queues.h"
#include "game/input/input_service.h"
#include "game/input/user_input.h"
#include "game/league/engine.h"
#include "game/league/saves/saves.h"
#include "game/match/loop/loop_calls.h"
#include "game/match/made_up_teams.h"
#include "game/match/simulation.h"
#include "game/net/lockstep.h"
#include "game/net/session_fixture.h"
#include "game/screens/net/found_games.h"
#include "game/screens/net/hosting.h"
#include "game/state/actor.h"
#include "game/state/match_globals.h"
#include "game/state/user_record.h"
#include "platform/player_input.h"
#include "platform/process.h"
#include "support/game_fixture.h"
#include "support/matchmaking_server.h"
#include "support/second_program.h"
#include "support/telephone_exchange.h"

namespace {

constexpr char kPartVariable[] = "KOV_TEST_OTHER_MACHINE";
constexpr uint32_t kSeed = 4242;
constexpr int kDivergeAt = 100;  // the tick after which the other machine's match goes its own way
constexpr int16_t kLastPeriod = 3;
// A link lost takes ten seconds of the clock to notice, and a match of four thirty-second
// quarters two minutes and more.
constexpr double kClockSpeed = 5;

// The keyboard's user, who shoots with J, on each machine: the host's plays for the home side with
// its slot, the other's for the away side with the same slot of the other four.
constexpr int kScanJ = 0x24;
constexpr int kKeyboardUser = 2;
constexpr int kUserSlots[] = {kKeyboardUser, kQueuesPerSide + kKeyboardUser};

constexpr int kHostMachine = 1;
constexpr int kModem = 0;

// The game that the other machine finds in the lobby and joins, as the network connection screen
// does.
bool JoinFoundGame(int) {
  if (!MP_OpenClientLink()) return false;
  const bool found = Eventually([] { return MP_GetFoundGameCount() > 0 || !MP_StartGameSearch(); });
  const HOSTENTRY* game = MP_GetFoundGame(0);
  if (!found || !game) return false;
  const HOSTENTRY chosen = *game;
  MP_CloseClientLink();
  return MP_JoinNetGame(&chosen, "");
}

bool HostNamedGame() { return MP_HostNetGame("Friday night", ""); }

// A kind of link, and how the connection screens host and join a game over it.
struct Link {
  const char* name;
  int protocol;
  int frames_per_packet;
  LinkKind kind;  // of the other machine's link; the host's own player's is shared memory
  bool (*host)();
  bool (*join)(int host_machine);
  bool one_machine = false;  // both programs run on the host's machine
};

bool JoinUdpGame(int host_machine) {
  return MP_JoinUdpGame(wsock::inet_ntoa(platform::TestMachineAddress(host_machine)).c_str());
}

const Link kLinks[] = {
    {"Udp", kProtocolUdp, 3, kLinkGathered, MP_HostUdpGame, JoinUdpGame},
    // The host holds the game's port, so the other takes one of its own.
    {"UdpOnOneMachine", kProtocolUdp, 3, kLinkGathered, MP_HostUdpGame, JoinUdpGame, true},
    {"Ipx", kProtocolIpx, 2, kLinkGathered, HostNamedGame, JoinFoundGame},
    {"Matchmaker", kProtocolMatchmaker, 4, kLinkMatchmaker, HostNamedGame, JoinFoundGame},
    {"Modem", kProtocolModem, 3, kLinkModem, [] { return MP_HostModemGame(kModem); },
     [](int) { return MP_JoinModemGame(kModem, TelephoneExchange::kNumber); }},
    // Two programs on one machine; the test run's names are its own.
    {"SharedMemory", kProtocolModem, 3, kLinkSharedMemory, [] { return MP_HostLocalGame("court"); },
     [](int) { return MP_JoinLocalGame("court"); }},
};

class TwoMachines : public SessionTest, public testing::WithParamInterface<Link> {
 protected:
  TwoMachines() {
    platform::SetClockSpeed(kClockSpeed);
    StartGameModules();
    EXPECT_EQ(se_load_league(0, kSaveDefault), 0);
    EXPECT_TRUE(USERINPUT_Init());
    ControllerInput_Init();
    ControllerInput_Flush();
  }
  ~TwoMachines() override {
    ControllerInput_SetEnabled(false);
    ControllerInput_Shutdown();
    USERINPUT_Shutdown();
    MP_Close();
    se_exit();
    StopGameModules();
  }

  static const char* OtherPart() { return getenv(kPartVariable); }

  // Both machines' sessions, connected; the host's spawns the other, which it tells the subnet
  // and its modem's line.
  void Connect(std::optional<SecondProgram>& other) {
    const Link& link = GetParam();
    uint16_t subnet = subnet_.number;
    std::string modem;
    if (const char* part = OtherPart()) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      std::istringstream(part) >> subnet >> modem;
    } else {
      modem = exchange_.Device(0);
    }
    platform::UseLoopbackNetwork(subnet);
    platform::BecomeTestMachine(OtherPart() && !link.one_machine ? 2 : kHostMachine);
    SetEnvironmentVariableA("KOV_MODEM", "COM1");
    SetEnvironmentVariableA("KOV_COM1", modem.c_str());
    const std::string host_address = wsock::inet_ntoa(platform::TestMachineAddress(kHostMachine));
    kMultiplayerSection.WriteText("matchmakerserver", host_address.c_str());
    // A program of the machine may hold the game's usual ports; the subnet's is the run's own.
    for (const char* port : {"udpport", "ipxport", "matchmakerport"})
      kMultiplayerSection.Write(port, subnet);
    ControllerInput_SetFramesPerPacket(link.frames_per_packet);
    if (OtherPart()) {
      ASSERT_TRUE(MP_Open(link.protocol, "Guesto"));
      ASSERT_TRUE(link.join(kHostMachine));
    } else {
      if (link.protocol == kProtocolMatchmaker) server_.emplace(subnet);
      ASSERT_TRUE(MP_Open(link.protocol, "Hosta"));
      ASSERT_TRUE(link.host());
      other.emplace(kPartVariable, std::to_string(subnet) + " " + exchange_.Device(1));
    }
    ASSERT_TRUE(MessageLog::AwaitMessage(kMsgPlayerConnected));
    // The host's own player reaches its game over shared memory, whose packets go on to the other.
    const CONN* own = CONMAN_clientlink(MP_GetClientLink());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->linkkind, OtherPart() ? link.kind : kLinkSharedMemory);
  }

  // The set-up exchange: the host's connect block and the other's answer, the host's match, and
  // from each its controllers and its one-on-one player.
  static void ExchangeSetUp() {
    if (MP_IsHost()) {
      GAMESETUP.seed = kSeed;
      MPPKT_SendConnectBlock();
      ASSERT_TRUE(MessageLog::AwaitMessage(kMsgVersionEqual));
      const GameSetup rules = GAMESETUP;
      const SEPLAYER players[] = {MATCHSETUP.network_away_player, MATCHSETUP.network_home_player};
      SetUpMatch(0, 0, kSeed);
      GAMESETUP = rules;
      MATCHSETUP.network_away_player = players[0];
      MATCHSETUP.network_home_player = players[1];
      GAMESETUP.quarter = 11;  // thirty seconds
      // The match's block carries the controller slots too, and may arrive after them.
      platform::CopyText(MATCHSETUP.slots[0].USERNAME, "Hostuser");
      ASSERT_TRUE(MPPKT_SendRules(true));
      MPPKT_StartBlockSend(kBlockMatchSetup);
    } else {
      ASSERT_TRUE(MessageLog::AwaitMessage(kMsgBlockReceived, kBlockConnect));
      ASSERT_TRUE(MessageLog::AwaitMessage(kMsgVersionEqual));
      ASSERT_TRUE(MessageLog::AwaitMessage(kMsgBlockReceived, kBlockMatchSetup));
      ASSERT_TRUE(MessageLog::AwaitMessage(kMsgRulesReceived));
      EXPECT_STREQ(MP_GetNickname(1), "Hosta");
      platform::CopyText(MATCHSETUP.slots[4].USERNAME, "Guestuser");
    }
    MPPKT_StartBlockSend(kBlockControllers);
    MPPKT_StartBlockSend(kBlockPlayer);
    ASSERT_TRUE(MessageLog::AwaitMessage(kMsgBlockReceived, kBlockControllers));
    ASSERT_TRUE(MessageLog::AwaitMessage(kMsgBlockReceived, kBlockPlayer));
    EXPECT_STREQ(MATCHSETUP.slots[0].USERNAME, "Hostuser");
    EXPECT_STREQ(MATCHSETUP.slots[4].USERNAME, "Guestuser");
    EXPECT_EQ(GAMESETUP.oneononeplr1, MATCHSETUP.network_away_player.PLAYERID);
    EXPECT_EQ(GAMESETUP.oneononeplr2, MATCHSETUP.network_home_player.PLAYERID);
    EXPECT_NE(MATCHSETUP.network_home_player.NAME[0], 0);
    EXPECT_STREQ(MP_GetNickname(1), MP_IsHost() ? "Guesto" : "Hosta");
    if (!MP_IsHost()) {
      // What came is what the host set up.
      static MatchSetup received;
      received = MATCHSETUP;
      const GameSetup rules = GAMESETUP;
      SetUpMatch(0, 0, kSeed);
      EXPECT_EQ(std::memcmp(&received.home, &MATCHSETUP.home, sizeof received.home), 0);
      EXPECT_EQ(
          std::memcmp(&received.away_lineup, &MATCHSETUP.away_lineup, sizeof received.away_lineup),
          0);
      MATCHSETUP = received;
      GAMESETUP = rules;
      EXPECT_EQ(GAMESETUP.seed, kSeed);
      EXPECT_EQ(GAMESETUP.quarter, 11);
    }
    // Both say they are ready, and both hear that both are.
    MP_SendReady(1);
    ASSERT_TRUE(MessageLog::AwaitMessage(kMsgBothReady));
    GAMESETUP.mode = kModeMultiplayer;
  }

  // Plays the match as the match loop does, each tick once every controller's input is there.
  // The other machine's match may be made to go its own way. Which users' shots the match took.
  static std::array<bool, kMatchUsers> PlayInStep(bool diverge = false) {
    std::array<bool, kMatchUsers> shot = {};
    GAMESETUP.matchend = 0;
    MATCH_Setup();
    // A short match: its last quarter, which the home side leads too far to go to overtime.
    MATCHGLOBALS.period = kLastPeriod;
    TEAMRECS[0].score = 20;
    const MatchLoopCalls& loop = GAME_LoopCalls();
    loop.network_start();
    MPPKT_WaitForRemote();
    ControllerInput_SetEnabled(true);
    while (!MATCH_IsOver() && !GAMESETUP.matchend) {
      MatchInput input[kMatchUsers];
      if (ControllerInput_TakeFrame(input)) {
        MATCH_Tick(input);
        for (int u = 0; u < kMatchUsers; ++u) shot[u] |= (USERS[u].input & 1u << kActionShoot) != 0;
        if (diverge && OtherPart() && MATCHGLOBALS.tick == kDivergeAt) ++TEAMRECS[0].score;
        ControllerInput_RecordCheck(static_cast<int32_t>(MATCHGLOBALS.tick), MATCH_CheckValue());
        MP_MatchTick();
      } else {
        THREAD_sleep(1);
      }
      MP_MatchPass();
    }
    loop.network_stop();
    ControllerInput_SetEnabled(false);
    return shot;
  }

  Subnet subnet_;
  TelephoneExchange exchange_;
  std::optional<RunningServer> server_;
};

// A machine that is gone is missed the same way over any link.
using GoneMachine = TwoMachines;

TEST_P(TwoMachines, PlayAMatchInStepToTheEndAndBothStopWhenTheirMatchesGoApart) {
  std::optional<SecondProgram> other;
  ASSERT_NO_FATAL_FAILURE(Connect(other));
  ASSERT_NO_FATAL_FAILURE(ExchangeSetUp());

  // Both machines' users hold their shot through the match: each machine's match takes the
  // other's user as its own takes its own.
  GAMESETUP.ctrlside[kUserSlots[0]] = kSideHome;
  GAMESETUP.ctrlside[kUserSlots[1]] = kSideAway;
  platform::PressKey(kScanJ);
  const std::array<bool, kMatchUsers> shot = PlayInStep();
  platform::ReleaseKey(kScanJ);
  USERINPUT_WaitKeyUp(kScanJ);
  for (int u = 0; u < kMatchUsers; ++u)
    EXPECT_EQ(shot[u], std::ranges::count(kUserSlots, u) > 0) << "user " << u;
  EXPECT_TRUE(MATCH_IsOver());
  EXPECT_EQ(GAMESETUP.matchend, 0) << "went apart at " << MP_DesyncFrame();
  EXPECT_TRUE(MPPKT_WasReceived(MPPACKETTYPE_INPUTSYNC)) << "the matches were checked";
  // The other machine's last check value is the host's.
  const int32_t last = static_cast<int32_t>(MATCHGLOBALS.tick);
  if (OtherPart()) {
    EXPECT_TRUE(MPPKT_SendHistory(last));
  } else {
    int32_t frame;
    uint32_t value, own_value;
    ASSERT_TRUE(Eventually([&] { return MP_HistoryReply(&frame, &value); }));
    ASSERT_TRUE(ControllerInput_HistoryEntry(last, &frame, &own_value));
    EXPECT_EQ(frame, last);
    EXPECT_EQ(value, own_value);
  }
  MPPKT_WaitForRemote();

  // The end of the game waits for both again. The other machine is there first: its ready stays
  // while the host's screen comes up and starts the exchange afresh.
  MessageLog::Clear();
  if (OtherPart()) {
    INGAME_ResetReady();
    MP_SendReady(1);
  } else {
    ASSERT_TRUE(Eventually([] { return MP_Session().remoteready == 1; }));
    INGAME_ResetReady();
    MP_SendReady(1);
  }
  ASSERT_TRUE(MessageLog::AwaitMessage(kMsgBothReady));
  MPPKT_WaitForRemote();

  // A match that goes its own way on one machine takes both to the lost-sync pop-up, which ends
  // it since this game has no such screen.
  PlayInStep(true);
  EXPECT_EQ(GAMESETUP.matchend, kMatchEndRequested);
  EXPECT_LT(MATCHGLOBALS.tick, 4u * 60 * 60) << "stopped long before the end";
  EXPECT_EQ(MP_DesyncFrame(), 0);
  if (!OtherPart()) {
    EXPECT_TRUE(other->Passed());
  }
}

TEST_P(GoneMachine, AMachineThatIsGoneEndsTheOthersWaitsWithinSeconds) {
  std::optional<SecondProgram> other;
  ASSERT_NO_FATAL_FAILURE(Connect(other));
  if (OtherPart()) {
    while (true) THREAD_sleep(100);  // until the host kills it
  }
  ASSERT_TRUE(ControllerInput_IsInSync());
  other->Kill();
  // The two matches went apart, but the other is not there to meet.
  MP_SetDesyncFrame(90);
  const auto start = std::chrono::steady_clock::now();
  MP_SendSync();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_TRUE(MP_IsDisconnected());
  EXPECT_EQ(MP_DesyncFrame(), 0);
  MPPKT_WaitForRemote();  // returns at once
  EXPECT_TRUE(MessageLog::AwaitMessage(kMsgConnectionLost));

  GAMESETUP.mode = kModeMultiplayer;
  MP_MatchStart();
  MP_MatchPass();  // leaves the game, with no pop-up to show
  MP_MatchStop();
  EXPECT_FALSE(MP_IsDisconnected());
  EXPECT_EQ(GAMESETUP.matchend, kMatchEndRequested);
  EXPECT_EQ(MP_GetClientLink(), nullptr);
}

const auto kLinkName = [](const testing::TestParamInfo<Link>& link) { return link.param.name; };
INSTANTIATE_TEST_SUITE_P(Over, TwoMachines, testing::ValuesIn(kLinks), kLinkName);
INSTANTIATE_TEST_SUITE_P(Over, GoneMachine, testing::Values(kLinks[0], kLinks[5]), kLinkName);

}  // namespace
