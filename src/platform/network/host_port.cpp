// UDP ports and interfaces of the host.

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <climits>

#include "platform/clock_wait.h"
#include "platform/network/network.h"
#include "platform/sockets.h"

namespace platform {
namespace {

constexpr uint32_t kNetworkByte = 0xFF000000;
constexpr int kLargestDatagram = 65535;

sockaddr_in ToHost(Endpoint endpoint) {
  return {.sin_family = AF_INET,
          .sin_port = htons(endpoint.port),
          .sin_addr = {htonl(endpoint.address)}};
}

Endpoint FromHost(const sockaddr_in& address) {
  return {ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

// The same last three bytes, under the first byte of `network`.
uint32_t Within(uint32_t network, uint32_t address) {
  return (network & kNetworkByte) | (address & ~kNetworkByte);
}

// For poll: -1 is for good, and only a deadline that has passed gives 0.
int MillisecondsUntil(Nanoseconds deadline) {
  if (deadline == kNever) return -1;
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(RealTimeUntil(deadline));
  return std::min<int64_t>(wait.count(), INT_MAX);
}

class HostPort : public Port {
 public:
  ~HostPort() override {
    close(socket_);
    close(shut_down_);
  }

  virtual bool Bind(Endpoint local) {
    const int on = 1;
    sockaddr_in address = ToHost(local);
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    const bool bound =
        shut_down_ >= 0 && setsockopt(socket_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0 &&
        bind(socket_, generic, size) == 0 && getsockname(socket_, generic, &size) == 0;
    number_ = FromHost(address).port;
    return bound;
  }

  uint16_t number() const override { return number_; }

  // A datagram that finds the host's buffer full is lost, as it might be on the wire.
  bool Send(Endpoint to, std::span<const uint8_t> bytes) override {
    const sockaddr_in address = ToHost(to);
    return sendto(socket_, bytes.data(), bytes.size(), 0,
                  reinterpret_cast<const sockaddr*>(&address), sizeof address) >= 0;
  }

  Readiness Wait(Nanoseconds deadline) override {
    for (;;) {
      pollfd events[] = {{shut_down_, POLLIN}, {socket_, POLLIN}};
      const int patience = MillisecondsUntil(deadline);
      poll(events, std::size(events), patience);
      if (events[0].revents) return Readiness::kShutDown;
      if (events[1].revents) return Readiness::kReadable;
      if (patience == 0) return Readiness::kTimedOut;
    }
  }

  std::optional<Datagram> Take() override {
    std::array<uint8_t, kLargestDatagram> buffer;
    sockaddr_in sender;
    socklen_t size = sizeof sender;
    const ssize_t length = recvfrom(socket_, buffer.data(), buffer.size(), 0,
                                    reinterpret_cast<sockaddr*>(&sender), &size);
    if (length < 0) return std::nullopt;
    return Datagram{FromHost(sender), {buffer.begin(), buffer.begin() + length}};
  }

  void ShutDown() override { eventfd_write(shut_down_, 1); }

 private:
  const int socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  const int shut_down_ = eventfd(0, EFD_CLOEXEC);
  uint16_t number_ = 0;
};

// The test machine 10.a.b.n is 127.a.b.n on the wire.
class LoopbackPort : public HostPort {
 public:
  explicit LoopbackPort(uint32_t machine) : machine_(machine) {}

  bool Bind(Endpoint local) override {
    return HostPort::Bind({Within(kLoopbackAddress, machine_), local.port});
  }

  bool Send(Endpoint to, std::span<const uint8_t> bytes) override {
    if (IsLoopback(to.address)) to.address = machine_;
    for (const uint32_t machine : TestNeighbours(machine_)) {
      if (to.address == machine || to.address == wsock::kBroadcastAddress)
        HostPort::Send({Within(kLoopbackAddress, machine), to.port}, bytes);
    }
    return true;
  }

  std::optional<Datagram> Take() override {
    auto datagram = HostPort::Take();
    if (datagram) datagram->sender.address = Within(machine_, datagram->sender.address);
    return datagram;
  }

 private:
  const uint32_t machine_;
};

}  // namespace

std::shared_ptr<Port> BindHostPort(Endpoint local, std::optional<uint32_t> test_machine) {
  const std::shared_ptr<HostPort> port =
      test_machine ? std::make_shared<LoopbackPort>(*test_machine) : std::make_shared<HostPort>();
  return port->Bind(local) ? port : nullptr;
}

std::optional<uint32_t> InterfaceAddress() {
  ifaddrs* interfaces;
  if (getifaddrs(&interfaces) != 0) return std::nullopt;
  const std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> owner(interfaces, freeifaddrs);
  for (const unsigned wanted : {IFF_RUNNING | IFF_BROADCAST, int{IFF_UP}}) {
    for (const ifaddrs* each = interfaces; each; each = each->ifa_next) {
      if (!each->ifa_addr || each->ifa_addr->sa_family != AF_INET) continue;
      if ((each->ifa_flags & (wanted | IFF_LOOPBACK)) == wanted)
        return FromHost(*reinterpret_cast<const sockaddr_in*>(each->ifa_addr)).address;
    }
  }
  return std::nullopt;
}

}  // namespace platform
