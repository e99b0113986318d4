// What the sockets stand on: UDP ports of the host, or of a simulated network. Private to the
// platform layer.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/clock.h"
#include "platform/test_network.h"

namespace platform {

constexpr uint32_t kLoopbackAddress = 0x7F000001;
constexpr bool IsLoopback(uint32_t address) { return address >> 24 == kLoopbackAddress >> 24; }

struct Endpoint {
  uint32_t address;
  uint16_t port;
};

struct Datagram {
  Endpoint sender;
  std::vector<uint8_t> bytes;
};

// A bound port. Any thread may use it.
class Port {
 public:
  virtual ~Port() = default;

  virtual uint16_t number() const = 0;
  virtual bool Send(Endpoint to, std::span<const uint8_t> bytes) = 0;

  enum class Readiness { kReadable, kTimedOut, kShutDown };
  virtual Readiness Wait(Nanoseconds deadline) = 0;
  // Never waits.
  virtual std::optional<Datagram> Take() = 0;
  // Ends the present and all later waits.
  virtual void ShutDown() = 0;
};

// Port 0 is any free one. Both answer null when the port is taken. With a test machine's address,
// a port of the host is on the loopback interface and stands for that machine's.
std::shared_ptr<Port> BindHostPort(Endpoint local, std::optional<uint32_t> test_machine);
std::shared_ptr<Port> BindSimulatedPort(Endpoint local);
void SetSimulatedFaults(NetworkFaults faults);

// Binds on whichever network the process is on.
std::shared_ptr<Port> BindPort(Endpoint local);

// Where others reach this machine.
uint32_t OwnAddress();
bool OnTestNetwork();

// Of the first interface that is up and is not the loopback; one that can broadcast comes first.
std::optional<uint32_t> InterfaceAddress();

// The addresses of all machines on the test network that has this one.
std::vector<uint32_t> TestNeighbours(uint32_t address);

}  // namespace platform
