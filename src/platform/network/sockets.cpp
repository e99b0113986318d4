// IPX over UDP: the network number is 0, a node is two zeros and an IPv4 address, and a socket
// number is a port with kIpxPortBit flipped, so that the two families can use the same number.
// Every datagram starts with "IPX" and a byte that says whether it was broadcast.

#include "platform/sockets.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>

#include "platform/kernel/object.h"
#include "platform/network/network.h"

using namespace platform;

namespace wsock {
namespace {

constexpr WORD kLargestDatagram = 65467;

constexpr uint16_t kIpxPortBit = 0x4000;
constexpr int kIpxHostOffset = 6;
constexpr int kIpxSocketOffset = 10;
using IpxHeader = std::array<uint8_t, 4>;
constexpr IpxHeader kIpxUnicast = {'I', 'P', 'X', 0};
constexpr IpxHeader kIpxBroadcast = {'I', 'P', 'X', 1};

std::atomic<int> start_ups;

struct Socket : Object {
  Socket(Family family, Type type) : family(family), type(type) {}

  const Family family;
  const Type type;
  std::atomic<bool> may_broadcast = false;
  std::atomic<bool> hears_broadcasts = true;

  std::mutex mutex;
  std::shared_ptr<Port> port;  // null until it is bound
  Endpoint own = {};

  std::shared_ptr<Port> BoundPort() {
    std::scoped_lock lock(mutex);
    return port;
  }
};

HANDLE HandleOf(SOCKET socket) { return reinterpret_cast<HANDLE>(socket); }

// The port is null unless the socket is open and bound.
struct Bound {
  explicit Bound(SOCKET handle) : socket(Find<Socket>(HandleOf(handle))) {
    if (socket) port = socket->BoundPort();
  }

  std::shared_ptr<Socket> socket;
  std::shared_ptr<Port> port;
};

uint32_t GetBigEndian(const uint8_t* bytes, int count) {
  uint32_t value = 0;
  for (const uint8_t byte : std::span(bytes, count)) value = value << 8 | byte;
  return value;
}

void PutBigEndian(uint8_t* bytes, int count, uint32_t value) {
  for (; count > 0; value >>= 8) bytes[--count] = value;
}

Endpoint ToEndpoint(const SOCKADDR& address) {
  const uint8_t* data = address.data;
  if (address.family == kFamilyIp) return {GetBigEndian(data + 2, 4), WORD(GetBigEndian(data, 2))};
  const uint16_t number = GetBigEndian(data + kIpxSocketOffset, 2);
  return {GetBigEndian(data + kIpxHostOffset, 4), WORD(number == 0 ? 0 : number ^ kIpxPortBit)};
}

SOCKADDR ToAddress(Family family, Endpoint endpoint) {
  if (family == kFamilyIp) return IpSocketAddress(endpoint.address, endpoint.port);
  SOCKADDR address = {kFamilyIpx};
  PutBigEndian(address.data + kIpxHostOffset, 4, endpoint.address);
  PutBigEndian(address.data + kIpxSocketOffset, 2, endpoint.port ^ kIpxPortBit);
  return address;
}

// What the sender gave to sendto; nothing for a datagram that is not for this socket.
std::optional<std::span<const uint8_t>> Contents(const Socket& socket,
                                                 std::span<const uint8_t> bytes) {
  if (socket.family == kFamilyIp) return bytes;
  if (bytes.size() < sizeof(IpxHeader)) return std::nullopt;
  const auto header = bytes.first(sizeof(IpxHeader));
  const bool wanted = std::ranges::equal(header, kIpxUnicast) ||
                      (socket.hears_broadcasts && std::ranges::equal(header, kIpxBroadcast));
  if (!wanted) return std::nullopt;
  return bytes.subspan(header.size());
}

}  // namespace

SOCKADDR IpSocketAddress(uint32_t host, uint16_t port) {
  SOCKADDR address = {kFamilyIp};
  PutBigEndian(address.data, 2, port);
  PutBigEndian(address.data + 2, 4, host);
  return address;
}

int WSAStartup(WORD, WSADATA* data) {
  ++start_ups;
  data->iMaxUdpDg = kLargestDatagram;
  return 0;
}

int WSACleanup() {
  int count = start_ups;
  while (count > 0 && !start_ups.compare_exchange_weak(count, count - 1)) continue;
  return count > 0 ? 0 : kSocketError;
}

SOCKET socket(Family family, Type type) {
  return reinterpret_cast<SOCKET>(OpenHandle(std::make_shared<Socket>(family, type)));
}

bool shutdown(SOCKET handle) {
  const Bound bound(handle);
  if (bound.port) bound.port->ShutDown();
  return bound.socket != nullptr;
}

bool closesocket(SOCKET handle) { return shutdown(handle) && CloseHandle(HandleOf(handle)); }

bool setsockopt(SOCKET handle, Option option, bool value) {
  const auto socket = Find<Socket>(HandleOf(handle));
  if (!socket) return false;
  (option == kMayBroadcast ? socket->may_broadcast : socket->hears_broadcasts) = value;
  return true;
}

bool bind(SOCKET handle, const SOCKADDR& address) {
  const auto socket = Find<Socket>(HandleOf(handle));
  if (!socket || socket->type != kDatagram || socket->family != address.family) return false;
  std::scoped_lock lock(socket->mutex);
  if (socket->port) return false;
  const Endpoint local = ToEndpoint(address);
  socket->port = BindPort(local);
  if (!socket->port) return false;
  // Unlike an IP socket, an IPX socket knows its node.
  socket->own = {address.family == kFamilyIp ? local.address : OwnAddress(),
                 socket->port->number()};
  return true;
}

int getsockname(SOCKET handle, SOCKADDR* address) {
  const auto [socket, port] = Bound(handle);
  if (!port) return kSocketError;
  *address = ToAddress(socket->family, socket->own);
  return socket->family == kFamilyIp ? kIpAddressLength : kIpxAddressLength;
}

int sendto(SOCKET handle, std::span<const uint8_t> datagram, const SOCKADDR& destination) {
  const auto [socket, port] = Bound(handle);
  if (!port || socket->family != destination.family) return kSocketError;
  const Endpoint to = ToEndpoint(destination);
  const bool broadcast = to.address == kBroadcastAddress;
  if (broadcast && !socket->may_broadcast) return kSocketError;

  std::vector<uint8_t> bytes(datagram.begin(), datagram.end());
  if (socket->family == kFamilyIpx) {
    const IpxHeader& header = broadcast ? kIpxBroadcast : kIpxUnicast;
    bytes.insert(bytes.begin(), header.begin(), header.end());
  }
  return port->Send(to, bytes) ? static_cast<int>(datagram.size()) : kSocketError;
}

int recvfrom(SOCKET handle, std::span<uint8_t> buffer, SOCKADDR* sender) {
  const auto [socket, port] = Bound(handle);
  std::optional<Datagram> datagram;
  while (!datagram) {
    if (!port || port->Wait(kNever) != Port::Readiness::kReadable) return kSocketError;
    datagram = port->Take();
  }
  const auto contents = Contents(*socket, datagram->bytes);
  if (!contents || contents->size() > buffer.size()) return kSocketError;
  std::ranges::copy(*contents, buffer.begin());
  *sender = ToAddress(socket->family, datagram->sender);
  return contents->size();
}

int select(SOCKET handle, DWORD milliseconds) {
  const auto port = Bound(handle).port;
  if (!port) return kSocketError;
  const Port::Readiness readiness = port->Wait(DeadlineAfter(milliseconds));
  if (readiness == Port::Readiness::kShutDown) return kSocketError;
  return readiness == Port::Readiness::kReadable;
}

}  // namespace wsock
