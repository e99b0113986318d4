// A connection carries payloads between this program and one peer: a link moves the bytes, a layer
// frames them, and the framework polls every open connection once a tick.
//
// Two locks serve all connections. CONNLOCK is held around every poll and every pump, and so around
// the callbacks that these make. The send lock, inside it, is held around every write to a link and
// around no callback; CONN_write takes only that one, so it never waits for a callback.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "vaun/net/provider/address.h"

struct CONN;
struct CRITSECT;
struct LAYER;
struct NETGATHER;

// The word that goes with a write: its length, and flags above that.
constexpr uint32_t kLengthMask = 0x00FFFFFF;
constexpr uint32_t kUnsequenced = 0x80000000;  // sent once, with no acknowledgement

// Reads and parses what the link has received. Takes CONNLOCK.
using ConnPump = int (*)(CONN* conn);

struct LINKOPS {
  int (*open)(CONN* conn, ConnPump pump);  // may block: no lock is held
  // These four may be called under CONNLOCK, and may take it. `isopen` may run the pump.
  int (*close)(CONN* conn);
  int (*isopen)(CONN* conn);
  int (*waiting)(CONN* conn);
  int (*read)(CONN* conn, std::span<uint8_t> buffer);  // a datagram link gives one datagram
  // These two are called under the send lock, so they must not take CONNLOCK.
  int (*sendroom)(CONN* conn);
  int (*write)(CONN* conn, std::span<const uint8_t> data);  // the bytes written

  uint16_t unit;       // the link's own business
  uint8_t minpayload;  // a layer raises its maximum payload to this
  bool datagram;       // else a byte stream
};

struct LAYEROPS {
  // `link` is a LINKOPS, or the name of a shared-memory link. With a null `conn` it answers the
  // size of the state.
  int (*open)(CONN* conn, const void* link, int arg1, int arg2);
  int (*write)(CONN* conn, const void* data, uint32_t flagslength);
  int (*writable)(CONN* conn);  // may be null
  int (*poll)(CONN* conn);      // may be null
  int (*close)(CONN* conn);
};

enum LinkKind : uint16_t {
  kLinkGathered = 0,
  kLinkSharedMemory = 5,
  kLinkModem = 6,
  kLinkMatchmaker = 8,
};

// What the gathered-connection device keeps with a connection.
struct GatheredLinkFields {
  ConnPump pump = nullptr;
  NETADDR peer = {};
  std::atomic<int> state = 0;  // 0 closed, below 0 not yet confirmed by the peer, 1 confirmed
  NETGATHER* gathering = nullptr;
};

// What the modem link keeps with a connection.
struct ModemLinkFields {
  std::atomic<int> connected = 0;
  std::atomic<int> serialport = -1;
  int modem = 0;                 // its index in the modem list
  const char* number = nullptr;  // to dial; null answers a call
  const char* init_string = nullptr;
  const char* dial_prefix = nullptr;
};

// The creator owns the memory. Times are in ticks.
struct CONN {
  void* link = nullptr;  // of the framework's lists
  void* owner = nullptr;
  const LAYEROPS* layerops = nullptr;
  void* state = nullptr;  // the layer's; the creator may supply it, aligned as the heap aligns

  // Those left null answer 0. None of them may close the connection or wait for a thread that does.
  int (*abortwait)(CONN* conn) = nullptr;      // on the opening thread; nonzero gives the open up
  void (*disconnected)(CONN* conn) = nullptr;  // the link is lost; CONN_close is still to be called
  int (*timedout)(CONN* conn) = nullptr;       // answers the new lifetime; 0 gives the peer up
  // 0 refuses: a reliable layer offers a sequenced payload again later. Never empty.
  int (*receive)(CONN* conn, std::span<const uint8_t> payload) = nullptr;

  std::atomic<int> lifetime = 0;  // counts down while the peer is silent; 0 when not open
  LinkKind linkkind = kLinkGathered;
  uint16_t heartbeat = 0;
  uint16_t ackdelay = 0;
  uint16_t resend = 0;
  LAYER* stack = nullptr;

  GatheredLinkFields gathered;
  ModemLinkFields tapi;
};

// The lifetime that every sign of the peer gives a connection. Never 0.
extern std::atomic<int> CONNpackettimeout;

// Recursive. A link that runs the pump on a thread of its own guards its table of connections with
// this same lock, since a second one would be taken in both orders.
CRITSECT* CONNLOCK();

// Has every connection closed at exit. Only the first call acts, and CONN_open makes it.
void CONN_init();

// Makes a connection that is not open as good as new, safely against a stray CONN_write.
void CONN_clear(CONN* conn);

// For openers: sets the kind, and each timing word that is still 0.
void CONN_settiming(CONN* conn, LinkKind kind, int heartbeat, int ackdelay, int resend);

// Blocks until the peer is heard (nonzero) or the open fails (0). With a null `conn` it answers the
// size of the layer's state. Hold no lock that a timer function takes, here and in the two closes.
int CONN_open(CONN* conn, const LAYEROPS* layerops, const void* link, int arg1, int arg2);

// Tells the peer, if it is still there. 1 when the connection was open or lost, else 0.
int CONN_close(CONN* conn);
void CONN_closeall();

// 0 when the connection is not open, has no room now, or the payload is empty or too long for it.
int CONN_write(CONN* conn, const void* data, uint32_t flagslength);

// 0 when not open or full; -1 when the layer cannot tell.
int CONN_writable(CONN* conn);

// For layers: hands a received payload up, and answers whether it was taken.
int CONN_input(CONN* conn, std::span<const uint8_t> payload);

// Waits one tick; the main thread runs its timed tasks meanwhile. False when one of them aborts.
bool CONN_tickwait();
