#include "vaun/net/manager/manager_core.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/text.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/threads/event.h"
#include "vaun/core/timing/timer.h"
#include "vaun/net/provider/udp.h"

namespace {

ManagedLink* LinkOf(CONN* conn) { return static_cast<ManagedLink*>(conn->owner); }

int ShouldGiveUp(CONN* conn) {
  const ManagedLink* link = LinkOf(conn);
  return !link || CONMAN_expired(link) || link->manager->stopping;
}

// The worker looks for lost links after every message, so it does no harm when none is free.
void OnDisconnected(CONN* conn) { PostRequest(LinkOf(conn)->manager, {.type = CONMSG::kLinkLost}); }

int OnTimedOut(CONN* conn) {
  LinkOf(conn)->timed_out = true;
  return 0;
}

CONEVENT DataEvent(ConEventCode code, std::span<const uint8_t> bytes) {
  return {.code = code, .size = static_cast<uint32_t>(bytes.size()), .data = bytes.data()};
}

}  // namespace

void ManagedLink::Reset(CONMAN* owner, int (*receive)(CONN*, std::span<const uint8_t>)) {
  handshake_heard = open = reported = timed_out = false;
  deadline = 0;
  manager = owner;
  CONN_clear(&conn);
  conn.owner = this;
  conn.abortwait = ShouldGiveUp;
  conn.disconnected = OnDisconnected;
  conn.timedout = OnTimedOut;
  conn.receive = receive;
}

bool ManagedLink::AwaitHandshake() {
  CONMAN_setdeadline(this, kJoinStepMs);
  while (!handshake_heard && !ShouldGiveUp(&conn)) THREAD_sleep(1);
  return handshake_heard;
}

int ManagedLink::Write(const void* data, uint32_t flagslength) {
  return open ? CONN_write(&conn, data, flagslength) : 0;
}

int ManagedLink::Deliver(NETPLAYER* player, std::span<const uint8_t> packet) {
  return reported ? SendEvent(manager, player, DataEvent(kEventData, packet)) : 0;
}

void CONMAN_setdeadline(ManagedLink* link, int milliseconds) {
  const uint32_t due = TIMER_ticks() + int64_t{DISPLAYINFO.timer_rate} * milliseconds / 1000;
  link->deadline = milliseconds == 0 ? 0 : std::max(due, 1u);
}

bool CONMAN_expired(const ManagedLink* link) {
  const uint32_t deadline = link->deadline;
  return deadline != 0 && static_cast<int>(TIMER_ticks() - deadline) >= 0;
}

void CONMAN_initqueue(CONMAN* manager, std::span<CONMSG> messages) {
  LIST_init(&manager->free_messages, nullptr, nullptr);
  LIST_init(&manager->posted_messages, nullptr, nullptr);
  for (CONMSG& message : messages) CONMAN_releasemsg(manager, &message);
  manager->message_event = EVENT_create();
}

void CONMAN_freequeue(CONMAN* manager) {
  LIST_destroy(&manager->free_messages);
  LIST_destroy(&manager->posted_messages);
  EVENT_destroy(manager->message_event);
}

CONMSG* CONMAN_getmsg(CONMAN* manager) {
  return static_cast<CONMSG*>(LIST_popfront(&manager->free_messages));
}

void CONMAN_postmsg(CONMAN* manager, CONMSG* message) {
  LIST_pushback(&manager->posted_messages, message);
  EVENT_set(manager->message_event);
}

CONMSG* CONMAN_waitmsg(CONMAN* manager, int ticks) {
  if (LIST_count(&manager->posted_messages) == 0) {
    if (ticks == 0) {
      EVENT_wait(manager->message_event);
    } else {
      EVENT_waitticks(manager->message_event, ticks);
    }
  }
  return static_cast<CONMSG*>(LIST_popfront(&manager->posted_messages));
}

void CONMAN_releasemsg(CONMAN* manager, CONMSG* message) {
  LIST_pushfront(&manager->free_messages, message);
}

bool PostRequest(CONMAN* manager, const CONMSG& request) {
  CONMSG* const message = CONMAN_getmsg(manager);
  if (!message) return false;
  *message = request;
  CONMAN_postmsg(manager, message);
  return true;
}

bool PostLocalLinkRequest(CONMAN* manager, const char* name, int pipe_size) {
  CONMSG request = {.type = CONMSG::kOpenLocalLink, .pipe_size = pipe_size};
  platform::CopyText(request.pipe_name, name);
  return PostRequest(manager, request);
}

std::optional<CONMSG> NextRequest(CONMAN* manager, int ticks) {
  CONMSG* const message = CONMAN_waitmsg(manager, ticks);
  if (!message) return std::nullopt;
  const CONMSG request = *message;
  CONMAN_releasemsg(manager, message);
  return request;
}

bool StartWorker(CONMAN* manager, void (*worker)(void*)) {
  manager->gathering.owner = manager;
  if (!THREAD_createwithdata(worker, manager, 0, kPriorityNormal, &manager->worker)) return false;
  while (!manager->started && !THREAD_isdone(&manager->worker)) THREAD_sleep(1);
  return manager->started;
}

// A worker with no message free has enough to wake it.
void StopWorker(CONMAN* manager) {
  manager->stopping = true;
  PostRequest(manager, {.type = CONMSG::kWake});
  THREAD_wait(&manager->worker, 0);
}

bool OpenGathering(CONMAN* manager, NetAddressCallback onconnrequest, const char* name,
                   const char* info) {
  const auto* provider = reinterpret_cast<const GUID*>(manager->provider);
  return initnetgame(&manager->gathering, onconnrequest, manager->game, provider,
                     manager->open_argument, name, info);
}

void CONMAN_onmessage(NETGATHER* gathering, std::span<const uint8_t> message) {
  SendEvent(static_cast<CONMAN*>(gathering->owner), nullptr, DataEvent(kEventMessage, message));
}

int SendEvent(CONMAN* manager, NETPLAYER* player, const CONEVENT& event) {
  return manager->callback(manager, player, &event);
}

int SendReason(CONMAN* manager, NETPLAYER* player, ConEventCode code, ConReason reason) {
  return SendEvent(manager, player, {.code = code, .size = sizeof reason, .reason = reason});
}

int CONMAN_sendmsg(CONMAN* manager, const void* data, int length) {
  if (!CONMAN_isgathering(manager) || length < 0) return 0;
  return sendnetmsg(&manager->gathering, std::span(static_cast<const uint8_t*>(data), length));
}

int CONMAN_formataddr(CONMAN* manager, const NETADDR* address, std::span<char> text, int* port) {
  return CONMAN_isgathering(manager) ? formatnetaddr(&manager->gathering, address, text, port) : 0;
}

// A UDP socket listens on every interface, and so calls itself 0.0.0.0.
int CONMAN_ownaddr(CONMAN* manager, NETADDR* address) {
  if (!CONMAN_isgathering(manager)) return 0;
  NETGATHER* const gathering = &manager->gathering;
  *address = gathering->self.address;
  char text[kAddressTextSize];
  int port;
  if (formatnetaddr(gathering, address, text, &port) && std::string_view(text).starts_with("0."))
    parsenetaddr(gathering, UDP_localaddresstext().c_str(), port, address);
  return 1;
}

int CONMAN_parseaddr(CONMAN* manager, const char* text, int port, NETADDR* address) {
  if (CONMAN_isgathering(manager)) return parsenetaddr(&manager->gathering, text, port, address);
  if (!CONMAN_ismodem(manager)) return 0;
  *address = {};
  const std::string_view number = text;
  if (number.size() >= sizeof address->bytes) return 0;  // a part of it is somebody else's number
  std::ranges::copy(number, address->bytes);
  return 1;
}

int CONMAN_compareaddr(CONMAN* manager, const NETADDR* a, const NETADDR* b) {
  return CONMAN_isgathering(manager) ? comparenetaddr(&manager->gathering, a, b) : *a == *b;
}

bool CONMAN_isgathering(const CONMAN* manager) { return manager->provider > kSelectLocalOnly; }
bool CONMAN_ismodem(const CONMAN* manager) { return manager->provider == kSelectModem; }
void* CONMAN_userdata(const CONMAN* manager) { return manager->user_data; }
