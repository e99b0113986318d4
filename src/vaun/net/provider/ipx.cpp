#include "vaun/net/provider/ipx.h"

#include <cstdio>
#include <cstdlib>

#include "platform/text.h"
#include "vaun/net/provider/ipx_address.h"
#include "vaun/net/provider/socket_core.h"
#include "vaun/net/provider/udp.h"

namespace {

constexpr SocketFamily kIpxFamily = {
    .addrlen = wsock::kIpxAddressLength,
    .to_system = IpxToSystem,
    .from_system = [](const wsock::SOCKADDR& system) { return IpxAddressAt(system.data); },
    .everyone_at_port_of =
        [](const NETADDR& own) { return IpxAddress(kIpxOwn, kIpxEvery, IpxSocketNumber(own)); },
    .compareaddr = IPX_compareaddr,
    .claim = IPX_claimadvertisement};

// The socket core's operations are those of the UDP provider.
NETPROVIDER MakeProvider() {
  NETPROVIDER provider = UDP_provider;
  provider.name = "IPX";
  provider.identifier = {
      0x6B6F7669, 0x7078, 0x4E01, {0x9A, 0x31, 0x5C, 0x0E, 0x77, 0xD4, 0x28, 0x61}};
  provider.init = SOCK_startup;
  provider.open = IPX_open;
  provider.port = IPX_port;
  provider.advertise = IPX_advertise;
  provider.stopadvertise = IPX_stopadvertise;
  provider.enumerate = IPX_enumerate;
  provider.stopenumerate = IPX_stopenumerate;
  provider.parseaddr = IPX_parseaddr;
  provider.formataddr = IPX_formataddr;
  provider.compareaddr = IPX_compareaddr;
  return provider;
}

}  // namespace

const GUID* IPX_register(const char* name) {
  const NETPROVIDER provider = MakeProvider();
  const int started = provider.init();
  if (!started) return nullptr;
  provider.exit(started);
  return PROVIDER_register(provider, name, nullptr);
}

NETSOCKET* IPX_open(int port, void* owner, SocketReceiveCallback onreceive) {
  return SOCK_open(owner, onreceive, NewIpxSocket(false), kIpxFamily,
                   IpxToSystem(IpxAddress(kIpxOwn, kIpxOwn, port)));
}

int IPX_port(NETSOCKET* socket) {
  NETADDR own;
  SOCK_ownaddr(socket, &own);
  return IpxSocketNumber(own);
}

int IPX_parseaddr(NETSOCKET*, const char* text, int port, NETADDR* address) {
  *address = {};
  for (uint8_t& byte : std::span(address->bytes, kIpxSocketOffset)) {
    if (!text || !*text) return 0;
    char* end;
    const long number = std::strtol(text, &end, 0);
    if (number < 0 || number > UINT8_MAX) return 0;
    byte = number;
    text = *end ? end + 1 : end;
  }
  BYTES_putbe(address->bytes + kIpxSocketOffset, port, 2);
  return 1;
}

int IPX_formataddr(NETSOCKET*, const NETADDR* address, std::span<char> text, int* port) {
  std::string numbers;
  for (const uint8_t byte : std::span(address->bytes, kIpxSocketOffset)) {
    char number[8];
    std::snprintf(number, sizeof number, "0x%x ", byte);
    numbers += number;
  }
  platform::CopyText(text, numbers);
  if (port) *port = IpxSocketNumber(*address);
  return 1;
}

int IPX_compareaddr(NETSOCKET*, const NETADDR* a, const NETADDR* b) {
  return std::equal(a->bytes + kIpxNodeOffset, a->bytes + kIpxAddressSize,
                    b->bytes + kIpxNodeOffset);
}
