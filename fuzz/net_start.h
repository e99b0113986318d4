// What the network targets share: the timer and a network in the process's memory, on which the
// targets play machines 1 to 8, and inputs cut into datagrams.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/fuzz.h"
#include "platform/test_network.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/core/timing/timer.h"
#include "vaun/net/connection/connection.h"
#include "vaun/net/provider/udp.h"

inline constexpr GUID kFuzzGame = {
    0xF74576CA, 0x014D, 0x11D2, {0xB0, 0x00, 0x00, 0xC0, 0x4F, 0x96, 0x7E, 0xA8}};
inline constexpr int kFuzzPort = 6248;

inline void FUZZ_StartNetwork() {
  static const bool started = [] {
    TIMER_init(120);
    platform::UseSimulatedNetwork();
    platform::BecomeTestMachine(1);
    return true;
  }();
  (void)started;
}

// A UDP address of the game's port on a machine of the network.
inline NETADDR FUZZ_MachineAddress(int machine) {
  return {{2, 0, kFuzzPort >> 8, kFuzzPort & 0xFF, 10, 0, 0, static_cast<uint8_t>(machine)}};
}

// The input as datagrams, each a length byte and so many bytes; the last may be cut.
inline std::vector<FuzzBytes> FUZZ_Datagrams(FuzzBytes input) {
  std::vector<FuzzBytes> datagrams;
  while (!input.empty()) {
    const size_t length = std::min<size_t>(input[0], input.size() - 1);
    datagrams.push_back(input.subspan(1, length));
    input = input.subspan(1 + length);
  }
  return datagrams;
}

// The reverse, for seeds.
inline std::vector<uint8_t> FUZZ_JoinDatagrams(const std::vector<std::string>& datagrams) {
  std::vector<uint8_t> bytes;
  for (const std::string& datagram : datagrams) {
    bytes.push_back(datagram.size());
    bytes.insert(bytes.end(), datagram.begin(), datagram.end());
  }
  return bytes;
}

// An address as the wire carries it.
inline std::string FUZZ_AddressBytes(int machine) {
  const NETADDR address = FUZZ_MachineAddress(machine);
  return {address.bytes, address.bytes + sizeof address.bytes};
}
