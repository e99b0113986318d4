// The connection manager: a host that accepts players and a client that finds and joins one game,
// over a gathering, a modem or shared memory. The hosting program runs one of each, linked locally.
//
// Each has a worker thread; requests return at once and their outcome arrives as events. Requests
// answer 0 when too many are waiting. Any thread may make them.
#pragma once

#include <cstdint>
#include <span>

#include "platform/guid.h"
#include "vaun/net/gather/records.h"

struct CONMAN;
struct CONN;
struct CONPEER;

// One of these numbers, or the address of a registered provider's GUID.
using ProviderSelector = uintptr_t;
constexpr ProviderSelector kSelectModem = 1;
constexpr ProviderSelector kSelectLocalOnly = 3;
inline ProviderSelector SelectProvider(const GUID* provider) {
  return reinterpret_cast<ProviderSelector>(provider);
}

// "Asks" marks those whose callback's result counts.
enum ConEventCode : uint32_t {
  kEventGameFound = 0,  // `game`; asks whether to search on
  kEventSearchOver = 1,
  kEventPlayerListed = 2,  // `player`; asks whether to list on
  kEventListOver = 3,
  kEventJoined = 4,
  kEventJoinFailed = 5,   // `reason`
  kEventJoinRequest = 6,  // asks whether to accept the player
  kEventPlayerConnected = 7,
  kEventPlayerRemoved = 8,  // before he was connected; `reason`
  kEventLinkClosed = 9,
  kEventLinkTimedOut = 10,
  kEventMessage = 11,  // `data`
  kEventData = 12,     // `data`; asks whether it was taken, else it is offered again
  kEventCannotAnswer = 13,
};

enum ConReason : uint32_t {
  kReasonOther = 0,
  kReasonWrongPassword = 1,
  kReasonTimedOut = 2,
  kReasonGameFull = 4,
  kReasonRefused = 8,
};

struct FoundGame {
  NETADDR address;
  NETGAMEDESC description;
  int32_t players;  // the host included; -1 in the answer to a query
};
static_assert(sizeof(FoundGame) == 76);

struct CONEVENT {
  ConEventCode code;
  uint32_t size;  // of the payload, or of what `data` points to
  union {
    FoundGame game;
    NETPLAYER player;
    ConReason reason;
    const uint8_t* data;
  };
};

// `player` is null but for a host's events about one. It is his handle until he is removed, lost or
// dropped. Found games, listed players, join requests, messages and data may arrive on the
// network's own threads with CONNLOCK held: send from there, but drop or destroy nothing.
using ConEventCallback = int (*)(CONMAN* manager, NETPLAYER* player, const CONEVENT* event);

// A packet that begins with a higher byte is the manager's own, and reaches no application.
constexpr uint8_t kHighestDataLead = 200;

// The host. `open_argument` is the port, or the modem's index. The GUID must last. A password
// counts up to 15 characters, or is null. Null when it cannot start.
CONMAN* CONMAN_createhost(ConEventCallback callback, ProviderSelector provider, const GUID* game,
                          const NETGAMEDESC* description, void* user_data, int open_argument,
                          const char* password);
void CONMAN_destroyhost(CONMAN* host);

// These three need a gathering.
int CONMAN_setgamedesc(CONMAN* host, const NETGAMEDESC* description);
int CONMAN_stopaccepting(CONMAN* host);
int CONMAN_resumeaccepting(CONMAN* host);

// Awaits a client of this program that connects under the same name, whatever its password.
int CONMAN_hostconnectlocal(CONMAN* host, const char* name, int pipe_size);

// Closes the link of a connected player, given by his handle or his address, with no event.
int CONMAN_droppeer(CONMAN* host, const NETPLAYER* player);

// Take a player's handle and answer as CONN_write does. A flagged packet may be lost.
int CONMAN_sendtopeer(CONMAN* host, NETPLAYER* player, const void* data, int length);
int CONMAN_sendtopeerflagged(CONMAN* host, NETPLAYER* player, const void* data, int length);

CONPEER* CONMAN_peerofrecord(NETPLAYER* player);
int CONMAN_peerislocal(NETPLAYER* player);
int CONMAN_peerisgathered(NETPLAYER* player);
int CONMAN_peerisanswered(NETPLAYER* player);
CONN* CONMAN_peerlink(NETPLAYER* player);  // null unless it is open

// The client. It connects once: after the link is lost, joining takes a new one.
CONMAN* CONMAN_createclient(ConEventCallback callback, ProviderSelector provider, const GUID* game,
                            const NETPLAYER* self, void* user_data, int open_argument);
void CONMAN_destroyclient(CONMAN* client);

// These four need a gathering. A query counts the places for guests, without the host's.
int CONMAN_findgames(CONMAN* client, int ticks);
int CONMAN_querygame(CONMAN* client, const NETADDR* address);
int CONMAN_listplayers(CONMAN* client, const NETADDR* address);
int CONMAN_setplayerinfo(CONMAN* client, const struct MSFILTER* block);

// With 0 `ticks` it tries until it is answered. The password may be null.
int CONMAN_joingame(CONMAN* client, const NETADDR* address, int ticks, const char* password);
int CONMAN_clientconnectlocal(CONMAN* client, const char* name, int pipe_size);

int CONMAN_send(CONMAN* client, const void* data, int length);
int CONMAN_sendflagged(CONMAN* client, const void* data, int length);
CONN* CONMAN_clientlink(CONMAN* client);  // null unless connected

// Both kinds. Without a gathering the first three answer 0.
int CONMAN_sendmsg(CONMAN* manager, const void* data, int length);
int CONMAN_formataddr(CONMAN* manager, const NETADDR* address, std::span<char> text, int* port);
int CONMAN_ownaddr(CONMAN* manager, NETADDR* address);
// A modem's address is the number to dial. One of over 19 characters fails, and joins nothing.
int CONMAN_parseaddr(CONMAN* manager, const char* text, int port, NETADDR* address);
int CONMAN_compareaddr(CONMAN* manager, const NETADDR* a, const NETADDR* b);

bool CONMAN_isgathering(const CONMAN* manager);
bool CONMAN_ismodem(const CONMAN* manager);
void* CONMAN_userdata(const CONMAN* manager);
