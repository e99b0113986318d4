// A matchmaking server on the present machine, on its usual port or another.
#pragma once

#include <cstdint>
#include <thread>

#include "platform/sockets.h"
#include "qorvex/server.h"

inline constexpr uint16_t kMatchmakerPort = 8528;

class RunningServer {
 public:
  explicit RunningServer(uint16_t port = kMatchmakerPort) : server_({wsock::kAnyAddress, port}) {}
  ~RunningServer() { server_.Stop(); }

 private:
  qorvex::Server server_;
  std::jthread thread_{[this] { server_.Run(); }};
};
