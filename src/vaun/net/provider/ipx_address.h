// The parts of an IPX address. Private to the IPX provider.
#pragma once

#include <algorithm>

#include "platform/sockets.h"
#include "vaun/core/algorithms/bytes.h"
#include "vaun/net/provider/address.h"

constexpr int kIpxNodeOffset = 4;
constexpr int kIpxSocketOffset = 10;
constexpr int kIpxAddressSize = 12;

inline uint16_t IpxSocketNumber(const NETADDR& address) {
  return BYTES_getbe(address.bytes + kIpxSocketOffset, 2);
}

// Each byte of the network number is `network`, and each byte of the node number `node`.
inline NETADDR IpxAddress(uint8_t network, uint8_t node, uint16_t socket_number) {
  NETADDR address = {};
  std::fill(address.bytes, address.bytes + kIpxNodeOffset, network);
  std::fill(address.bytes + kIpxNodeOffset, address.bytes + kIpxSocketOffset, node);
  BYTES_putbe(address.bytes + kIpxSocketOffset, socket_number, 2);
  return address;
}

constexpr uint8_t kIpxOwn = 0x00;
constexpr uint8_t kIpxEvery = 0xFF;

inline NETADDR IpxAddressAt(const uint8_t* bytes) {
  NETADDR address = {};
  std::copy_n(bytes, kIpxAddressSize, address.bytes);
  return address;
}

inline wsock::SOCKADDR IpxToSystem(const NETADDR& address) {
  wsock::SOCKADDR system = {wsock::kFamilyIpx};
  std::copy_n(address.bytes, kIpxAddressSize, system.data);
  return system;
}

// A socket that may send broadcasts, not yet bound.
inline wsock::SOCKET NewIpxSocket(bool hears_broadcasts) {
  const wsock::SOCKET handle = wsock::socket(wsock::kFamilyIpx, wsock::kDatagram);
  wsock::setsockopt(handle, wsock::kMayBroadcast, true);
  wsock::setsockopt(handle, wsock::kIpxReceiveBroadcast, hears_broadcasts);
  return handle;
}

// Takes the advertisements that come to a game socket while it looks for games.
bool IPX_claimadvertisement(struct NETSOCKET* socket, const NETADDR& sender,
                            std::span<const uint8_t> datagram);
