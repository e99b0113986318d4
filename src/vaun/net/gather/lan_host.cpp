// Hosting on a LAN: the players' slots, and the answers to those who ask.

#include <algorithm>
#include <bit>
#include <new>
#include <string_view>
#include <utility>

#include "platform/text.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/net/gather/lan.h"
#include "vaun/net/gather/method_support.h"

struct NETSRVR {
  struct Slot {
    NETPLAYER player;
    int lifetime;  // ticks
  };

  bool advertising;
  char password[kPasswordSize];  // empty for none; not terminated when full
  NetPlayerCallback onjoin;
  NETGAMEDESC description;
  int ping_countdown;
  uint32_t slot_mask;
  Slot slots[kMostSlots];  // all of them, since a new description may raise the limit

  bool Uses(int slot) const { return slot_mask >> slot & 1; }
  void Free(int slot) { slot_mask &= ~(1u << slot); }
};

namespace {

// Games whose ids begin alike find each other.
constexpr size_t kGameIdCompared = 32;

std::optional<int> SlotOf(NETGATHER* gathering, const NETADDR& address) {
  const NETSRVR& host = *gathering->host;
  for (int slot = 0; slot < kMostSlots; ++slot) {
    if (host.Uses(slot) && SamePeer(gathering, host.slots[slot].player.address, address))
      return slot;
  }
  return std::nullopt;
}

std::optional<int> RefreshSlotOf(NETGATHER* gathering, const NETADDR& address) {
  const auto slot = SlotOf(gathering, address);
  if (slot) gathering->host->slots[*slot].lifetime = kMemberLifetime;
  return slot;
}

bool StartAdvertising(NETGATHER* gathering) {
  return gathering->host->advertising =
             gathering->provider->advertise(gathering->handle, GameIdOf(gathering).data());
}

void StopAdvertising(NETGATHER* gathering) {
  if (std::exchange(gathering->host->advertising, false))
    gathering->provider->stopadvertise(gathering->handle);
}

void EndHosting(NETGATHER* gathering) {
  MEM_free(std::exchange(gathering->host, nullptr));
  gathering->server_lifetime = 0;
}

void SendDescription(NETGATHER* gathering, const NETADDR& asker, uint32_t request) {
  const GUID& guid = gathering->game;
  const NETGAMEDESC& game = gathering->host->description;
  DescriptionPacket packet = {.request = request,
                              .host = gathering->self.address,
                              .guid1 = guid.Data1,
                              .guid2 = guid.Data2,
                              .guid3 = guid.Data3,
                              .values16 = {game.values16[0], game.values16[1]},
                              .values32 = {game.values32[0], game.values32[1]},
                              .max_players = game.max_players,
                              .slot_mask = gathering->host->slot_mask};
  std::ranges::copy(guid.Data4, packet.guid4);
  std::ranges::copy(game.name, packet.name);
  std::ranges::copy(game.values8, packet.values8);
  SendCommand(gathering, &asker, kCommandDescription, BytesOf(packet));
}

bool NamesThisGame(const NETGATHER* gathering, std::span<const uint8_t> id) {
  return id.size() > kGameIdCompared && id.back() == 0 &&
         std::memcmp(id.data(), GameIdOf(gathering).data(), kGameIdCompared) == 0;
}

struct Admission {
  NetJoinResult result;
  int slot = 0;
};

Admission Admit(NETGATHER* gathering, const NETADDR& sender, const JoinPacket& join) {
  NETSRVR& host = *gathering->host;
  if (const auto slot = RefreshSlotOf(gathering, sender)) return {kJoined, *slot};
  const uint32_t players = std::popcount(host.slot_mask) + 1;
  if (players >= PlayerLimit(host.description)) return {kJoinGameFull};
  const std::string_view password = platform::FieldText(host.password);
  if (!password.empty() && password != platform::FieldText(join.password))
    return {kJoinWrongPassword};

  // The address in his own record may be 0.0.0.0, or somebody else's.
  NETPLAYER player = join.player;
  player.address = sender;
  const int slot = std::countr_one(host.slot_mask);
  host.slots[slot] = {player, kMemberLifetime};
  host.slot_mask |= 1u << slot;
  if (!host.onjoin || host.onjoin(gathering, &player, slot + 1, 0)) return {kJoined, slot};
  host.Free(slot);
  return {kJoinRefused};
}

void AnswerJoin(NETGATHER* gathering, const NETADDR& sender, const JoinPacket& join) {
  if (!gathering->host->advertising || !HasTerminatedTexts(join.player)) return;
  const auto [result, slot] = Admit(gathering, sender, join);
  const JoinAnswerPacket answer = {join.request, join.host, result, slot};
  SendCommand(gathering, &sender, kCommandJoinAnswer, BytesOf(answer));
}

void AnswerGetPlayer(NETGATHER* gathering, const NETADDR& sender, const SlotPacket& asked) {
  const NETSRVR& host = *gathering->host;
  const int slot = asked.slot;
  if (slot < kHostSlot || slot >= kMostSlots) return;
  if (slot == kHostSlot || host.Uses(slot)) {
    const PlayerPacket answer = {asked,
                                 slot == kHostSlot ? gathering->self : host.slots[slot].player};
    SendCommand(gathering, &sender, kCommandPlayer, BytesOf(answer));
  } else {
    SendCommand(gathering, &sender, kCommandNoPlayer, BytesOf(asked));
  }
}

}  // namespace

int NET_hostgame(NETGATHER* gathering, NETGAMEDESC* game, const char* password,
                 NetPlayerCallback onjoin) {
  ScopedLock lock(CONNLOCK());
  game->max_players = PlayerLimit(*game);
  NET_leavegame(gathering);
  void* const memory = MEM_alloc("NETSRVR", sizeof(NETSRVR), MEM_defaultflags);
  if (!memory) return 0;
  gathering->host =
      new (memory) NETSRVR{.onjoin = onjoin, .description = *game, .ping_countdown = kPingPeriod};
  if (password) std::strncpy(gathering->host->password, password, kPasswordSize);
  gathering->server = gathering->self.address;
  gathering->server_lifetime = kMemberLifetime;
  if (StartAdvertising(gathering)) return 1;
  EndHosting(gathering);
  return 0;
}

int NET_setgameinfo(NETGATHER* gathering, const NETGAMEDESC* game) {
  ScopedLock lock(CONNLOCK());
  if (!gathering->host) return 0;
  gathering->host->description = *game;
  return 1;
}

int NET_stopadvertising(NETGATHER* gathering, bool end_game) {
  ScopedLock lock(CONNLOCK());
  if (!gathering->host) return 0;
  StopAdvertising(gathering);
  if (end_game) EndHosting(gathering);
  return 1;
}

int NET_restartadvertising(NETGATHER* gathering) {
  ScopedLock lock(CONNLOCK());
  NETSRVR* const host = gathering->host;
  if (!host || host->advertising || !StartAdvertising(gathering)) return 0;
  host->ping_countdown = 1;
  for (NETSRVR::Slot& slot : host->slots) slot.lifetime = kMemberLifetime;
  return 1;
}

int NET_killplayer(NETGATHER* gathering, const NETADDR* player) {
  ScopedLock lock(CONNLOCK());
  if (!gathering->host) {
    ERROR_report("NET_killplayer - ONLY THE GAME SERVER MAY CALL killnetplayer.\n");
  } else if (const auto slot = SlotOf(gathering, *player)) {
    SendCommand(gathering, &gathering->host->slots[*slot].player.address, kCommandKill);
    gathering->host->Free(*slot);
  }
  return 0;
}

void HostCommand(NETGATHER* gathering, const NETADDR& sender, uint8_t command,
                 std::span<const uint8_t> payload) {
  switch (command) {
    case kCommandWhoHosts:
      if (gathering->host->advertising && NamesThisGame(gathering, payload))
        SendDescription(gathering, sender, 0);
      break;
    case kCommandDescribe:
      if (const auto asked = ReadPacket<DescriptionPacket>(payload))
        SendDescription(gathering, sender, asked->request);
      break;
    case kCommandJoin:
      if (const auto join = ReadPacket<JoinPacket>(payload)) AnswerJoin(gathering, sender, *join);
      break;
    case kCommandGetPlayer:
      if (const auto asked = ReadPacket<SlotPacket>(payload))
        AnswerGetPlayer(gathering, sender, *asked);
      break;
    case kCommandBye:
    case kCommandKill:
      if (const auto slot = SlotOf(gathering, sender); slot && IsFarewell(command, payload))
        gathering->host->Free(*slot);
      break;
    case kCommandPing:
    case kCommandLinkData: RefreshSlotOf(gathering, sender); break;
  }
}

void HostTick(NETGATHER* gathering) {
  NETSRVR& host = *gathering->host;
  if (!host.advertising || host.slot_mask == 0) return;
  const bool time_to_ping = --host.ping_countdown <= 0;
  if (time_to_ping) host.ping_countdown = kPingPeriod;
  for (int slot = 0; slot < kMostSlots; ++slot) {
    if (!host.Uses(slot)) continue;
    if (host.slots[slot].lifetime-- == 0) {
      host.Free(slot);
    } else if (time_to_ping) {
      SendCommand(gathering, &host.slots[slot].player.address, kCommandPing);
    }
  }
}

// Once advertising has stopped the game is under way, and its links say their own farewells.
void DisbandGame(NETGATHER* gathering) {
  const NETSRVR& host = *gathering->host;
  for (int slot = 0; host.advertising && slot < kMostSlots; ++slot) {
    if (host.Uses(slot)) SayBye(gathering, host.slots[slot].player.address);
  }
  StopAdvertising(gathering);
  EndHosting(gathering);
}

int ListOwnPlayers(NETGATHER* gathering, NetPlayerCallback callback) {
  if (!callback(gathering, &gathering->self, 0, 1)) return 0;
  int wanted = 1;
  for (int slot = 0; slot < kMostSlots; ++slot) {
    if (!gathering->host->Uses(slot)) continue;
    if (!callback(gathering, &gathering->host->slots[slot].player, slot + 1, 0)) break;
    ++wanted;
  }
  return wanted;
}
