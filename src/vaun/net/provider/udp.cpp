#include "vaun/net/provider/udp.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/registry.h"
#include "platform/text.h"
#include "vaun/core/algorithms/bytes.h"
#include "vaun/net/provider/socket_core.h"

namespace {

constexpr int kPortOffset = 2;
constexpr int kHostOffset = 4;

constexpr char kDialKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
constexpr char kDialValue[] = "EnableAutodial";
constexpr int kNoSetting = -1;

std::mutex local_text_mutex;
char local_text[32];

uint16_t PortOf(const NETADDR& address) { return BYTES_getbe(address.bytes + kPortOffset, 2); }
uint32_t HostOf(const NETADDR& address) { return BYTES_getbe(address.bytes + kHostOffset, 4); }

NETADDR FromSystem(const wsock::SOCKADDR& system) {
  NETADDR address = {};
  std::memcpy(address.bytes, &system, sizeof system);
  return address;
}

NETADDR MakeAddress(uint32_t host, uint16_t port) {
  return FromSystem(wsock::IpSocketAddress(host, port));
}

constexpr SocketFamily kUdpFamily = {
    .addrlen = wsock::kIpAddressLength,
    .to_system = [](const NETADDR& to) { return wsock::IpSocketAddress(HostOf(to), PortOf(to)); },
    .from_system = FromSystem,
    .everyone_at_port_of =
        [](const NETADDR& own) { return MakeAddress(wsock::kBroadcastAddress, PortOf(own)); },
    .compareaddr = UDP_compareaddr};

std::string RefreshLocalText() {
  std::scoped_lock lock(local_text_mutex);
  UDP_localaddress(local_text);
  return local_text;
}

}  // namespace

const NETPROVIDER UDP_provider = {
    .name = "UDP",
    .identifier = {0x6B6F7675, 0x6470, 0x4E02, {0x9A, 0x31, 0x5C, 0x0E, 0x77, 0xD4, 0x28, 0x61}},
    .init = UDP_init,
    .exit = SOCK_cleanup,
    .open = UDP_open,
    .close = SOCK_close,
    .port = UDP_port,
    .advertise = UDP_advertise,
    .stopadvertise = UDP_stopadvertise,
    .enumerate = UDP_enumerate,
    .stopenumerate = UDP_stopenumerate,
    .parseaddr = UDP_parseaddr,
    .formataddr = UDP_formataddr,
    .compareaddr = UDP_compareaddr,
    .ownaddr = SOCK_ownaddr,
    .sendroom = SOCK_sendroom,
    .waiting = SOCK_waiting,
    .send = SOCK_send,
    .recv = SOCK_recv,
    .discard = SOCK_discard,
    .setidle = SOCK_setidle};

const GUID* UDP_register(const char* name) {
  if (!PROVIDER_find(UDP_provider.identifier) && !UDP_available()) return nullptr;
  return PROVIDER_register(UDP_provider, name, nullptr);
}

bool UDP_available() {
  const int started = SOCK_startup();
  if (!started) return false;
  const std::string own = RefreshLocalText();
  const bool available = !own.empty() && !own.starts_with("127.") && !own.starts_with("0.") &&
                         wsock::closesocket(wsock::socket(wsock::kFamilyIp, wsock::kStream));
  SOCK_cleanup(started);
  return available;
}

int UDP_localaddress(std::span<char> text) {
  // Looking a name up must not make the machine dial out.
  const int dialling = UDP_autodial(0);
  const auto own = wsock::gethostbyname(wsock::gethostname().c_str());
  if (dialling != kNoSetting) UDP_autodial(dialling);
  platform::CopyText(text, own ? wsock::inet_ntoa(*own) : "");
  return own.has_value();
}

std::string UDP_localaddresstext() {
  std::scoped_lock lock(local_text_mutex);
  return local_text;
}

int UDP_autodial(int value) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kDialKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
    return kNoSetting;
  char text[16];
  DWORD size = sizeof text;
  int former = kNoSetting;
  if (RegQueryValueExA(key, kDialValue, nullptr, nullptr, text, &size) == ERROR_SUCCESS) {
    former = std::atoi(text);
    const std::string wanted = std::to_string(value);
    if (value != kNoSetting && value != former)
      RegSetValueExA(key, kDialValue, 0, REG_SZ, wanted.c_str(), wanted.size() + 1);
  }
  RegCloseKey(key);
  return former;
}

int UDP_init() {
  const int started = SOCK_startup();
  if (started) RefreshLocalText();
  return started;
}

NETSOCKET* UDP_open(int port, void* owner, SocketReceiveCallback onreceive) {
  const wsock::SOCKET handle = wsock::socket(wsock::kFamilyIp, wsock::kDatagram);
  wsock::setsockopt(handle, wsock::kMayBroadcast, true);
  return SOCK_open(owner, onreceive, handle, kUdpFamily,
                   wsock::IpSocketAddress(wsock::kAnyAddress, port));
}

int UDP_port(NETSOCKET* socket) {
  NETADDR own;
  SOCK_ownaddr(socket, &own);
  return PortOf(own);
}

int UDP_advertise(NETSOCKET*, const char*) { return 1; }
int UDP_stopadvertise(NETSOCKET*) { return 1; }
int UDP_stopenumerate(NETSOCKET*) { return 1; }

int UDP_enumerate(NETSOCKET* socket, const char* gameid) {
  return SOCK_askwhohosts(socket, nullptr, gameid);
}

int UDP_parseaddr(NETSOCKET* socket, const char* text, int port, NETADDR* address) {
  if (!text || !*text || std::string_view(text).ends_with('.')) return 0;
  auto host = wsock::inet_addr(text);
  if (!host) host = wsock::gethostbyname(text);
  if (!host) return 0;
  *address = MakeAddress(*host, port != 0 ? port : UDP_port(socket));
  return 1;
}

int UDP_formataddr(NETSOCKET*, const NETADDR* address, std::span<char> text, int* port) {
  platform::CopyText(text, wsock::inet_ntoa(HostOf(*address)));
  if (port) *port = PortOf(*address);
  return 1;
}

int UDP_compareaddr(NETSOCKET*, const NETADDR* a, const NETADDR* b) {
  const bool same_port = PortOf(*a) == PortOf(*b) || PortOf(*a) == 0 || PortOf(*b) == 0;
  return same_port && HostOf(*a) == HostOf(*b);
}
