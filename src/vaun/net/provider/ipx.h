// The provider for IPX networks. Games are found through advertisements on socket number 1106.
#pragma once

#include "vaun/net/provider/provider.h"

// Opens no socket. Answers the provider's identifier, or null; the first call's name stays.
const GUID* IPX_register(const char* name);

// The socket sends broadcasts but hears none, so a packet to everyone reaches no game socket.
NETSOCKET* IPX_open(int port, void* owner, SocketReceiveCallback onreceive);
int IPX_port(NETSOCKET* socket);

// The program advertises one game at a time: while it does, another request answers 1 and changes
// nothing. 0 when the machine's advertisement socket is taken. Stop without holding SYSLOCK.
int IPX_advertise(NETSOCKET* socket, const char* gameid);
int IPX_stopadvertise(NETSOCKET* socket);

// Asks once who advertises. Until the stop, each host of that game is then sent a kWhoHostsPacket.
int IPX_enumerate(NETSOCKET* socket, const char* gameid);
int IPX_stopenumerate(NETSOCKET* socket);

// The text is the ten bytes of network and node as C numbers, one character apart.
int IPX_parseaddr(NETSOCKET* socket, const char* text, int port, NETADDR* address);
// `port` may be null.
int IPX_formataddr(NETSOCKET* socket, const NETADDR* address, std::span<char> text, int* port);
// Ignores the network numbers.
int IPX_compareaddr(NETSOCKET* socket, const NETADDR* a, const NETADDR* b);
