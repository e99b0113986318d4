// The least link over a provider's socket: every '=' packet of one peer is a datagram.
#pragma once

#include "vaun/core/threads/critsect.h"
#include "vaun/net/connection/connection.h"
#include "vaun/net/provider/socket_core.h"
#include "vaun/net/provider/udp.h"

struct SocketLink : CONN {
  static constexpr uint8_t kType = '=';

  ConnPump pump = nullptr;
  NETADDR peer = {};
  NETSOCKET* const socket;

  explicit SocketLink(int port) : socket(UDP_open(port, this, Dispatch)) {}
  ~SocketLink() {
    CONN_close(this);
    SOCK_close(socket);
  }

  static SocketLink& Of(CONN* conn) { return *static_cast<SocketLink*>(conn); }

  static void Dispatch(void* owner, const NETADDR*) {
    auto* link = static_cast<SocketLink*>(owner);
    ScopedLock lock(CONNLOCK());
    if (link->pump) link->pump(link);
  }

  static int SetPump(CONN* conn, ConnPump pump) {
    ScopedLock lock(CONNLOCK());
    Of(conn).pump = pump;
    return 1;
  }

  static int Read(CONN* conn, std::span<uint8_t> buffer) {
    for (;;) {
      NETADDR sender = Of(conn).peer;
      uint8_t type = kType;
      const int length = SOCK_recv(Of(conn).socket, &sender, &type, buffer);
      if (type == kType || type == 0) return length;
    }
  }

  static int Write(CONN* conn, std::span<const uint8_t> data) {
    return SOCK_send(Of(conn).socket, &Of(conn).peer, kType, data);
  }

  static constexpr LINKOPS kOps = {
      .open = SetPump,
      .close = [](CONN* conn) { return SetPump(conn, nullptr); },
      .isopen = [](CONN*) { return 1; },
      .waiting = [](CONN* conn) { return SOCK_waiting(Of(conn).socket); },
      .read = Read,
      .sendroom = [](CONN* conn) { return 256 * SOCK_sendroom(Of(conn).socket); },
      .write = Write,
      .datagram = true};
};
