#include "vaun/net/layers/shared_memory.h"

#include <utility>

#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/net/connection/lifecycle.h"
#include "vaun/net/layers/memory_pipe.h"

namespace {

constexpr int kRetryMs = 10;
constexpr int kReaderPatienceMs = 100;

struct MEMDATA : LayerState {
  MEMPIPE peer;
  MEMPIPE own;
  uint32_t tickcount;
  uint32_t lastpeer;
  THREADREC reader;
};

void ReadMessages(void* data) {
  auto* conn = static_cast<CONN*>(data);
  MEMPIPE& pipe = StateOf<MEMDATA>(conn).peer;
  std::span<const uint8_t> message;
  while (IsOpen(conn)) {
    if (message.empty()) {
      message = pipe.Wait(kReaderPatienceMs);
    } else if (CONN_input(conn, message)) {
      pipe.Drop(std::exchange(message, {}));
    } else {
      THREAD_sleep(kRetryMs);
    }
  }
}

// Until each end reads the other's pipe.
bool AwaitPeer(MEMDATA& state, const std::string& peer_name) {
  while (!state.conn->abortwait(state.conn)) {
    if (THREAD_iscurrent(nullptr) && SYNCTASK_poll(0) < 0) break;
    THREAD_sleep(kRetryMs);
    if (!state.peer.IsAttached()) {
      state.peer.Open(peer_name);
    } else if (state.own.HasBothEnds()) {
      return true;
    }
  }
  return false;
}

// The lock keeps polls and closes away until the connection has its thread.
bool StartReading(MEMDATA& state) {
  ScopedLock lock(CONNLOCK());
  MarkOpen(state.conn, CONNpackettimeout);
  if (THREAD_createwithdata(ReadMessages, state.conn, 0, kPriorityHighest, &state.reader))
    return true;
  LeaveOpenList(state.conn);
  return false;
}

void Release(MEMDATA& state) {
  state.own.Close();
  state.peer.Close();
  ReleaseState(state.conn);
}

bool PeerStillRuns(MEMDATA& state) {
  if (!state.own.HasBothEnds() || !state.peer.HasBothEnds()) return false;
  state.own.PublishCounter(state.tickcount);
  state.peer.PublishCounter(state.tickcount++);
  const uint32_t counter = state.peer.WritersCounter();
  if (std::exchange(state.lastpeer, counter) == counter) return CountDownLifetime(state.conn);
  NoteSignOfPeer(state.conn);
  return true;
}

}  // namespace

const LAYEROPS MEMDATA_layer = {MEMDATA_layeropen, MEMDATA_write, MEMDATA_writable, MEMDATA_poll,
                                MEMDATA_close};

int MEMDATA_open(CONN* conn, const char* name, int size, int isclient) {
  if (conn) CONN_settiming(conn, kLinkSharedMemory, 1, 1, 1);
  return CONN_open(conn, &MEMDATA_layer, name, size, isclient);
}

int MEMDATA_layeropen(CONN* conn, const void* name, int size, int isclient) {
  if (!conn) return sizeof(MEMDATA);
  auto* state = CreateState<MEMDATA>(conn, "MEMDATA", sizeof(MEMDATA), nullptr, size);
  if (!state) return 0;

  const std::string base = static_cast<const char*>(name);
  const std::string own_name = base + (isclient ? "_CLIENT" : "_SERVER");
  const std::string peer_name = base + (isclient ? "_SERVER" : "_CLIENT");
  if (CheckPacketTimeout() && state->own.Create(own_name, size) && AwaitPeer(*state, peer_name) &&
      StartReading(*state))
    return CONNpackettimeout;
  Release(*state);
  return 0;
}

int MEMDATA_write(CONN* conn, const void* data, uint32_t flagslength) {
  ScopedLock sending(SENDLOCK());
  if (!IsOpen(conn)) return 0;
  MEMDATA& state = StateOf<MEMDATA>(conn);
  const auto message = PayloadOf(data, flagslength, state.maxpayload);
  return !message.empty() && state.own.Write(message);
}

int MEMDATA_writable(CONN* conn) {
  ScopedLock sending(SENDLOCK());
  return IsOpen(conn) && StateOf<MEMDATA>(conn).own.HasRoom(1);
}

int MEMDATA_poll(CONN* conn) {
  ScopedLock lock(CONNLOCK());
  if (IsOpen(conn) && !PeerStillRuns(StateOf<MEMDATA>(conn))) LoseLink(conn);
  return 1;
}

int MEMDATA_close(CONN* conn) {
  if (!LeaveOpenList(conn) && !LeaveClosedList(conn)) return 0;
  MEMDATA& state = StateOf<MEMDATA>(conn);
  state.peer.Wake();
  THREAD_wait(&state.reader, 0);
  Release(state);
  return 1;
}
