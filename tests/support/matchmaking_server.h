// A matchmaking server on the present machine, on its usual port.
#pragma once

#include <thread>

#include "platform/sockets.h"
#include "qorvex/server.h"

class RunningServer {
 public:
  ~RunningServer() { server_.Stop(); }

 private:
  qorvex::Server server_{{wsock::kAnyAddress, 8528}};
  std::jthread thread_{[this] { server_.Run(); }};
};
