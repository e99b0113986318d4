#include "vaun/net/provider/socket_core.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/text.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/core/threads/event.h"
#include "vaun/core/threads/thread.h"

namespace {

constexpr WORD kSocketsVersion = 0x0101;
constexpr int kUsualLargestDatagram = 8192;

struct Packet {
  NETADDR address;  // its sender, or its destination
  int size;
  std::array<uint8_t, 1 + kMaxPacketPayload> bytes;  // the type, then the payload

  uint8_t type() const { return bytes[0]; }
  std::span<const uint8_t> datagram() const { return std::span(bytes).first(size); }
};

// Oldest first.
class PacketQueue {
 public:
  int size() const { return size_; }
  bool full() const { return size_ == std::ssize(packets_); }
  const Packet& operator[](int index) const { return packets_[index]; }

  void Append(const Packet& packet) { packets_[size_++] = packet; }

  Packet Take(int index) {
    const Packet packet = packets_[index];
    std::shift_left(packets_.begin() + index, packets_.begin() + size_--, 1);
    return packet;
  }

 private:
  std::array<Packet, 8> packets_;
  int size_ = 0;
};

}  // namespace

struct NETSOCKET {
  void* owner;
  SocketReceiveCallback onreceive;
  wsock::SOCKET handle;
  const SocketFamily& family;
  NETADDR ownaddr;

  std::atomic<SocketIdleCallback> onidle;
  std::atomic<bool> running;
  HANDLE wakeup;  // the writer's
  THREADREC reader;
  THREADREC writer;

  std::mutex mutex;  // for the rest; never held around a callback or a system call
  PacketQueue received;
  PacketQueue to_send;
  char enumid[kGameIdSize + 1];
};

namespace {

bool Matches(NETSOCKET* socket, const Packet& packet, uint8_t type, const NETADDR* sender) {
  return packet.type() == type &&
         (!sender || socket->family.compareaddr(socket, &packet.address, sender));
}

bool ReceivePacket(NETSOCKET* socket, Packet* packet) {
  wsock::SOCKADDR sender;
  packet->size = wsock::recvfrom(socket->handle, packet->bytes, &sender);
  if (packet->size <= 0) return false;
  packet->address = socket->family.from_system(sender);
  const auto claim = socket->family.claim;
  return !(claim && claim(socket, packet->address, packet->datagram())) && packet->type() != 0;
}

void QueueReceived(NETSOCKET* socket, const Packet& packet) {
  std::scoped_lock lock(socket->mutex);
  if (socket->received.full()) socket->received.Take(0);
  socket->received.Append(packet);
}

void RunReader(void* data) {
  auto* socket = static_cast<NETSOCKET*>(data);
  while (socket->running) {
    Packet packet = {};
    if (!ReceivePacket(socket, &packet)) continue;
    QueueReceived(socket, packet);
    if (socket->onreceive) socket->onreceive(socket->owner, &packet.address);
  }
}

bool TakeOldestToSend(NETSOCKET* socket, Packet* packet) {
  std::scoped_lock lock(socket->mutex);
  if (socket->to_send.size() == 0) return false;
  *packet = socket->to_send.Take(0);
  return true;
}

void SendAllQueued(NETSOCKET* socket) {
  for (Packet packet; TakeOldestToSend(socket, &packet);)
    SOCK_sendraw(socket->handle, packet.datagram(), socket->family.to_system(packet.address));
}

void RunWriter(void* data) {
  auto* socket = static_cast<NETSOCKET*>(data);
  while (socket->running) {
    const SocketIdleCallback onidle = socket->onidle;
    if (onidle && SOCK_sendroom(socket)) onidle(socket->owner);
    EVENT_wait(socket->wakeup);
    SendAllQueued(socket);
  }
  SendAllQueued(socket);  // a leaving player's farewell is queued just before the close
}

bool StartThreads(NETSOCKET* socket) {
  socket->running = true;
  return THREAD_createwithdata(RunReader, socket, 0, kPriorityHighest, &socket->reader) &&
         THREAD_createwithdata(RunWriter, socket, 0, kPriorityHighest, &socket->writer);
}

}  // namespace

int SOCK_startup() {
  wsock::WSADATA data;
  if (wsock::WSAStartup(kSocketsVersion, &data) != 0) return 0;
  return data.iMaxUdpDg != 0 ? data.iMaxUdpDg : kUsualLargestDatagram;
}

int SOCK_cleanup(int) { return wsock::WSACleanup() == 0; }

NETSOCKET* SOCK_open(void* owner, SocketReceiveCallback onreceive, wsock::SOCKET handle,
                     const SocketFamily& family, const wsock::SOCKADDR& bindaddress) {
  wsock::SOCKADDR bound;
  const bool is_bound =
      wsock::bind(handle, bindaddress) && wsock::getsockname(handle, &bound) == family.addrlen;
  void* memory = is_bound ? MEM_alloc("socket", sizeof(NETSOCKET), MEM_defaultflags) : nullptr;
  if (!memory) {
    wsock::closesocket(handle);
    return nullptr;
  }

  auto* socket = new (memory) NETSOCKET{.owner = owner,
                                        .onreceive = onreceive,
                                        .handle = handle,
                                        .family = family,
                                        .ownaddr = family.from_system(bound),
                                        .wakeup = EVENT_create()};
  if (!owner || StartThreads(socket)) return socket;
  SOCK_close(socket);
  return nullptr;
}

int SOCK_close(NETSOCKET* socket) {
  socket->running = false;
  wsock::shutdown(socket->handle);
  THREAD_wait(&socket->reader, 0);
  EVENT_set(socket->wakeup);
  THREAD_wait(&socket->writer, 0);
  wsock::closesocket(socket->handle);
  EVENT_destroy(socket->wakeup);
  std::destroy_at(socket);
  return MEM_free(socket);
}

int SOCK_ownaddr(NETSOCKET* socket, NETADDR* address) {
  *address = socket->ownaddr;
  return 1;
}

int SOCK_sendroom(NETSOCKET* socket) {
  std::scoped_lock lock(socket->mutex);
  return socket->to_send.size() == 0;
}

int SOCK_waiting(NETSOCKET* socket) {
  std::scoped_lock lock(socket->mutex);
  return socket->received.size();
}

int SOCK_send(NETSOCKET* socket, const NETADDR* address, uint8_t type,
              std::span<const uint8_t> payload) {
  if (payload.size() > kMaxPacketPayload) return 0;
  const int length = payload.size();
  Packet packet = {
      .address = address ? *address : socket->family.everyone_at_port_of(socket->ownaddr),
      .size = 1 + length,
      .bytes = {type}};
  std::ranges::copy(payload, packet.bytes.begin() + 1);
  {
    std::scoped_lock lock(socket->mutex);
    if (socket->to_send.full()) return 0;
    socket->to_send.Append(packet);
  }
  EVENT_set(socket->wakeup);
  return std::max(length, 1);
}

int SOCK_recv(NETSOCKET* socket, NETADDR* address, uint8_t* type, std::span<uint8_t> buffer) {
  std::scoped_lock lock(socket->mutex);
  for (int index = socket->received.size() - 1; index >= 0; --index) {
    const Packet& candidate = socket->received[index];
    if (candidate.type() == *type && !Matches(socket, candidate, *type, address)) continue;
    const Packet packet = socket->received.Take(index);
    *address = packet.address;
    *type = packet.type();
    const int length = std::min<int>(packet.size - 1, buffer.size());
    std::copy_n(packet.bytes.begin() + 1, length, buffer.begin());
    return length;
  }
  *type = 0;
  return 0;
}

int SOCK_discard(NETSOCKET* socket, const NETADDR* address, uint8_t type) {
  std::scoped_lock lock(socket->mutex);
  for (int index = socket->received.size() - 1; index >= 0; --index) {
    if (Matches(socket, socket->received[index], type, address)) socket->received.Take(index);
  }
  return 1;
}

int SOCK_setidle(NETSOCKET* socket, SocketIdleCallback onidle) {
  socket->onidle = onidle;
  return 1;
}

void SOCK_setenumid(NETSOCKET* socket, std::string_view gameid) {
  std::scoped_lock lock(socket->mutex);
  platform::CopyText(socket->enumid, gameid);
}

std::string SOCK_enumid(NETSOCKET* socket) {
  std::scoped_lock lock(socket->mutex);
  return socket->enumid;
}

bool SOCK_sendraw(wsock::SOCKET handle, std::span<const uint8_t> datagram,
                  const wsock::SOCKADDR& destination) {
  ScopedLock system(SYSLOCK());
  return wsock::sendto(handle, datagram, destination) == std::ssize(datagram);
}

wsock::SOCKET SOCK_handle(NETSOCKET* socket) { return socket->handle; }

int SOCK_askwhohosts(NETSOCKET* socket, const NETADDR* address, const char* gameid) {
  const std::span terminated(reinterpret_cast<const uint8_t*>(gameid), std::strlen(gameid) + 1);
  return SOCK_send(socket, address, kWhoHostsPacket, terminated);
}
