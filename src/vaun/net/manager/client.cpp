// The client connector: finds games, joins one, and then carries packets over its one link.

#include <algorithm>
#include <new>

#include "platform/text.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/timing/timer.h"
#include "vaun/net/gather/method_support.h"
#include "vaun/net/layers/shared_memory.h"
#include "vaun/net/manager/handshake.h"
#include "vaun/net/manager/manager_core.h"
#include "vaun/net/modem/tapi.h"

namespace {

// Nothing when the join has succeeded.
using Failure = std::optional<ConReason>;

struct Client : CONMAN {
  NETPLAYER self;
  ManagedLink link;  // stays `open` once it is lost, which is why a client joins only once
  std::atomic<uint8_t> reply;
  char number[sizeof(NETADDR)];  // being dialled
  CONMSG messages[10];
};

Client* ClientOf(CONMAN* manager) { return static_cast<Client*>(manager); }
Client* ClientOf(NETGATHER* gathering) { return ClientOf(static_cast<CONMAN*>(gathering->owner)); }

int CONMAN_refuseconn(NETGATHER*, const NETADDR*) { return 0; }

int ReportGame(Client* client, const FoundGame& game) {
  return SendEvent(client, nullptr, {.code = kEventGameFound, .size = sizeof game, .game = game});
}

int CONMAN_ongamefound(NETGATHER* gathering, const NETGAMEDESC* description, int players,
                       const NETADDR* host) {
  Client* const client = ClientOf(gathering);
  return client->stopping ? 0 : ReportGame(client, {*host, *description, players});
}

// The host's record is that of its manager, which is nobody.
int CONMAN_onplayerlisted(NETGATHER* gathering, const NETPLAYER* player, int, int is_host) {
  Client* const client = ClientOf(gathering);
  if (client->stopping) return 0;
  if (is_host) return 1;
  return SendEvent(client, nullptr,
                   {.code = kEventPlayerListed, .size = sizeof *player, .player = *player});
}

void Query(Client* client, const NETADDR& address) {
  FoundGame game = {.address = address, .players = -1};
  if (!querynetgame(&client->gathering, &address, &game.description)) return;
  --game.description.max_players;
  ReportGame(client, game);
}

void CONMAN_clientjoinreply(Client* client, std::span<const uint8_t> packet) {
  if (packet.size() < 2 || packet[0] != kJoinReplyLead) return;
  client->reply = packet[1];
  client->link.handshake_heard = true;
}

int OnPacket(CONN* conn, std::span<const uint8_t> packet) {
  auto* const link = static_cast<ManagedLink*>(conn->owner);
  if (packet[0] <= kHighestDataLead) return link->Deliver(nullptr, packet);
  CONMAN_clientjoinreply(ClientOf(link->manager), packet);
  return 1;
}

Failure CONMAN_sendjoin(Client* client, const char* password) {
  const std::string request = BuildJoinRequest(password, client->self);
  if (!CONN_write(&client->link.conn, request.data(), request.size())) return kReasonOther;
  if (!client->link.AwaitHandshake()) return kReasonTimedOut;
  if (client->reply == kReplyAccepted) return std::nullopt;
  return client->reply == kReplyRefused ? kReasonWrongPassword : kReasonOther;
}

// Over a link that has just opened, and that is closed again on failure.
Failure Handshake(Client* client, const char* password) {
  const Failure failure = CONMAN_sendjoin(client, password);
  if (failure) CONN_close(&client->link.conn);
  return failure;
}

ConReason ReasonFor(int join_result) {
  switch (join_result) {
    case kJoinWrongPassword: return kReasonWrongPassword;
    case kJoinGameFull: return kReasonGameFull;
    case kJoinRefused: return kReasonRefused;
    default: return kReasonTimedOut;
  }
}

// The time limit covers both the gathering's answer and the opening of the link.
Failure JoinGathering(Client* client, const CONMSG& request) {
  NETGATHER* const gathering = &client->gathering;
  ManagedLink& link = client->link;
  if (request.ticks != 0) link.deadline = std::max(TIMER_ticks() + request.ticks, 1u);
  int result;
  while ((result = joinnetgame(gathering, &request.address, "")) == kJoinUnanswered) {
    if (CONMAN_expired(&link) || client->stopping) break;
    THREAD_sleepticks(RetryInterval());  // a matchmaker says no at once
  }
  if (result != kJoined) return ReasonFor(result);

  link.conn.gathered.peer = request.address;
  if (opennetconn(&link.conn, kLinkMaxPayload, kLinkOptions, gathering))
    return Handshake(client, request.password);
  leavenetgame(gathering);
  return kReasonOther;
}

Failure CONMAN_dialmodem(Client* client, const CONMSG& request) {
  std::ranges::copy(request.address.bytes, client->number);
  const size_t length = platform::FieldText(client->number).size();
  if (length == 0 || length == sizeof client->number) return kReasonOther;

  ModemLinkFields& modem = client->link.conn.tapi;
  modem.modem = client->open_argument;
  modem.number = client->number;
  modem.init_string = "AT&F";
  modem.dial_prefix = "ATD";
  if (!TapiOpen(&client->link.conn, kLinkMaxPayload, kLinkOptions)) return kReasonOther;
  return Handshake(client, request.password);
}

Failure CONMAN_connectlocal(Client* client, const CONMSG& request) {
  const bool opened = MEMDATA_open(&client->link.conn, request.pipe_name, request.pipe_size, 1);
  if (!opened || Handshake(client, "")) return kReasonOther;
  return std::nullopt;
}

void Connect(Client* client, const CONMSG& request, Failure (*way)(Client*, const CONMSG&)) {
  ManagedLink& link = client->link;
  if (link.open) return;
  link.Reset(client, OnPacket);
  if (const Failure failure = way(client, request)) {
    SendReason(client, nullptr, kEventJoinFailed, *failure);
    return;
  }
  link.open = true;
  SendEvent(client, nullptr, {.code = kEventJoined});
  link.reported = true;
}

void Obey(Client* client, const CONMSG& request) {
  switch (request.type) {
    case CONMSG::kFindGames:
      findnetgames(&client->gathering, CONMAN_ongamefound, request.ticks, "");
      SendEvent(client, nullptr, {.code = kEventSearchOver});
      break;
    case CONMSG::kQueryGame:
      Query(client, request.address);
      SendEvent(client, nullptr, {.code = kEventSearchOver});
      break;
    case CONMSG::kListPlayers:
      listnetplayers(&client->gathering, &request.address, CONMAN_onplayerlisted);
      SendEvent(client, nullptr, {.code = kEventListOver});
      break;
    case CONMSG::kJoinGame:
      Connect(client, request, CONMAN_ismodem(client) ? CONMAN_dialmodem : JoinGathering);
      break;
    case CONMSG::kOpenLocalLink: Connect(client, request, CONMAN_connectlocal); break;
    default: break;
  }
}

void ReportLoss(Client* client) {
  ManagedLink& link = client->link;
  if (!link.IsLost()) return;
  link.reported = false;
  SendEvent(client, nullptr, {.code = link.LossEvent()});
}

void CONMAN_clientthread(void* data) {
  Client* const client = ClientOf(static_cast<CONMAN*>(data));
  if (CONMAN_isgathering(client)) {
    if (!OpenGathering(client, CONMAN_refuseconn, client->self.name, client->self.info)) return;
    setnetmsghandler(&client->gathering, CONMAN_onmessage);
  }
  client->started = true;
  while (!client->stopping) {
    if (const auto request = NextRequest(client, 0)) Obey(client, *request);
    ReportLoss(client);
  }
  if (client->link.open) {
    leavenetgame(&client->gathering);
    CONN_close(&client->link.conn);
  }
  closenetgame(&client->gathering);
}

void FreeClient(Client* client) {
  CONMAN_freequeue(client);
  MEM_free(client);
}

int PostGatheringRequest(CONMAN* client, const CONMSG& request) {
  return client->gathering.open && PostRequest(client, request);
}

}  // namespace

CONMAN* CONMAN_createclient(ConEventCallback callback, ProviderSelector provider, const GUID* game,
                            const NETPLAYER* self, void* user_data, int open_argument) {
  void* const memory = MEM_alloc("CONMAN", sizeof(Client), MEM_defaultflags);
  if (!memory) return nullptr;
  Client* const client = new (memory) Client{{user_data, provider, game, open_argument, callback}};
  platform::CopyText(client->self.name, platform::FieldText(self->name));
  platform::CopyText(client->self.info, platform::FieldText(self->info));
  CONMAN_initqueue(client, client->messages);

  if (StartWorker(client, CONMAN_clientthread)) return client;
  FreeClient(client);
  return nullptr;
}

void CONMAN_destroyclient(CONMAN* client) {
  if (!client || client->stopping) return;
  StopWorker(client);
  FreeClient(ClientOf(client));
}

int CONMAN_findgames(CONMAN* client, int ticks) {
  return PostGatheringRequest(client, {.type = CONMSG::kFindGames, .ticks = ticks});
}

int CONMAN_querygame(CONMAN* client, const NETADDR* address) {
  return PostGatheringRequest(client, {.type = CONMSG::kQueryGame, .address = *address});
}

int CONMAN_listplayers(CONMAN* client, const NETADDR* address) {
  return PostGatheringRequest(client, {.type = CONMSG::kListPlayers, .address = *address});
}

int CONMAN_setplayerinfo(CONMAN* client, const MSFILTER* block) {
  return client->gathering.open ? setnetplayerinfo(&client->gathering, block) : 0;
}

int CONMAN_joingame(CONMAN* client, const NETADDR* address, int ticks, const char* password) {
  if (!CONMAN_isgathering(client) && !CONMAN_ismodem(client)) return 0;
  CONMSG request = {.type = CONMSG::kJoinGame, .ticks = ticks, .address = *address};
  if (password) platform::CopyText(request.password, password);
  return !CONMAN_clientlink(client) && PostRequest(client, request);
}

int CONMAN_clientconnectlocal(CONMAN* client, const char* name, int pipe_size) {
  return !CONMAN_clientlink(client) && PostLocalLinkRequest(client, name, pipe_size);
}

int CONMAN_send(CONMAN* client, const void* data, int length) {
  return ClientOf(client)->link.Write(data, length);
}

int CONMAN_sendflagged(CONMAN* client, const void* data, int length) {
  return ClientOf(client)->link.Write(data, length | kUnsequenced);
}

CONN* CONMAN_clientlink(CONMAN* client) {
  ManagedLink& link = ClientOf(client)->link;
  return link.open ? &link.conn : nullptr;
}
