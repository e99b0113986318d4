// The matchmaking server, as a stranger's datagrams reach it: a new server for each input, fed
// every datagram of it, then asked once more by a client of its own, whose answer says that the
// server has handled all that came before.

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/fuzz.h"
#include "fuzz/net_start.h"
#include "qorvex/server.h"

namespace {

constexpr uint16_t kServerPort = 8528;
constexpr uint32_t kOwnSecret = 0x6B6F7621;

std::string Word(uint32_t value) {
  return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// A message as the wire carries it.
std::string Message(qorvex::Kind kind, uint32_t secret, uint32_t serial, uint32_t value,
                    const std::string& body = "") {
  return "QVX1" + Word(static_cast<uint32_t>(kind)) + Word(secret) + Word(serial) + Word(value) +
         body;
}

void Send(wsock::SOCKET socket, FuzzBytes datagram) {
  wsock::sendto(socket, datagram,
                wsock::IpSocketAddress(platform::TestMachineAddress(1), kServerPort));
}

}  // namespace

void FUZZ_Input(FuzzBytes input) {
  FUZZ_StartNetwork();
  platform::BecomeTestMachine(1);
  qorvex::Server server({wsock::kAnyAddress, kServerPort});
  if (!server.listening()) __builtin_trap();
  std::jthread serving([&] { server.Run(); });

  platform::BecomeTestMachine(2);
  const wsock::SOCKET socket = wsock::socket(wsock::kFamilyIp, wsock::kDatagram);
  wsock::bind(socket, wsock::IpSocketAddress(wsock::kAnyAddress, 0));
  for (const FuzzBytes datagram : FUZZ_Datagrams(input)) Send(socket, datagram);
  const std::string hello = Message(qorvex::Kind::kHello, kOwnSecret, 1, 0);
  Send(socket, {reinterpret_cast<const uint8_t*>(hello.data()), hello.size()});
  // Replies to the input come first; the server is done with it once its answer to the hello is in.
  uint8_t reply[300];
  wsock::SOCKADDR sender;
  const std::string expected_start =
      "QVX1" + Word(static_cast<uint32_t>(qorvex::Kind::kYes)) + Word(kOwnSecret) + Word(1);
  for (int replies = 0; replies < 1000 && wsock::select(socket, 500) == 1; ++replies) {
    const int length = wsock::recvfrom(socket, reply, &sender);
    if (length >= 16 && std::string(reinterpret_cast<char*>(reply), 16) == expected_start) break;
  }
  wsock::closesocket(socket);
  server.Stop();
}

// A host logs in and a player finds his game, selects it and chats; both poll.
std::vector<std::vector<uint8_t>> FUZZ_Seeds() {
  using qorvex::Kind;
  const std::string record(32, 'r');
  return {
      FUZZ_JoinDatagrams({Message(Kind::kHello, 1, 1, 0), Message(Kind::kLogIn, 1, 2, 1, record),
                          Message(Kind::kHello, 2, 1, 0), Message(Kind::kLogIn, 2, 2, 0, record),
                          Message(Kind::kNextGame, 2, 3, 0), Message(Kind::kFetch, 2, 4, 1),
                          Message(Kind::kSelect, 2, 5, 1), Message(Kind::kPoll, 1, 0, 0),
                          Message(Kind::kPoll, 1, 1, 1), Message(Kind::kChat, 2, 6, 0, "hi"),
                          Message(Kind::kUpdate, 1, 3, 0, record), Message(Kind::kBye, 2, 7, 0)})};
}
