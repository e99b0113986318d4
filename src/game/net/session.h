// The one record of a network game in progress: the protocol that is open, whether this machine
// hosts or has joined, the connection manager's objects it owns, the games, clients and lobby
// players found, both players' nicknames and versions, the ready exchange and the draw counter.
// The host plays the home side with controller slots 0-3, the machine that joined the away side
// with slots 4-7.
//
// The session's threads (the connection manager's and the polling thread) reach the screens only
// through messages to the main window (game/state/messages.h).
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/types.h"
#include "vaun/core/threads/list.h"
#include "vaun/core/threads/thread.h"
#include "vaun/net/gather/records.h"
#include "vaun/net/manager/manager.h"

enum MpProtocol : int32_t {
  kProtocolNone = 0,
  kProtocolIpx = 1,
  kProtocolModem = 2,
  kProtocolUdp = 3,
  kProtocolMatchmaker = 4,
};

enum MpSessionState : int32_t {
  kSessionIdle = 0,
  kSessionHosting = 1,
  kSessionJoined = 2,
  kSessionLost = 3,
};

constexpr int kNicknameSize = 13;  // 12 characters and the terminator
constexpr int kGameNameLength = 20;
constexpr int kChatLines = 10;
constexpr int kMostPresences = 100;
constexpr int kOwnAddressSize = 20;
constexpr int kSessionPasswordSize = 16;

// The program's version as the peers compare it: major, minor, build, revision.
using MpVersion = uint8_t[4];

// A game found by a search. The game name of `game` is cut to 20 characters; the host's nickname
// came after it.
struct HOSTENTRY {
  void* link;
  char hostname[kNicknameSize];
  uint32_t latency;  // nothing measures it: 0
  FoundGame game;
};

// A player linked to the host manager.
struct CLIENTENTRY {
  void* link;
  NETPLAYER* player;  // the connection manager's handle
  NETPLAYER record;   // as he gave it
  int32_t local;      // the host's own link to itself
};

// A player seen in the lobby. A free entry has `heard` 0.
struct PRESENCE {
  char nickname[kNicknameSize];
  uint32_t opentime;  // of his session, which tells two players of one name apart
  uint32_t heard;     // system milliseconds when he was last heard of
};

struct CHATLINE {
  void* link;
  char text[100];
};

struct MPSESSION {
  LIST hostlist;    // HOSTENTRY of the running search, in arrival order
  LIST browselist;  // HOSTENTRY of the last finished search, by name
  LIST clientlist;  // CLIENTENTRY, one a player link of the host manager
  LIST chatfree;
  LIST chatshown;
  CHATLINE chatlines[kChatLines];
  int32_t presencecount;
  PRESENCE presence[kMostPresences];
  std::atomic<CONMAN*> hostmanager;  // while hosting
  // The host's own player: the first on a local link, which is opened before any other and which
  // the host manager takes before the next.
  std::atomic<NETPLAYER*> ownplayer;
  char password[kSessionPasswordSize];
  std::atomic<CONMAN*> clientlink;  // this machine's link to the game
  std::atomic<int32_t> protocol;    // MpProtocol
  std::atomic<int32_t> state;       // MpSessionState
  std::atomic<int32_t> browsing;    // a search is running
  std::atomic<int32_t> ownready;    // the host's own ready value
  std::atomic<int32_t> remoteready;
  std::atomic<int32_t> readydone;  // the ready exchange is over
  ProviderSelector provider;       // kSelectModem for the modem
  uint32_t opentime;               // system milliseconds at the open
  char ownaddress[kOwnAddressSize];
  std::atomic<int32_t> connected;  // a remote player is connected
  std::atomic<int32_t> versionok;  // the connect exchange found equal versions
  FoundGame gamerecord;            // of the game hosted or joined
  NETPLAYER playerrecord;          // its info holds the nickname
  char nickname[kNicknameSize];
  char remotenickname[kNicknameSize];
  MpVersion version;
  MpVersion remoteversion;
  THREADREC pollthread;
  int32_t presencefactor;  // lobby entries expire after 2000 ms times this
  HANDLE event;            // manual reset: set when the session is lost and when it closes
  std::atomic<uint32_t> latency[2];
  int32_t returnscreen;  // the screen when the session was opened
};

// The session. The hosting and joining operations write its objects and state; everyone else
// reads it through the calls below.
MPSESSION& MP_Session();

// The application's identifier, of every connection-manager object of the session.
extern const GUID kMpGameGuid;

// Fills the calls that the match, the input and the options make into the network game, and turns
// network play on when the command line's word or the settings file asks for it. At start-up.
void MP_Init();

// Session life. Window thread.
// Opens a protocol under a nickname (cut to 12); a session that is open is closed first. False,
// with no protocol open, when the protocol's provider cannot be opened.
bool MP_Open(int protocol, const char* nickname);
// Closes the session and all it owns; nothing when none is open.
void MP_Close();
// Ends the game connection and keeps the protocol open.
void MP_Shutdown();
// The client link of this machine, made when there is none. False when it cannot be made.
bool MP_OpenClientLink();
void MP_CloseClientLink();
void MP_StopAccepting();
void MP_ResumeAccepting();
// Drops one client of the host manager and frees its entry; false with no host or no entry.
bool MP_DropClient(CLIENTENTRY* entry);
// Frees every CLIENTENTRY.
void MP_FreeClientEntries();

// State. Any thread.
bool MP_IsOpen();
bool MP_IsDisconnected();  // open and lost
// Hosting or joined becomes lost: the polling thread then posts kMsgConnectionLost every 500 ms.
void MP_SetDisconnected();
// Lost becomes idle.
void MP_ClearDisconnected();
bool MP_HotkeysActive();
// 7 when the command line asked to connect, host or find a matchmaker; else the screen that was
// current when the session was opened.
int MP_GetReturnScreen();
CONMAN* MP_GetClientLink();
const char* MP_GetOwnAddress();
// This player's nickname for 0, the other's for any other value.
const char* MP_GetNickname(int remote);
int MP_GetClientCount();
CLIENTENTRY* MP_GetClientEntry(int n);
CHATLINE* MP_GetChatLine(int n);
int MP_GetChatLineCount();
void MP_ClearChatLines();

// The ready exchange (packets.h has how it runs).
void MP_SendReady(int ready);
void MP_SetReadyDone(int flag);
void MP_ResetReady();
void MP_SendGo();

// Chat: to the other player when one is connected, else as a lobby message through the client
// link. Texts are cut to 60 characters, names to 12; a null target is everyone.
void MP_SendChat(const char* target, const char* text);
// The chat's display shows nothing.
void MP_ShowChat(const uint8_t* message, int length);

// The lobby's presence list takes the presence messages that arrive; its owner sets the handler.
using MpMessageHandler = void (*)(const uint8_t* message, int length);
void MP_SetPresenceHandler(MpMessageHandler handler);

// The connection manager's callbacks: the host manager's and the client link's.
int MP_HostEvent(CONMAN* manager, NETPLAYER* player, const CONEVENT* event);
int MP_ClientEvent(CONMAN* manager, NETPLAYER* player, const CONEVENT* event);
