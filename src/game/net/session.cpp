#include "game/net/session.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "game/base/network_game.h"
#include "game/base/screen.h"
#include "game/base/settings_file.h"
#include "game/base/version.h"
#include "game/match/loop/loop_calls.h"
#include "game/net/lockstep.h"
#include "game/net/modem_list.h"
#include "game/net/packets.h"
#include "game/state/messages.h"
#include "game/state/screen_id.h"
#include "game/state/switches.h"
#include "platform/clock.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/threads/event.h"
#include "vaun/display/main_window.h"
#include "vaun/net/connection/connection.h"
#include "vaun/net/matchmaker/matchmaker.h"
#include "vaun/net/provider/ipx.h"
#include "vaun/net/provider/udp.h"

const GUID kMpGameGuid = {
    0xF74576CA, 0x014D, 0x11D2, {0xB0, 0x00, 0x00, 0xC0, 0x4F, 0x96, 0x7E, 0xA8}};

namespace {

constexpr int kLinkTimeout = 1200;
constexpr int kDefaultIpxPort = 6248;
constexpr int kDefaultMatchmakerPort = 8528;
constexpr char kDefaultMatchmakerServer[] = "127.0.0.1";
constexpr DWORD kLostNoticeMs = 500;
constexpr int kChatTextLength = 60;
constexpr int kNameLength = 12;

MPSESSION session;
std::atomic<MpMessageHandler> presence_handler;

// The window thread reads the session's atomics at any time (a key asks whether a game is open),
// so they are set back one by one, and only the rest is made anew.
void Clear() {
  MPSESSION& s = session;
  s.hostmanager = nullptr;
  s.clientlink = nullptr;
  s.ownplayer = nullptr;
  for (std::atomic<int32_t>* value : {&s.protocol, &s.state, &s.browsing, &s.ownready,
                                      &s.remoteready, &s.readydone, &s.connected, &s.versionok})
    *value = 0;
  for (std::atomic<uint32_t>& latency : s.latency) latency = 0;
  s.hostlist = s.browselist = s.clientlist = s.chatfree = s.chatshown = LIST{};
  std::ranges::fill(s.chatlines, CHATLINE{});
  s.presencecount = 0;
  std::ranges::fill(s.presence, PRESENCE{});
  std::ranges::fill(s.password, '\0');
  s.provider = {};
  s.opentime = 0;
  std::ranges::fill(s.ownaddress, '\0');
  s.gamerecord = {};
  s.playerrecord = {};
  std::ranges::fill(s.nickname, '\0');
  std::ranges::fill(s.remotenickname, '\0');
  std::ranges::fill(s.version, 0);
  std::ranges::fill(s.remoteversion, 0);
  s.pollthread = {};
  s.presencefactor = 0;
  s.event = nullptr;
  s.returnscreen = 0;
}
// Every field of the session is set back above: one added to it must be added there.
static_assert(sizeof(MPSESSION) == 4144);

bool IsLobbyProtocol(int protocol) {
  return protocol == kProtocolIpx || protocol == kProtocolMatchmaker;
}

void Post(UINT message, WPARAM wparam, LPARAM lparam) {
  PostMessageA(GRAPH_gethwnd(), message, wparam, lparam);
}

template <size_t N>
void CopyCut(char (&to)[N], std::string_view text, size_t most = N - 1) {
  platform::CopyText(std::span(to, std::min(N, most + 1)), text);
}

// The connection manager's objects are destroyed on a thread of their own while the window thread
// serves what the network's threads send it, since those may be waiting in SendMessage for it.
void DestroyServingMessages(void (*destroy)(CONMAN*), CONMAN* manager) {
  if (!manager) return;
  struct Job {
    void (*destroy)(CONMAN*);
    CONMAN* manager;
    std::atomic<bool> done;
  } job{destroy, manager, false};
  THREADREC thread;
  const auto run = [](void* data) {
    Job& job = *static_cast<Job*>(data);
    job.destroy(job.manager);
    job.done = true;
  };
  if (!THREAD_createwithdata(run, &job, 0, kPriorityNormal, &thread)) {
    destroy(manager);
    return;
  }
  while (!job.done) {
    platform::ServeSentMessages();
    THREAD_sleep(1);
  }
  THREAD_wait(&thread, 0);
}

void DestroyClientLink() {
  DestroyServingMessages(CONMAN_destroyclient, session.clientlink.exchange(nullptr));
}
void DestroyHostManager() {
  DestroyServingMessages(CONMAN_destroyhost, session.hostmanager.exchange(nullptr));
}

void FreeList(LIST* list) {
  while (void* node = LIST_popfront(list)) MEM_free(node);
}

void Poll(void*) {
  while (session.protocol != kProtocolNone) {
    EVENT_waitmanual(session.event);
    if (session.protocol == kProtocolNone) break;
    if (session.state == kSessionLost) Post(kMsgConnectionLost, 0, 0);
    THREAD_sleep(kLostNoticeMs);
  }
}

int SessionState() { return session.state; }

bool OpenProvider(int protocol) {
  switch (protocol) {
    case kProtocolIpx: {
      const GUID* provider = IPX_register("IPX/SPX Protocol");
      if (!provider) return false;
      session.provider = SelectProvider(provider);
      LIST_init(&session.hostlist, nullptr, nullptr);
      LIST_init(&session.browselist, nullptr, nullptr);
      LIST_init(&session.clientlist, nullptr, nullptr);
      session.presencefactor = 1;
      return true;
    }
    case kProtocolModem:
      LIST_init(&session.clientlist, nullptr, nullptr);
      session.provider = kSelectModem;
      return true;
    case kProtocolUdp: {
      const GUID* provider = UDP_register("UDP Protocol");
      if (!provider) return false;
      session.provider = SelectProvider(provider);
      UDP_localaddress(session.ownaddress);
      LIST_init(&session.clientlist, nullptr, nullptr);
      return true;
    }
    case kProtocolMatchmaker: {
      char server[64];
      kMultiplayerSection.ReadText("matchmakerserver", kDefaultMatchmakerServer, server);
      char text[96];
      std::snprintf(text, sizeof text, "NM%s:%d", server,
                    kMultiplayerSection.Read("matchmakerport", kDefaultMatchmakerPort));
      const GUID* provider = UDPMS_register("Internet Matchmaker", text);
      if (!provider) return false;
      session.provider = SelectProvider(provider);
      UDP_localaddress(session.ownaddress);
      LIST_init(&session.hostlist, nullptr, nullptr);
      LIST_init(&session.browselist, nullptr, nullptr);
      LIST_init(&session.clientlist, nullptr, nullptr);
      session.presencefactor = 15;
      return true;
    }
    default: return false;
  }
}

int CompareGameNames(void* node, void* other) {
  const auto* a = static_cast<const HOSTENTRY*>(node);
  const auto* b = static_cast<const HOSTENTRY*>(other);
  return platform::CompareNoCase(a->game.description.name, b->game.description.name);
}

CLIENTENTRY* EntryOf(NETPLAYER* player) {
  return static_cast<CLIENTENTRY*>(LIST_find(
      &session.clientlist,
      [](void* node, void* argument) {
        return static_cast<int>(static_cast<CLIENTENTRY*>(node)->player == argument);
      },
      player));
}

void AddFoundGame(const FoundGame& game) {
  auto* entry =
      static_cast<HOSTENTRY*>(MEM_alloc("HOSTENTRY", sizeof(HOSTENTRY), MEM_defaultflags));
  if (!entry) return;
  *entry = {};
  entry->game = game;
  const char* name = game.description.name;
  // The name field holds the game's name in 20 characters and then the host's nickname.
  CopyCut(entry->hostname,
          std::string_view(
              name + kGameNameLength,
              strnlen(name + kGameNameLength, sizeof game.description.name - kGameNameLength)));
  std::memset(entry->game.description.name + kGameNameLength, 0,
              sizeof game.description.name - kGameNameLength);
  LIST_pushback(&session.hostlist, entry);
}

int FinishSearch() {
  LIST_lock(&session.hostlist);
  LIST_lock(&session.browselist);
  FreeList(&session.browselist);
  while (void* node = LIST_popfront(&session.hostlist)) LIST_pushback(&session.browselist, node);
  LIST_sort(&session.browselist, CompareGameNames);
  const int count = LIST_count(&session.browselist);
  LIST_unlock(&session.browselist);
  LIST_unlock(&session.hostlist);
  session.browsing = 0;
  return count;
}

}  // namespace

MPSESSION& MP_Session() { return session; }

void MP_Init() {
  NetworkGameCalls& calls = MP_NetworkCalls();
  calls.session_state = SessionState;
  calls.send_input = [](const uint8_t* packet, int length) { return MPPKT_Send(packet, length); };
  calls.send_option = MPPKT_SendOption;
  MatchLoopCalls& loop = GAME_LoopCalls();
  loop.network_start = MP_MatchStart;
  loop.network_stop = MP_MatchStop;
  loop.network_tick = MP_MatchTick;
  loop.network_pass = MP_MatchPass;
  loop.wait_for_remote = MPPKT_WaitForRemote;
  if (g_switches.netplay || kMultiplayerSection.Read("netplay", 0, 0, 1)) MP_SetReach(true);
}

bool MP_Open(int protocol, const char* nickname) {
  if (MP_IsOpen()) MP_Close();
  MP_BuildModemList();
  Clear();
  session.event = EVENT_createmanual();
  int major = 0, minor = 0, build = 0, revision = 0;
  VERSION_GetFileVersion(&major, &minor, &build, &revision);
  for (int i = 0; const int part : {major, minor, build, revision})
    session.version[i++] = static_cast<uint8_t>(part);
  CopyCut(session.nickname, nickname ? nickname : "");
  session.opentime = GetTickCount();
  CONNpackettimeout = kLinkTimeout;
  CONN_init();
  session.protocol = protocol;
  if (!OpenProvider(protocol)) {
    EVENT_destroy(session.event);
    Clear();
    return false;
  }
  session.returnscreen = SCREEN_GetCurrent();
  LIST_init(&session.chatfree, nullptr, nullptr);
  LIST_init(&session.chatshown, nullptr, nullptr);
  for (CHATLINE& line : session.chatlines) LIST_pushback(&session.chatfree, &line);
  MP_SyncInit();
  THREAD_createwithdata(Poll, nullptr, 0, kPriorityIdle, &session.pollthread);
  return true;
}

void MP_Close() {
  const int protocol = session.protocol;
  if (protocol == kProtocolNone) return;
  if (IsLobbyProtocol(protocol)) {
    session.protocol = kProtocolNone;
    DestroyClientLink();
    DestroyHostManager();
    FreeList(&session.browselist);
    FreeList(&session.hostlist);
    session.presencecount = 0;
    std::ranges::fill(session.presence, PRESENCE{});
    MP_FreeClientEntries();
    LIST_destroy(&session.browselist);
    LIST_destroy(&session.hostlist);
    LIST_destroy(&session.clientlist);
  } else {
    MP_Shutdown();
    session.protocol = kProtocolNone;
    MP_FreeClientEntries();
    LIST_destroy(&session.clientlist);
  }
  EVENT_setmanual(session.event);
  THREAD_wait(&session.pollthread, 0);
  MPPKT_Reset();
  MP_SyncShutdown();
  LIST_destroy(&session.chatfree);
  LIST_destroy(&session.chatshown);
  EVENT_destroy(session.event);
  Clear();
}

void MP_Shutdown() {
  // The modem's host goes first, so that no call is answered while the link goes.
  if (session.protocol == kProtocolModem) {
    DestroyHostManager();
    DestroyClientLink();
  } else {
    DestroyClientLink();
    DestroyHostManager();
  }
  if (session.state != kSessionLost) session.state = kSessionIdle;
  if (session.protocol != kProtocolNone) MP_FreeClientEntries();
  session.connected = 0;
}

bool MP_OpenClientLink() {
  if (session.clientlink) return true;
  CopyCut(session.playerrecord.info, session.nickname);
  const int port =
      session.protocol == kProtocolIpx ? kMultiplayerSection.Read("ipxport", kDefaultIpxPort) : 0;
  session.clientlink = CONMAN_createclient(MP_ClientEvent, session.provider, &kMpGameGuid,
                                           &session.playerrecord, &session.hostlist, port);
  return session.clientlink != nullptr;
}

void MP_CloseClientLink() { DestroyClientLink(); }

void MP_StopAccepting() {
  if (session.hostmanager) CONMAN_stopaccepting(session.hostmanager);
}
void MP_ResumeAccepting() {
  if (session.hostmanager) CONMAN_resumeaccepting(session.hostmanager);
}

bool MP_DropClient(CLIENTENTRY* entry) {
  if (!session.hostmanager || !entry) return false;
  CONMAN_droppeer(session.hostmanager, entry->player);
  LIST_remove(&session.clientlist, entry);
  MEM_free(entry);
  Post(kMsgSessionEvent, kEventLinkClosed, 0);
  return true;
}

void MP_FreeClientEntries() { FreeList(&session.clientlist); }

bool MP_IsOpen() { return session.protocol != kProtocolNone; }
bool MP_IsDisconnected() { return MP_IsOpen() && session.state == kSessionLost; }

void MP_SetDisconnected() {
  int32_t state = session.state;
  while (state == kSessionHosting || state == kSessionJoined) {
    if (session.state.compare_exchange_weak(state, kSessionLost)) {
      session.connected = 0;
      if (session.event) EVENT_setmanual(session.event);
      return;
    }
  }
}

void MP_ClearDisconnected() {
  int32_t lost = kSessionLost;
  if (session.state != kSessionLost) return;
  if (session.event) EVENT_reset(session.event);
  session.state.compare_exchange_strong(lost, kSessionIdle);
}

bool MP_HotkeysActive() { return MP_IsActive(); }

int MP_GetReturnScreen() {
  if (g_switches.connect || g_switches.host || g_switches.matchmaker) return kScreenQuit;
  return session.returnscreen;
}

CONMAN* MP_GetClientLink() { return session.clientlink; }
const char* MP_GetOwnAddress() { return session.ownaddress; }
const char* MP_GetNickname(int remote) {
  return remote ? session.remotenickname : session.nickname;
}
int MP_GetClientCount() { return MP_IsOpen() ? LIST_count(&session.clientlist) : 0; }
CLIENTENTRY* MP_GetClientEntry(int n) {
  return MP_IsOpen() ? static_cast<CLIENTENTRY*>(LIST_nth(&session.clientlist, n)) : nullptr;
}
CHATLINE* MP_GetChatLine(int n) {
  return MP_IsOpen() ? static_cast<CHATLINE*>(LIST_nth(&session.chatshown, n)) : nullptr;
}
int MP_GetChatLineCount() { return MP_IsOpen() ? LIST_count(&session.chatshown) : 0; }
void MP_ClearChatLines() {
  if (!MP_IsOpen()) return;
  while (void* line = LIST_popfront(&session.chatshown)) LIST_pushback(&session.chatfree, line);
}

void MP_SetReadyDone(int flag) { session.readydone = flag; }
void MP_ResetReady() {
  session.ownready = 0;
  session.remoteready = 0;
}

void MP_SendChat(const char* target, const char* text) {
  const std::string_view said = text ? text : "";
  if (session.connected) {
    MPPKT_CHAT packet = {};
    packet.type = MPPACKETTYPE_CHAT;
    CopyCut(packet.nickname, session.nickname, kNameLength);
    CopyCut(packet.text, said, kChatTextLength);
    MPPKT_Send(&packet, sizeof packet);
  } else if (session.clientlink) {
    MPPKT_LOBBYCHAT message = {};
    message.type = MPPACKETTYPE_LOBBYCHAT;
    CopyCut(message.nickname, session.nickname, kNameLength);
    CopyCut(message.address, session.ownaddress);
    CopyCut(message.target, target ? target : "?", kNameLength);
    CopyCut(message.text, said, kChatTextLength);
    CONMAN_sendmsg(session.clientlink, &message, sizeof message);
  }
}

void MP_ShowChat(const uint8_t*, int) {}

void MP_SetPresenceHandler(MpMessageHandler handler) { presence_handler = handler; }

namespace {

// A program on this machine may take part over a local link too, as any other player.
bool IsOwnPlayer(NETPLAYER* player, ConEventCode code) {
  if (!CONMAN_peerislocal(player)) return false;
  NETPLAYER* none = nullptr;
  if (code == kEventJoinRequest) session.ownplayer.compare_exchange_strong(none, player);
  return session.ownplayer == player;
}

}  // namespace

int MP_HostEvent(CONMAN*, NETPLAYER* player, const CONEVENT* event) {
  if (!player) return 0;
  const bool local = IsOwnPlayer(player, event->code);
  int answer = 0;
  switch (event->code) {
    case kEventJoinRequest: answer = 1; break;
    case kEventPlayerConnected: {
      auto* entry = static_cast<CLIENTENTRY*>(
          MEM_alloc("CLIENTENTRY", sizeof(CLIENTENTRY), MEM_defaultflags));
      if (entry) {
        *entry = {};
        entry->player = player;
        entry->record = *player;
        entry->local = local;
        LIST_pushback(&session.clientlist, entry);
      }
      if (!local) {
        session.connected = 1;
        Post(kMsgPlayerConnected, 0, 0);
      }
      answer = 1;
      break;
    }
    case kEventPlayerRemoved:
    case kEventLinkClosed:
    case kEventLinkTimedOut:
    case kEventCannotAnswer:
      if (CLIENTENTRY* entry = EntryOf(player)) {
        LIST_remove(&session.clientlist, entry);
        MEM_free(entry);
        if (local) session.ownplayer = nullptr;
        session.connected = 0;
        if (!local) MP_SetDisconnected();
      }
      answer = 1;
      break;
    case kEventData: {
      // The game has two players, so a packet has one other link to reach. A refusal is answered
      // as one, and the link offers the packet again: a loop here would hold up the network's
      // thread, which runs under the connection lock.
      answer = 1;
      LIST_lock(&session.clientlist);
      for (auto* entry = static_cast<CLIENTENTRY*>(session.clientlist.head); entry;
           entry = static_cast<CLIENTENTRY*>(entry->link)) {
        if (entry->player == player || session.state == kSessionLost) continue;
        if (!CONMAN_sendtopeer(session.hostmanager, entry->player, event->data,
                               static_cast<int>(event->size)))
          answer = 0;
      }
      LIST_unlock(&session.clientlist);
      break;
    }
    default: answer = 0; break;
  }
  Post(kMsgSessionEvent, event->code, local);
  return answer;
}

int MP_ClientEvent(CONMAN*, NETPLAYER*, const CONEVENT* event) {
  int answer = 1;
  LPARAM value = 0;
  switch (event->code) {
    case kEventGameFound:
      if (session.browsing)
        AddFoundGame(event->game);
      else
        session.gamerecord = event->game;
      break;
    case kEventSearchOver:
      if (session.browsing) value = FinishSearch();
      break;
    case kEventPlayerListed:
    case kEventListOver:
    case kEventJoinRequest:
    case kEventPlayerConnected:
    case kEventPlayerRemoved: answer = 0; break;
    case kEventJoined:
      if (session.state == kSessionJoined) {
        session.connected = 1;
        Post(kMsgPlayerConnected, 0, 0);
      }
      break;
    case kEventJoinFailed: value = event->reason; break;
    case kEventLinkClosed:
      if (session.state == kSessionJoined) MP_SetDisconnected();
      break;
    case kEventLinkTimedOut:
    case kEventCannotAnswer: MP_SetDisconnected(); break;
    case kEventMessage:
      if (event->size > 0) {
        const uint8_t kind = event->data[0];
        if (kind == MPPACKETTYPE_LOBBYCHAT || kind == MPPACKETTYPE_CHAT)
          MP_ShowChat(event->data, static_cast<int>(event->size));
        else if (const MpMessageHandler handler = presence_handler;
                 kind == MPPACKETTYPE_PRESENCE && handler)
          handler(event->data, static_cast<int>(event->size));
      }
      break;
    case kEventData: answer = MPPKT_Handle(event->data, static_cast<int>(event->size)); break;
    default: answer = 0; break;
  }
  Post(kMsgSessionEvent, event->code, value);
  return answer;
}
