// What passes between the library and its server, one message to a UDP datagram.
//
// A client repeats a request until the reply with its serial number arrives. From a second socket
// it polls for events, which tells the server that it is still there; the server repeats an event
// until a poll names its serial number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/sockets.h"

namespace qorvex {

constexpr size_t kLongestBody = 256;
constexpr DWORD kPollMs = 1000;

enum class Kind : uint32_t {
  kHello = 1,
  kLogIn,     // value: whether as a host; body: the record
  kUpdate,    // body: the record
  kNextGame,  // value: the last game seen; the reply has the next one's number and record
  kFetch,     // value: a game; the reply has its record
  kSelect,    // value: a game
  kChat,      // body: the message; as a request and as an event
  kBye,       // has no reply
  kPoll,      // serial: the last event handled; value: the answer to it

  kYes,
  kNo,
  kJoin,  // an event; value: the player; body: his record
};

// On the wire: "QVX1", the four words big-endian, the body.
struct Message {
  Kind kind;
  uint32_t secret;  // the client picks it at random, and nobody else is told
  uint32_t serial;
  uint32_t value;
  std::vector<uint8_t> body;
};

// A UDP socket that carries messages.
class Channel {
 public:
  // Port 0 takes a free one.
  Channel(uint32_t address, uint16_t port);
  ~Channel();
  Channel(const Channel&) = delete;
  Channel& operator=(const Channel&) = delete;

  bool bound() const { return bound_; }
  void Send(const Message& message, const wsock::SOCKADDR& to) const;
  // Nothing when the time is up, the datagram is no message, or the channel is shut.
  std::optional<Message> Receive(DWORD milliseconds, wsock::SOCKADDR* sender) const;
  // Ends the present and all later waits. Any thread.
  void Shut() const;

 private:
  wsock::SOCKET socket_;
  bool bound_;
};

struct Endpoint {
  uint32_t address;
  uint16_t port;
};

// From "host" or "host:port".
std::optional<Endpoint> LookUp(std::string_view text);

}  // namespace qorvex
