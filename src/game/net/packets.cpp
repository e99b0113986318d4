#include "game/net/packets.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string_view>
#include <utility>

#include "game/base/network_game.h"
#include "game/input/controller_queues.h"
#include "game/input/user_input.h"
#include "game/league/tables/players.h"
#include "game/match/simulation.h"
#include "game/net/guest_options.h"
#include "game/net/lockstep.h"
#include "game/net/session.h"
#include "game/settings/game_options.h"
#include "game/settings/game_settings.h"
#include "game/state/actor.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "game/state/messages.h"
#include "platform/clock.h"
#include "platform/message_queue.h"
#include "platform/thread.h"
#include "platform/window.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/core/threads/thread.h"
#include "vaun/display/main_window.h"
#include "vaun/file/packing/pack.h"

const uint8_t kPacketBytes[MPPACKETTYPE_NUMPACKETTYPES] = {
    12, 12, 148, 8, 8, 8,  20, 32, 1, 8,   20, 36, 36, 1,
    8,  12, 8,   1, 1, 20, 22, 0,  1, 105, 75, 20, 12, 8,
};

namespace {

constexpr int kDefaultRemotePlayer = 350;
constexpr int kDefaultHostPlayer = 765;
constexpr int kSlotsPerSide = 4;

struct BlockIn {
  uint8_t* buffer;
  uint32_t size;
  uint32_t received;
};

struct BlockOut {
  std::atomic<bool> sending;
  THREADREC thread;
  bool started;  // the thread has to be waited for
  // The block as it was when its sending started, as the wire carries it: its thread's, which
  // frees it.
  uint8_t* wire;
  uint32_t size;
};

// The receiving side belongs to the client link's thread, which hands packets over one at a time.
BlockIn blocks_in[kBlockCount];
BlockOut blocks_out[kBlockCount];
std::mutex start_lock;  // of the senders' records
std::atomic<bool> received[MPPACKETTYPE_NUMPACKETTYPES];
std::atomic<uint32_t> remote_states[4];

// A packet that is dropped is taken from the link, and counts as not received.
thread_local bool dropped;
int Drop() {
  dropped = true;
  return 1;
}

template <typename Record>
std::span<const uint8_t> BytesOf(const Record* records, size_t count = 1) {
  return {reinterpret_cast<const uint8_t*>(records), sizeof(Record) * count};
}

// A packet's record, read from no more than its length: a shorter kind (a block's end or its
// acknowledgement carries no size) leaves the rest zero. The bytes after a packet belong to the
// link, which may be filling them with the next one.
template <typename Record>
Record As(const uint8_t* packet, int length) {
  Record record{};
  std::memcpy(&record, packet, std::min(sizeof record, static_cast<size_t>(std::max(length, 0))));
  return record;
}

bool OnWindowThread() {
  return GetWindowThreadProcessId(GRAPH_gethwnd(), nullptr) == GetCurrentThreadId();
}

void Post(UINT message, WPARAM wparam, LPARAM lparam) {
  PostMessageA(GRAPH_gethwnd(), message, wparam, lparam);
}

uint32_t ExpectedSize(uint32_t id, bool from_host) {
  switch (id) {
    case kBlockConnect: return from_host ? kHostConnectBlockBytes : kRemoteConnectBlockBytes;
    case kBlockMatchSetup: return from_host ? kMatchSetupBlockBytes : 0;
    case kBlockControllers: return kControllersBlockBytes;
    case kBlockPlayer: return kPlayerBlockBytes;
    default: return 0;
  }
}

uint8_t* MatchSetupHead() { return reinterpret_cast<uint8_t*>(&MATCHSETUP.home_team); }

// This machine's own one-on-one player, and the other's.
SEPLAYER& OwnPlayer() {
  return MP_IsHost() ? MATCHSETUP.network_home_player : MATCHSETUP.network_away_player;
}
SEPLAYER& OtherPlayer() {
  return MP_IsHost() ? MATCHSETUP.network_away_player : MATCHSETUP.network_home_player;
}
ControllerSlot* OwnSlots() { return MATCHSETUP.slots + (MP_IsHost() ? 0 : kSlotsPerSide); }
ControllerSlot* OtherSlots() { return MATCHSETUP.slots + (MP_IsHost() ? kSlotsPerSide : 0); }

// --- What a peer's records may hold.

// A text that the sender did not end is cut at its last byte.
template <size_t N>
void EndText(char (&text)[N]) {
  text[N - 1] = 0;
}

// A file name is a bare name: it may lead to no other folder.
template <size_t N>
bool IsBareFileName(char (&text)[N]) {
  EndText(text);
  const std::string_view name(text);
  return name.find_first_of("/\\:") == name.npos && name.find("..") == name.npos;
}

bool CheckPlayer(SEPLAYER& player) {
  for (auto* text : {&player.NAME, &player.FNAME}) EndText(*text);
  EndText(player.NICKNAME);
  EndText(player.BIRTHDATE);
  EndText(player.BIRTHTOWN);
  EndText(player.BIRTHSTATE);
  EndText(player.DRAFTEDBY);
  EndText(player.INJURYDATE);
  EndText(player.RECOVRDATE);
  EndText(player.school.name);
  return IsBareFileName(player.ID7) && IsBareFileName(player.L_PORT) &&
         IsBareFileName(player.PLAYERPKG);
}

bool CheckTeam(SETEAM& team) {
  EndText(team.TEAMNAME);
  EndText(team.CITYNAME);
  EndText(team.ABBREV);
  EndText(team.location.CITY);
  EndText(team.location.STATE);
  EndText(team.location.STADIUM);
  return IsBareFileName(team.SHPNAME) && IsBareFileName(team.location.model);
}

void CheckSlots(ControllerSlot* slots, int count) {
  for (int i = 0; i < count; ++i) EndText(slots[i].USERNAME);
}

bool CheckLineup(const int16_t* index, int count) {
  return std::all_of(index, index + count,
                     [](int16_t i) { return i >= -1 && i < kMatchRosterSize; });
}

// A line-up of a side's roster of `count`: each of its first `count` places holds a player of
// the roster, no one twice; any place past the roster is empty or in range, as the screens keep it.
bool IsLineupOfRoster(const LINEUP& lineup, int count) {
  if (count < 0 || count > kMatchRosterSize || !CheckLineup(lineup.index, kMatchRosterSize))
    return false;
  bool seen[kMatchRosterSize] = {};
  for (int place = 0; place < count; ++place) {
    const int16_t player = lineup.index[place];
    if (player < 0 || player >= count || seen[player]) return false;
    seen[player] = true;
  }
  return true;
}

// The line-up that a record changes is of the running match, or of the match set-up before it.
bool IsLineup(const LINEUPDATA& record) {
  if (record.side != 0 && record.side != 1) return false;
  const int count = record.kind != 0
                        ? TEAMRECS[record.side].rostercount
                        : (record.side == 0 ? MATCHSETUP.home : MATCHSETUP.away).player_count;
  return IsLineupOfRoster(record.lineup, count);
}

// A side must field a whole team on court: five players, or the one of one-on-one.
bool CheckSide(MatchSide& side) {
  const int fielded = GAMESETUP.oneonone ? 1 : kPlayersOnCourt / 2;
  if (side.player_count < fielded || side.player_count > kMatchRosterSize) return false;
  return std::ranges::all_of(side.players, CheckPlayer);
}

// The head of MATCHSETUP as it came, checked in a copy before it replaces the own.
bool CheckMatchSetup(MatchSetup& setup) {
  EndText(setup.game_date);
  CheckSlots(setup.slots, kControllerSlotCount);
  return CheckTeam(setup.home_team) && CheckTeam(setup.away_team) && CheckSide(setup.home) &&
         CheckSide(setup.away) && CheckLineup(setup.home_lineup, kMatchRosterSize) &&
         CheckLineup(setup.away_lineup, kMatchRosterSize) && CheckPlayer(setup.extra_player) &&
         IsBareFileName(setup.court_model) && IsBareFileName(setup.court_shapes);
}

// Rule bytes choose from tables of names and values: one out of range takes its nearest.
void ClampRules(MPRULES& rules) {
  const auto clamp = [](uint8_t& value, int highest) {
    value = static_cast<uint8_t>(std::min<int>(value, highest));
  };
  for (uint8_t* flag :
       {&rules.mpgamemodekey, &rules.oob, &rules.backcourt, &rules.traveling, &rules.goaltending,
        &rules.threeinkey, &rules.shotclock, &rules.inbound, &rules.halfcourt, &rules.injuries,
        &rules.fatigue, &rules.illegaldefense, &rules.momentum, &rules.compassist, &rules.slowmo,
        &rules.shotcontrol, &rules.referee, &rules.outofplay})
    clamp(*flag, 1);
  clamp(rules.style, kStyleSimulation);
  clamp(rules.skill, kSkillSuperstar);
  clamp(rules.quarter, 11);
  clamp(rules.rematch, 2);
  clamp(rules.deffouls, 9);
  clamp(rules.charging, 9);
  clamp(rules.foulout, 8);
  clamp(rules.autoreplay, kHighestAutoReplay);
  clamp(rules.possession, 2);
  if (!std::ranges::count(kPointsToWin, rules.ptstowin)) rules.ptstowin = kPointsToWin[0];
  rules.oneononecourt = std::clamp<uint8_t>(rules.oneononecourt, 1, 2);
}

MPRULES RulesOfGame() {
  const GameSetup& g = GAMESETUP;
  return {g.style,      g.skill,      g.quarter,     g.mpgamemodekey, g.rematch,
          g.deffouls,   g.charging,   g.foulout,     g.autoreplay,    g.oob,
          g.backcourt,  g.traveling,  g.goaltending, g.threeinkey,    g.shotclock,
          g.inbound,    g.halfcourt,  g.injuries,    g.fatigue,       g.illegaldefense,
          g.momentum,   g.compassist, g.slowmo,      g.shotcontrol,   g.referee,
          g.possession, g.ptstowin,   g.hintsshown,  g.oneononecourt, g.outofplay};
}

void ApplyRules(MPRULES rules) {
  ClampRules(rules);
  GameSetup& g = GAMESETUP;
  g.style = rules.style, g.skill = rules.skill, g.quarter = rules.quarter;
  g.mpgamemodekey = rules.mpgamemodekey, g.rematch = rules.rematch;
  g.deffouls = rules.deffouls, g.charging = rules.charging, g.foulout = rules.foulout;
  g.autoreplay = rules.autoreplay, g.oob = rules.oob, g.backcourt = rules.backcourt;
  g.traveling = rules.traveling, g.goaltending = rules.goaltending;
  g.threeinkey = rules.threeinkey, g.shotclock = rules.shotclock, g.inbound = rules.inbound;
  g.halfcourt = rules.halfcourt, g.injuries = rules.injuries, g.fatigue = rules.fatigue;
  g.illegaldefense = rules.illegaldefense, g.momentum = rules.momentum;
  g.compassist = rules.compassist, g.slowmo = rules.slowmo, g.shotcontrol = rules.shotcontrol;
  g.referee = rules.referee, g.possession = rules.possession, g.ptstowin = rules.ptstowin;
  g.hintsshown = rules.hintsshown, g.oneononecourt = rules.oneononecourt;
  g.outofplay = rules.outofplay;
}

// --- Sending.

bool Offer(const void* data, int length) {
  CONMAN* link = MP_GetClientLink();
  return link && CONMAN_send(link, data, length) != 0;
}

// After block 0 both machines play the kind of game that the host chose.
void SetGameKind() {
  GAMESETUP.practice = 0;
  const int16_t one_on_one = GAMESETUP.mpgamemodekey ? 1 : 0;
  GAMESETUP.oneonone = one_on_one;
  GAMESETUP.courtflag = one_on_one;
}

// Both machines name the away side's player first, as the match and the screens read them.
void NameOneOnOnePlayers() {
  GAMESETUP.oneononeplr1 = MATCHSETUP.network_away_player.PLAYERID;
  GAMESETUP.oneononeplr2 = MATCHSETUP.network_home_player.PLAYERID;
}

CONNECTBLOCK HostConnectBlock() {
  GAMESETUP.practice = 0;
  GAMESETUP.rematch = 0;
  if (GAMESETUP.mpgamemodekey) {
    GAMESETUP.oneonone = 1;
    GAMESETUP.outofplay = 1;
    GAMESETUP.fatigue = 0;
  } else {
    GAMESETUP.oneonone = 0;
  }
  CONNECTBLOCK block = {};
  std::memcpy(block.version, MP_Session().version, sizeof block.version);
  std::memcpy(block.nickname, MP_GetNickname(0), sizeof block.nickname);
  block.rules = RulesOfGame();
  block.seed = static_cast<int32_t>(GAMESETUP.seed);
  block.hometeam = GAMESETUP.hometeam;
  block.awayteam = GAMESETUP.awayteam;
  block.remoteplayer = MATCHSETUP.network_away_player.PLAYERID;
  block.hostplayer = MATCHSETUP.network_home_player;
  NameOneOnOnePlayers();
  return block;
}

REMOTECONNECTBLOCK RemoteConnectBlock() {
  REMOTECONNECTBLOCK block = {};
  std::memcpy(block.version, MP_Session().version, sizeof block.version);
  std::memcpy(block.nickname, MP_GetNickname(0), sizeof block.nickname);
  return block;
}

// Offers a packet from a thread that is not the window's until the link takes it.
bool OfferUntilTaken(const void* data, int length) {
  while (MP_IsActive()) {
    if (Offer(data, length)) return true;
    THREAD_sleep(0);
  }
  return false;
}

// The bytes of a block as the wire carries them: up to one chunk as they are, more packed, in a
// buffer of the packer's worst case. Packing never grows real records; should it, the block goes
// as it is, which its receiver tells apart by the packed header.
void Encode(std::span<const uint8_t> block, std::span<uint8_t> wire) {
  std::ranges::fill(wire, 0);
  if (block.size() > kBlockChunkBytes) {
    const int packed = PACK_compress(block, wire);
    if (packed > 0 && static_cast<size_t>(packed) <= block.size()) return;
    std::ranges::fill(wire, 0);
  }
  std::ranges::copy(block, wire.begin());
}

// The block as it is now, as the wire carries it, or null. It is taken on the thread that starts
// the sending, which may change the records straight after; the sender's thread never reads them.
uint8_t* TakeBlock(uint32_t id, uint32_t* size) {
  CONNECTBLOCK host_block;
  REMOTECONNECTBLOCK remote_block;
  std::span<const uint8_t> source;
  switch (id) {
    case kBlockConnect:
      if (MP_IsHost()) {
        host_block = HostConnectBlock();
        source = BytesOf(&host_block);
      } else {
        remote_block = RemoteConnectBlock();
        source = BytesOf(&remote_block);
      }
      break;
    case kBlockMatchSetup: source = {MatchSetupHead(), kMatchSetupBlockBytes}; break;
    case kBlockControllers: source = BytesOf(OwnSlots(), kSlotsPerSide); break;
    default: source = BytesOf(&OwnPlayer()); break;
  }
  *size = static_cast<uint32_t>(source.size());
  auto* wire = static_cast<uint8_t*>(MEM_alloc("TXBLOCK", PACK_bound(*size), MEM_defaultflags));
  if (wire) Encode(source, {wire, PACK_bound(*size)});
  return wire;
}

void SendBlock(void* data) {
  const auto id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data));
  const uint8_t* wire = blocks_out[id].wire;
  const uint32_t size = blocks_out[id].size;
  const MPPKT_BLOCK start = {MPPACKETTYPE_BLOCKSTART, {}, id, size};
  if (OfferUntilTaken(&start, sizeof start)) {
    for (uint32_t sent = 0; sent < size && MP_IsActive(); THREAD_sleep(1)) {
      MPPKT_BLOCKDATA chunk = {};
      chunk.type = MPPACKETTYPE_BLOCKDATA;
      chunk.id = id;
      const uint32_t count = std::min<uint32_t>(size - sent, kBlockChunkBytes);
      std::memcpy(chunk.data, wire + sent, count);
      if (!Offer(&chunk, sizeof chunk)) continue;
      sent += count;
      Post(kMsgSendProgress, id, static_cast<LPARAM>(size << 16 | (sent & 0xFFFF)));
    }
    const MPPKT_BLOCK end = {MPPACKETTYPE_BLOCKEND, {}, id, 0};
    if (MP_IsActive()) OfferUntilTaken(&end, 8);
  }
  MEM_free(std::exchange(blocks_out[id].wire, nullptr));
  // With no game to send it to, nobody will acknowledge the block.
  if (!MP_IsActive()) blocks_out[id].sending = false;
}

// --- Receiving.

void FreeBlockIn(uint32_t id) {
  if (blocks_in[id].buffer) MEM_free(blocks_in[id].buffer);
  blocks_in[id] = {};
}

// The block as it was before the wire: exactly its size, or nothing. Packed data must unpack to
// the block's size; a block that does not start with a packed header came as it is.
bool Decode(const BlockIn& in, uint8_t* out) {
  const std::span<const uint8_t> wire(in.buffer, in.size);
  if (in.size > kBlockChunkBytes && FILE_unpackedsize(wire) > 0) {
    return FILE_unpackedsize(wire) == static_cast<int>(in.size) &&
           FILE_unpack(wire, {out, in.size}) == static_cast<int>(in.size);
  }
  std::memcpy(out, in.buffer, in.size);
  return true;
}

void PostVersions(const uint8_t* other) {
  MPSESSION& session = MP_Session();
  if (std::memcmp(other, session.version, sizeof session.version) == 0) {
    session.versionok = 1;
    Post(kMsgVersionEqual, 0, 0);
  } else {
    Post(kMsgVersionDifferent, reinterpret_cast<WPARAM>(other),
         reinterpret_cast<LPARAM>(session.version));
  }
}

bool ApplyConnectBlock(const uint8_t* data) {
  MPSESSION& session = MP_Session();
  if (MP_IsHost()) {
    REMOTECONNECTBLOCK block;
    std::memcpy(&block, data, sizeof block);
    EndText(block.nickname);
    std::memcpy(session.remotenickname, block.nickname, sizeof block.nickname);
    std::memcpy(session.remoteversion, block.version, sizeof block.version);
    SetGameKind();
    PostVersions(session.remoteversion);
    return true;
  }
  CONNECTBLOCK block;
  std::memcpy(&block, data, sizeof block);
  if (!CheckPlayer(block.hostplayer)) return false;
  EndText(block.nickname);
  ApplyRules(block.rules);
  GAMESETUP.seed = static_cast<uint32_t>(block.seed);
  GAMESETUP.hometeam = static_cast<uint8_t>(block.hometeam);
  GAMESETUP.awayteam = static_cast<uint8_t>(block.awayteam);
  MATCHSETUP.network_home_player = block.hostplayer;
  MATCHSETUP.network_away_player.PLAYERID = static_cast<int16_t>(block.remoteplayer);
  NameOneOnOnePlayers();
  std::memcpy(session.remotenickname, block.nickname, sizeof block.nickname);
  std::memcpy(session.remoteversion, block.version, sizeof block.version);
  SetGameKind();
  return true;
}

bool ApplyBlock(uint32_t id, const uint8_t* data) {
  switch (id) {
    case kBlockConnect: return ApplyConnectBlock(data);
    case kBlockMatchSetup: {
      static MatchSetup copy;
      std::memcpy(reinterpret_cast<uint8_t*>(&copy.home_team), data, kMatchSetupBlockBytes);
      if (!CheckMatchSetup(copy)) return false;
      std::memcpy(MatchSetupHead(), &copy.home_team, kMatchSetupBlockBytes);
      MATCHSETUP.exhibhome = MATCHSETUP.home_team.TEAMNUM;
      MATCHSETUP.exhibaway = MATCHSETUP.away_team.TEAMNUM;
      GAMESETUP.homepick = -1;
      GAMESETUP.awaypick = -1;
      return true;
    }
    case kBlockControllers: {
      ControllerSlot slots[kSlotsPerSide];
      std::memcpy(slots, data, sizeof slots);
      CheckSlots(slots, kSlotsPerSide);
      std::ranges::copy(slots, OtherSlots());
      return true;
    }
    default: {
      SEPLAYER player;
      std::memcpy(&player, data, sizeof player);
      if (!CheckPlayer(player)) return false;
      OtherPlayer() = player;
      return true;
    }
  }
}

int OnBlockStart(const MPPKT_BLOCK& packet) {
  const uint32_t expected = ExpectedSize(packet.id, !MP_IsHost());
  if (expected == 0 || packet.size != expected) return Drop();
  FreeBlockIn(packet.id);
  auto* buffer = static_cast<uint8_t*>(MEM_alloc("BLOCKIN", expected, MEM_defaultflags));
  if (!buffer) return Drop();
  std::memset(buffer, 0, expected);
  blocks_in[packet.id] = {buffer, expected, 0};
  return 1;
}

int OnBlockData(const MPPKT_BLOCKDATA& packet) {
  if (packet.id >= kBlockCount || !blocks_in[packet.id].buffer) return Drop();
  BlockIn& in = blocks_in[packet.id];
  const uint32_t count = std::min<uint32_t>(in.size - in.received, kBlockChunkBytes);
  if (count == 0) return Drop();  // past the announced size
  std::memcpy(in.buffer + in.received, packet.data, count);
  in.received += count;
  Post(kMsgReceiveProgress, packet.id, static_cast<LPARAM>(in.size << 16 | (in.received & 0xFFFF)));
  const MPPKT_WORD ack = {MPPACKETTYPE_ACK, {}, static_cast<int32_t>(packet.zero)};
  MPPKT_Send(&ack, sizeof ack);
  return 1;
}

// The host sends the match's set-up once, and goes on into the match once it is acknowledged:
// a guest that cannot play the one that came has no game left, and loses it.
int RefuseBlock(uint32_t id) {
  if (id == kBlockMatchSetup) MP_SetDisconnected();
  return Drop();
}

int OnBlockEnd(const MPPKT_BLOCK& packet) {
  const uint32_t id = packet.id;
  if (id >= kBlockCount || !blocks_in[id].buffer) return Drop();
  if (blocks_in[id].received != blocks_in[id].size) {
    FreeBlockIn(id);
    return RefuseBlock(id);
  }
  const MPPKT_BLOCK ack = {MPPACKETTYPE_BLOCKACK, {}, id, 0};
  if (!MPPKT_Send(&ack, 8)) return 0;
  const uint32_t size = blocks_in[id].size;
  auto* block = static_cast<uint8_t*>(MEM_alloc("UNPACK", size + 1, MEM_defaultflags));
  const bool decoded = block && Decode(blocks_in[id], block);
  FreeBlockIn(id);
  const bool applied = decoded && ApplyBlock(id, block);
  if (block) MEM_free(block);
  if (!applied) return RefuseBlock(id);
  Post(kMsgBlockReceived, id, 0);
  if (id == kBlockConnect && !MP_IsHost()) MPPKT_SendConnectBlock();
  return 1;
}

// An acknowledgement of a block that is not being sent acknowledges nothing.
int OnBlockAck(const MPPKT_BLOCK& packet) {
  if (packet.id >= kBlockCount || !blocks_out[packet.id].sending.exchange(false)) return Drop();
  Post(kMsgBlockAcknowledged, packet.id, 0);
  if (packet.id == kBlockConnect && !MP_IsHost()) PostVersions(MP_Session().remoteversion);
  return 1;
}

int OnInput(const uint8_t* packet, int length) {
  if (MP_InputIsStale()) return Drop();
  const std::span<const uint8_t> bytes(packet, length);
  if (!ControllerInput_PushFrames(bytes, true)) return 0;
  if ((packet[0] & kPacketTypeMask) == MPPACKETTYPE_INPUTSYNC) {
    MPPKT_INPUTSYNC check;
    std::memcpy(&check, packet, sizeof check);
    if (!ControllerInput_CheckFrame(check.frame, check.value)) MP_SetDesyncFrame(check.frame);
    const MPPKT_WORD ack = {MPPACKETTYPE_ACK, {}, static_cast<int32_t>(check.sendtime)};
    MPPKT_Send(&ack, sizeof ack);
  }
  return 1;
}

// The options that are a controller slot's.
bool IsSlotOption(const MPPKT_OPTION& packet) {
  return packet.option >= kOptionControllerSide && packet.option <= kOptionPreviousPosition;
}

// An option of no number, or of a controller slot that no controller has, is no change.
bool IsOption(const MPPKT_OPTION& packet) {
  if (packet.option < 0 || packet.option >= kOptionCount) return false;
  return !IsSlotOption(packet) || (packet.slot >= 0 && packet.slot < kControllerSlotCount);
}

int OnOption(const MPPKT_OPTION& packet) {
  SendMessageA(GRAPH_gethwnd(), kMsgSetOption, static_cast<WPARAM>(packet.option),
               static_cast<LPARAM>(packet.slot << 16 | (packet.value & 0xFFFF)));
  return 1;
}

int OnLineup(const MPPKT_LINEUP& packet) {
  const LINEUPDATA& record = packet.record;
  auto* copy =
      static_cast<LINEUPDATA*>(MEM_alloc("LINEUPDATA", sizeof(LINEUPDATA), MEM_defaultflags));
  if (!copy) return Drop();
  *copy = record;
  Post(kMsgSetLineup, 0, reinterpret_cast<LPARAM>(copy));
  return 1;
}

MPSTRATEGY StrategyOf(const MPPKT_STRATEGY& packet) {
  MPSTRATEGY record = {};
  record.side = packet.side;
  record.autosubs = packet.autosubs;
  record.subnotify = packet.subnotify;
  record.playnotify = packet.playnotify;
  record.crashboards = packet.crashboards;
  record.boxout = packet.boxout;
  record.offset = packet.offset;
  record.defset = packet.defset;
  return record;
}

MPPKT_STRATEGY PacketOf(const MPSTRATEGY& record) {
  MPPKT_STRATEGY packet = {};
  packet.type = MPPACKETTYPE_STRATEGY;
  packet.side = record.side;
  packet.autosubs = record.autosubs;
  packet.subnotify = record.subnotify;
  packet.playnotify = record.playnotify;
  packet.crashboards = record.crashboards;
  packet.boxout = record.boxout;
  packet.offset = record.offset;
  packet.defset = record.defset;
  return packet;
}

MPMATCHUP MatchupOf(const MPPKT_MATCHUP& packet) {
  MPMATCHUP record;
  std::memcpy(&record, &packet, sizeof record);
  record.unused = 0;
  return record;
}

MPPKT_MATCHUP PacketOf(const MPMATCHUP& record) {
  MPPKT_MATCHUP packet;
  std::memcpy(&packet, &record, sizeof packet);
  packet.type = MPPACKETTYPE_MATCHUP;
  packet.side = record.side;
  return packet;
}

// The team strategy screen's choices: a side; automatic substitutions and the two notices off or
// on; boxing out and crashing the boards automatic, off or on; one of its offensive sets or its
// automatic switch, one of its defensive sets or its switch.
bool IsStrategy(const MPSTRATEGY& record) {
  constexpr int kThreeWay = 2, kLastOffensiveChoice = 14, kLastDefensiveChoice = 5;
  return (record.side == 0 || record.side == 1) && record.autosubs <= 1 && record.subnotify <= 1 &&
         (record.playnotify == 0 || record.playnotify == 1) && record.boxout <= kThreeWay &&
         record.crashboards <= kThreeWay && record.offset <= kLastOffensiveChoice &&
         record.defset <= kLastDefensiveChoice;
}

// Each of the side's five guards a man of the other side, and the choices are the screen's.
bool IsMatchup(const MPMATCHUP& record) {
  const int first = record.side == 0 ? 5 : 0;
  for (int place = 0; place < 5; ++place) {
    if (record.guardindex[place] < first || record.guardindex[place] >= first + 5) return false;
    if (record.doubleteam[place] >= kDoubleTeamChoices || record.pressure[place] >= kPressures)
      return false;
  }
  return true;
}

// --- What the host takes from the other machine: changes of the controller slots and the sides
// that the other machine's controllers play, made when the game lets them be made, its own ready,
// and requests of shared settings that its screens could make, which the host applies and echoes.
// The rules and the start of the match are the host's.

// Whether a controller of the other machine plays the side (0 home, any other away).
bool GuestPlays(int32_t side) {
  const uint8_t wanted = side == 0 ? kSideHome : kSideAway;
  return std::any_of(GAMESETUP.ctrlside + kSlotsPerSide, GAMESETUP.ctrlside + kControllerSlotCount,
                     [wanted](uint8_t taken) { return taken == wanted; });
}

// The match's line-up changes at a stoppage, the match set-up's before the match.
bool LineupMayChange(int32_t kind) {
  if (kind == 0) return !g_bInMatch;
  return g_bInMatch && SUBS_OpenWindow() != -1;
}

bool GuestMayAsk(uint8_t type, const uint8_t* packet, int length) {
  const MPSESSION& session = MP_Session();
  switch (type) {
    case MPPACKETTYPE_OPTION: {
      const auto option = As<MPPKT_OPTION>(packet, length);
      return MP_GuestMaySet(option.option, option.value, option.slot);
    }
    case MPPACKETTYPE_LINEUP: {
      const LINEUPDATA record = As<MPPKT_LINEUP>(packet, length).record;
      return GuestPlays(record.side) && LineupMayChange(record.kind);
    }
    case MPPACKETTYPE_TIMEOUTHOME: return GuestPlays(0);
    case MPPACKETTYPE_TIMEOUTAWAY: return GuestPlays(1);
    case MPPACKETTYPE_STRATEGY: return GuestPlays(As<MPPKT_STRATEGY>(packet, length).side);
    case MPPACKETTYPE_MATCHUP: return GuestPlays(As<MPPKT_MATCHUP>(packet, length).side);
    case MPPACKETTYPE_RULES: return false;
    // Only the answer to the host's own go, which it sends once both are ready.
    case MPPACKETTYPE_GO: return session.ownready && session.remoteready;
    case MPPACKETTYPE_READY: return As<MPPKT_READY>(packet, length).host == 0;
    default: return true;
  }
}

// The host passes a shared change back before it applies it, so that both apply it alike.
bool EchoFirst(const void* packet, int length) {
  return !MP_IsHost() || MPPKT_Send(packet, length);
}

int OnReady(const MPPKT_READY& packet) {
  MPSESSION& session = MP_Session();
  const int32_t ready = packet.ready ? 1 : 0;
  if (MP_IsHost()) {
    // The handler's thread may not wait for the link, which it holds up: what is refused is
    // offered again, and the other machine takes the same echo twice alike.
    if (!MPPKT_Send(&packet, sizeof packet)) return 0;
    const uint8_t go = MPPACKETTYPE_GO;
    if (session.ownready && ready && !MPPKT_Send(&go, 1)) return 0;
    session.remoteready = ready;
  } else {
    session.remoteready = ready;
  }
  const bool own = (packet.host != 0) == MP_IsHost();
  Post(kMsgReadyChanged, own ? 0 : 1, ready);
  return 1;
}

int OnGo() {
  MPSESSION& session = MP_Session();
  if (!MP_IsHost()) {
    const uint8_t go = MPPACKETTYPE_GO;
    if (!MPPKT_Send(&go, 1)) return 0;
  }
  session.readydone = 1;
  Post(kMsgBothReady, 0, 0);
  MP_ResetReady();
  return 1;
}

int OnStatusRequest() {
  MPPKT_STATUSREPLY reply = {};
  reply.type = MPPACKETTYPE_STATUSREPLY;
  for (int device = 0; device < 4; ++device) {
    const bool present = USERINPUT_DeviceInfo(device + 2);
    reply.states[device] = present ? 1 : device < 2 ? 0 : 2;
  }
  return MPPKT_Send(&reply, sizeof reply);
}

int Dispatch(uint8_t type, const uint8_t* packet, int length) {
  if (MP_IsHost() && !GuestMayAsk(type, packet, length)) return Drop();
  switch (type) {
    case MPPACKETTYPE_OPTION: {
      const auto option = As<MPPKT_OPTION>(packet, length);
      if (!IsOption(option)) return Drop();
      if (!EchoFirst(packet, length)) return 0;
      return OnOption(option);
    }
    case MPPACKETTYPE_BLOCKSTART: return OnBlockStart(As<MPPKT_BLOCK>(packet, length));
    case MPPACKETTYPE_BLOCKDATA: return OnBlockData(As<MPPKT_BLOCKDATA>(packet, length));
    case MPPACKETTYPE_BLOCKEND: return OnBlockEnd(As<MPPKT_BLOCK>(packet, length));
    case MPPACKETTYPE_BLOCKACK: return OnBlockAck(As<MPPKT_BLOCK>(packet, length));
    case MPPACKETTYPE_BARRIER: MP_OnBarrier(As<MPPKT_WORD>(packet, length).value); return 1;
    case MPPACKETTYPE_INPUT:
    case MPPACKETTYPE_INPUTSYNC:
    case MPPACKETTYPE_INPUTREPEAT: return OnInput(packet, length);
    case MPPACKETTYPE_SYNC: return MP_OnSync(As<MPPKT_WORD>(packet, length).value) ? 1 : Drop();
    case MPPACKETTYPE_STATUSREPLY: {
      const auto reply = As<MPPKT_STATUSREPLY>(packet, length);
      for (int i = 0; i < 4; ++i) remote_states[i] = reply.states[i];
      Post(kMsgRemoteControllers, 0, 0);
      return 1;
    }
    case MPPACKETTYPE_LINEUP: {
      const auto lineup = As<MPPKT_LINEUP>(packet, length);
      if (!IsLineup(lineup.record)) return Drop();
      if (!EchoFirst(packet, length)) return 0;
      return OnLineup(lineup);
    }
    case MPPACKETTYPE_RULES: {
      // Applied on the window thread, as an option is, where the screens' callbacks read them.
      const MPRULES rules = As<MPPKT_RULES>(packet, length).rules;
      SendMessageA(GRAPH_gethwnd(), kMsgRulesReceived, 0, reinterpret_cast<LPARAM>(&rules));
      return 1;
    }
    case MPPACKETTYPE_STATUSREQUEST: return OnStatusRequest();
    case MPPACKETTYPE_HISTORYREQUEST: {
      const int32_t frame = As<MPPKT_WORD>(packet, length).value;
      return frame < 0 ? Drop() : MPPKT_SendHistory(frame);
    }
    case MPPACKETTYPE_HISTORYREPLY: {
      const auto reply = As<MPPKT_HISTORYREPLY>(packet, length);
      MP_OnHistoryReply(reply.frame, reply.value);
      return 1;
    }
    case MPPACKETTYPE_HISTORYFRAME:
      if (!MP_IsHost()) MP_OnHistoryFrame(As<MPPKT_WORD>(packet, length).value);
      return 1;
    case MPPACKETTYPE_TIMEOUTHOME:
    case MPPACKETTYPE_TIMEOUTAWAY:
      if (!EchoFirst(packet, length)) return 0;
      SendMessageA(GRAPH_gethwnd(), kMsgCallTimeout, type == MPPACKETTYPE_TIMEOUTHOME ? 0 : 1, 0);
      return 1;
    case MPPACKETTYPE_STRATEGY: {
      const MPSTRATEGY record = StrategyOf(As<MPPKT_STRATEGY>(packet, length));
      if (!IsStrategy(record)) return Drop();
      const MPPKT_STRATEGY echo = PacketOf(record);
      if (!EchoFirst(&echo, sizeof echo)) return 0;
      SendMessageA(GRAPH_gethwnd(), kMsgSetStrategy, 0, reinterpret_cast<LPARAM>(&record));
      return 1;
    }
    case MPPACKETTYPE_MATCHUP: {
      const MPMATCHUP record = MatchupOf(As<MPPKT_MATCHUP>(packet, length));
      if (!IsMatchup(record)) return Drop();
      const MPPKT_MATCHUP echo = PacketOf(record);
      if (!EchoFirst(&echo, sizeof echo)) return 0;
      SendMessageA(GRAPH_gethwnd(), kMsgSetMatchup, 0, reinterpret_cast<LPARAM>(&record));
      return 1;
    }
    case MPPACKETTYPE_GO: return OnGo();
    case MPPACKETTYPE_LOBBYCHAT:
    case MPPACKETTYPE_CHAT: MP_ShowChat(packet, length); return 1;
    case MPPACKETTYPE_READY: return OnReady(As<MPPKT_READY>(packet, length));
    case MPPACKETTYPE_ACK:
      // The acknowledgement of a chunk carries no send time.
      if (const uint32_t sent = static_cast<uint32_t>(As<MPPKT_WORD>(packet, length).value)) {
        ControllerInput_UpdateLatency(sent);
        for (auto& word : MP_Session().latency) word = ControllerInput_Latency();
      }
      return 1;
    default: return Drop();
  }
}

}  // namespace

int MPPKT_Handle(const uint8_t* packet, int length) {
  if (!packet || length <= 0) return 1;
  const uint8_t type = packet[0] & kPacketTypeMask;
  if (type >= MPPACKETTYPE_NUMPACKETTYPES) return 1;
  // A packet of another length than its type's is no packet of this game.
  if (kPacketBytes[type] == 0 || length != kPacketBytes[type]) return 1;
  const bool input = type == MPPACKETTYPE_INPUT || type == MPPACKETTYPE_INPUTSYNC ||
                     type == MPPACKETTYPE_INPUTREPEAT;
  if (!input && packet[0] != type) return 1;
  dropped = false;
  const int taken = Dispatch(type, packet, length);
  if (taken && !dropped) received[type] = true;
  return taken;
}

bool MPPKT_Send(const void* data, int length) { return !MP_IsActive() || Offer(data, length); }

bool MPPKT_SendWait(const void* data, int length) {
  const bool serve = OnWindowThread();
  while (MP_IsActive()) {
    if (Offer(data, length)) return true;
    // A network thread may be waiting in SendMessage for this thread before it lets the link go.
    if (serve) platform::ServeSentMessages();
    THREAD_sleep(0);
  }
  return false;
}

bool MPPKT_SendByte(uint8_t type) { return MPPKT_SendWait(&type, 1); }

bool MPPKT_SendOption(int option, int value, int slot) {
  const MPPKT_OPTION packet = {MPPACKETTYPE_OPTION, 0, static_cast<int16_t>(option), value, slot};
  MPPKT_SendWait(&packet, sizeof packet);
  return true;
}

bool MPPKT_SendLineup(const LINEUPDATA& record) {
  const MPPKT_LINEUP packet = {MPPACKETTYPE_LINEUP, {}, record};
  return MPPKT_SendWait(&packet, sizeof packet);
}

bool MPPKT_SendStrategy(const MPSTRATEGY& record) {
  const MPPKT_STRATEGY packet = PacketOf(record);
  return MPPKT_Send(&packet, sizeof packet);
}

bool MPPKT_SendMatchup(const MPMATCHUP& record) {
  const MPPKT_MATCHUP packet = PacketOf(record);
  return MPPKT_Send(&packet, sizeof packet);
}

bool MPPKT_SendReady(int ready) {
  const MPPKT_READY packet = {MPPACKETTYPE_READY, {}, MP_IsHost() ? 1 : 0, ready ? 1 : 0};
  return MPPKT_SendWait(&packet, sizeof packet);
}

bool MPPKT_SendRules(bool wait) {
  MPPKT_RULES packet = {MPPACKETTYPE_RULES, RulesOfGame(), static_cast<int32_t>(GAMESETUP.seed)};
  return wait ? MPPKT_SendWait(&packet, sizeof packet) : MPPKT_Send(&packet, sizeof packet);
}

void MPPKT_StartBlockSend(uint32_t id) {
  if (id >= kBlockCount) return;
  const std::scoped_lock lock(start_lock);
  BlockOut& out = blocks_out[id];
  if (out.sending.exchange(true)) return;
  if (std::exchange(out.started, false)) THREAD_wait(&out.thread, 0);
  out.wire = TakeBlock(id, &out.size);
  out.started = out.wire && THREAD_createwithdata(SendBlock, reinterpret_cast<void*>(uintptr_t{id}),
                                                  0, kPriorityBelowNormal, &out.thread) != nullptr;
  if (out.started) return;
  if (out.wire) MEM_free(std::exchange(out.wire, nullptr));
  out.sending = false;
}

bool MPPKT_IsSendingBlock(uint32_t id) { return id < kBlockCount && blocks_out[id].sending; }

bool MPPKT_IsPlayableMatchSetup() {
  static MatchSetup copy;  // the window thread's; the receiving thread checks a copy of its own
  std::memcpy(reinterpret_cast<uint8_t*>(&copy.home_team), MatchSetupHead(), kMatchSetupBlockBytes);
  return CheckMatchSetup(copy);
}

bool MPPKT_OnRules(DISPLAY*, HWND, UINT, WPARAM, LPARAM lparam, LRESULT*) {
  const auto* rules = reinterpret_cast<const MPRULES*>(lparam);
  if (!rules) return false;  // the notice that follows, which is the screens'
  ApplyRules(*rules);
  Post(kMsgRulesReceived, 0, 0);
  return true;
}

void MPPKT_SendConnectBlock() {
  if (MP_IsHost()) {
    MP_LoadRulesIni();
    const ScopedLock lock(FELOCK);
    MP_NoteTeamChoices();
    league::ReadPlayer(kDefaultRemotePlayer, &MATCHSETUP.network_away_player);
    league::ReadPlayer(kDefaultHostPlayer, &MATCHSETUP.network_home_player);
  }
  MPPKT_StartBlockSend(kBlockConnect);
}

bool MPPKT_WasReceived(int type) {
  if (type < 0 || type >= MPPACKETTYPE_NUMPACKETTYPES) return false;
  return received[type];
}

void MPPKT_ClearReceived(int type) {
  if (type == -1) {
    for (std::atomic<bool>& flag : received) flag = false;
  } else if (type >= 0 && type < MPPACKETTYPE_NUMPACKETTYPES) {
    received[type] = false;
  }
}

void MPPKT_RemoteControllerStates(uint32_t states[4]) {
  for (int i = 0; i < 4; ++i) states[i] = remote_states[i];
}

void MPPKT_Reset() {
  {
    const std::scoped_lock lock(start_lock);
    for (BlockOut& out : blocks_out) {
      if (std::exchange(out.started, false)) THREAD_wait(&out.thread, 0);
      out.sending = false;
    }
  }
  for (uint32_t id = 0; id < kBlockCount; ++id) FreeBlockIn(id);
  MPPKT_ClearReceived(-1);
}

void MP_SendReady(int ready) {
  MPSESSION& session = MP_Session();
  if (session.readydone) return;
  if (MP_IsHost()) {
    session.ownready = ready;
    Post(kMsgReadyChanged, 0, ready);
    if (session.ownready && session.remoteready) {
      session.readydone = 1;
      MPPKT_SendByte(MPPACKETTYPE_GO);
    }
  } else {
    MPPKT_SendReady(ready);
  }
}

void MP_SendGo() { MPPKT_SendByte(MPPACKETTYPE_GO); }
