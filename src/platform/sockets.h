// Datagram sockets of the IP and IPX families. IPX is carried over UDP. Any thread may make any
// call. They have a namespace because the host's own calls bear the same names.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/types.h"

namespace wsock {

using SOCKET = struct SocketHandle*;  // null is no socket

constexpr int kSocketError = -1;

enum Family : uint16_t { kFamilyIp = 2, kFamilyIpx = 6 };
enum Type { kStream = 1, kDatagram = 2 };
enum Option { kMayBroadcast = 0x20, kIpxReceiveBroadcast = 0x400F };

// IP: port (2) and address (4), both big-endian, and zeros. IPX: network (4), node (6), socket (2).
struct SOCKADDR {
  uint16_t family;
  uint8_t data[14];
};
static_assert(sizeof(SOCKADDR) == 16);
constexpr int kIpAddressLength = 16;
constexpr int kIpxAddressLength = 14;

// An IP address is a number whose top byte is the first of the dotted form.
constexpr uint32_t kAnyAddress = 0;
constexpr uint32_t kBroadcastAddress = 0xFFFFFFFF;
SOCKADDR IpSocketAddress(uint32_t address, uint16_t port);

struct WSADATA {
  WORD iMaxUdpDg;
};
// Both answer 0, and neither opens anything. A clean-up without a start-up answers kSocketError.
int WSAStartup(WORD version, WSADATA* data);
int WSACleanup();

// Sockets block. A stream socket can only be made and closed. Null on failure.
SOCKET socket(Family family, Type type);
// Ends the present and all later waits for data; the socket can still send.
bool shutdown(SOCKET socket);
// Ends those waits too.
bool closesocket(SOCKET socket);

bool setsockopt(SOCKET socket, Option option, bool value);
// Port or socket number 0 takes a free one.
bool bind(SOCKET socket, const SOCKADDR& address);
// Answers the address's length, or kSocketError.
int getsockname(SOCKET socket, SOCKADDR* address);

// The socket must be bound. Answers the bytes sent, or kSocketError.
int sendto(SOCKET socket, std::span<const uint8_t> datagram, const SOCKADDR& destination);
// Waits for one datagram and answers its length. One that does not fit, or is not meant for the
// socket, is dropped and answers kSocketError, as a closed socket does.
int recvfrom(SOCKET socket, std::span<uint8_t> buffer, SOCKADDR* sender);
// 1 once a datagram waits, 0 when the time is up, kSocketError once shut down or closed.
int select(SOCKET socket, DWORD milliseconds);

std::string gethostname();
// The first IPv4 address. The machine's own name gives the address in the environment variable
// KOV_NET_ADDRESS, else that of a network interface, else the loopback address.
std::optional<uint32_t> gethostbyname(const char* name);
std::optional<uint32_t> inet_addr(const char* dotted);
std::string inet_ntoa(uint32_t address);

}  // namespace wsock
