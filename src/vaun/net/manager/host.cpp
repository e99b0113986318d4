// The host manager: takes players in, through a gathering, a modem or a local link, and lets them
// go.

#include <algorithm>
#include <memory>
#include <string_view>

#include "platform/text.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/net/layers/shared_memory.h"
#include "vaun/net/manager/handshake.h"
#include "vaun/net/manager/manager_core.h"
#include "vaun/net/matchmaker/matchmaker.h"
#include "vaun/net/modem/tapi.h"

// The record comes first, so that the application's handle is the peer's address.
struct CONPEER {
  enum Way { kGathered, kAnswered, kLocal };

  // Under CONNLOCK. A thread claims a peer by moving it to kHandshaking or kClosing.
  enum Stage {
    kFree,
    kPending,   // has joined the gathering
    kAccepted,  // has asked for a link
    kHandshaking,
    kConnected,
    kRemoved,
    kClosing,
  };

  NETPLAYER record;
  Way way;
  Stage stage;
  uint32_t turn;  // when it entered the stage
  int knocks;
  bool password_matched;
  ManagedLink link;
};
static_assert(offsetof(CONPEER, record) == 0);

namespace {

// A joiner's link knocks once a second and asks to be let in only with every fifth knock, so
// one lost datagram would cost him his place. A knock renews his time, for up to three requests.
constexpr int kMostKnocks = 15;

constexpr int kPauseAfterFailedCallMs = 100;

// The peers follow it in the same block.
struct Host : CONMAN {
  ConPassword password;
  NETGAMEDESC description;
  std::atomic<bool> accepting;
  bool advertising;  // the worker's

  THREADREC answerer;
  CONPEER* caller;  // the peer that the next call will be

  std::span<CONPEER> peers;
  uint32_t turns;
  CONMSG messages[5];
};

Host* HostOf(CONMAN* manager) { return static_cast<Host*>(manager); }
Host* HostOf(NETGATHER* gathering) { return HostOf(static_cast<CONMAN*>(gathering->owner)); }
Host* HostOf(CONPEER* peer) { return HostOf(peer->link.manager); }

void SetStage(Host* host, CONPEER* peer, CONPEER::Stage stage) {
  ScopedLock lock(CONNLOCK());
  peer->stage = stage;
  peer->turn = ++host->turns;
}

// Moves the peer that has been longest in one stage, of those that qualify, to another. Or null.
template <typename Condition>
CONPEER* Advance(Host* host, CONPEER::Stage from, CONPEER::Stage to, Condition qualifies) {
  ScopedLock lock(CONNLOCK());
  CONPEER* oldest = nullptr;
  for (CONPEER& peer : host->peers) {
    if (peer.stage == from && qualifies(peer) && (!oldest || peer.turn < oldest->turn))
      oldest = &peer;
  }
  if (oldest) SetStage(host, oldest, to);
  return oldest;
}

CONPEER* Advance(Host* host, CONPEER::Stage from, CONPEER::Stage to) {
  return Advance(host, from, to, [](const CONPEER&) { return true; });
}

// The player at that address who is on his way in, or is in. Under CONNLOCK.
CONPEER* GatheredPeerAt(Host* host, const NETADDR* address) {
  const auto found = std::ranges::find_if(host->peers, [&](const CONPEER& peer) {
    return peer.stage >= CONPEER::kPending && peer.stage <= CONPEER::kConnected &&
           peer.way == CONPEER::kGathered &&
           CONMAN_compareaddr(host, &peer.record.address, address);
  });
  return found != host->peers.end() ? &*found : nullptr;
}

// Only the first request counts, so that a player cannot change his name once he is in.
void CONMAN_peerjoinmsg(CONPEER* peer, std::span<const uint8_t> packet) {
  const auto request = ParseJoinRequest(packet);
  if (!request || peer->link.handshake_heard) return;
  peer->password_matched = request->password == std::string_view(HostOf(peer)->password);
  if (request->name) platform::CopyText(peer->record.name, *request->name);
  if (request->info) platform::CopyText(peer->record.info, *request->info);
  peer->link.handshake_heard = true;
}

int OnPacket(CONN* conn, std::span<const uint8_t> packet) {
  auto* peer =
      reinterpret_cast<CONPEER*>(static_cast<char*>(conn->owner) - offsetof(CONPEER, link));
  if (packet[0] <= kHighestDataLead) return peer->link.Deliver(&peer->record, packet);
  CONMAN_peerjoinmsg(peer, packet);
  return 1;
}

void ResetPeer(Host* host, CONPEER* peer, CONPEER::Way way) {
  ScopedLock lock(CONNLOCK());
  peer->record = {};
  peer->way = way;
  peer->knocks = 0;
  peer->password_matched = false;
  peer->link.Reset(host, OnPacket);
}

CONPEER* ClaimFreePeer(Host* host, CONPEER::Way way) {
  ScopedLock lock(CONNLOCK());
  CONPEER* const peer = Advance(host, CONPEER::kFree, CONPEER::kHandshaking);
  if (peer) ResetPeer(host, peer, way);
  return peer;
}

int AskToAdmit(CONPEER* peer) {
  return SendEvent(HostOf(peer), &peer->record, {.code = kEventJoinRequest});
}

// Tells the joiner, and closes the link on one who is refused.
bool Conclude(CONPEER* peer, bool accepted) {
  const uint8_t reply[] = {kJoinReplyLead, accepted ? kReplyAccepted : kReplyRefused};
  CONN_write(&peer->link.conn, reply, sizeof reply);
  if (!accepted) CONN_close(&peer->link.conn);
  return peer->link.open = accepted;
}

// Closes the link on one who says nothing.
bool HearJoinRequest(CONPEER* peer) {
  if (peer->link.AwaitHandshake()) return true;
  CONN_close(&peer->link.conn);
  return false;
}

void CONMAN_connectpeer(CONPEER* peer) {
  Host* const host = HostOf(peer);
  SetStage(host, peer, CONPEER::kConnected);
  SendEvent(host, &peer->record, {.code = kEventPlayerConnected});
  // He may have been dropped meanwhile, and his place given to one who has shown no password yet.
  ScopedLock lock(CONNLOCK());
  peer->link.reported = peer->stage == CONPEER::kConnected;
}

void CONMAN_removepeer(CONPEER* peer, ConReason reason) {
  SendReason(HostOf(peer), &peer->record, kEventPlayerRemoved, reason);
  SetStage(HostOf(peer), peer, CONPEER::kRemoved);
}

void CONMAN_freeremoved(Host* host) {
  while (CONPEER* peer = Advance(host, CONPEER::kRemoved, CONPEER::kClosing)) {
    const CONPEER::Way way = peer->way;
    if (way == CONPEER::kGathered && host->gathering.open)
      killnetplayer(&host->gathering, &peer->record.address);
    if (peer->link.open.exchange(false)) CONN_close(&peer->link.conn);
    SetStage(host, peer, CONPEER::kFree);
    if (way == CONPEER::kAnswered && !host->stopping &&
        !PostRequest(host, {.type = CONMSG::kAnswerCalls}))
      SendEvent(host, nullptr, {.code = kEventCannotAnswer});
  }
}

// Joining through the gathering. The first three are its callbacks.

int CONMAN_onjoinrequest(NETGATHER* gathering, const NETPLAYER* player, int, int) {
  Host* const host = HostOf(gathering);
  if (const CONPEER* known = GatheredPeerAt(host, &player->address))
    return known->stage != CONPEER::kConnected;
  CONPEER* const peer = ClaimFreePeer(host, CONPEER::kGathered);
  if (!peer) return 0;
  peer->record = *player;
  CONMAN_setdeadline(&peer->link, kJoinStepMs);
  const int admitted = AskToAdmit(peer);
  SetStage(host, peer, admitted ? CONPEER::kPending : CONPEER::kFree);
  return admitted;
}

void OnKnock(NETGATHER* gathering, const NETADDR* sender) {
  CONPEER* const peer = GatheredPeerAt(HostOf(gathering), sender);
  if (peer && peer->stage == CONPEER::kPending && ++peer->knocks <= kMostKnocks)
    CONMAN_setdeadline(&peer->link, kJoinStepMs);
}

int CONMAN_onconnrequest(NETGATHER* gathering, const NETADDR* sender) {
  Host* const host = HostOf(gathering);
  const bool accepting = host->accepting;
  CONPEER* const peer = GatheredPeerAt(host, sender);
  if (peer && peer->stage == CONPEER::kPending) {
    peer->link.conn.gathered.peer = *sender;
    SetStage(host, peer, accepting ? CONPEER::kAccepted : CONPEER::kRemoved);
    PostRequest(host, {.type = CONMSG::kWake});
  }
  return peer && accepting;
}

void CONMAN_handshakepeers(Host* host) {
  while (CONPEER* peer = Advance(host, CONPEER::kAccepted, CONPEER::kHandshaking)) {
    CONMAN_setdeadline(&peer->link, kJoinStepMs);
    if (!opennetconn(&peer->link.conn, kLinkMaxPayload, kLinkOptions, &host->gathering)) {
      CONMAN_removepeer(peer, kReasonOther);
    } else if (!HearJoinRequest(peer)) {
      CONMAN_removepeer(peer, kReasonTimedOut);
    } else if (!Conclude(peer, peer->password_matched)) {
      CONMAN_removepeer(peer, kReasonWrongPassword);
    } else {
      CONMAN_connectpeer(peer);
    }
  }
}

void RemoveOverduePeers(Host* host) {
  const auto overdue = [](const CONPEER& peer) { return CONMAN_expired(&peer.link); };
  while (CONPEER* peer = Advance(host, CONPEER::kPending, CONPEER::kClosing, overdue))
    CONMAN_removepeer(peer, kReasonTimedOut);
}

void RemoveLostPeers(Host* host) {
  const auto lost = [](const CONPEER& peer) { return peer.link.IsLost(); };
  while (CONPEER* peer = Advance(host, CONPEER::kConnected, CONPEER::kClosing, lost)) {
    peer->link.reported = false;
    SendEvent(host, &peer->record, {.code = peer->link.LossEvent()});
    SetStage(host, peer, CONPEER::kRemoved);
  }
}

// The host's own player needs no password.
void CONMAN_acceptlocal(Host* host, const char* name, int pipe_size) {
  CONPEER* const peer = ClaimFreePeer(host, CONPEER::kLocal);
  if (!peer) return;
  CONMAN_ownaddr(host, &peer->record.address);
  platform::CopyText(peer->record.name, "local");
  if (!AskToAdmit(peer) || !MEMDATA_open(&peer->link.conn, name, pipe_size, 0))
    return CONMAN_removepeer(peer, kReasonOther);
  if (!HearJoinRequest(peer)) return CONMAN_removepeer(peer, kReasonTimedOut);
  Conclude(peer, true);
  CONMAN_connectpeer(peer);
}

// Answering the modem.

bool TakeCall(Host* host, CONPEER* peer) {
  ResetPeer(host, peer, CONPEER::kAnswered);
  peer->link.conn.tapi.modem = host->open_argument;
  return TapiOpen(&peer->link.conn, kLinkMaxPayload, kLinkOptions) && HearJoinRequest(peer) &&
         Conclude(peer, peer->password_matched && AskToAdmit(peer));
}

void AnswerCalls(void* data) {
  auto* const host = static_cast<Host*>(data);
  CONPEER* const peer = host->caller;
  while (!host->stopping) {
    if (TakeCall(host, peer)) return CONMAN_connectpeer(peer);
    THREAD_sleep(kPauseAfterFailedCallMs);  // a broken modem fails at once
  }
  SetStage(host, peer, CONPEER::kFree);
}

bool CONMAN_startanswer(Host* host) {
  THREAD_wait(&host->answerer, 0);
  host->caller = ClaimFreePeer(host, CONPEER::kAnswered);
  if (!host->caller) return false;
  if (THREAD_createwithdata(AnswerCalls, host, 0, kPriorityNormal, &host->answerer)) return true;
  SetStage(host, host->caller, CONPEER::kFree);
  return false;
}

// The worker.

// The gathering gets no password: that is checked in the handshake, which all links have.
bool StartHosting(Host* host) {
  NETGATHER* const gathering = &host->gathering;
  if (!OpenGathering(host, CONMAN_onconnrequest, "<<longname>>", "<<shortname>>")) return false;
  {
    ScopedLock lock(CONNLOCK());
    gathering->onknock = OnKnock;
  }
  const MSFILTER filter = {.wanted = host->description,
                           .string_fields = 1,
                           .string_lengths = {sizeof host->description.name},
                           .first_fixed_words = {1}};
  setnetplayerinfo(gathering, &filter);
  setnetmsghandler(gathering, CONMAN_onmessage);
  host->accepting = true;
  return host->advertising = hostnetgame(gathering, &host->description, "", CONMAN_onjoinrequest);
}

bool Start(Host* host) {
  if (CONMAN_isgathering(host)) return StartHosting(host);
  return !CONMAN_ismodem(host) || CONMAN_startanswer(host);
}

void Obey(Host* host, const CONMSG& request) {
  if (request.type == CONMSG::kOpenLocalLink)
    CONMAN_acceptlocal(host, request.pipe_name, request.pipe_size);
  if (request.type == CONMSG::kAnswerCalls && !CONMAN_startanswer(host))
    SendEvent(host, nullptr, {.code = kEventCannotAnswer});
}

// A restart that fails is tried again in the next pass.
void AdvertiseWhileAccepting(Host* host) {
  if (!CONMAN_isgathering(host) || host->advertising == host->accepting) return;
  if (host->advertising) {
    stopnetadvertising(&host->gathering, false);
    host->advertising = false;
  } else {
    host->advertising = restartnetadvertising(&host->gathering);
  }
}

void DismissEveryone(Host* host) {
  host->accepting = false;
  THREAD_wait(&host->answerer, 0);
  for (const auto stage : {CONPEER::kPending, CONPEER::kAccepted, CONPEER::kConnected}) {
    while (Advance(host, stage, CONPEER::kRemoved)) continue;
  }
  CONMAN_freeremoved(host);
  if (host->advertising) leavenetgame(&host->gathering);
}

void CONMAN_hostthread(void* data) {
  Host* const host = HostOf(static_cast<CONMAN*>(data));
  host->started = Start(host);
  while (host->started && !host->stopping) {
    if (const auto request = NextRequest(host, DISPLAYINFO.timer_rate)) Obey(host, *request);
    RemoveLostPeers(host);
    AdvertiseWhileAccepting(host);
    RemoveOverduePeers(host);
    CONMAN_handshakepeers(host);
    CONMAN_freeremoved(host);
  }
  DismissEveryone(host);
  closenetgame(&host->gathering);
}

void FreeHost(Host* host) {
  CONMAN_freequeue(host);
  MEM_free(host);
}

int SetAccepting(CONMAN* host, bool accepting) {
  if (!CONMAN_isgathering(host)) return 0;
  HostOf(host)->accepting = accepting;
  return PostRequest(host, {.type = CONMSG::kWake});
}

}  // namespace

CONMAN* CONMAN_createhost(ConEventCallback callback, ProviderSelector provider, const GUID* game,
                          const NETGAMEDESC* description, void* user_data, int open_argument,
                          const char* password) {
  const size_t players = PlayerLimit(*description);
  void* const memory =
      MEM_alloc("CONMAN", sizeof(Host) + players * sizeof(CONPEER), MEM_defaultflags);
  if (!memory) return nullptr;
  Host* const host = new (memory) Host{{user_data, provider, game, open_argument, callback}};
  host->description = *description;
  if (password) platform::CopyText(host->password, password);
  host->peers = {reinterpret_cast<CONPEER*>(host + 1), players};
  std::ranges::uninitialized_value_construct(host->peers);
  CONMAN_initqueue(host, host->messages);

  if (StartWorker(host, CONMAN_hostthread)) return host;
  FreeHost(host);
  return nullptr;
}

void CONMAN_destroyhost(CONMAN* host) {
  if (!host || host->stopping) return;
  StopWorker(host);
  FreeHost(HostOf(host));
}

int CONMAN_setgamedesc(CONMAN* host, const NETGAMEDESC* description) {
  return CONMAN_isgathering(host) ? setnetgameinfo(&host->gathering, description) : 0;
}

int CONMAN_stopaccepting(CONMAN* host) { return SetAccepting(host, false); }
int CONMAN_resumeaccepting(CONMAN* host) { return SetAccepting(host, true); }

int CONMAN_hostconnectlocal(CONMAN* host, const char* name, int pipe_size) {
  return PostLocalLinkRequest(host, name, pipe_size);
}

// The handle comes first, since a caller and the local player have the same empty address.
int CONMAN_droppeer(CONMAN* manager, const NETPLAYER* player) {
  Host* const host = HostOf(manager);
  const auto is_handle = [&](const CONPEER& peer) { return &peer.record == player; };
  const bool by_handle = std::ranges::any_of(host->peers, is_handle);
  const auto is_meant = [&](const CONPEER& peer) {
    return by_handle ? is_handle(peer)
                     : CONMAN_compareaddr(host, &peer.record.address, &player->address) != 0;
  };
  if (!Advance(host, CONPEER::kConnected, CONPEER::kRemoved, is_meant)) return 0;
  CONMAN_freeremoved(host);
  return 1;
}

int CONMAN_sendtopeer(CONMAN*, NETPLAYER* player, const void* data, int length) {
  return CONMAN_peerofrecord(player)->link.Write(data, length);
}

int CONMAN_sendtopeerflagged(CONMAN*, NETPLAYER* player, const void* data, int length) {
  return CONMAN_peerofrecord(player)->link.Write(data, length | kUnsequenced);
}

CONPEER* CONMAN_peerofrecord(NETPLAYER* player) { return reinterpret_cast<CONPEER*>(player); }

int CONMAN_peerislocal(NETPLAYER* player) {
  return CONMAN_peerofrecord(player)->way == CONPEER::kLocal;
}

int CONMAN_peerisgathered(NETPLAYER* player) {
  return CONMAN_peerofrecord(player)->way == CONPEER::kGathered;
}

int CONMAN_peerisanswered(NETPLAYER* player) {
  return CONMAN_peerofrecord(player)->way == CONPEER::kAnswered;
}

CONN* CONMAN_peerlink(NETPLAYER* player) {
  ManagedLink& link = CONMAN_peerofrecord(player)->link;
  return link.open ? &link.conn : nullptr;
}
