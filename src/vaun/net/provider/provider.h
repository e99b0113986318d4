// Transport providers, the datagram services that games are gathered over, and their registry.
#pragma once

#include <cstdint>
#include <span>

#include "platform/guid.h"
#include "vaun/net/provider/address.h"

struct NETSOCKET;
struct NETMETHODS;

// A packet is a type byte other than 0 and up to this many bytes.
constexpr int kMaxPacketPayload = 281;

// The packet by which a provider's enumerate asks for games. It carries the terminated game id.
constexpr uint8_t kWhoHostsPacket = 'w';

// Runs on the socket's reader thread, with no lock held, after each packet that it has queued.
using SocketReceiveCallback = void (*)(void* owner, const NETADDR* sender);
// Runs on the socket's writer thread whenever that has nothing to send.
using SocketIdleCallback = void (*)(void* owner);

// socket_core.h, udp.h and ipx.h say what each operation promises. 0 is failure throughout.
struct NETPROVIDER {
  const char* name;
  GUID identifier;

  int (*init)();
  int (*exit)(int value);
  NETSOCKET* (*open)(int port, void* owner, SocketReceiveCallback onreceive);
  int (*close)(NETSOCKET* socket);
  int (*port)(NETSOCKET* socket);
  int (*advertise)(NETSOCKET* socket, const char* gameid);
  int (*stopadvertise)(NETSOCKET* socket);
  int (*enumerate)(NETSOCKET* socket, const char* gameid);
  int (*stopenumerate)(NETSOCKET* socket);
  int (*parseaddr)(NETSOCKET* socket, const char* text, int port, NETADDR* address);
  int (*formataddr)(NETSOCKET* socket, const NETADDR* address, std::span<char> text, int* port);
  int (*compareaddr)(NETSOCKET* socket, const NETADDR* a, const NETADDR* b);
  int (*ownaddr)(NETSOCKET* socket, NETADDR* address);
  int (*sendroom)(NETSOCKET* socket);
  int (*waiting)(NETSOCKET* socket);
  int (*send)(NETSOCKET* socket, const NETADDR* address, uint8_t type,
              std::span<const uint8_t> payload);
  int (*recv)(NETSOCKET* socket, NETADDR* address, uint8_t* type, std::span<uint8_t> buffer);
  int (*discard)(NETSOCKET* socket, const NETADDR* address, uint8_t type);
  int (*setidle)(NETSOCKET* socket, SocketIdleCallback onidle);
};

struct NETREGISTRATION {
  NETPROVIDER provider;
  const NETMETHODS* methods;  // how games are gathered over it; null stands for the LAN method set
};

// Registers a copy of the provider, under `name` if that is not null; the text must last. One whose
// identifier is there already changes nothing. Answers the registered identifier, or null when all
// 16 places are taken. These three are safe from any thread.
const GUID* PROVIDER_register(const NETPROVIDER& provider, const char* name,
                              const NETMETHODS* methods);

// In order of registration. Entries never move or change.
std::span<const NETREGISTRATION> PROVIDER_registrations();

// Null when it is not registered.
const NETREGISTRATION* PROVIDER_find(const GUID& identifier);
