// Where a datagram comes from or goes to, in the same 20 bytes for every provider.
#pragma once

#include <cstdint>

// UDP: family 2 (little-endian), port and IPv4 address (big-endian), zeros.
// IPX: network (4), node (6), socket number (big-endian), zeros.
struct NETADDR {
  uint8_t bytes[20];

  // Byte for byte. Whether two addresses name one peer is the provider's to say.
  bool operator==(const NETADDR&) const = default;
};
static_assert(sizeof(NETADDR) == 20 && alignof(NETADDR) == 1);

// Holds any formatted address with its terminator.
constexpr int kAddressTextSize = 64;
