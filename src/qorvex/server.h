// The matchmaking server. It has no accounts and stores nothing: a client is known while it polls.
#pragma once

#include <atomic>
#include <deque>
#include <map>

#include "qorvex/protocol.h"

namespace qorvex {

class Server {
 public:
  explicit Server(Endpoint at) : channel_(at.address, at.port) {}

  bool listening() const { return channel_.bound(); }
  // Serves until another thread calls Stop.
  void Run();
  void Stop();

 private:
  enum class Role { kVisitor, kPlayer, kHost };

  struct Event {
    Message message;
    uint32_t request;  // of a join: the serial number of the player's selection
  };

  struct Client {
    uint32_t number;  // a host's is that of its game
    uint32_t secret;
    DWORD last_heard;
    Role role = Role::kVisitor;
    std::vector<uint8_t> record;

    wsock::SOCKADDR asks_from;
    uint32_t request = 0;          // the serial number of the latest
    std::optional<Message> reply;  // to that, once there is one

    std::optional<wsock::SOCKADDR> polls_from;
    uint32_t events_posted = 0;
    std::deque<Event> events;
  };

  void Handle(const Message& message, const wsock::SOCKADDR& sender);
  Client* ClientWith(const Message& message);
  Client* HostOf(uint32_t game);
  void Serve(Client& client, const Message& request);
  void ServeNextGame(Client& client, uint32_t last_game);
  void Reply(Client& client, bool yes, uint32_t value = 0, std::vector<uint8_t> body = {});
  bool Post(Client& client, Message event, uint32_t request = 0);
  void Poll(Client& client, const Message& poll);
  void SendOldestEvent(const Client& client);

  Channel channel_;
  std::atomic<bool> stopped_ = false;
  std::map<uint32_t, Client> clients_;  // by number
  uint32_t last_number_ = 0;
};

}  // namespace qorvex
