// qorvexd [ADDRESS[:PORT]]: the matchmaking server. Only this machine reaches it, unless it is
// given another address to listen on; 0.0.0.0 is all of them.

#include <cstdio>
#include <cstdlib>

#include "qorvex/server.h"

int main(int argc, char** argv) {
  const auto at = qorvex::LookUp(argc > 1 ? argv[1] : "127.0.0.1");
  if (argc > 2 || !at) {
    std::fprintf(stderr, "usage: qorvexd [ADDRESS[:PORT]]\n");
    return EXIT_FAILURE;
  }
  qorvex::Server server(*at);
  std::fprintf(stderr, "qorvexd: %s on %s:%d\n", server.listening() ? "listening" : "cannot listen",
               wsock::inet_ntoa(at->address).c_str(), at->port);
  if (!server.listening()) return EXIT_FAILURE;
  server.Run();
  return EXIT_SUCCESS;
}
