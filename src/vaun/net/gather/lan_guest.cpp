// Asking on a LAN: searches, queries, joins and player lists, and the answers to them.

#include <algorithm>
#include <bit>

#include "vaun/core/machine/display_info.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/core/timing/timer.h"
#include "vaun/net/gather/lan.h"
#include "vaun/net/gather/method_support.h"

// On the asker's stack. The reader thread fills it in, under CONNLOCK.
struct NETREQUEST {
  GatherCommand command;
  uint32_t number;  // 0 for a search, and once answered
  int result;       // 0 until answered
  int slot;         // the one asked about
  const void* user;
  NetFoundCallback found;  // each of the two is removed when it has had enough
  NetPlayerCallback onplayer;
  NETGAMEDESC description;
  uint32_t slot_mask;
};

namespace {

constexpr int kRequestSeconds = 2;

// Lets the request be answered while `step` is called once a tick, with CONNLOCK held and with the
// ticks gone by, until it answers false or `limit` ticks are over.
template <typename Step>
void Await(NETGATHER* gathering, NETREQUEST* request, int limit, Step step) {
  const uint32_t start = TIMER_ticks();
  const auto elapsed = [&] { return static_cast<int>(TIMER_ticks() - start); };
  const auto goes_on = [&] {
    ScopedLock lock(CONNLOCK());
    gathering->request = request;
    return gathering->handle && step(elapsed());
  };
  while (goes_on() && CONN_tickwait() && elapsed() < limit) continue;
  ScopedLock lock(CONNLOCK());
  gathering->request = nullptr;
}

// Sends the packet to the server until it answers. Answers the result, or 0 after two seconds.
template <typename Packet>
int NET_request(NETGATHER* gathering, NETREQUEST* request, GatherCommand command, Packet packet) {
  {
    ScopedLock lock(CONNLOCK());
    packet.request = request->number = NextRequestNumber();
  }
  request->command = command;
  request->result = 0;
  int next_send = 0;
  Await(gathering, request, kRequestSeconds * DISPLAYINFO.timer_rate, [&](int now) {
    if (request->result != 0) return false;
    if (now >= next_send && SendCommand(gathering, &gathering->server, command, BytesOf(packet)))
      next_send = now + RetryInterval();
    return true;
  });
  return request->result;
}

bool IsInGame(const NETGATHER* gathering) { return gathering->server_lifetime > 0; }

// One who is in a game may ask only about that game.
bool ChooseServer(NETGATHER* gathering, const NETADDR* host) {
  ScopedLock lock(CONNLOCK());
  if (!host) return IsInGame(gathering);
  if (IsInGame(gathering)) return false;
  gathering->server = *host;
  return true;
}

// The request that an answer from the server belongs to, which is thereby answered; or null.
NETREQUEST* Settle(NETGATHER* gathering, GatherCommand asked, uint32_t number, int result) {
  NETREQUEST* const request = gathering->request;
  if (!request || request->command != asked || number == 0 || request->number != number)
    return nullptr;
  request->number = 0;
  request->result = result;
  return request;
}

void StoreDescription(NETREQUEST* request, const DescriptionPacket& packet) {
  const auto low_byte = [](uint16_t value) -> uint16_t { return value & 0xFF; };
  NETGAMEDESC& game = request->description;
  game = {.values16 = {low_byte(packet.values16[0]), low_byte(packet.values16[1])},
          .values32 = {packet.values32[0], packet.values32[1]},
          .max_players = packet.max_players};
  std::ranges::copy(packet.name, game.name);
  std::ranges::copy(packet.values8, game.values8);
  request->slot_mask = packet.slot_mask;
}

void OnGameFound(NETGATHER* gathering, const NETADDR& host, const DescriptionPacket& packet) {
  NETREQUEST* const search = gathering->request;
  if (!search || !search->found || packet.request != 0) return;
  StoreDescription(search, packet);
  const int players = std::popcount(search->slot_mask) + 1;
  if (!search->found(gathering, &search->description, players, &host)) search->found = nullptr;
}

void OnDescription(NETGATHER* gathering, const DescriptionPacket& packet) {
  if (NETREQUEST* query = Settle(gathering, kCommandDescribe, packet.request, 1))
    StoreDescription(query, packet);
}

void OnJoinAnswer(NETGATHER* gathering, const JoinAnswerPacket& answer) {
  const int result = answer.result;
  if (result < kJoinRefused || result > kJoined || result == kJoinUnanswered) return;
  if (!SamePeer(gathering, answer.host, gathering->server)) return;
  if (!Settle(gathering, kCommandJoin, answer.request, result) || result != kJoined) return;
  gathering->server = answer.host;
  gathering->server_lifetime = kMemberLifetime;
}

// `player` is null for an empty slot.
void OnPlayer(NETGATHER* gathering, const SlotPacket& asked, const NETPLAYER* player) {
  const int slot = asked.slot;
  if (!gathering->request || gathering->request->slot != slot) return;
  if (player && !HasTerminatedTexts(*player)) return;
  NETREQUEST* const list = Settle(gathering, kCommandGetPlayer, asked.request, 1);
  if (!list || !player || !list->onplayer) return;
  if (!list->onplayer(gathering, player, slot + 1, slot == kHostSlot)) list->onplayer = nullptr;
}

void OnServerAnswer(NETGATHER* gathering, uint8_t command, std::span<const uint8_t> payload) {
  switch (command) {
    case kCommandDescription:
      if (const auto game = ReadPacket<DescriptionPacket>(payload)) OnDescription(gathering, *game);
      break;
    case kCommandJoinAnswer:
      if (const auto join = ReadPacket<JoinAnswerPacket>(payload)) OnJoinAnswer(gathering, *join);
      break;
    case kCommandPlayer:
      if (const auto listed = ReadPacket<PlayerPacket>(payload))
        OnPlayer(gathering, listed->asked, &listed->player);
      break;
    case kCommandNoPlayer:
      if (const auto asked = ReadPacket<SlotPacket>(payload)) OnPlayer(gathering, *asked, nullptr);
      break;
  }
}

void OnMembership(NETGATHER* gathering, uint8_t command, std::span<const uint8_t> payload) {
  if (IsFarewell(command, payload)) {
    gathering->server_lifetime = 0;
  } else if (command == kCommandPing && payload.empty()) {
    gathering->server_lifetime = kMemberLifetime;
    SendCommand(gathering, &gathering->server, kCommandPing);
  }
}

}  // namespace

int NET_findgames(NETGATHER* gathering, NetFoundCallback found, int ticks, const void* user) {
  const NETPROVIDER& provider = *gathering->provider;
  NETREQUEST search = {.command = kCommandWhoHosts, .user = user, .found = found};
  bool started = false;
  Await(gathering, &search, ticks, [&](int) {
    if (!started) started = provider.enumerate(gathering->handle, GameIdOf(gathering).data());
    return search.found != nullptr;
  });
  ScopedLock lock(CONNLOCK());
  if (started && gathering->handle) provider.stopenumerate(gathering->handle);
  return started;
}

int NET_joingame(NETGATHER* gathering, const NETADDR* host, const char* password) {
  {
    ScopedLock lock(CONNLOCK());
    if (IsInGame(gathering) && SamePeer(gathering, *host, gathering->server)) return kJoined;
    NET_leavegame(gathering);
    gathering->server = *host;
  }
  JoinPacket join = {.host = *host, .player = gathering->self};
  if (password) std::strncpy(join.password, password, kPasswordSize);
  NETREQUEST request = {};
  return NET_request(gathering, &request, kCommandJoin, join);
}

int NET_querygame(NETGATHER* gathering, const NETADDR* host, NETGAMEDESC* game) {
  NETREQUEST query = {};
  if (!ChooseServer(gathering, host)) return 0;
  if (!NET_request(gathering, &query, kCommandDescribe, DescriptionPacket{})) return 0;
  *game = query.description;
  return 1;
}

int NET_listplayers(NETGATHER* gathering, const NETADDR* host, NetPlayerCallback callback) {
  if (!ChooseServer(gathering, host)) return 0;
  if (ScopedLock lock(CONNLOCK()); gathering->host) return ListOwnPlayers(gathering, callback);

  NETREQUEST list = {.onplayer = callback};
  int answered = NET_request(gathering, &list, kCommandDescribe, DescriptionPacket{});
  for (int slot = kHostSlot; slot < kMostSlots && answered && list.onplayer; ++slot) {
    if (slot != kHostSlot && !(list.slot_mask >> slot & 1)) continue;
    list.slot = slot;
    const SlotPacket asked = {.host = gathering->server, .slot = slot};
    answered = NET_request(gathering, &list, kCommandGetPlayer, asked);
  }
  return answered;
}

void GuestCommand(NETGATHER* gathering, const NETADDR& sender, uint8_t command,
                  std::span<const uint8_t> payload) {
  if (command == kCommandDescription) {
    if (const auto game = ReadPacket<DescriptionPacket>(payload))
      OnGameFound(gathering, sender, *game);
  }
  if (!SamePeer(gathering, sender, gathering->server)) return;
  OnServerAnswer(gathering, command, payload);
  if (IsInGame(gathering) && !gathering->host) OnMembership(gathering, command, payload);
}
