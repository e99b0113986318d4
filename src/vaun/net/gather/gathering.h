// Game gathering: programs that share a GUID host, find, join and leave games over a provider.
//
// CONNLOCK guards every gathering, since a link's pump handles the gathering's commands too. The
// callbacks run with it held, so they must not open, close, leave or wait. Make the calls
// that wait (open, close, find, join, query, list) from one thread for each gathering.
#pragma once

#include <atomic>
#include <span>

#include "vaun/net/connection/connection.h"
#include "vaun/net/gather/records.h"
#include "vaun/net/provider/provider.h"

struct MSFILTER;
struct NETREQUEST;
struct NETSRVR;

// Where these have a result, nonzero means "accept" or "go on".
using NetAddressCallback = int (*)(NETGATHER* gathering, const NETADDR* sender);
using NetMessageCallback = void (*)(NETGATHER* gathering, std::span<const uint8_t> message);
using NetFoundCallback = int (*)(NETGATHER* gathering, const NETGAMEDESC* game, int players,
                                 const NETADDR* host);
using NetPlayerCallback = int (*)(NETGATHER* gathering, const NETPLAYER* player, int number,
                                  int is_host);
using NetProviderCallback = int (*)(const GUID* provider, const char* name, int maxpayload,
                                    int flags);

constexpr int kGatheredMaxPayload = 250;

enum NetJoinResult : int {
  kJoinRefused = -3,
  kJoinGameFull = -2,
  kJoinWrongPassword = -1,
  kJoinUnanswered = 0,
  kJoined = 1,
};

// The user owns the memory and `owner`; opening clears the rest.
struct NETGATHER {
  void* link = nullptr;  // of the open gatherings
  void* owner = nullptr;
  const NETMETHODS* methods = nullptr;
  const NETPROVIDER* provider = nullptr;
  std::atomic<NETSOCKET*> handle = nullptr;

  NetAddressCallback onconnrequest = nullptr;
  NetMessageCallback onmessage = nullptr;
  // Told of link data from an address to which no link is open.
  void (*onknock)(NETGATHER* gathering, const NETADDR* sender) = nullptr;

  NETSRVR* host = nullptr;        // while hosting a LAN game
  NETREQUEST* request = nullptr;  // while one is waited for
  NETADDR server = {};            // the own address while hosting
  NETPLAYER self = {};
  GUID game = {};
  std::atomic<bool> open = false;
  int server_lifetime = 0;  // ticks; above 0 while joined or hosting
  std::atomic<int> open_links = 0;
};

// How games are gathered over a family of providers. The calls below say what each does.
struct NETMETHODS {
  bool server_managed;  // it tracks its players itself and needs no heartbeat
  int (*enumproviders)(NetProviderCallback callback, int a, int b);  // may be null

  int (*initgame)(NETGATHER*, const GUID* game, const GUID* provider, int open_argument,
                  const char* name, const char* info);
  int (*closegame)(NETGATHER*);
  int (*findgames)(NETGATHER*, NetFoundCallback found, int ticks, const void* user);
  int (*joingame)(NETGATHER*, const NETADDR* host, const char* password);
  int (*querygame)(NETGATHER*, const NETADDR* host, NETGAMEDESC* game);
  int (*hostgame)(NETGATHER*, NETGAMEDESC* game, const char* password, NetPlayerCallback onjoin);
  int (*setgameinfo)(NETGATHER*, const NETGAMEDESC* game);
  int (*stopadvertising)(NETGATHER*, bool end_game);
  int (*restartadvertising)(NETGATHER*);
  int (*leavegame)(NETGATHER*);
  int (*listplayers)(NETGATHER*, const NETADDR* host, NetPlayerCallback callback);
  int (*killplayer)(NETGATHER*, const NETADDR* player);
  int (*opennetconn)(NETGATHER*, CONN* conn, int maxpayload, int options);

  // These four may be null.
  int (*setplayerinfo)(NETGATHER*, const MSFILTER* block);
  // Handles one datagram and answers whether it is link data. A refusal clears `*welcome`.
  int (*receive)(NETGATHER*, const NETADDR* sender, uint8_t command,
                 std::span<const uint8_t> payload, bool* welcome);
  int (*setmsghandler)(NETGATHER*);
  int (*sendmsg)(NETGATHER*, std::span<const uint8_t> message);
};

// Opens over the registered provider of that GUID, at the port `open_argument`. Nonzero when open.
// `onconnrequest` decides who may open a link to this program.
int initnetgame(NETGATHER* gathering, NetAddressCallback onconnrequest, const GUID* game,
                const GUID* provider, int open_argument, const char* name, const char* info);
// Leaves, and waits until the gathering's links are closed. 0 when it was not open.
int closenetgame(NETGATHER* gathering);
// Runs at exit, and closes every connection first.
void closeallnetgames();

// Reports games for `ticks`, or until `found` answers 0. 0 when the search could not start.
int findnetgames(NETGATHER* gathering, NetFoundCallback found, int ticks, const void* user);
// Answers a NetJoinResult within two seconds. A password counts up to 16 characters, or is null.
int joinnetgame(NETGATHER* gathering, const NETADDR* host, const char* password);
// These two take a host's address while not in a game, and null for the game that one is in.
int querynetgame(NETGATHER* gathering, const NETADDR* host, NETGAMEDESC* game);
int listnetplayers(NETGATHER* gathering, const NETADDR* host, NetPlayerCallback callback);
int leavenetgame(NETGATHER* gathering);

// For a host; all but the last answer 1 on success. Hosting puts the player limit that it uses into
// `game`. While not advertising nobody finds or joins the game, and no player times out.
int hostnetgame(NETGATHER* gathering, NETGAMEDESC* game, const char* password,
                NetPlayerCallback onjoin);
int setnetgameinfo(NETGATHER* gathering, const NETGAMEDESC* game);
int stopnetadvertising(NETGATHER* gathering, bool end_game);
int restartnetadvertising(NETGATHER* gathering);
int killnetplayer(NETGATHER* gathering, const NETADDR* player);

// Opens a connection to `conn->gathered.peer`, as CONN_open does. `options` are the layer's flags.
int opennetconn(CONN* conn, int maxpayload, int options, NETGATHER* gathering);

// The matchmaker's search filter; a LAN has no use for it.
int setnetplayerinfo(NETGATHER* gathering, const MSFILTER* block);

// Messages go to everyone, joined or not, and may be lost. Over IPX nobody hears them.
int setnetmsghandler(NETGATHER* gathering, NetMessageCallback onmessage);
int sendnetmsg(NETGATHER* gathering, std::span<const uint8_t> message);

// The provider's own operations. The kind of address is the gathering's port.
int setnetoption(NETGATHER* gathering, SocketIdleCallback onidle);
int comparenetaddr(NETGATHER* gathering, const NETADDR* a, const NETADDR* b);
int parsenetaddr(NETGATHER* gathering, const char* text, int port, NETADDR* address);
int formatnetaddr(NETGATHER* gathering, const NETADDR* address, std::span<char> text, int* port);
int getnetaddrkind(NETGATHER* gathering);

// Reports the providers that can gather `players` players, until the callback answers 0.
void enumnetproviders(NetProviderCallback callback, int a, int b, int players);
