// The steps of a connection's life that the layers share. Private to the framework and its layers.
#pragma once

#include <new>
#include <type_traits>

#include "vaun/core/memory/memory.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/net/connection/connection.h"

// Guards every write to a link, and what a layer's writes and its pump both use.
CRITSECT* SENDLOCK();

// The head of every layer's state.
struct LayerState {
  CONN* conn;
  const LINKOPS* link;  // null where the layer is its own link
  int maxpayload;
  bool owned;
  bool heard;  // a valid frame has arrived
};

template <typename State>
State& StateOf(const CONN* conn) {
  return static_cast<State&>(*static_cast<LayerState*>(conn->state));
}

// Lays a cleared state over the creator's memory, or over a new block. Null when memory is short.
template <typename State>
State* CreateState(CONN* conn, const char* tag, int size, const LINKOPS* link, int maxpayload) {
  static_assert(std::is_trivially_destructible_v<State>);
  const bool owned = !conn->state;
  void* memory = owned ? MEM_alloc(tag, size, MEM_defaultflags) : conn->state;
  if (!memory) return nullptr;
  State* state = new (memory) State{{conn, link, maxpayload, owned}};
  conn->state = static_cast<LayerState*>(state);
  conn->lifetime = 0;
  return state;
}

// Frees the state if the layer allocated it.
void ReleaseState(CONN* conn);

inline bool IsOpen(const CONN* conn) { return conn && conn->lifetime != 0; }

// The maximum payload that an opener asked for, within what the link and the layer allow.
int FitMaxPayload(int requested, const LINKOPS& link, int limit);

// The payload of a write; empty when it is longer than `limit`.
std::span<const uint8_t> PayloadOf(const void* data, uint32_t flagslength, int limit);

// Reports a CONNpackettimeout of 0, and then answers false.
bool CheckPacketTimeout();

// Opens the link and waits, by calling `pause`, until the peer is heard. A failure releases the
// state.
int ConnectWait(CONN* conn, ConnPump pump, bool (*pause)() = CONN_tickwait);

// Puts the connection on the open list, from when it is polled.
void MarkOpen(CONN* conn, int lifetime);

// These four need CONNLOCK.
void NoteSignOfPeer(CONN* conn);
// One tick of silence. False when that ends the connection's lifetime.
bool CountDownLifetime(CONN* conn);
// The start of a poll: the countdown, and the link's own opinion. False once the link is lost.
bool SurvivesTick(CONN* conn);
void LoseLink(CONN* conn);

// Waits as CONN_tickwait does, but to the end.
void PauseTicks(int ticks);

// The two halves of a close. Each answers whether the connection was on the list that it leaves.
bool LeaveOpenList(CONN* conn);
bool LeaveClosedList(CONN* conn);

// Says farewell if the connection is open, and releases the state. `send_close` runs under the send
// lock and answers whether the link took the frame.
int CloseHandshake(CONN* conn, bool (*send_close)(CONN*), void (*pause)(int ticks) = PauseTicks);
