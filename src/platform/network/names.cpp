// Host names and dotted addresses.

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

#include "platform/network/network.h"
#include "platform/sockets.h"
#include "platform/text.h"

namespace wsock {

std::string gethostname() {
  char name[256] = "";
  ::gethostname(name, sizeof name - 1);
  return name;
}

std::optional<uint32_t> gethostbyname(const char* name) {
  // The resolver would often answer a loopback address, which is of no use to a peer.
  if (platform::EqualNoCase(name, gethostname())) return platform::OwnAddress();
  if (platform::EqualNoCase(name, "localhost")) return platform::kLoopbackAddress;
  if (platform::OnTestNetwork()) return wsock::inet_addr(name);

  const addrinfo hints = {.ai_family = AF_INET, .ai_socktype = SOCK_DGRAM};
  addrinfo* found;
  if (getaddrinfo(name, nullptr, &hints, &found) != 0) return std::nullopt;
  const uint32_t address = ntohl(reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(found);
  return address;
}

std::optional<uint32_t> inet_addr(const char* dotted) {
  in_addr address;
  if (!inet_aton(dotted, &address)) return std::nullopt;
  return ntohl(address.s_addr);
}

std::string inet_ntoa(uint32_t address) {
  const in_addr host_form = {htonl(address)};
  char text[INET_ADDRSTRLEN];
  return inet_ntop(AF_INET, &host_form, text, sizeof text);
}

}  // namespace wsock
