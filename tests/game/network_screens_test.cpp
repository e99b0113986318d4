// The screens that connect two machines for a network game, as a player meets them: reached only
// while network play is, in English and German.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "game/base/network_game.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/driver/game_run.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/layout/toolbar.h"
#include "game/ingame/flow/ready_popup.h"
#include "game/league/engine.h"
#include "game/league/match/match_teams.h"
#include "game/league/players/rosters.h"
#include "game/league/tables/players.h"
#include "game/match/loop/loop_calls.h"
#include "game/match/simulation.h"
#include "game/net/lockstep.h"
#include "game/net/packets.h"
#include "game/net/session.h"
#include "game/screens/net/presence.h"
#include "game/settings/game_options.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/messages.h"
#include "game/state/team_record.h"
#include "layouts/gsetup.h"
#include "layouts/halftime.h"
#include "layouts/mdmconn.h"
#include "layouts/mp1setup.h"
#include "layouts/mpsetup.h"
#include "layouts/netconn.h"
#include "layouts/pause.h"
#include "layouts/popup.h"
#include "layouts/readypopup.h"
#include "layouts/tcpconn.h"
#include "platform/keyboard.h"
#include "platform/message_queue.h"
#include "platform/test_network.h"
#include "platform/text.h"
#include "support/matchmaking_server.h"
#include "support/second_program.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/display/main_window.h"

namespace {

using namespace player;
using testing::HasSubstr;
using testing::Not;

namespace tcp = layouts::tcpconn;
namespace lobby = layouts::netconn;
namespace modem = layouts::mdmconn;

constexpr char kIni[] = "kov2000.ini";

Start Reached(Start start) {
  const auto prepare = start.prepare;
  start.prepare = [prepare] {
    MP_SetReach(true);
    if (prepare) prepare();
  };
  return start;
}

// Each test's own ports, so that tests that run side by side do not meet.
std::string Ports(int test) {
  const int port = 21000 + 16 * test;
  return "udpport=" + std::to_string(port) + "\nipxport=" + std::to_string(port + 1) + "\n";
}

// The settings of section [Multiplayer].
void InstallWithSettings(int test, const std::string& settings = "") {
  InstallGame();
  WriteScratchFile(kIni, "[Multiplayer]\n" + Ports(test) + settings);
}

void Post(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
  PostMessageA(GRAPH_gethwnd(), message, wparam, lparam);
  WaitUntilIdle();
}

void TypeInto(int field, const std::string& text) {
  Click(field);
  Type(text);
  Press(VK_RETURN);
}

TEST(NetworkScreens, AreNotReachedUnlessNetworkPlayIs) {
  Play({}, [] {
    for (const int id : {kScreenModemConnect, kScreenNetworkConnect, kScreenInternetConnect,
                         kScreenMatchmaker, kScreenDisconnected, kScreenLostSync})
      EXPECT_EQ(SCREEN_GetEntry(id), nullptr) << id;
    MP_SetReach(true);
    EXPECT_NE(SCREEN_GetEntry(kScreenInternetConnect), nullptr);
  });
}

TEST(NetworkScreens, AreOfferedByTheGameSetUpWhileNetworkPlayIsReached) {
  InstallWithSettings(7, "nickname=Al\n");
  Play({}, [] {
    PickFromList(layouts::gsetup::kMode, kModeMultiplayer);
    EXPECT_NE(GAMESETUP.mode, kModeMultiplayer);
  });
  Play(Reached({}), [] {
    PickFromList(layouts::gsetup::kMode, kModeMultiplayer);
    EXPECT_EQ(GAMESETUP.mode, kModeMultiplayer);
    Click(Toolbar(kToolbarNext));
    Click(0);  // the nickname's OK
    WaitForScreen(kScreenModemConnect);
  });
}

TEST(TcpConnect, JoinsAnAddressTypedItsOwnToo) {
  InstallWithSettings(1, "nickname=Ranger\n");
  Play(Reached({.screen = kScreenInternetConnect}), [] {
    EXPECT_TRUE(MP_IsOpen());
    const std::string own = MP_GetOwnAddress();
    EXPECT_EQ(TextOf(tcp::kOwnAddress), own);
    EXPECT_FALSE(CanClick(tcp::kJoinButton));
    EXPECT_TRUE(CanClick(tcp::kHostButton));
    EXPECT_FALSE(CanClick(tcp::kCancelButton));

    // A neighbour's address may begin like this machine's own.
    TypeInto(tcp::kAddress, own + "2");
    EXPECT_EQ(TextOf(tcp::kAddress), own + "2");
    EXPECT_TRUE(CanClick(tcp::kJoinButton));
    Click(tcp::kAddress);
    for (int n = 0; n < 20; ++n) Press(VK_BACK);
    Press(VK_RETURN);
    EXPECT_FALSE(CanClick(tcp::kJoinButton));

    // Another program on this machine may host there.
    TypeInto(tcp::kAddress, own);
    Click(tcp::kJoinButton);
    EXPECT_TRUE(CanClick(tcp::kCancelButton));
    EXPECT_NE(MP_GetClientLink(), nullptr);
    Click(tcp::kCancelButton);
    EXPECT_EQ(MP_GetClientLink(), nullptr);
    Click(tcp::kAddress);
    for (int n = 0; n < 20; ++n) Press(VK_BACK);

    TypeInto(tcp::kAddress, "127.0.0.2");
    Click(tcp::kJoinButton);
    EXPECT_TRUE(CanClick(tcp::kCancelButton));
    EXPECT_FALSE(CanClick(tcp::kHostButton));
    EXPECT_EQ(TextOf(tcp::kStatus), "Connecting...");
    Shot("tcpconn_joining");
    Click(tcp::kCancelButton);
    EXPECT_EQ(MP_GetClientLink(), nullptr);
    EXPECT_TRUE(CanClick(tcp::kJoinButton));

    Click(Toolbar(kToolbarBack));
    WaitForScreen(kScreenGameSetup);
    EXPECT_FALSE(MP_IsOpen());
  });
  EXPECT_THAT(ReadScratchText(kIni), HasSubstr("ipaddress=127.0.0.2"));
}

TEST(TcpConnect, HostsAndWaitsUntilCancelled) {
  InstallWithSettings(2);
  for (const Language language : {kEnglish, kGerman}) {
    Play(Reached({.language = language, .screen = kScreenInternetConnect}), [] {
      Shot("tcpconn");
      Click(tcp::kHostButton);
      EXPECT_EQ(MP_Session().state, kSessionHosting);
      EXPECT_FALSE(CanClick(tcp::kAddress));
      EXPECT_THAT(TextOf(tcp::kStatus), Not(HasSubstr("TXT_")));
      Shot("tcpconn_hosting");
      // A link that closes returns the screen to idle.
      Post(kMsgSessionEvent, kEventLinkClosed);
      EXPECT_EQ(MP_Session().hostmanager, nullptr);
      EXPECT_TRUE(CanClick(tcp::kHostButton));
      EXPECT_FALSE(CanClick(tcp::kCancelButton));
    });
  }
}

// Another program on the machine holds the port that the settings give the game.
TEST(TcpConnect, HostsNoGameOnAPortThatAnotherProgramHolds) {
  InstallWithSettings(8);
  const int holder = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = {.sin_family = AF_INET, .sin_port = htons(21000 + 16 * 8)};
  ASSERT_EQ(bind(holder, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  Play(Reached({.screen = kScreenInternetConnect}), [] {
    Click(tcp::kHostButton);
    EXPECT_EQ(MP_Session().hostmanager, nullptr);
    EXPECT_TRUE(CanClick(tcp::kHostButton)) << "back to idle";
    EXPECT_FALSE(CanClick(tcp::kCancelButton));
  });
  close(holder);
}

TEST(TcpConnect, JoinsByItselfAfterAConnectStartAndKeepsNoAddress) {
  InstallWithSettings(3, "ipaddress=10.1.1.1\n");
  Play(
      Reached({.screen = kScreenFirstStart, .switches = "WINDOW CONNECT:127.0.0.3 NICKNAME:Comet"}),
      [] {
        WaitForScreen(kScreenInternetConnect);
        WaitUntil("the join", [] { return MP_GetClientLink() != nullptr; });
        EXPECT_STREQ(MP_GetNickname(0), "Comet");
        EXPECT_FALSE(CanClick(tcp::kAddress));
        EXPECT_TRUE(CanClick(tcp::kCancelButton));
        Click(tcp::kCancelButton);
        WaitForScreen(kScreenQuit);
        PressKeysUntilExit();
      });
  EXPECT_THAT(ReadScratchText(kIni), HasSubstr("ipaddress=10.1.1.1"));
}

// A host on the local network advertises on the one socket of the machine that all its hosts share,
// which a test that runs beside this one may hold for a moment.
void HostOnTheLocalNetwork() {
  for (int attempt = 0; attempt < 20; ++attempt) {
    Click(lobby::kHostButton);
    // The button comes back once the host thread has ended, as cancel or as host again.
    WaitUntil("the host thread", [] { return CanClick(lobby::kHostButton); });
    if (MP_Session().hostmanager) return;
    LetTimePass(1000);
  }
  FAIL() << "no host";
}

TEST(NetConnect, HostsANamedGameAndKeepsItsPasswordOutOfTheSettings) {
  InstallWithSettings(4, "nickname=Ranger\nhostgamepassword=oldsecret\n");
  for (const Language language : {kEnglish, kGerman}) {
    Play(Reached({.language = language, .screen = kScreenNetworkConnect}), [] {
      EXPECT_EQ(TextOf(lobby::kTitle), TEXT_Get("GLOBALTXT_NETWORKSETUP"));
      EXPECT_FALSE(CanClick(lobby::kJoinButton)) << "no game has been found";
      EXPECT_EQ(TextOf(lobby::kHostPassword), "");
      Click(lobby::kGameName);
      for (int n = 0; n < 25; ++n) Press(VK_BACK);
      Press(VK_RETURN);
      EXPECT_EQ(TextOf(lobby::kGameName), TEXT_Get("TXT_DEFAULT_NETGAME_NAME"));
      TypeInto(lobby::kHostPassword, "hoops4ever");
      Shot("netconn");
      HostOnTheLocalNetwork();
      WaitUntil("the status",
                [] { return TextOf(lobby::kStatus) == TEXT_Get("TXT_WAITING_FOR_PLAYER"); });
      EXPECT_STREQ(MP_Session().gamerecord.description.name + 20, "Ranger      ");
      EXPECT_EQ(MP_Session().gamerecord.description.values16[1], 1);
      WaitForFrames(2);
      Shot("netconn_hosting");
      Click(lobby::kHostButton);  // cancels
      WaitUntil("idle",
                [] { return MP_Session().hostmanager == nullptr && CanClick(lobby::kHostButton); });
      Click(Toolbar(kToolbarBack));
      WaitForScreen(kScreenGameSetup);
    });
    const std::string settings = ReadScratchText(kIni);
    EXPECT_THAT(platform::ToUpper(settings), Not(HasSubstr("HOOPS4EVER")));
    EXPECT_THAT(settings, Not(HasSubstr("oldsecret")));
    EXPECT_THAT(settings, HasSubstr("netgamename="));
  }
}

TEST(NetConnect, TellsWhenTheNetworkCannotBeReached) {
  // No matchmaker answers at this port of this machine.
  InstallWithSettings(5, "matchmakerserver=127.0.0.1\nmatchmakerport=1\n");
  Play(Reached({.screen = kScreenMatchmaker}), [] {
    WaitUntil("the pop-up", [] { return POPUP_IsOpen(); });
    Shot("netconn_failure");
    Click(kPopupYes);
    WaitForScreen(kScreenGameSetup);
    EXPECT_FALSE(MP_IsOpen());
  });
}

TEST(ModemConnect, ShowsNoModemAndKeepsTheNumber) {
  InstallWithSettings(6, "phonenumber=5550123\n");
  for (const Language language : {kEnglish, kGerman}) {
    Play(Reached({.language = language, .screen = kScreenModemConnect}), [] {
      EXPECT_EQ(TextOf(modem::kModem), TEXT_Get("TXT_MODEMNOTFOUND"));
      EXPECT_EQ(TextOf(modem::kPhone), "5550123");
      EXPECT_FALSE(CanClick(modem::kDialButton));
      EXPECT_FALSE(CanClick(modem::kWaitButton));
      EXPECT_FALSE(CanClick(modem::kHangupButton));
      Shot("mdmconn");
      Click(Toolbar(kToolbarBack));
      WaitForScreen(kScreenGameSetup);
    });
  }
  EXPECT_THAT(ReadScratchText(kIni), HasSubstr("phonenumber=5550123"));
}

TEST(NetworkPopups, LeadOutOfANetworkGameThatHasEnded) {
  for (const Language language : {kEnglish, kGerman}) {
    Play(Reached({.language = language, .screen = kScreenLostSync}), [] {
      EXPECT_EQ(TextOf(0), TEXT_Get("GLOBALTXT_LOSTSYNC1"));
      EXPECT_FALSE(CanClick(Toolbar(kToolbarBack)));
      Shot("mpdesync");
      Click(Toolbar(kToolbarNext));
      WaitForScreen(kScreenGameSetup);
    });
    Play(Reached({.language = language, .screen = kScreenDisconnected}), [] {
      EXPECT_EQ(TextOf(0), TEXT_Get("GLOBALTXT_CONNECTION_TERMINATED"));
      Shot("mpdisconnect");
      Click(Toolbar(kToolbarNext));
      WaitForScreen(kScreenGameSetup);
    });
  }
}

}  // namespace

namespace {

namespace mpsetup = layouts::mpsetup;

POINT CentreOf(Object object) {
  const RECT rect = RectOf(object);
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

constexpr int kControllerIcons[] = {mpsetup::kController1Icon, mpsetup::kController2Icon,
                                    mpsetup::kController3Icon};

// The keyboard's users are the ones that play here.
int OwnUser() { return CanClick(kControllerIcons[0]) ? 0 : CanClick(kControllerIcons[1]) ? 1 : 2; }

TEST(MultiplayerSetup, TakesTheControllersSidesFromWhereTheyAreDropped) {
  for (const Language language : {kEnglish, kGerman}) {
    Play(Reached({.language = language, .screen = kScreenMultiplayerSetup}), [] {
      EXPECT_FALSE(CanClick(Toolbar(kToolbarNext))) << "no controller has a side";
      const int user = OwnUser();
      const int own = kControllerIcons[user];
      const POINT icon = CentreOf(own);
      struct Case {
        int x;
        int side;
      };
      // The icon's centre lands where the pointer lets it go.
      for (const Case c : {Case{299, kSideAway},
                           {300, kSideNone},
                           {340, kSideNone},
                           {341, kSideHome},
                           {200, kSideAway},
                           {320, kSideNone}}) {
        Drag(CentreOf(own), {c.x, icon.y});
        EXPECT_EQ(GAMEOPT_Get(kOptionControllerSide, user), c.side) << c.x;
      }
      Drag(CentreOf(own), {420, icon.y});
      EXPECT_TRUE(CanClick(Toolbar(kToolbarNext)));
      Shot("mpsetup");
    });
  }
}

TEST(MultiplayerSetup, ChangesTheRulesThroughTheSharedOptions) {
  Play(Reached({.screen = kScreenMultiplayerSetup}), [] {
    const int skill = GAMEOPT_Get(kOptionSkill);
    Click(mpsetup::kSkill);
    EXPECT_EQ(GAMEOPT_Get(kOptionSkill), (skill + 1) % 4);
    EXPECT_EQ(TextOf(mpsetup::kSkill),
              TEXT_Get(std::array{"TXT_ROOKIE", "TXT_STARTER", "TXT_ALL_STAR",
                                  "TXT_SUPERSTAR"}[(skill + 1) % 4]));
    const int fatigue = GAMEOPT_Get(kOptionFatigue);
    Click(mpsetup::kFatigueBox);
    EXPECT_EQ(GAMEOPT_Get(kOptionFatigue), !fatigue);
    const int home = GAMEOPT_Get(kOptionHomeTeam);
    ClickNext(mpsetup::kHomeTeam);
    EXPECT_NE(GAMEOPT_Get(kOptionHomeTeam), home);
    ClickPrevious(mpsetup::kHomeTeam);
    EXPECT_EQ(GAMEOPT_Get(kOptionHomeTeam), home);
    // A change that comes from elsewhere shows as well.
    const bool injuries = GAMEOPT_Get(kOptionInjuries);
    OnWindowThread([=] { GAMEOPT_Set(kOptionInjuries, !injuries); });
    WaitUntilIdle();
    EXPECT_EQ(SendMessageA(WindowOf(mpsetup::kInjuriesBox), kMsgGetChecked, 0, 0), !injuries);
    // So do the host's rules, which replace the game's own all at once.
    const bool slow_motion = GAMEOPT_Get(kOptionSlowMotion);
    OnWindowThread([=] { GAMESETUP.slowmo = !slow_motion; });
    Post(kMsgRulesReceived);
    EXPECT_EQ(SendMessageA(WindowOf(mpsetup::kSlowMotionBox), kMsgGetChecked, 0, 0), !slow_motion);
    Click(Toolbar(kToolbarBack));
    Click(kPopupYes);
    WaitForScreen(kScreenGameSetup);
  });
}

TEST(MultiplayerSetup, ReceivesTheGameOnceBothAreReadyAndGoesOn) {
  Play(Reached({.screen = kScreenMultiplayerSetup}), [] {
    Post(kMsgReadyChanged, 0, 1);
    EXPECT_EQ(TextOf(layouts::readypopup::kText), TEXT_Get("TXT_WAITING_FOR_PEER"));
    Post(kMsgReadyChanged, 0, 0);
    EXPECT_TRUE(CanClick(mpsetup::kSkill)) << "the pop-up has closed";
    // Not the host: the other machine sends the match's set-up.
    Post(kMsgBothReady);
    EXPECT_EQ(TextOf(layouts::readypopup::kText), TEXT_Get("GLOBALTXT_RECEIVING"));
    EXPECT_FALSE(CanClick(layouts::readypopup::kCancelButton));
    Post(kMsgReceiveProgress, 1, (14304 << 16) | 7000);
    Shot("mpsetup_receiving");
    Post(kMsgBlockReceived, 2);
    EXPECT_EQ(SCREEN_GetCurrent(), kScreenMultiplayerSetup) << "another block";
    // The match that the host's block brings, with teams to play whenever the game is closed.
    int fielded[2] = {};
    OnGameThread([&fielded] {
      const ScopedLock lock(FELOCK);
      se_load_match_teams(static_cast<int16_t>(GAMEOPT_Get(kOptionHomeTeam)),
                          static_cast<int16_t>(GAMEOPT_Get(kOptionAwayTeam)));
      MATCHSETUP.exhibhome = MATCHSETUP.home_team.TEAMNUM;
      MATCHSETUP.exhibaway = MATCHSETUP.away_team.TEAMNUM;
      fielded[0] = MATCHSETUP.home.player_count;
      fielded[1] = MATCHSETUP.away.player_count;
    });
    EXPECT_GE(std::min(fielded[0], fielded[1]), 5);
    Post(kMsgBlockReceived, 1);
    WaitUntil("the way to the match",
              [] { return SCREEN_GetCurrent() != kScreenMultiplayerSetup; });
    // The showcase leads on by itself to the introduction, perhaps before this looks.
    EXPECT_THAT(SCREEN_GetCurrent(), testing::AnyOf(kScreenShowcase, kScreenGameIntro));
  });
}

// A guest that cannot play the set-up that came loses the game: the notice takes it out of the
// wait, which has no way out of its own.
TEST(MultiplayerSetup, LeavesTheReceivingForTheNoticeOnceTheGameIsLost) {
  Play(Reached({.screen = kScreenMultiplayerSetup}), [] {
    Post(kMsgBothReady);
    EXPECT_FALSE(CanClick(layouts::readypopup::kCancelButton));
    Post(kMsgConnectionLost);
    WaitForScreen(kScreenDisconnected);
  });
}

// The host loads the match's teams once both machines are ready. A team of too few players to take
// the court gives no match to send or to play: the game is lost instead.
void CutHomeTeamToFour() {
  const ScopedLock lock(FELOCK);
  const auto team = static_cast<int16_t>(GAMEOPT_Get(kOptionHomeTeam));
  SEPLAYER roster[kMaxRosterSize];
  const int count = std::min(se_playr_read_team(team, roster, kMaxRosterSize), kMaxRosterSize);
  for (int index = 4; index < count; ++index)
    se_playr_move_to_team(roster[index].PLAYERID, engine.free_agents, kEndOfRoster);
}

// From here on this machine hosts, though nobody has joined: whatever it sent would wait for good.
void BecomeHost() {
  ASSERT_TRUE(MP_Open(kProtocolUdp, "Al"));
  MP_Session().state = kSessionHosting;
}

TEST(MultiplayerSetup, HostsNoMatchOfATeamThatCameShort) {
  InstallWithSettings(11, "nickname=Al\n");
  Play(Reached({.screen = kScreenMultiplayerSetup}), [] {
    OnGameThread(CutHomeTeamToFour);
    OnWindowThread(BecomeHost);
    Post(kMsgBothReady);
    EXPECT_EQ(MATCHSETUP.home.player_count, 4);
    EXPECT_FALSE(MPPKT_IsSendingBlock(kBlockMatchSetup));
    WaitForScreen(kScreenDisconnected);
    EXPECT_FALSE(MP_IsDisconnected());
  });
}

// Two games meet through the matchmaker: the host is this test, the machine that joins a second
// program that runs it with its part named in the environment. Each has saved rules of its own;
// both set-ups show the host's.
constexpr char kJoinerVariable[] = "KOV_TEST_JOINING_MACHINE";
constexpr int kHostMachine = 1;

struct GameKind {
  const char* name;
  int key;  // mpgamemodekey
  int screen;
  Object momentum_box, assist_box;
};

class MatchmakerGame : public testing::TestWithParam<GameKind> {};

bool IsChecked(Object box) { return SendMessageA(WindowOf(box), kMsgGetChecked, 0, 0) != 0; }

void ExpectTheHostsRules(const GameKind& kind) {
  WaitForScreen(kind.screen);
  EXPECT_FALSE(IsChecked(kind.momentum_box));
  EXPECT_TRUE(IsChecked(kind.assist_box));
  EXPECT_EQ(GAMEOPT_Get(kOptionMomentum), 0);
  EXPECT_EQ(GAMEOPT_Get(kOptionComputerAssist), 1);
  if (kind.key) {
    EXPECT_EQ(TextOf(layouts::mp1setup::kPointsToWin), "21");
    EXPECT_EQ(TextOf(layouts::mp1setup::kCourt), TEXT_Get("TXT_NIGHTTIME"));
  }
}

TEST_P(MatchmakerGame, BothSetUpsShowTheRulesThatTheHostSaved) {
  const GameKind kind = GetParam();
  const char* part = getenv(kJoinerVariable);
  const Subnet own;  // held, so that no other test takes its number
  const uint16_t subnet = part ? static_cast<uint16_t>(std::atoi(part)) : own.number;
  platform::UseLoopbackNetwork(subnet);
  const std::string server = wsock::inet_ntoa(platform::TestMachineAddress(kHostMachine));
  const bool joins = part != nullptr;
  const std::string rules =
      joins ? "momentum=1\ncpuassist=0\ncompassist=0\nptstowin=11\noneononecourt=1\n"
            : "momentum=0\ncpuassist=1\ncompassist=1\nptstowin=21\noneononecourt=2\n";
  InstallGame();
  // A program of the machine may hold the game's usual ports; the subnet's is the run's own.
  const std::string port = std::to_string(subnet);
  WriteScratchFile(kIni, "[Multiplayer]\nmatchmakerserver=" + server + "\nmatchmakerport=" + port +
                             "\nudpport=" + port + "\nipxport=" + port + "\nnickname=" +
                             (joins ? "Guesto" : "Hosta") + "\n[Multiplayer_5on5]\n" + rules +
                             "[Multiplayer_1on1]\n" + rules + "[options]\n" + rules +
                             "[gamesetup]\nmpgamemodekey=" + std::to_string(kind.key) + "\n");
  const auto on_network = [subnet, joins] {
    platform::UseLoopbackNetwork(subnet);
    platform::BecomeTestMachine(joins ? kHostMachine + 1 : kHostMachine);
    if (!joins) new RunningServer(subnet);  // for as long as the game runs
  };
  if (joins) {
    // The joining machine plays in German.
    Play(Reached({.language = kGerman,
                  .screen = kScreenMatchmaker,
                  .clock_speed = 3,
                  .prepare = on_network}),
         [kind] {
           WaitUntil("the host's game", [] { return CanClick(lobby::kJoinButton); });
           WaitUntil("the lobby's list", [] { return MP_GetPresenceCount() > 0; });
           WaitForFrames(2);
           Shot(std::string("matchmaker_found_") + kind.name);
           Click(lobby::kJoinButton);
           ExpectTheHostsRules(kind);
           WaitForFrames(2);
           Shot(std::string("setup_joined_") + kind.name);
           Click(Toolbar(kToolbarBack));
           Click(kPopupYes);
           WaitForScreen(kScreenMatchmaker);
         });
    return;
  }
  SecondProgram other(kJoinerVariable, std::to_string(subnet));
  Play(Reached({.screen = kScreenMatchmaker,
                .switches = "WINDOW MATCHMAKER",
                .clock_speed = 3,
                .prepare = on_network}),
       [kind] {
         HostOnTheLocalNetwork();
         WaitUntil("the other player", [] { return CanClick(Toolbar(kToolbarNext)); });
         WaitForFrames(2);
         Shot(std::string("matchmaker_joined_") + kind.name);
         Click(Toolbar(kToolbarNext));
         ExpectTheHostsRules(kind);
         WaitForFrames(2);
         Shot(std::string("setup_hosted_") + kind.name);
         // The other machine leaves once it has looked.
         WaitForScreen(kScreenDisconnected);
       });
  EXPECT_TRUE(other.Passed());
}

INSTANTIATE_TEST_SUITE_P(Of, MatchmakerGame,
                         testing::Values(GameKind{"FiveOnFive", 0, kScreenMultiplayerSetup,
                                                  mpsetup::kMomentumBox,
                                                  mpsetup::kComputerAssistBox},
                                         GameKind{"OneOnOne", 1, kScreenMultiplayerOneOnOne,
                                                  layouts::mp1setup::kMomentumBox,
                                                  layouts::mp1setup::kComputerAssistBox}),
                         [](const auto& kind) { return std::string(kind.param.name); });

// Two games meet over UDP as their command lines start them, the host this test and the machine
// that joins a second program, and play the match that their set-up gives. The joining machine's
// match goes its own way: both stop at the lost-sync notice, whose button ends the match and the
// network game with it.
constexpr char kDivergingVariable[] = "KOV_TEST_DIVERGING_MACHINE";
constexpr uint32_t kDivergeAt = 100;  // the tick after which the joining machine's match differs

void DivergingTick() {
  if (MATCHGLOBALS.tick == kDivergeAt) ++TEAMRECS[0].score;
  MP_MatchTick();
}

TEST(NetworkMatch, BothMachinesStopAtTheLostSyncNoticeWhenTheirMatchesGoApart) {
  const char* part = getenv(kDivergingVariable);
  const Subnet own;
  const uint16_t subnet = part ? static_cast<uint16_t>(std::atoi(part)) : own.number;
  const bool joins = part != nullptr;
  platform::UseLoopbackNetwork(subnet);
  const std::string host = wsock::inet_ntoa(platform::TestMachineAddress(kHostMachine));
  InstallGame();
  const std::string port = std::to_string(subnet);
  WriteScratchFile(kIni, "[Multiplayer]\nudpport=" + port + "\nipxport=" + port + "\n");
  const auto on_network = [subnet, joins] {
    platform::UseLoopbackNetwork(subnet);
    platform::BecomeTestMachine(joins ? kHostMachine + 1 : kHostMachine);
  };
  std::optional<SecondProgram> other;
  if (!joins) other.emplace(kDivergingVariable, port);
  const std::string switches =
      joins ? "WINDOW CONNECT:" + host + " NICKNAME:Guesto" : "WINDOW HOST NICKNAME:Hosta";
  // A link that hears nothing for ten seconds of the clock is lost: a loaded machine must not
  // stall that long.
  Play(Reached({.screen = kScreenFirstStart,
                .switches = switches,
                .clock_speed = 3,
                .prepare = on_network}),
       [joins] {
         WaitForScreen(kScreenMultiplayerSetup);
         if (joins) OnGameThread([] { GAME_LoopCalls().network_tick = DivergingTick; });
         // Each machine's user takes a side.
         const POINT icon = CentreOf(kControllerIcons[OwnUser()]);
         Drag(icon, {joins ? 200 : 420, icon.y});
         Click(Toolbar(kToolbarNext));
         WaitForScreen(kScreenLostSync);
         EXPECT_EQ(TextOf(0), TEXT_Get("GLOBALTXT_LOSTSYNC1"));
         EXPECT_TRUE(g_bInMatch);
         EXPECT_GT(MATCHGLOBALS.tick, kDivergeAt);
         EXPECT_LT(MATCHGLOBALS.tick, kDivergeAt + 20 * kCheckInterval) << "stopped at a check";
         EXPECT_FALSE(CanClick(Toolbar(kToolbarBack)));
         Shot(joins ? "mpdesync_joined" : "mpdesync_hosted");
         // The match ends, and with it the game, which the command line started.
         Click(Toolbar(kToolbarNext));
         WaitForScreen(kScreenQuit);
         EXPECT_FALSE(g_bInMatch);
         EXPECT_EQ(GAMESETUP.matchend, kMatchEndRequested);
         EXPECT_FALSE(MATCH_IsOver()) << "ended long before its time";
         EXPECT_FALSE(MP_IsOpen() && MP_GetClientLink()) << "the session is left";
         PressKeysUntilExit();
       });
  if (other) {
    EXPECT_TRUE(other->Passed());
  }
}

namespace mp1setup = layouts::mp1setup;

TEST(OneOnOneNetworkSetup, SendsThePickedPlayerAndTakesHimOnceAcknowledged) {
  for (const Language language : {kEnglish, kGerman}) {
    Play(Reached({.language = language, .screen = kScreenMultiplayerOneOnOne}), [] {
      EXPECT_EQ(TextOf(mp1setup::kTeam), TEXT_Get("TXT_ENTIRE_LEAGUE"));
      ClickNext(mp1setup::kTeam);
      EXPECT_NE(TextOf(mp1setup::kTeam), TEXT_Get("TXT_ENTIRE_LEAGUE"));
      ClickPrevious(mp1setup::kTeam);
      EXPECT_EQ(TextOf(mp1setup::kTeam), TEXT_Get("TXT_ENTIRE_LEAGUE"));

      const std::string before = TextOf(mp1setup::kOwnName);
      Click(mp1setup::kSendButton);
      EXPECT_FALSE(CanClick(mp1setup::kSendButton)) << "until the other machine has him";
      EXPECT_FALSE(CanClick(mp1setup::kGrid));
      Post(kMsgBlockAcknowledged, 3);
      EXPECT_TRUE(CanClick(mp1setup::kSendButton));
      EXPECT_EQ(TextOf(mp1setup::kOwnName), MATCHSETUP.network_away_player.NAME);
      EXPECT_EQ(GAMEOPT_Get(kOptionSecondPlayer), MATCHSETUP.network_away_player.PLAYERID);

      const int points = GAMEOPT_Get(kOptionPointsToWin);
      Click(mp1setup::kPointsToWin);
      EXPECT_NE(GAMEOPT_Get(kOptionPointsToWin), points);
      EXPECT_THAT((std::array{11, 15, 21}), testing::Contains(GAMEOPT_Get(kOptionPointsToWin)));
      EXPECT_EQ(TextOf(mp1setup::kPointsToWin), std::to_string(GAMEOPT_Get(kOptionPointsToWin)));
      // The host's rules replace the game's own all at once.
      const bool momentum = GAMEOPT_Get(kOptionMomentum);
      OnWindowThread([=] {
        GAMESETUP.ptstowin = 15;
        GAMESETUP.possession = 2;
        GAMESETUP.momentum = !momentum;
      });
      Post(kMsgRulesReceived);
      EXPECT_EQ(TextOf(mp1setup::kPointsToWin), "15");
      EXPECT_EQ(TextOf(mp1setup::kPossession), TEXT_Get("TXT_AFTER3"));
      EXPECT_EQ(IsChecked(mp1setup::kMomentumBox), !momentum);
      Shot("mp1setup");
    });
  }
}

}  // namespace

// The screens over a network match, on the host of a game whose other machine is played by
// posting what its packets would make the session post.
namespace {

namespace pause = layouts::pause;
namespace half = layouts::halftime;

ScreenEntry g_shown;  // the game's own entry of the screen that a test starts on

void EnterAsHost() {
  GAMESETUP.mode = kModeMultiplayer;
  if (!MP_IsOpen()) {
    ASSERT_TRUE(MP_Open(kProtocolUdp, "Al"));
    MP_Session().state = kSessionHosting;
    MP_SetReadyDone(1);  // as the set-up's exchange left it
  }
  g_shown();
}

Start OverANetworkMatch(int test, int screen) {
  InstallWithSettings(test, "nickname=Al\n");
  return Reached(
      {.screen = screen, .prepare = [screen] { g_shown = SCREEN_SetEntry(screen, EnterAsHost); }});
}

// The session is left once the notice comes, and nothing is lost any more.
void ExpectTheGameLeft() {
  WaitForScreen(kScreenDisconnected);
  EXPECT_FALSE(MP_IsDisconnected());
  EXPECT_EQ(MP_Session().state, kSessionIdle);
}

// The pause menu, the statistics after a quarter and the one-on-one victory go back to the match
// once both machines are ready.
TEST(OverANetworkMatch, AScreenGoesOnOnceBothMachinesAreReady) {
  for (const int screen : {kScreenPause, kScreenQuickStats, kScreenOneOnOneVictory}) {
    Play(OverANetworkMatch(8, screen), [screen] {
      // The last exchange is over; this one starts afresh.
      EXPECT_EQ(MP_Session().readydone, 0);
      // The other machine's ready is its own to show.
      Post(kMsgReadyChanged, 1, 1);
      EXPECT_FALSE(READYPOPUP_IsOpen());
      Click(Toolbar(kToolbarNext));
      EXPECT_EQ(TextOf(layouts::readypopup::kText), TEXT_Get("TXT_WAITING_FOR_PEER"));
      EXPECT_EQ(MP_Session().ownready, 1);
      Shot("ready_over_" + std::to_string(screen));
      Click(layouts::readypopup::kCancelButton);
      EXPECT_FALSE(READYPOPUP_IsOpen());
      EXPECT_EQ(MP_Session().ownready, 0);
      EXPECT_EQ(SCREEN_GetCurrent(), screen);
      Click(Toolbar(kToolbarNext));
      // The match goes on here alone, with teams to play.
      OnGameThread([] {
        const ScopedLock lock(FELOCK);
        GAMESETUP.quarter = 11;
        se_load_match_teams(MATCHSETUP.exhibhome, MATCHSETUP.exhibaway);
      });
      MP_Session().state = kSessionIdle;
      Post(kMsgBothReady);
      WaitUntil("the match", [screen] { return SCREEN_GetCurrent() != screen; });
    });
  }
}

// Each screen asks before it leaves a network game; a no gives it back, and a yes loses the game
// for both machines, whose notice then takes this one out of it.
TEST(OverANetworkMatch, AScreenLeavesTheGameOnlyOnceAskedAndThroughItsLoss) {
  struct Case {
    int screen;
    Object asks;
  };
  for (const Case c : {Case{kScreenPause, Toolbar(kToolbarMain)},
                       {kScreenHalftime, half::kQuitButton},
                       {kScreenEndGame, Toolbar(kToolbarBack)},
                       {kScreenOneOnOneVictory, Toolbar(kToolbarBack)}}) {
    Play(OverANetworkMatch(9, c.screen), [c] {
      Click(c.asks);
      EXPECT_EQ(TextOf(layouts::popup::kLine2), TEXT_Get("GLOBALTXT_WANT_TO_DISCONNECT"));
      Click(kPopupNo);
      EXPECT_EQ(MP_Session().state, kSessionHosting);
      EXPECT_EQ(SCREEN_GetCurrent(), c.screen);
      Click(c.asks);
      Click(kPopupYes);
      ExpectTheGameLeft();
    });
  }
}

// A game that the other machine has left takes every screen over the match to the notice.
TEST(OverANetworkMatch, ALostGameLeavesEveryScreenForTheNotice) {
  for (const int screen : {kScreenPause, kScreenHalftime, kScreenEndGame, kScreenEqualScore,
                           kScreenQuickStats, kScreenPlayerOfGame, kScreenOneOnOneVictory}) {
    Play(OverANetworkMatch(10, screen), [screen] {
      // A ready pop-up that is open goes first.
      if (screen != kScreenEqualScore && screen != kScreenPlayerOfGame)
        Post(kMsgReadyChanged, 0, 1);
      OnWindowThread(MP_SetDisconnected);
      ExpectTheGameLeft();
    });
  }
}

}  // namespace
