// The provider for IP networks. Games are found by a broadcast to the searcher's own port.
#pragma once

#include <string>

#include "vaun/net/provider/provider.h"

// As it is before registration names it.
extern const NETPROVIDER UDP_provider;

// Answers the provider's identifier, or null while it is not available.
const GUID* UDP_register(const char* name);

// Whether the machine has an address that is neither loopback nor 0.x.x.x.
bool UDP_available();

// Looks the machine's address up and writes it in dotted form; 0 and no text when there is none.
int UDP_localaddress(std::span<char> text);

// What the latest UDP_available or UDP_init found.
std::string UDP_localaddresstext();

// Sets the system's automatic dialling, unless `value` is -1. Answers the former setting, or -1
// when there is none.
int UDP_autodial(int value);

int UDP_init();
NETSOCKET* UDP_open(int port, void* owner, SocketReceiveCallback onreceive);
int UDP_port(NETSOCKET* socket);

// Only the third has anything to do.
int UDP_advertise(NETSOCKET* socket, const char* gameid);
int UDP_stopadvertise(NETSOCKET* socket);
int UDP_enumerate(NETSOCKET* socket, const char* gameid);
int UDP_stopenumerate(NETSOCKET* socket);

// Takes a dotted address or a host name. Port 0 is the socket's own.
int UDP_parseaddr(NETSOCKET* socket, const char* text, int port, NETADDR* address);
// `port` may be null.
int UDP_formataddr(NETSOCKET* socket, const NETADDR* address, std::span<char> text, int* port);
// Port 0 equals every port.
int UDP_compareaddr(NETSOCKET* socket, const NETADDR* a, const NETADDR* b);
