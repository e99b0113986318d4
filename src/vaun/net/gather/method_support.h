// What the LAN and the matchmaker method sets have in common.
#pragma once

#include "vaun/net/gather/commands.h"
#include "vaun/net/gather/gathering.h"

// Fills in who the gathering is, starts its provider and opens its socket. Answers the result of
// the provider's init, or 0 with everything undone.
int AttachProvider(NETGATHER* gathering, const GUID& game, int port, const char* name,
                   const char* info);
// Waits for the gathering's links to close, then undoes that. Answers the result of the provider's
// exit. Hold no lock.
int DetachProvider(NETGATHER* gathering);

// Whether the provider took it. A null address is everyone. Takes no lock: call it under CONNLOCK,
// or for an open link, either of which keeps the socket open.
bool SendCommand(NETGATHER* gathering, const NETADDR* to, GatherCommand command,
                 std::span<const uint8_t> payload = {});

// Whether the provider takes the two for one peer.
inline bool SamePeer(NETGATHER* gathering, const NETADDR& a, const NETADDR& b) {
  return comparenetaddr(gathering, &a, &b);
}

// Under CONNLOCK; the rest follow through `link`.
NETGATHER* FirstOpenGathering();

// The ticks after which a request is sent again.
int RetryInterval();
