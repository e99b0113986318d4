// Which network the process is on.

#include "platform/network/network.h"

#include <atomic>

#include "platform/process.h"
#include "platform/sockets.h"

namespace platform {
namespace {

constexpr uint32_t kTestNetwork = 10 << 24;

enum class Kind { kReal, kSimulated, kLoopback };

std::atomic<Kind> kind = Kind::kReal;
std::atomic<uint32_t> test_subnet;
std::atomic<int> test_machine = 1;

}  // namespace

void UseSimulatedNetwork(NetworkFaults faults) {
  SetSimulatedFaults(faults);
  test_subnet = 0;
  kind = Kind::kSimulated;
}

void UseLoopbackNetwork(uint16_t subnet) {
  test_subnet = subnet;
  kind = Kind::kLoopback;
}

void BecomeTestMachine(int machine) { test_machine = machine; }
uint32_t TestMachineAddress(int machine) { return kTestNetwork | test_subnet << 8 | machine; }
bool OnTestNetwork() { return kind != Kind::kReal; }

std::vector<uint32_t> TestNeighbours(uint32_t address) {
  std::vector<uint32_t> neighbours;
  for (int machine = 1; machine <= kTestMachines; ++machine)
    neighbours.push_back((address & ~0xFFu) | machine);
  return neighbours;
}

std::shared_ptr<Port> BindPort(Endpoint local) {
  const uint32_t machine = TestMachineAddress(test_machine);
  if (kind == Kind::kSimulated) return BindSimulatedPort({machine, local.port});
  return BindHostPort(local, OnTestNetwork() ? std::optional(machine) : std::nullopt);
}

uint32_t OwnAddress() {
  if (const char* setting = EnvironmentValue("KOV_NET_ADDRESS")) {
    if (const auto address = wsock::inet_addr(setting)) return *address;
  }
  if (OnTestNetwork()) return TestMachineAddress(test_machine);
  return InterfaceAddress().value_or(kLoopbackAddress);
}

}  // namespace platform
