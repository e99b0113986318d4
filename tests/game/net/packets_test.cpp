// The host's packet handler, fed by a guest that speaks raw packets over the simulated network.

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/ingame/ingame_calls.h"
#include "game/input/controller_queues.h"
#include "game/league/engine.h"
#include "game/league/saves/saves.h"
#include "game/match/loop/loop_calls.h"
#include "game/net/guest_options.h"
#include "game/net/lockstep.h"
#include "game/net/packets.h"
#include "game/net/session_fixture.h"
#include "game/state/actor.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/user.h"
#include "platform/player_input.h"
#include "support/game_fixture.h"
#include "support/scratch_drive.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/timer.h"
#include "vaun/file/packing/pack.h"
#include "vaun/input/scan_codes.h"
#include "vaun/net/connection/connection.h"
#include "vaun/net/provider/udp.h"

namespace {

using testing::ElementsAre;
using Packet = std::vector<uint8_t>;

template <typename Record>
Packet Bytes(const Record& record, size_t length = sizeof(Record)) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
  return {bytes, bytes + length};
}

// The other machine, which sends what it likes.
class RawPeer {
 public:
  virtual ~RawPeer() = default;

  bool Send(const Packet& packet) {
    return Eventually([&] { return Offer(packet); });
  }

  // Sends a block as a sender does: its start, its chunks and its end.
  bool SendBlock(uint32_t id, const Packet& block, int extra_chunks = 0) {
    Packet wire(PACK_bound(block.size()));
    const int packed = PACK_compress(block, wire);
    wire.resize(std::max<size_t>(packed, block.size()));
    if (!Send(Bytes(MPPKT_BLOCK{MPPACKETTYPE_BLOCKSTART, {}, id, uint32_t(block.size())})))
      return false;
    for (size_t sent = 0; sent < block.size() + extra_chunks * kBlockChunkBytes;
         sent += kBlockChunkBytes) {
      MPPKT_BLOCKDATA chunk = {MPPACKETTYPE_BLOCKDATA, {}, id, 0, {}};
      std::copy_n(wire.begin() + std::min(sent, wire.size()),
                  std::min<size_t>(kBlockChunkBytes, wire.size() - std::min(sent, wire.size())),
                  chunk.data);
      if (!Send(Bytes(chunk))) return false;
    }
    return Send(Bytes(MPPKT_BLOCK{MPPACKETTYPE_BLOCKEND, {}, id, 0}, 8));
  }

  // The packets that came, once `count` have.
  std::vector<Packet> Await(size_t count) {
    EXPECT_TRUE(Eventually([&] {
      std::scoped_lock lock(mutex_);
      return received_.size() >= count;
    }));
    std::scoped_lock lock(mutex_);
    return std::exchange(received_, {});
  }

 protected:
  virtual bool Offer(const Packet& packet) = 0;

  static int OnEvent(CONMAN* manager, NETPLAYER* player, const CONEVENT* event) {
    auto& peer = *static_cast<RawPeer*>(CONMAN_userdata(manager));
    if (event->code == kEventJoined) peer.joined_ = true;
    if (event->code == kEventPlayerConnected) peer.player_ = player;
    if (event->code >= kEventPlayerRemoved && event->code <= kEventLinkTimedOut) peer.lost_ = true;
    if (event->code == kEventData) {
      std::scoped_lock lock(peer.mutex_);
      peer.received_.emplace_back(event->data, event->data + event->size);
    }
    return 1;
  }

  CONMAN* manager_ = nullptr;
  std::atomic<bool> joined_ = false;
  std::atomic<NETPLAYER*> player_ = nullptr;

 public:
  std::atomic<bool> lost_ = false;  // the link to the other went

 private:
  std::mutex mutex_;
  std::vector<Packet> received_;
};

// A guest of the session's host.
class RawGuest : public RawPeer {
 public:
  ~RawGuest() override {
    if (manager_) CONMAN_destroyclient(manager_);
  }

  bool Join() {
    platform::BecomeTestMachine(2);
    NETPLAYER self = {};
    std::strcpy(self.name, "raw");
    manager_ = CONMAN_createclient(OnEvent, SelectProvider(UDP_register(nullptr)), &kMpGameGuid,
                                   &self, this, kGamePort);
    NETADDR host;
    return manager_ &&
           CONMAN_parseaddr(manager_, wsock::inet_ntoa(platform::TestMachineAddress(1)).c_str(),
                            kGamePort, &host) &&
           CONMAN_joingame(manager_, &host, 0, "") && Eventually([&] { return joined_.load(); });
  }

 private:
  bool Offer(const Packet& packet) override {
    return CONMAN_send(manager_, packet.data(), int(packet.size())) != 0;
  }
};

// A host that the session joins.
class RawHost : public RawPeer {
 public:
  ~RawHost() override {
    if (manager_) CONMAN_destroyhost(manager_);
  }

  bool Start() {
    platform::BecomeTestMachine(2);
    NETGAMEDESC game = {"Kov Zuno"};
    game.max_players = 2;
    manager_ = CONMAN_createhost(OnEvent, SelectProvider(UDP_register(nullptr)), &kMpGameGuid,
                                 &game, this, kGamePort, "");
    platform::BecomeTestMachine(1);
    return manager_;
  }

  bool AwaitGuest() {
    return Eventually([&] { return player_.load() != nullptr; });
  }

 private:
  bool Offer(const Packet& packet) override {
    return CONMAN_sendtopeer(manager_, player_, packet.data(), int(packet.size())) != 0;
  }
};

// The other machine's input stops after the barrier while its link lives on, as when the link
// took another datagram for it: this machine's match ends as a lost connection once the link's
// time-out is over, and the other's link goes with it. What happens in play comes after the
// barrier, before the controllers are sampled.
void PlayUntilTheInputStops(
    RawPeer& other, const std::function<void()>& in_play = [] {}) {
  platform::SetClockSpeed(20);
  ControllerInput_Init();
  ControllerInput_SetFramesPerPacket(3);
  GAMESETUP.mode = kModeMultiplayer;
  GAMESETUP.matchend = 0;
  const MatchLoopCalls& loop = GAME_LoopCalls();
  loop.network_start();
  ASSERT_TRUE(other.Send(Bytes(MPPKT_WORD{MPPACKETTYPE_BARRIER, {}, 0})));
  loop.wait_for_remote();
  in_play();
  ControllerInput_SetEnabled(true);
  Packet three_frames(kPacketBytes[MPPACKETTYPE_INPUT], 0);
  three_frames[0] = static_cast<uint8_t>(MPPACKETTYPE_INPUT | 2 << 6);
  ASSERT_TRUE(other.Send(three_frames));

  const uint32_t start = TIMER_ticks(), limit = 4 * static_cast<uint32_t>(CONNpackettimeout);
  int played = 0;
  while (!GAMESETUP.matchend && TIMER_ticks() - start < limit) {
    uint32_t input[kMatchUsers];
    if (ControllerInput_TakeFrame(input)) ++played;
    loop.network_pass();
    THREAD_sleep(1);
  }
  const uint32_t waited = TIMER_ticks() - start;
  EXPECT_EQ(played, 3);
  EXPECT_EQ(GAMESETUP.matchend, kMatchEndRequested) << "the match waited for good";
  EXPECT_GE(waited, static_cast<uint32_t>(CONNpackettimeout));
  EXPECT_EQ(MP_GetClientLink(), nullptr);
  EXPECT_TRUE(Eventually([&] { return other.lost_.load(); })) << "the other's link went";
  loop.network_stop();
  ControllerInput_SetEnabled(false);
  ControllerInput_Shutdown();
  GAMESETUP.mode = 0;
}

class HostSession : public SessionTest {
 protected:
  HostSession() {
    platform::UseSimulatedNetwork();
    platform::BecomeTestMachine(1);
    EXPECT_TRUE(Host("Hosta"));
    EXPECT_TRUE(guest.Join());
    EXPECT_TRUE(MessageLog::AwaitMessage(kMsgPlayerConnected));
    EXPECT_TRUE(MP_IsHost());
    Settle();
    MessageLog::Clear();
  }

  // The host answers a status request, after all that was sent before it.
  std::vector<Packet> AnswersUpToAStatusRequest() {
    EXPECT_TRUE(guest.Send({MPPACKETTYPE_STATUSREQUEST}));
    std::vector<Packet> answers;
    while (answers.empty() || answers.back()[0] != MPPACKETTYPE_STATUSREPLY) {
      std::vector<Packet> more = guest.Await(1);
      if (more.empty()) break;
      answers.insert(answers.end(), more.begin(), more.end());
    }
    Settle();
    return answers;
  }

  // What the host sent of a block of `size` bytes: its start, its chunks and its end.
  std::vector<Packet> AwaitBlock(uint32_t size) {
    const size_t count = (size + kBlockChunkBytes - 1) / kBlockChunkBytes + 2;
    std::vector<Packet> packets;
    while (packets.size() < count) {
      std::vector<Packet> more = guest.Await(1);
      if (more.empty()) break;
      packets.insert(packets.end(), more.begin(), more.end());
    }
    return packets;
  }

  // The bytes that a block's chunks carried.
  static Packet ChunkData(const std::vector<Packet>& packets) {
    Packet data;
    for (size_t i = 1; i + 1 < packets.size(); ++i) {
      EXPECT_EQ(packets[i].size(), sizeof(MPPKT_BLOCKDATA));
      data.insert(data.end(), packets[i].begin() + 12, packets[i].end());
    }
    return data;
  }

  RawGuest guest;
};

struct Hostile {
  const char* what;
  Packet packet;
};

Packet Cut(Packet packet) {
  packet.pop_back();
  return packet;
}

MPPKT_MATCHUP GuardingATeammate() {
  MPPKT_MATCHUP matchup = {MPPACKETTYPE_MATCHUP, 0, {0, 6, 7, 8, 9}, {}, {}};
  return matchup;
}

MPPKT_LINEUP LineupOf(int32_t side, int16_t first) {
  MPPKT_LINEUP packet = {MPPACKETTYPE_LINEUP, {}, {side, 0, {}}};
  packet.record.lineup.index[0] = first;
  return packet;
}

TEST_F(HostSession, DropsEveryMalformedOrHostilePacketAndChangesNothing) {
  const MPPKT_OPTION style = {MPPACKETTYPE_OPTION, 0, kOptionStyle, 0, 0};
  const Hostile hostile[] = {
      {"an option a byte short", Cut(Bytes(style))},
      {"an option a byte long",
       [&] {
         Packet p = Bytes(style);
         p.push_back(0);
         return p;
       }()},
      {"an option of no number", Bytes(MPPKT_OPTION{MPPACKETTYPE_OPTION, 0, 99, 1, 0})},
      {"a controller side of slot 9",
       Bytes(MPPKT_OPTION{MPPACKETTYPE_OPTION, 0, kOptionControllerSide, 1, 9})},
      {"a court position of slot -1",
       Bytes(MPPKT_OPTION{MPPACKETTYPE_OPTION, 0, kOptionControllerPosition, 1, -1})},
      {"a block start of block 4", Bytes(MPPKT_BLOCK{MPPACKETTYPE_BLOCKSTART, {}, 4, 484})},
      {"a block start of another size than its block's",
       Bytes(MPPKT_BLOCK{MPPACKETTYPE_BLOCKSTART, {}, kBlockPlayer, 100000})},
      {"block data without a start", Bytes(MPPKT_BLOCKDATA{MPPACKETTYPE_BLOCKDATA, {}, 3, 0, {}})},
      {"a block end without a start", Bytes(MPPKT_BLOCK{MPPACKETTYPE_BLOCKEND, {}, 3, 0}, 8)},
      {"a block acknowledgement of block 200",
       Bytes(MPPKT_BLOCK{MPPACKETTYPE_BLOCKACK, {}, 200, 0}, 8)},
      {"a line-up of side 2", Bytes(LineupOf(2, 0))},
      {"a line-up with a place past the roster", Bytes(LineupOf(0, 40))},
      {"a match-up that guards a teammate", Bytes(GuardingATeammate())},
      {"a history request of a negative frame",
       Bytes(MPPKT_WORD{MPPACKETTYPE_HISTORYREQUEST, {}, -481})},
      {"a status request with the input packets' frame bits", {0x40 | MPPACKETTYPE_STATUSREQUEST}},
      {"type 21, which no packet has", {21}},
      {"a type past the game's", {40, 1, 2, 3}},
  };
  MATCHSETUP.network_away_player.PLAYERID = 1234;
  const GameSetup game_before = GAMESETUP;
  const auto setup_before = Bytes(MATCHSETUP);
  for (const Hostile& packet : hostile) ASSERT_TRUE(guest.Send(packet.packet)) << packet.what;

  const std::vector<Packet> answers = AnswersUpToAStatusRequest();
  ASSERT_EQ(answers.size(), 1u) << "answered " << int(answers[0][0]);
  EXPECT_EQ(answers[0].size(), 20u);
  EXPECT_EQ(std::memcmp(&game_before, &GAMESETUP, sizeof GAMESETUP), 0);
  EXPECT_EQ(Bytes(MATCHSETUP), setup_before);
  EXPECT_THAT(MessageLog::GameMessages(), ElementsAre());
  EXPECT_FALSE(MPPKT_WasReceived(MPPACKETTYPE_OPTION));
  EXPECT_FALSE(MPPKT_WasReceived(MPPACKETTYPE_LINEUP));
  // The request counts once its handler is done, which may be just after its answer went.
  EXPECT_TRUE(Eventually([] { return MPPKT_WasReceived(MPPACKETTYPE_STATUSREQUEST); }));
}

// A line-up of a side whose places hold the roster entries given, in order.
MPPKT_LINEUP LineupOf(int32_t side, int32_t kind, std::initializer_list<int16_t> places) {
  MPPKT_LINEUP packet = {MPPACKETTYPE_LINEUP, {}, {side, kind, {}}};
  std::ranges::fill(packet.record.lineup.index, int16_t{-1});
  std::ranges::copy(places, packet.record.lineup.index);
  return packet;
}

constexpr std::initializer_list<int16_t> kEightOfEight = {7, 6, 5, 4, 3, 2, 1, 0};

// The guest plays the away side with one controller, and each side has eight players.
class HostSessionWithSides : public HostSession {
 protected:
  HostSessionWithSides() {
    std::ranges::fill(GAMESETUP.ctrlside, kSideNone);
    GAMESETUP.ctrlside[1] = kSideHome;
    GAMESETUP.ctrlside[5] = kSideAway;
    MATCHSETUP.home.player_count = MATCHSETUP.away.player_count = 8;
    for (TEAMREC& team : TEAMRECS) team.rostercount = 8;
    MATCHGLOBALS.stoppage = 0;
  }
  ~HostSessionWithSides() override { g_bInMatch = false; }
};

// What follows the game's rules for a packet but is not the guest's to change: it is neither
// echoed nor applied, and counts as not received.
TEST_F(HostSessionWithSides, RefusesWhatIsNotTheGuestsToChange) {
  MPPKT_RULES rules = {MPPACKETTYPE_RULES, {}, 0};
  rules.rules.quarter = static_cast<uint8_t>(GAMESETUP.quarter == 3 ? 4 : 3);
  MPPKT_STRATEGY strategy = {};
  strategy.type = MPPACKETTYPE_STRATEGY;
  strategy.autosubs = 1;
  const MPPKT_MATCHUP matchup = {MPPACKETTYPE_MATCHUP, 0, {5, 6, 7, 8, 9}, {}, {}};
  const Hostile before_the_match[] = {
      {"a line-up of the host's side", Bytes(LineupOf(0, 0, kEightOfEight))},
      {"one player in all five places", Bytes(LineupOf(1, 0, {3, 3, 3, 3, 3, 5, 6, 7}))},
      {"a player past the side's eight", Bytes(LineupOf(1, 0, {8, 6, 5, 4, 3, 2, 1, 0}))},
      {"a line-up of the running match outside one", Bytes(LineupOf(1, 1, kEightOfEight))},
      {"a side for the host's controller",
       Bytes(MPPKT_OPTION{MPPACKETTYPE_OPTION, 0, kOptionControllerSide, kSideNone, 1})},
      {"a position for the host's controller",
       Bytes(MPPKT_OPTION{MPPACKETTYPE_OPTION, 0, kOptionControllerPosition, 2, 0})},
      {"the rules", Bytes(rules)},
      {"a go that the host never sent", {MPPACKETTYPE_GO}},
      {"a ready in the host's name", Bytes(MPPKT_READY{MPPACKETTYPE_READY, {}, 1, 1})},
      {"a time-out of the host's side", {MPPACKETTYPE_TIMEOUTHOME}},
      {"a strategy of the host's side", Bytes(strategy)},
      {"a match-up of the host's side", Bytes(matchup)},
      {"an acknowledgement of a block that the host is not sending",
       Bytes(MPPKT_BLOCK{MPPACKETTYPE_BLOCKACK, {}, kBlockMatchSetup, 0}, 8)},
  };
  const Hostile in_open_play[] = {
      {"a substitution while the ball is live", Bytes(LineupOf(1, 1, kEightOfEight))},
      {"a line-up of the match set-up", Bytes(LineupOf(1, 0, kEightOfEight))},
  };
  const GameSetup game_before = GAMESETUP;
  const auto setup_before = Bytes(MATCHSETUP);
  const auto teams_before = Bytes(TEAMRECS);
  for (const Hostile& packet : before_the_match)
    ASSERT_TRUE(guest.Send(packet.packet)) << packet.what;
  ASSERT_THAT(AnswersUpToAStatusRequest(), testing::SizeIs(1));
  g_bInMatch = true;
  for (const Hostile& packet : in_open_play) ASSERT_TRUE(guest.Send(packet.packet)) << packet.what;
  ASSERT_THAT(AnswersUpToAStatusRequest(), testing::SizeIs(1));

  EXPECT_EQ(std::memcmp(&game_before, &GAMESETUP, sizeof GAMESETUP), 0);
  EXPECT_EQ(Bytes(MATCHSETUP), setup_before);
  EXPECT_EQ(Bytes(TEAMRECS), teams_before);
  EXPECT_THAT(MessageLog::GameMessages(), ElementsAre());
  EXPECT_EQ(MP_Session().readydone, 0);
  for (const int type : {MPPACKETTYPE_LINEUP, MPPACKETTYPE_OPTION, MPPACKETTYPE_RULES,
                         MPPACKETTYPE_GO, MPPACKETTYPE_READY, MPPACKETTYPE_TIMEOUTHOME,
                         MPPACKETTYPE_STRATEGY, MPPACKETTYPE_MATCHUP, MPPACKETTYPE_BLOCKACK})
    EXPECT_FALSE(MPPKT_WasReceived(type)) << type;
}

TEST_F(HostSessionWithSides, TakesTheGuestsLineupOfItsSideWhenTheGameLetsItChange) {
  const Packet before_the_match = Bytes(LineupOf(1, 0, kEightOfEight));
  ASSERT_TRUE(guest.Send(before_the_match));
  EXPECT_THAT(guest.Await(1), ElementsAre(before_the_match));
  ASSERT_TRUE(MessageLog::AwaitMessage(kMsgLineupChanged, 1));
  EXPECT_EQ(MATCHSETUP.away_lineup[0], 7);

  // In the match, at a dead ball; his controller may play the home side too. The court's places
  // are empty.
  static ACTOR court[kPlayersOnCourt];
  for (int id = 0; id < kPlayersOnCourt; ++id) ACTOR_Object(id) = &court[id];
  g_bInMatch = true;
  MATCHGLOBALS.stoppage = 1;
  GAMESETUP.ctrlside[6] = kSideHome;
  const Packet at_a_dead_ball = Bytes(LineupOf(0, 1, {1, 0, 2, 3, 4, 5, 6, 7}));
  ASSERT_TRUE(guest.Send(at_a_dead_ball));
  EXPECT_THAT(guest.Await(1), ElementsAre(at_a_dead_ball));
  ASSERT_TRUE(MessageLog::AwaitMessage(kMsgLineupChanged, 0));
  EXPECT_EQ(TEAMRECS[0].lineup.index[0], 1);
  for (int id = 0; id < kPlayersOnCourt; ++id) ACTOR_Object(id) = nullptr;
}

// The team strategy screen's choices, each field at its highest, are taken; any field past them
// is refused whole.
TEST_F(HostSessionWithSides, TakesAStrategyOfTheGuestsSideOnlyWithinTheScreensChoices) {
  MPPKT_STRATEGY highest = {};
  highest.type = MPPACKETTYPE_STRATEGY;
  highest.side = 1;
  highest.autosubs = highest.subnotify = 1;
  highest.playnotify = 1;
  highest.crashboards = highest.boxout = 2;
  highest.offset = 14;  // the automatic switch, after the fourteen sets
  highest.defset = 5;
  const auto past = [&](auto change) {
    MPPKT_STRATEGY packet = highest;
    change(packet);
    return Bytes(packet);
  };
  MPPKT_STRATEGY all_ones;
  std::memset(&all_ones, 0xFF, sizeof all_ones);
  all_ones.type = MPPACKETTYPE_STRATEGY;
  all_ones.side = 1;
  const Hostile refused[] = {
      {"automatic substitutions 2", past([](auto& p) { p.autosubs = 2; })},
      {"their notice 2", past([](auto& p) { p.subnotify = 2; })},
      {"the plays' notice 2", past([](auto& p) { p.playnotify = 2; })},
      {"the plays' notice -1", past([](auto& p) { p.playnotify = -1; })},
      {"crashing the boards 3", past([](auto& p) { p.crashboards = 3; })},
      {"boxing out 3", past([](auto& p) { p.boxout = 3; })},
      {"offensive set 15", past([](auto& p) { p.offset = 15; })},
      {"defensive set 6", past([](auto& p) { p.defset = 6; })},
      {"side 2, which the guest's away side is taken for", past([](auto& p) { p.side = 2; })},
      {"every byte 0xff", Bytes(all_ones)},
  };
  const auto teams_before = Bytes(TEAMRECS);
  for (const Hostile& packet : refused) ASSERT_TRUE(guest.Send(packet.packet)) << packet.what;
  ASSERT_THAT(AnswersUpToAStatusRequest(), testing::SizeIs(1)) << "echoed";
  EXPECT_EQ(Bytes(TEAMRECS), teams_before);
  EXPECT_FALSE(MPPKT_WasReceived(MPPACKETTYPE_STRATEGY));

  ASSERT_TRUE(guest.Send(Bytes(highest)));
  EXPECT_THAT(guest.Await(1), ElementsAre(Bytes(highest)));
  ASSERT_TRUE(MessageLog::AwaitMessage(kMsgStrategyChanged, 1));
  const TEAMSTRATEGY& taken = TEAMRECS[1].strategy;
  EXPECT_EQ(taken.offset, 14);
  EXPECT_EQ(taken.defset, 5);
  EXPECT_EQ(taken.boxout, 2);
  EXPECT_EQ(taken.playnotify, 1);
}

constexpr int16_t kGuestsPlayer = 1234;

// The host with the league open, which has noted the teams that its set-up offers, as it does
// before its first block; the guest has sent player 1234 as its own.
class HostOfALeague : public HostSessionWithSides {
 protected:
  HostOfALeague() {
    const GameSetup sides = GAMESETUP;
    StartGameModules();
    GAMESETUP = sides;
    EXPECT_EQ(se_load_league(0, kSaveDefault), 0);
    {
      const ScopedLock lock(FELOCK);
      MP_NoteTeamChoices();
    }
    MATCHSETUP.network_away_player.PLAYERID = kGuestsPlayer;
  }
  ~HostOfALeague() override {
    se_exit();
    StopGameModules();
  }
};

// The host's files that a guest's request could reach: the settings file, the league's tables
// and the saved leagues.
std::map<std::string, std::string> HostFiles() {
  MP_SaveRulesIni();  // as the set-up does when the game starts
  std::map<std::string, std::string> files = {{"kov2000.ini", ReadScratchText("kov2000.ini")}};
  for (const char* folder : {"demo/dbdata", "saves"}) {
    if (!std::filesystem::exists(ScratchFolder() / folder)) continue;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(ScratchFolder() / folder)) {
      if (!entry.is_regular_file()) continue;
      const std::string name = entry.path().lexically_relative(ScratchFolder()).string();
      files[name] = ReadScratchText(name);
    }
  }
  return files;
}

// What the guest's screens offer for an option, and what they never give it.
struct Probe {
  int option;
  std::vector<int> taken, refused;
};

Probe Between(int option, int lowest, int highest) {
  return {option, {lowest, highest}, {lowest - 1, highest + 1, 200, 32767}};
}

// A phase of the game: the set-up of one kind of game, or a screen over its match, and what the
// guest may set in it. Any option not named is refused at any value.
struct Phase {
  const char* name;
  bool one_on_one, in_match;
  std::vector<Probe> offered;
};

std::vector<Phase> Phases() {
  const int home = engine.default_home, away = engine.default_away;
  const Probe home_team = {kOptionHomeTeam, {away, home}, {engine.free_agents, 200, -1, 32767}};
  const Probe away_team = {kOptionAwayTeam, {home, away}, {engine.free_agents, 200, -1, 32767}};
  const std::vector<Probe> controllers = {
      Between(kOptionControllerSide, 0, 2), Between(kOptionControllerPosition, -1, 4),
      Between(kOptionNextPosition, 0, 0), Between(kOptionPreviousPosition, 0, 0)};
  const auto with_controllers = [&](std::vector<Probe> probes) {
    probes.insert(probes.end(), controllers.begin(), controllers.end());
    return probes;
  };
  const auto flags = [](std::initializer_list<int> options) {
    std::vector<Probe> probes;
    for (const int option : options) probes.push_back(Between(option, 0, 1));
    return probes;
  };
  const auto join = [](std::vector<Probe> probes, const std::vector<Probe>& more) {
    probes.insert(probes.end(), more.begin(), more.end());
    return probes;
  };
  return {
      {"the set-up of five on five", false, false,
       with_controllers(
           join(flags({0, 1, 2, 3, 4, 5, 6, 9, 11, 19, 20, 21, 22, 23, 24, 42, 45, 53}),
                {Between(kOptionFoulOut, 0, 8), Between(kOptionQuarter, 0, 10),
                 Between(kOptionSkill, 0, 3), Between(kOptionDefensiveFouls, 0, 9),
                 Between(kOptionCharging, 0, 9), Between(kOptionAutoReplay, 0, 127), home_team,
                 away_team}))},
      {"the set-up of one-on-one", true, false,
       with_controllers(join(flags({1, 2, 4, 5, 11, 19, 23, 24}),
                             {Between(kOptionSkill, 0, 3),
                              Between(kOptionDefensiveFouls, 0, 9),
                              Between(kOptionCharging, 0, 9),
                              Between(kOptionAutoReplay, 0, 127),
                              away_team,
                              {kOptionSecondPlayer, {kGuestsPlayer}, {0, 1235, 32767}},
                              Between(kOptionPossession, 0, 2),
                              {kOptionPointsToWin, {11, 21}, {0, 12, 200, 32767}},
                              Between(kOptionCourt, 1, 2)}))},
      {"five on five over its match", false, true,
       with_controllers(
           join(flags({0, 1, 2, 3, 4, 5, 6, 9, 19, 20, 21, 22, 23, 24, 42, 43, 45, 53}),
                {Between(kOptionFoulOut, 0, 8), Between(kOptionDefensiveFouls, 0, 9),
                 Between(kOptionCharging, 0, 9), Between(kOptionAutoReplay, 0, 127),
                 Between(kOptionRematch, 0, 1)}))},
      {"one-on-one over its match", true, true,
       with_controllers(join(flags({1, 2, 4, 5, 19, 23, 24, 43, 53}),
                             {Between(kOptionDefensiveFouls, 0, 9), Between(kOptionCharging, 0, 9),
                              Between(kOptionAutoReplay, 0, 127), Between(kOptionPossession, 0, 2),
                              Between(kOptionRematch, 0, 2)}))},
  };
}

Packet OptionPacket(int option, int value) {
  // A controller's option is of the guest's own controller.
  return Bytes(MPPKT_OPTION{MPPACKETTYPE_OPTION, 0, static_cast<int16_t>(option), value, 5});
}

// Every option 0-53, before and over a match of either kind, at values inside and outside what the
// guest's screens give it: what is outside is neither echoed nor applied, and leaves the host's
// files as they were; what is inside is echoed and applied.
TEST_F(HostOfALeague, TakesAnOptionOfTheGuestOnlyAtAValueThatItsScreensGive) {
  for (const Phase& phase : Phases()) {
    SCOPED_TRACE(phase.name);
    GAMESETUP.mpgamemodekey = phase.one_on_one;
    g_bInMatch = phase.in_match;
    std::vector<Packet> refused, taken;
    for (int option = 0; option < kOptionCount; ++option) {
      const auto probe = std::ranges::find(phase.offered, option, &Probe::option);
      if (probe == phase.offered.end()) {
        for (const int value : {0, 1, 2, 200, 32767})
          refused.push_back(OptionPacket(option, value));
        continue;
      }
      for (const int value : probe->refused) refused.push_back(OptionPacket(option, value));
      for (const int value : probe->taken) taken.push_back(OptionPacket(option, value));
    }
    const GameSetup game_before = GAMESETUP;
    const auto files_before = HostFiles();
    for (const Packet& packet : refused) ASSERT_TRUE(guest.Send(packet));
    ASSERT_THAT(AnswersUpToAStatusRequest(), testing::SizeIs(1)) << "echoed";
    EXPECT_EQ(std::memcmp(&game_before, &GAMESETUP, sizeof GAMESETUP), 0);
    EXPECT_EQ(HostFiles(), files_before);
    EXPECT_FALSE(MPPKT_WasReceived(MPPACKETTYPE_OPTION));

    for (const Packet& packet : taken) ASSERT_TRUE(guest.Send(packet));
    std::vector<Packet> echoes = AnswersUpToAStatusRequest();
    echoes.pop_back();
    EXPECT_EQ(echoes, taken);
    for (const Probe& probe : phase.offered) {
      if (probe.option >= kOptionControllerSide && probe.option <= kOptionPreviousPosition)
        continue;
      EXPECT_EQ(GAMEOPT_Get(probe.option), probe.taken.back()) << probe.option;
    }
    MPPKT_ClearReceived(-1);
  }
}

// The host's go is answered by the guest's; the host takes it as the end of the ready exchange.
TEST_F(HostSession, TakesTheGuestsGoOnlyAsTheAnswerToItsOwn) {
  MP_SendReady(1);
  const Packet ready = Bytes(MPPKT_READY{MPPACKETTYPE_READY, {}, 0, 1});
  ASSERT_TRUE(guest.Send(ready));
  EXPECT_THAT(guest.Await(2), ElementsAre(ready, Packet{MPPACKETTYPE_GO}));
  EXPECT_FALSE(MessageLog::Saw(kMsgBothReady));
  ASSERT_TRUE(guest.Send({MPPACKETTYPE_GO}));
  ASSERT_TRUE(MessageLog::AwaitMessage(kMsgBothReady));
  EXPECT_EQ(MP_Session().readydone, 1);
}

// A report that the two matches went apart belongs to the match it was sent in.
TEST_F(HostSession, TakesAReportThatTheMatchesWentApartOnlyWhileAMatchIsPlayed) {
  ControllerInput_Init();
  GAMESETUP.mode = kModeMultiplayer;
  GAMESETUP.matchend = 0;
  const MatchLoopCalls& loop = GAME_LoopCalls();
  const auto report = [&](int32_t frame) {
    EXPECT_TRUE(guest.Send(Bytes(MPPKT_WORD{MPPACKETTYPE_SYNC, {}, frame})));
    AnswersUpToAStatusRequest();
  };
  report(90);
  EXPECT_EQ(MP_DesyncFrame(), 0) << "before any match";
  EXPECT_FALSE(MPPKT_WasReceived(MPPACKETTYPE_SYNC));
  loop.network_start();
  loop.network_pass();
  EXPECT_EQ(GAMESETUP.matchend, 0) << "the match went on";

  report(150);
  EXPECT_EQ(MP_DesyncFrame(), 150) << "in the match";
  loop.network_stop();
  MP_SetDesyncFrame(0);
  MPPKT_ClearReceived(MPPACKETTYPE_SYNC);
  report(210);
  EXPECT_EQ(MP_DesyncFrame(), 0) << "after the match";
  EXPECT_FALSE(MPPKT_WasReceived(MPPACKETTYPE_SYNC));

  // What a match left behind is gone when the next starts.
  MP_SetDesyncFrame(270);
  loop.network_start();
  EXPECT_EQ(MP_DesyncFrame(), 0);
  loop.network_pass();
  EXPECT_EQ(GAMESETUP.matchend, 0);
  loop.network_stop();
  GAMESETUP.mode = 0;
  ControllerInput_Shutdown();
}

TEST_F(HostSession, EndsAMatchThatGetsNoInputForLongerThanTheLinksTimeOut) {
  PlayUntilTheInputStops(guest);
}

// A match that began as a network game is watched as one to its end: the guest's mode is refused in
// play, and a mode that changes on the host itself leaves the watch on the link running.
TEST_F(HostSession, WatchesANetworkMatchAsOneWhateverItsOptionsComeToSay) {
  PlayUntilTheInputStops(guest, [this] {
    g_bInMatch = true;
    ASSERT_TRUE(
        guest.Send(Bytes(MPPKT_OPTION{MPPACKETTYPE_OPTION, 0, kOptionMode, kModeExhibition, 0})));
    for (const Packet& answer : AnswersUpToAStatusRequest())
      EXPECT_NE(answer[0], MPPACKETTYPE_OPTION) << "echoed";
    EXPECT_EQ(GAMESETUP.mode, kModeMultiplayer);
    GAMESETUP.mode = kModeExhibition;
  });
  g_bInMatch = false;
}

// The host waits at a barrier that the guest, whose link lives on, never comes to, while
// `meanwhile` runs beside it from the tick the wait began. A wait that would last for good is ended
// long after the link's time-out. The ticks waited; the match then leaves the game as a lost one.
uint32_t WaitForAGuestWhoNeverComes(RawGuest& guest,
                                    const std::function<void(uint32_t)>& meanwhile) {
  platform::SetClockSpeed(20);
  ControllerInput_Init();
  GAMESETUP.mode = kModeMultiplayer;
  GAMESETUP.matchend = 0;
  const MatchLoopCalls& loop = GAME_LoopCalls();
  loop.network_start();
  const uint32_t timeout = CONNpackettimeout;
  const uint32_t start = TIMER_ticks();
  std::atomic<bool> waited_out = false;
  std::thread beside([&] {
    meanwhile(start);
    while (!waited_out && TIMER_ticks() - start < 10 * timeout) THREAD_sleep(1);
    if (!waited_out) MP_SetDisconnected();
  });
  loop.wait_for_remote();
  const uint32_t waited = TIMER_ticks() - start;
  waited_out = true;
  beside.join();
  EXPECT_TRUE(MP_IsDisconnected());
  loop.network_pass();
  EXPECT_EQ(GAMESETUP.matchend, kMatchEndRequested);
  EXPECT_EQ(MP_GetClientLink(), nullptr);
  EXPECT_TRUE(Eventually([&] { return guest.lost_.load(); })) << "the guest's link went";
  loop.network_stop();
  ControllerInput_Shutdown();
  GAMESETUP.mode = 0;
  return waited;
}

// After a pause or a period's end the wait lasts the link's time-out.
TEST_F(HostSession, EndsABarrierThatTheGuestNeverComesToAsALostConnection) {
  MATCHGLOBALS.tick = 600;
  const uint32_t waited = WaitForAGuestWhoNeverComes(guest, [](uint32_t) {});
  EXPECT_GE(waited, static_cast<uint32_t>(CONNpackettimeout));
  EXPECT_LT(waited, 2u * CONNpackettimeout) << "waited for good";
}

// The match's first barrier also waits out the other machine's loading, as the link does while a
// match loads.
TEST_F(HostSession, EndsTheMatchsFirstBarrierOnceTheGuestCouldHaveLoaded) {
  constexpr uint32_t kLoadingLimit = 5400;
  MATCHGLOBALS.tick = 0;
  const uint32_t waited = WaitForAGuestWhoNeverComes(guest, [](uint32_t) {});
  EXPECT_GE(waited, kLoadingLimit);
  EXPECT_LT(waited, 2 * kLoadingLimit) << "waited for good";
}

// Escape leaves the wait at once; a press that began before the wait is not one.
TEST_F(HostSession, LeavesABarrierOnEscape) {
  const int timeout = CONNpackettimeout;
  platform::PressKey(kScanEscape);
  const uint32_t waited = WaitForAGuestWhoNeverComes(guest, [timeout](uint32_t start) {
    while (TIMER_ticks() - start < static_cast<uint32_t>(timeout / 4)) THREAD_sleep(1);
    platform::ReleaseKey(kScanEscape);
    THREAD_sleep(20);
    platform::PressKey(kScanEscape);
  });
  platform::ReleaseKey(kScanEscape);
  EXPECT_GE(waited, static_cast<uint32_t>(timeout / 4)) << "the held key left";
  EXPECT_LT(waited, static_cast<uint32_t>(timeout / 2));
}

// The other machine echoes the send time of each sync it takes; the session keeps the round trip,
// each new one counting for a quarter. Held still, the clock makes the trips exact.
// A packet of any type that is a byte longer or shorter than its kind is no packet of the game.
TEST_F(HostSession, DropsAPacketOfEveryTypeThatIsNotTheLengthOfItsKind) {
  const GameSetup game_before = GAMESETUP;
  const auto setup_before = Bytes(MATCHSETUP);
  for (int type = 0; type < MPPACKETTYPE_NUMPACKETTYPES; ++type) {
    if (kPacketBytes[type] == 0) continue;
    for (const int length : {kPacketBytes[type] - 1, kPacketBytes[type] + 1}) {
      if (length == 0) continue;
      Packet packet(length, 0);
      packet[0] = static_cast<uint8_t>(type);
      ASSERT_TRUE(guest.Send(packet)) << type;
    }
  }
  ASSERT_THAT(AnswersUpToAStatusRequest(), testing::SizeIs(1));
  EXPECT_EQ(std::memcmp(&game_before, &GAMESETUP, sizeof GAMESETUP), 0);
  EXPECT_EQ(Bytes(MATCHSETUP), setup_before);
  EXPECT_THAT(MessageLog::GameMessages(), ElementsAre());
  for (int type = 0; type < MPPACKETTYPE_NUMPACKETTYPES; ++type) {
    if (type == MPPACKETTYPE_STATUSREQUEST) continue;  // the last, whole one
    EXPECT_FALSE(MPPKT_WasReceived(type)) << type;
  }
}

TEST_F(HostSession, KeepsTheRoundTripOfTheSyncsThatTheOtherMachineEchoes) {
  ControllerInput_Init();
  platform::SetClockSpeed(0);
  const auto echo_sent_ago = [&](uint32_t milliseconds) {
    const int32_t sent = static_cast<int32_t>(GetTickCount() - milliseconds);
    EXPECT_TRUE(guest.Send(Bytes(MPPKT_WORD{MPPACKETTYPE_ACK, {}, sent})));
    AnswersUpToAStatusRequest();
  };
  const auto session_latency = [] {
    const MPSESSION& session = MP_Session();
    EXPECT_EQ(session.latency[0], session.latency[1]);
    return session.latency[0].load();
  };
  echo_sent_ago(120);
  EXPECT_EQ(session_latency(), 120u) << "the first trip is taken whole";
  echo_sent_ago(40);
  EXPECT_EQ(session_latency(), 100u);
  for (int n = 0; n < 20; ++n) echo_sent_ago(40);
  EXPECT_EQ(session_latency(), 40u) << "not a third of it";
  EXPECT_EQ(ControllerInput_Latency(), 40u);

  const uint32_t before = session_latency();
  ASSERT_TRUE(guest.Send(Bytes(MPPKT_WORD{MPPACKETTYPE_ACK, {}, 0})));
  AnswersUpToAStatusRequest();
  EXPECT_EQ(session_latency(), before) << "a chunk's acknowledgement has no send time";
  platform::SetClockSpeed(3);
  ControllerInput_Shutdown();
}

TEST_F(HostSession, EchoesAGuestsOptionBeforeItAppliesItAndSendsNothingOnceNetworkPlayIsOff) {
  GAMESETUP.style = kStyleSimulation;
  const Packet option = Bytes(MPPKT_OPTION{MPPACKETTYPE_OPTION, 0, kOptionStyle, kStyleArcade, 0});
  ASSERT_TRUE(guest.Send(option));
  EXPECT_THAT(guest.Await(1), ElementsAre(option));
  ASSERT_TRUE(MessageLog::AwaitMessage(kMsgOptionChanged)) << "applied after its echo went";
  EXPECT_EQ(GAMESETUP.style, kStyleArcade);

  // The host's own change is sent before it applies.
  GAMEOPT_Set(kOptionQuarter, 3);
  EXPECT_THAT(guest.Await(1),
              ElementsAre(Bytes(MPPKT_OPTION{MPPACKETTYPE_OPTION, 0, kOptionQuarter, 3, 0})));
  EXPECT_EQ(GAMESETUP.quarter, 3);

  MP_SetReach(false);
  EXPECT_FALSE(MP_IsActive());
  EXPECT_FALSE(MP_IsHost());
  GAMEOPT_Set(kOptionQuarter, 5);
  EXPECT_EQ(GAMESETUP.quarter, 5);
  EXPECT_TRUE(MPPKT_Send(option.data(), int(option.size())));
  MP_SetReach(true);
  EXPECT_THAT(AnswersUpToAStatusRequest(), testing::SizeIs(1));
}

// A controller of either machine that takes a side and belongs to no stored user gets the side's
// plays; one of a stored user keeps his own.
TEST_F(HostSession, GivesAControllerWithoutAUserThePlaysOfTheSideItTakes) {
  INGAME_FillLoopCalls();
  MATCHSETUP.away_team.MAINPLAY[0] = 9;
  MATCHSETUP.home_team.MAINPLAY[0] = 3;
  for (const int slot : {1, 5}) MATCHSETUP.slots[slot].USERID = kNoUser;
  MATCHSETUP.slots[2].USERID = 4;
  const Packet option =
      Bytes(MPPKT_OPTION{MPPACKETTYPE_OPTION, 0, kOptionControllerSide, kSideAway, 5});
  ASSERT_TRUE(guest.Send(option));
  EXPECT_THAT(guest.Await(1), ElementsAre(option));
  ASSERT_TRUE(MessageLog::AwaitMessage(kMsgOptionChanged));
  for (const int slot : {1, 2}) GAMEOPT_Set(kOptionControllerSide, kSideHome, slot);
  EXPECT_EQ(MATCHSETUP.slots[5].OFFPLAY[2], 9);
  EXPECT_EQ(MATCHSETUP.slots[5].DEFPLAY[0], 6);
  EXPECT_EQ(MATCHSETUP.slots[1].OFFPLAY[2], 3);
  EXPECT_THAT(MATCHSETUP.slots[2].OFFPLAY, testing::Each(0));
  MP_NetworkCalls().side_taken = nullptr;
}

SEPLAYER Visitor(const char* package) {
  SEPLAYER player = {};
  std::strcpy(player.NAME, "Visitor");
  std::strcpy(player.PLAYERPKG, package);
  player.PLAYERID = 350;
  return player;
}

TEST_F(HostSession, TakesAPlayersBlockOnlyWhenItIsWholeAndItsFileNamesStayInTheirFolder) {
  ASSERT_TRUE(guest.SendBlock(kBlockPlayer, Bytes(Visitor("plain")), 2));
  ASSERT_TRUE(MessageLog::AwaitMessage(kMsgBlockReceived));
  EXPECT_STREQ(MATCHSETUP.network_away_player.NAME, "Visitor");
  EXPECT_STREQ(MATCHSETUP.network_away_player.PLAYERPKG, "plain");
  // Four chunks are acknowledged, the two past the block are not, and the end is.
  std::vector<Packet> answers = AnswersUpToAStatusRequest();
  ASSERT_EQ(answers.size(), 6u);
  EXPECT_EQ(std::ranges::count(answers, Packet{MPPACKETTYPE_ACK, 0, 0, 0, 0, 0, 0, 0}), 4);
  EXPECT_EQ(answers[4], Bytes(MPPKT_BLOCK{MPPACKETTYPE_BLOCKACK, {}, kBlockPlayer, 0}, 8));

  for (const char* package : {"..\\kovwin", "data/x", "c:x"}) {
    MessageLog::Clear();
    ASSERT_TRUE(guest.SendBlock(kBlockPlayer, Bytes(Visitor(package))));
    answers = AnswersUpToAStatusRequest();
    EXPECT_EQ(answers.size(), 6u) << package;  // acknowledged all the same
    EXPECT_STREQ(MATCHSETUP.network_away_player.PLAYERPKG, "plain") << package;
    EXPECT_FALSE(MessageLog::Saw(kMsgBlockReceived));
  }

  // Packed data whose header states another size than the block's is no block.
  MessageLog::Clear();
  SEPLAYER other = Visitor("other");
  Packet wire(PACK_bound(200));
  wire.resize(PACK_compress({reinterpret_cast<const uint8_t*>(&other), 200}, wire));
  wire.resize(kPlayerBlockBytes, 0);
  ASSERT_TRUE(guest.Send(Bytes(MPPKT_BLOCK{MPPACKETTYPE_BLOCKSTART, {}, kBlockPlayer, 484})));
  for (size_t sent = 0; sent < wire.size(); sent += kBlockChunkBytes) {
    MPPKT_BLOCKDATA chunk = {MPPACKETTYPE_BLOCKDATA, {}, kBlockPlayer, 0, {}};
    std::copy_n(wire.begin() + sent, std::min<size_t>(kBlockChunkBytes, wire.size() - sent),
                chunk.data);
    ASSERT_TRUE(guest.Send(Bytes(chunk)));
  }
  ASSERT_TRUE(guest.Send(Bytes(MPPKT_BLOCK{MPPACKETTYPE_BLOCKEND, {}, kBlockPlayer, 0}, 8)));
  AnswersUpToAStatusRequest();
  EXPECT_STREQ(MATCHSETUP.network_away_player.PLAYERPKG, "plain");
  EXPECT_FALSE(MessageLog::Saw(kMsgBlockReceived));
}

// A block's end and its acknowledgement are eight bytes, and the link may be writing its next
// packet straight after them: the handler reads no further than a packet's end.
TEST_F(HostSession, ReadsAShortPacketNoFurtherThanItsEnd) {
  for (const uint8_t type : {MPPACKETTYPE_BLOCKEND, MPPACKETTYPE_BLOCKACK}) {
    const auto packet = std::make_unique<uint8_t[]>(8);
    packet[0] = type;
    packet[4] = kBlockPlayer;
    EXPECT_EQ(MPPKT_Handle(packet.get(), 8), 1) << int{type};
  }
}

TEST_F(HostSession, SendsABlockThatPackingWouldGrowAsItIsWithZerosAfterIt) {
  // Bytes that no packer can shrink.
  uint32_t noise = 12345;
  auto* bytes = reinterpret_cast<uint8_t*>(&MATCHSETUP.network_home_player);
  for (size_t i = 0; i < sizeof(SEPLAYER); ++i)
    bytes[i] = uint8_t((noise = noise * 1103515245 + 12345) >> 16);
  const Packet sent = Bytes(MATCHSETUP.network_home_player);
  MPPKT_StartBlockSend(kBlockPlayer);
  const int chunks = (kPlayerBlockBytes + kBlockChunkBytes - 1) / kBlockChunkBytes;
  const std::vector<Packet> packets = AwaitBlock(kPlayerBlockBytes);
  ASSERT_EQ(packets.size(), size_t(chunks + 2));
  EXPECT_EQ(packets.front(), Bytes(MPPKT_BLOCK{MPPACKETTYPE_BLOCKSTART, {}, kBlockPlayer, 484}));
  const Packet data = ChunkData(packets);
  EXPECT_TRUE(std::equal(sent.begin(), sent.end(), data.begin()));
  EXPECT_TRUE(
      std::all_of(data.begin() + sent.size(), data.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(packets.back(), Bytes(MPPKT_BLOCK{MPPACKETTYPE_BLOCKEND, {}, kBlockPlayer, 0}, 8));
  EXPECT_TRUE(MPPKT_IsSendingBlock(kBlockPlayer)) << "until it is acknowledged";
  ASSERT_TRUE(guest.Send(Bytes(MPPKT_BLOCK{MPPACKETTYPE_BLOCKACK, {}, kBlockPlayer, 0}, 8)));
  EXPECT_TRUE(Eventually([] { return !MPPKT_IsSendingBlock(kBlockPlayer); }));
}

// The game may set its records up anew straight after it started a block: the block goes as it was.
TEST_F(HostSession, SendsABlockAsItWasWhenItsSendingStarted) {
  std::strcpy(MATCHSETUP.slots[0].USERNAME, "Hostuser");
  std::strcpy(MATCHSETUP.slots[3].USERNAME, "Fourth");
  MPPKT_StartBlockSend(kBlockControllers);
  MATCHSETUP = {};
  const std::vector<Packet> packets = AwaitBlock(kControllersBlockBytes);
  ASSERT_EQ(packets.size(), 4u + 2);
  ControllerSlot slots[4];
  ASSERT_EQ(FILE_unpack(ChunkData(packets), {reinterpret_cast<uint8_t*>(slots), sizeof slots}),
            int{sizeof slots});
  EXPECT_STREQ(slots[0].USERNAME, "Hostuser");
  EXPECT_STREQ(slots[3].USERNAME, "Fourth");
}

class JoinedSession : public SessionTest {
 protected:
  JoinedSession() {
    platform::UseSimulatedNetwork();
    EXPECT_TRUE(host.Start());
    EXPECT_TRUE(Join("Guesto", 2));
    EXPECT_TRUE(host.AwaitGuest());
    EXPECT_TRUE(MessageLog::AwaitMessage(kMsgPlayerConnected));
    EXPECT_TRUE(MP_IsClient());
    Settle();
    MessageLog::Clear();
  }

  RawHost host;
};

TEST_F(JoinedSession, EndsAMatchThatGetsNoInputForLongerThanTheLinksTimeOut) {
  PlayUntilTheInputStops(host);
}

// The head of MATCHSETUP that a host sends, made to hold what the test likes.
template <typename Change>
Packet MatchSetupBlock(Change change) {
  static MatchSetup setup;
  setup = {};
  setup.home.player_count = setup.away.player_count = 12;
  std::strcpy(setup.home_team.TEAMNAME, "Harbourside");
  setup.home_team.TEAMNUM = 3;
  change(setup);
  const auto* head = reinterpret_cast<const uint8_t*>(&setup.home_team);
  return {head, head + kMatchSetupBlockBytes};
}

TEST_F(JoinedSession, TakesTheHostsMatchWithItsTextsEnded) {
  MATCHSETUP = {};
  const auto before = Bytes(MATCHSETUP);
  // A guest's block of the match is no block at all.
  ASSERT_TRUE(host.Send(Bytes(MPPKT_BLOCK{MPPACKETTYPE_BLOCKSTART, {}, kBlockMatchSetup, 17})));
  ASSERT_TRUE(host.SendBlock(kBlockMatchSetup, MatchSetupBlock([](MatchSetup& s) {
                               std::memset(s.home_team.CITYNAME, 'x',
                                           sizeof s.home_team.CITYNAME);  // not ended
                             })));
  ASSERT_TRUE(MessageLog::AwaitMessage(kMsgBlockReceived, kBlockMatchSetup));
  Settle();
  EXPECT_THAT(MessageLog::GameMessages(), testing::Contains(kMsgBlockReceived).Times(1));
  EXPECT_TRUE(MP_IsClient());
  EXPECT_NE(Bytes(MATCHSETUP), before);
  EXPECT_STREQ(MATCHSETUP.home_team.TEAMNAME, "Harbourside");
  EXPECT_EQ(std::strlen(MATCHSETUP.home_team.CITYNAME), sizeof MATCHSETUP.home_team.CITYNAME - 1);
  EXPECT_EQ(MATCHSETUP.exhibhome, 3);
  EXPECT_EQ(GAMESETUP.homepick, -1);
}

struct UnplayableMatch {
  const char* what;
  void (*change)(MatchSetup&);
  bool one_on_one = false;
  bool cut_short = false;  // its end comes before its chunks
};

class JoinedSessionSentAMatch : public JoinedSession,
                                public testing::WithParamInterface<UnplayableMatch> {};

// The host goes on into the match once its set-up is acknowledged, and sends it only once: a
// guest that cannot play the one that came keeps its own and loses the game.
TEST_P(JoinedSessionSentAMatch, ThatItCannotPlayLosesTheGame) {
  const UnplayableMatch& c = GetParam();
  const int16_t one_on_one = std::exchange(GAMESETUP.oneonone, int16_t{c.one_on_one});
  MATCHSETUP = {};
  const auto before = Bytes(MATCHSETUP);
  const Packet block = MatchSetupBlock(c.change);
  if (c.cut_short) {
    ASSERT_TRUE(host.Send(
        Bytes(MPPKT_BLOCK{MPPACKETTYPE_BLOCKSTART, {}, kBlockMatchSetup, uint32_t(block.size())})));
    ASSERT_TRUE(host.Send(Bytes(MPPKT_BLOCK{MPPACKETTYPE_BLOCKEND, {}, kBlockMatchSetup, 0}, 8)));
  } else {
    ASSERT_TRUE(host.SendBlock(kBlockMatchSetup, block));
  }
  EXPECT_TRUE(MessageLog::AwaitMessage(kMsgConnectionLost, 0));
  EXPECT_TRUE(MP_IsDisconnected());
  EXPECT_FALSE(MessageLog::Saw(kMsgBlockReceived));
  EXPECT_EQ(Bytes(MATCHSETUP), before);
  GAMESETUP.oneonone = one_on_one;
}

INSTANTIATE_TEST_SUITE_P(
    Packets, JoinedSessionSentAMatch,
    testing::Values(
        UnplayableMatch{"TooManyAway", [](MatchSetup& s) { s.away.player_count = 13; }},
        UnplayableMatch{"NoHomePlayers", [](MatchSetup& s) { s.home.player_count = 0; }},
        UnplayableMatch{"FourAway", [](MatchSetup& s) { s.away.player_count = 4; }},
        UnplayableMatch{"NoOneOnOnePlayer", [](MatchSetup& s) { s.away.player_count = 0; }, true},
        UnplayableMatch{"NegativeCount", [](MatchSetup& s) { s.home.player_count = -1; }},
        UnplayableMatch{"LineupPastTheRoster", [](MatchSetup& s) { s.home_lineup[4] = 12; }},
        UnplayableMatch{"LogoInAnotherFolder",
                        [](MatchSetup& s) { std::strcpy(s.home_team.SHPNAME, "..\\logo"); }},
        UnplayableMatch{"CourtOnADrive",
                        [](MatchSetup& s) { std::strcpy(s.court_model, "c:court"); }},
        UnplayableMatch{"PackageInAFolder",
                        [](MatchSetup& s) { std::strcpy(s.away.players[11].PLAYERPKG, "a/b"); }},
        UnplayableMatch{"CutShort", [](MatchSetup&) {}, false, true}),
    [](const testing::TestParamInfo<UnplayableMatch>& info) { return info.param.what; });

TEST_F(JoinedSession, TakesAOneOnOneMatchOfAPlayerASide) {
  const int16_t one_on_one = std::exchange(GAMESETUP.oneonone, int16_t{1});
  ASSERT_TRUE(host.SendBlock(kBlockMatchSetup, MatchSetupBlock([](MatchSetup& s) {
                               s.home.player_count = s.away.player_count = 1;
                             })));
  EXPECT_TRUE(MessageLog::AwaitMessage(kMsgBlockReceived, kBlockMatchSetup));
  EXPECT_EQ(MATCHSETUP.away.player_count, 1);
  EXPECT_FALSE(MP_IsDisconnected());
  GAMESETUP.oneonone = one_on_one;
}

TEST_F(JoinedSession, TakesTheHostsRulesOnlyWithinTheirTables) {
  MPPKT_RULES rules = {MPPACKETTYPE_RULES, {}, 99};
  rules.rules.style = 9;
  rules.rules.skill = 200;
  rules.rules.quarter = 40;
  rules.rules.foulout = 30;
  rules.rules.ptstowin = 13;
  rules.rules.oneononecourt = 0;
  rules.rules.referee = 1;
  GAMESETUP.seed = 5;
  ASSERT_TRUE(host.Send(Bytes(rules)));
  ASSERT_TRUE(MessageLog::AwaitMessage(kMsgRulesReceived));
  EXPECT_EQ(GAMESETUP.style, kStyleSimulation);
  EXPECT_EQ(GAMESETUP.skill, kSkillSuperstar);
  EXPECT_EQ(GAMESETUP.quarter, 11);
  EXPECT_EQ(GAMESETUP.foulout, 8);
  EXPECT_EQ(GAMESETUP.ptstowin, 11);
  EXPECT_EQ(GAMESETUP.oneononecourt, 1);
  EXPECT_EQ(GAMESETUP.referee, 1);
  EXPECT_EQ(GAMESETUP.seed, 5u) << "the rules' seed is not applied";
}

TEST_F(JoinedSession, AppliesItsOwnOptionOnlyWhenTheHostsEchoComesBack) {
  GAMESETUP.quarter = 2;
  GAMEOPT_Set(kOptionQuarter, 7);
  EXPECT_EQ(GAMEOPT_Get(kOptionQuarter), 2) << "not before the echo";
  const std::vector<Packet> sent = host.Await(1);
  ASSERT_THAT(sent, ElementsAre(Bytes(MPPKT_OPTION{MPPACKETTYPE_OPTION, 0, kOptionQuarter, 7, 0})));
  ASSERT_TRUE(host.Send(sent[0]));
  ASSERT_TRUE(MessageLog::AwaitMessage(kMsgOptionChanged));
  EXPECT_EQ(GAMESETUP.quarter, 7);
}

}  // namespace
