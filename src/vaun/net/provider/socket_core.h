// What the UDP and IPX providers share: a socket with a queue of eight packets each way, and a
// thread for each queue. All calls are safe from any thread.
#pragma once

#include "platform/sockets.h"
#include "vaun/net/provider/provider.h"

// What differs between the sockets of two providers.
struct SocketFamily {
  int addrlen;
  wsock::SOCKADDR (*to_system)(const NETADDR& address);
  NETADDR (*from_system)(const wsock::SOCKADDR& address);
  NETADDR (*everyone_at_port_of)(const NETADDR& own);
  int (*compareaddr)(NETSOCKET* socket, const NETADDR* a, const NETADDR* b);
  // May be null. Sees every datagram first, and answers true to keep it from being queued.
  bool (*claim)(NETSOCKET* socket, const NETADDR& sender, std::span<const uint8_t> datagram);
};

// The largest datagram that the system takes, or 0 when it has no sockets.
int SOCK_startup();
int SOCK_cleanup(int value);

// Binds `handle` and takes it over; on failure it is closed. Without an owner there are no threads,
// so nothing is sent or received.
NETSOCKET* SOCK_open(void* owner, SocketReceiveCallback onreceive, wsock::SOCKET handle,
                     const SocketFamily& family, const wsock::SOCKADDR& bindaddress);

// Sends what is still queued and waits for both threads, so hold neither SYSLOCK nor a lock that
// the callbacks take, and do not call it from them.
int SOCK_close(NETSOCKET* socket);

int SOCK_ownaddr(NETSOCKET* socket, NETADDR* address);
int SOCK_sendroom(NETSOCKET* socket);  // 1 when no packet waits to be sent
int SOCK_waiting(NETSOCKET* socket);   // the received packets queued

// Queues a packet; a null address is everyone. Answers the payload's length, or 1 for an empty one;
// 0 when the queue is full or the payload too long.
int SOCK_send(NETSOCKET* socket, const NETADDR* address, uint8_t type,
              std::span<const uint8_t> payload);

// Takes the newest packet that is not of `*type`, or is and comes from `*address`, and sets both to
// that packet's. Answers the bytes copied. When there is none, `*type` becomes 0.
int SOCK_recv(NETSOCKET* socket, NETADDR* address, uint8_t* type, std::span<uint8_t> buffer);

// Drops the received packets of that type from that sender or, with null, from anyone.
int SOCK_discard(NETSOCKET* socket, const NETADDR* address, uint8_t type);

int SOCK_setidle(NETSOCKET* socket, SocketIdleCallback onidle);

// For the providers: the game id that the socket is looking for, empty when none.
constexpr int kGameIdSize = 48;
void SOCK_setenumid(NETSOCKET* socket, std::string_view gameid);
std::string SOCK_enumid(NETSOCKET* socket);

// For the providers: sends at once, under SYSLOCK, with no type byte.
bool SOCK_sendraw(wsock::SOCKET handle, std::span<const uint8_t> datagram,
                  const wsock::SOCKADDR& destination);
wsock::SOCKET SOCK_handle(NETSOCKET* socket);

// For the providers: queues a kWhoHostsPacket, and answers as SOCK_send does.
int SOCK_askwhohosts(NETSOCKET* socket, const NETADDR* address, const char* gameid);
