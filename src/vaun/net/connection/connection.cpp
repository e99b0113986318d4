#include "vaun/net/connection/connection.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "vaun/core/diagnostics/error.h"
#include "vaun/core/diagnostics/exit.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/threads/list.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/core/timing/timer.h"
#include "vaun/net/connection/filter_stack.h"
#include "vaun/net/connection/lifecycle.h"

std::atomic<int> CONNpackettimeout = 400;

namespace {

constexpr int kDefaultHeartbeat = 2;
constexpr int kDefaultAckDelay = 4;
constexpr int kDefaultResend = 6;

constexpr int kLeastMaxPayload = 6;
constexpr int kLifetimeWhileConnecting = 1'000'000'000;
constexpr int kCloseFrameAttempts = 4;
constexpr int kTicksForCloseFrameToLeave = 3;

// Under CONNLOCK.
LIST open_list;
LIST closed_list;

// Not SYSLOCK: leaving the timer waits for a pass, in which a link may need that lock to close.
std::mutex pollable_mutex;
int pollable_count;

int AnswerZero(CONN*) { return 0; }
void IgnoreDisconnection(CONN*) {}
int RefusePayload(CONN*, std::span<const uint8_t>) { return 0; }

bool OnMainThread() { return THREAD_iscurrent(nullptr); }

// Without the timer, as late in the program's end, a wait for ticks would never return.
bool CanRunTimedTasks() { return OnMainThread() && DISPLAYINFO.timer_rate != 0; }

void PollConnections() {
  ScopedLock lock(CONNLOCK());
  for (void* next = open_list.head; next;) {
    auto* conn = static_cast<CONN*>(next);
    next = conn->link;  // the poll may move it to the other list
    if (conn->layerops->poll && IsOpen(conn)) conn->layerops->poll(conn);
  }
}

void AddPollable() {
  std::scoped_lock lock(pollable_mutex);
  if (pollable_count++ == 0) TIMER2_add(PollConnections);
}

void RemovePollable() {
  std::scoped_lock lock(pollable_mutex);
  if (pollable_count > 0 && --pollable_count == 0) TIMER2_remove(PollConnections);
}

void FillDefaults(CONN* conn) {
  if (!conn->abortwait) conn->abortwait = AnswerZero;
  if (!conn->disconnected) conn->disconnected = IgnoreDisconnection;
  if (!conn->timedout) conn->timedout = AnswerZero;
  if (!conn->receive) conn->receive = RefusePayload;
  CONN_settiming(conn, conn->linkkind, kDefaultHeartbeat, kDefaultAckDelay, kDefaultResend);
}

CONN* AnyConnection() {
  ScopedLock lock(CONNLOCK());
  return static_cast<CONN*>(open_list.head ? open_list.head : closed_list.head);
}

bool HasLayerState(const CONN* conn) {
  ScopedLock lock(CONNLOCK());
  return conn->state && conn->layerops;
}

const LINKOPS* LinkOf(const CONN* conn) { return StateOf<LayerState>(conn).link; }

// Once this returns, no write is on its way to the link.
void StopWrites(CONN* conn) {
  ScopedLock sending(SENDLOCK());
  conn->lifetime = 0;
}

void SayFarewell(CONN* conn, bool (*send_close)(CONN*), void (*pause)(int ticks)) {
  const auto sent = [&] {
    ScopedLock sending(SENDLOCK());
    return send_close(conn);
  };
  for (int attempt = 0; attempt < kCloseFrameAttempts; ++attempt) {
    if (!LinkOf(conn)->isopen(conn) || sent()) break;
    pause(1);
  }
  pause(kTicksForCloseFrameToLeave);
}

void AbandonOpen(CONN* conn) {
  if (LeaveOpenList(conn)) {
    LinkOf(conn)->close(conn);
  } else if (!LeaveClosedList(conn)) {
    return;  // another thread is closing it
  }
  ReleaseState(conn);
}

}  // namespace

CRITSECT* CONNLOCK() {
  static CRITSECT* const lock = CRITSECT_create();
  return lock;
}

CRITSECT* SENDLOCK() {
  static CRITSECT* const lock = CRITSECT_create();
  return lock;
}

void CONN_init() {
  static std::once_flag done;
  std::call_once(done, [] {
    ScopedLock lock(CONNLOCK());
    LIST_init(&open_list, nullptr, nullptr);
    LIST_initshared(&closed_list, nullptr, nullptr, &open_list);
    SYS_atexit(CONN_closeall);
  });
}

void CONN_clear(CONN* conn) {
  ScopedLock lock(CONNLOCK());
  ScopedLock sending(SENDLOCK());
  std::construct_at(conn);
}

void CONN_settiming(CONN* conn, LinkKind kind, int heartbeat, int ackdelay, int resend) {
  conn->linkkind = kind;
  if (conn->heartbeat == 0) conn->heartbeat = heartbeat;
  if (conn->ackdelay == 0) conn->ackdelay = ackdelay;
  if (conn->resend == 0) conn->resend = resend;
}

int CONN_open(CONN* conn, const LAYEROPS* layerops, const void* link, int arg1, int arg2) {
  CONN_init();
  if (!conn) return layerops->open(nullptr, link, arg1, arg2);

  FillDefaults(conn);
  conn->layerops = layerops;
  conn->stack = nullptr;
  if (layerops->poll) AddPollable();
  const int result = layerops->open(conn, link, arg1, arg2);
  if (layerops->poll && result == 0) RemovePollable();
  return result;
}

int CONN_close(CONN* conn) {
  const int released = conn && HasLayerState(conn) ? conn->layerops->close(conn) : 0;
  if (released && conn->layerops->poll) RemovePollable();
  if (conn) LAYER_destroy(conn);
  if (OnMainThread()) SYNCTASK_poll(0);
  return released;
}

void CONN_closeall() {
  while (CONN* conn = AnyConnection()) CONN_close(conn);
}

int CONN_write(CONN* conn, const void* data, uint32_t flagslength) {
  ScopedLock sending(SENDLOCK());
  return IsOpen(conn) ? LAYER_write(conn, data, flagslength) : 0;
}

int CONN_writable(CONN* conn) {
  ScopedLock sending(SENDLOCK());
  if (!IsOpen(conn)) return 0;
  return conn->layerops->writable ? conn->layerops->writable(conn) : -1;
}

int CONN_input(CONN* conn, std::span<const uint8_t> payload) { return LAYER_input(conn, payload); }

bool CONN_tickwait() {
  if (CanRunTimedTasks()) return SYNCTASK_waitpoll(1) >= 0;
  THREAD_sleepticks(1);
  return true;
}

void PauseTicks(int ticks) {
  if (CanRunTimedTasks()) {
    TIMER_wait(ticks);
  } else {
    THREAD_sleepticks(ticks);
  }
}

void ReleaseState(CONN* conn) {
  ScopedLock lock(CONNLOCK());
  if (StateOf<LayerState>(conn).owned) MEM_free(std::exchange(conn->state, nullptr));
}

int FitMaxPayload(int requested, const LINKOPS& link, int limit) {
  return std::min(std::max<int>({requested, kLeastMaxPayload, link.minpayload}), limit);
}

std::span<const uint8_t> PayloadOf(const void* data, uint32_t flagslength, int limit) {
  const int length = flagslength & kLengthMask;
  if (length > limit) return {};
  return std::span(static_cast<const uint8_t*>(data), length);
}

bool CheckPacketTimeout() {
  if (CONNpackettimeout != 0) return true;
  ERROR_report("CONNpackettimeout - MUST BE NONZERO\n");
  return false;
}

int ConnectWait(CONN* conn, ConnPump pump, bool (*pause)()) {
  if (!CheckPacketTimeout() || !LinkOf(conn)->open(conn, pump)) {
    ReleaseState(conn);
    return 0;
  }

  // A link that is lost now fails the open, which says it all.
  const auto disconnected = std::exchange(conn->disconnected, IgnoreDisconnection);
  MarkOpen(conn, kLifetimeWhileConnecting);
  while (pause() && !conn->abortwait(conn)) {
    ScopedLock lock(CONNLOCK());
    if (!IsOpen(conn)) break;
    if (StateOf<LayerState>(conn).heard) {
      conn->lifetime = CONNpackettimeout.load();
      conn->disconnected = disconnected;
      return 1;
    }
    conn->lifetime = kLifetimeWhileConnecting;
  }
  AbandonOpen(conn);
  conn->disconnected = disconnected;
  return 0;
}

void MarkOpen(CONN* conn, int lifetime) {
  ScopedLock lock(CONNLOCK());
  conn->lifetime = lifetime;
  LIST_pushfront(&open_list, conn);
}

void NoteSignOfPeer(CONN* conn) {
  if (IsOpen(conn)) conn->lifetime = CONNpackettimeout.load();
  StateOf<LayerState>(conn).heard = true;
}

// The count skips 0 when `timedout` grants more time, so that no write is refused meanwhile.
bool CountDownLifetime(CONN* conn) {
  const int left = conn->lifetime - 1;
  conn->lifetime = left > 0 ? left : conn->timedout(conn);
  return IsOpen(conn);
}

bool SurvivesTick(CONN* conn) {
  // Asking the link may run the pump, which may find the peer's close frame.
  if (CountDownLifetime(conn) && LinkOf(conn)->isopen(conn) && IsOpen(conn)) return true;
  LoseLink(conn);
  return false;
}

void LoseLink(CONN* conn) {
  if (!LeaveOpenList(conn)) return;
  if (const LINKOPS* link = LinkOf(conn)) link->close(conn);
  conn->disconnected(conn);
  LIST_pushfront(&closed_list, conn);
}

bool LeaveOpenList(CONN* conn) {
  ScopedLock lock(CONNLOCK());
  if (!LIST_remove(&open_list, conn)) return false;
  StopWrites(conn);
  return true;
}

bool LeaveClosedList(CONN* conn) {
  ScopedLock lock(CONNLOCK());
  return LIST_remove(&closed_list, conn);
}

int CloseHandshake(CONN* conn, bool (*send_close)(CONN*), void (*pause)(int ticks)) {
  const bool peer_listens = IsOpen(conn);
  if (LeaveOpenList(conn)) {
    if (peer_listens) SayFarewell(conn, send_close, pause);
    LinkOf(conn)->close(conn);
  } else if (!LeaveClosedList(conn)) {
    return 0;
  }
  ReleaseState(conn);
  return 1;
}
