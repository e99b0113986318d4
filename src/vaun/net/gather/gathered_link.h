// The link that carries one peer's connection over a gathering's socket.
#pragma once

#include "vaun/net/gather/gathering.h"

extern const LINKOPS NETCONNDEV;
int NETCONNDEV_open(CONN* conn, ConnPump pump);
int NETCONNDEV_close(CONN* conn);
int NETCONNDEV_isopen(CONN* conn);
int NETCONNDEV_sendroom(CONN* conn);
int NETCONNDEV_waiting(CONN* conn);
// Also handles the commands that are queued before the peer's data.
int NETCONNDEV_read(CONN* conn, std::span<uint8_t> buffer);
// Until the peer is heard, every fifth write asks it to open its end.
int NETCONNDEV_write(CONN* conn, std::span<const uint8_t> data);

// The socket's receive callback: runs the pump of the sender's link, or else handles the commands.
void NETCONNDEV_dispatch(void* gathering, const NETADDR* sender);

// For method sets: CONN_open over this link, with the layer that the options ask for.
int OpenGatheredConnection(CONN* conn, int maxpayload, int options);

// For method sets: the part of `receive` that concerns links.
int ReceiveLinkCommand(NETGATHER* gathering, const NETADDR* sender, uint8_t command,
                       std::span<const uint8_t> payload, bool* welcome);
