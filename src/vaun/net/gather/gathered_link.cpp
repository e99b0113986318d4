#include "vaun/net/gather/gathered_link.h"

#include <algorithm>
#include <array>

#include "vaun/core/threads/critsect.h"
#include "vaun/net/gather/method_support.h"
#include "vaun/net/layers/layers.h"

const LINKOPS NETCONNDEV = {.open = NETCONNDEV_open,
                            .close = NETCONNDEV_close,
                            .isopen = NETCONNDEV_isopen,
                            .waiting = NETCONNDEV_waiting,
                            .read = NETCONNDEV_read,
                            .sendroom = NETCONNDEV_sendroom,
                            .write = NETCONNDEV_write,
                            .unit = 258,
                            .minpayload = 173,
                            .datagram = true};

namespace {

// Each write of an unconfirmed link counts its state down from kJustAsked.
enum LinkState { kTimeToAsk = -5, kJustAsked = -1, kClosed = 0, kConfirmed = 1 };

// The open links, with nulls between them. Under CONNLOCK.
std::array<CONN*, 128> links;

CONN* LinkTo(NETGATHER* gathering, const NETADDR& peer) {
  const auto found = std::ranges::find_if(links, [&](const CONN* conn) {
    return conn && conn->gathered.gathering == gathering &&
           SamePeer(gathering, conn->gathered.peer, peer);
  });
  return found != links.end() ? *found : nullptr;
}

void DiscardLinkData(NETGATHER* gathering, const NETADDR* sender) {
  gathering->provider->discard(gathering->handle, sender, kCommandLinkData);
}

// One datagram, taken from a gathering's socket and shown to its method set.
class Datagram {
 public:
  // Leaves the link data of everyone but `peer` in the queue. False when there is nothing else.
  bool Take(NETGATHER* gathering, const NETADDR& peer) {
    sender = peer;
    command = kCommandLinkData;
    const int length = gathering->provider->recv(gathering->handle, &sender, &command, buffer_);
    if (command == 0) return false;
    payload = std::span(buffer_).first(length);
    const auto receive = gathering->methods->receive;
    is_link_data = receive && receive(gathering, &sender, command, payload, &welcome);
    return true;
  }

  NETADDR sender;
  uint8_t command;
  std::span<const uint8_t> payload;
  bool is_link_data = false;
  bool welcome = true;

 private:
  std::array<uint8_t, kMaxPacketPayload> buffer_;
};

}  // namespace

int NETCONNDEV_open(CONN* conn, ConnPump pump) {
  ScopedLock lock(CONNLOCK());
  GatheredLinkFields& link = conn->gathered;
  link.pump = pump;
  const auto place = std::ranges::find(links, nullptr);
  if (!link.gathering->handle || place == links.end()) return link.state = kClosed;
  DiscardLinkData(link.gathering, &link.peer);
  *place = conn;
  ++link.gathering->open_links;
  return link.state = kJustAsked;
}

int NETCONNDEV_close(CONN* conn) {
  ScopedLock lock(CONNLOCK());
  GatheredLinkFields& link = conn->gathered;
  if (const auto place = std::ranges::find(links, conn); place != links.end()) {
    *place = nullptr;
    DiscardLinkData(link.gathering, &link.peer);
    --link.gathering->open_links;
  }
  link.state = kClosed;
  return 1;
}

int NETCONNDEV_isopen(CONN* conn) {
  return conn->gathered.state != kClosed && conn->gathered.gathering->open;
}

int NETCONNDEV_sendroom(CONN* conn) {
  const NETGATHER* gathering = conn->gathered.gathering;
  return gathering->provider->sendroom(gathering->handle) ? NETCONNDEV.unit : 0;
}

int NETCONNDEV_waiting(CONN* conn) {
  const NETGATHER* gathering = conn->gathered.gathering;
  return gathering->provider->waiting(gathering->handle) * NETCONNDEV.unit;
}

int NETCONNDEV_read(CONN* conn, std::span<uint8_t> buffer) {
  ScopedLock lock(CONNLOCK());
  GatheredLinkFields& link = conn->gathered;
  for (Datagram datagram; datagram.Take(link.gathering, link.peer);) {
    if (datagram.is_link_data) {
      if (link.state != kClosed) link.state = kConfirmed;
      const size_t length = std::min(datagram.payload.size(), buffer.size());
      std::copy_n(datagram.payload.begin(), length, buffer.begin());
      return length;
    }
    // Only the peer can refuse, and only until it has answered: a connection stopped in this way
    // is never polled again, so nobody but its opener would notice.
    const bool from_peer = SamePeer(link.gathering, datagram.sender, link.peer);
    if (!datagram.welcome && from_peer && link.state < kClosed) conn->lifetime = 0;
  }
  return 0;
}

int NETCONNDEV_write(CONN* conn, std::span<const uint8_t> data) {
  GatheredLinkFields& link = conn->gathered;
  if (int state = link.state; state < kClosed) {
    int next = state - 1;
    if (state == kTimeToAsk)
      next = SendCommand(link.gathering, &link.peer, kCommandLinkRequest) ? kJustAsked : kTimeToAsk;
    link.state.compare_exchange_strong(state, next);  // unless the peer was heard meanwhile
  }
  return SendCommand(link.gathering, &link.peer, kCommandLinkData, data) ? data.size() : 0;
}

void NETCONNDEV_dispatch(void* owner, const NETADDR* sender) {
  auto* gathering = static_cast<NETGATHER*>(owner);
  ScopedLock lock(CONNLOCK());
  if (CONN* conn = LinkTo(gathering, *sender)) {
    if (conn->gathered.pump) conn->gathered.pump(conn);
    return;
  }
  if (!gathering->methods->receive) return;
  for (Datagram datagram; gathering->handle && datagram.Take(gathering, *sender);) {
    if (datagram.is_link_data && gathering->onknock) gathering->onknock(gathering, sender);
  }
}

int OpenGatheredConnection(CONN* conn, int maxpayload, int options) {
  const LAYEROPS* reliable = options & kWantFraming ? &PACKET_layer : &LLPACKET_layer;
  const LAYEROPS* layer = options & kWindowBitsMask ? reliable : &UNRELY_layer;
  return CONN_open(conn, layer, &NETCONNDEV, maxpayload, options);
}

int ReceiveLinkCommand(NETGATHER* gathering, const NETADDR* sender, uint8_t command,
                       std::span<const uint8_t> payload, bool* welcome) {
  const NetAddressCallback decide = gathering->onconnrequest;
  if (command == kCommandLinkRequest && payload.empty() && decide && !decide(gathering, sender))
    SendCommand(gathering, sender, kCommandLinkRefusal);
  if (gathering->open_links == 0) DiscardLinkData(gathering, nullptr);
  *welcome = command != kCommandLinkRefusal || !payload.empty();
  return command == kCommandLinkData;
}
