#include "qorvex/server.h"

#include "platform/clock.h"

namespace qorvex {
namespace {

constexpr DWORD kSilenceMs = 15 * kPollMs;
constexpr size_t kMostClients = 1000;
constexpr size_t kMostEvents = 64;  // waiting for one client

}  // namespace

void Server::Run() {
  while (!stopped_) {
    wsock::SOCKADDR sender;
    const auto message = channel_.Receive(kPollMs, &sender);
    const DWORD now = GetTickCount();
    std::erase_if(clients_, [&](auto& each) { return now - each.second.last_heard > kSilenceMs; });
    if (message) Handle(*message, sender);
  }
}

void Server::Stop() {
  stopped_ = true;
  channel_.Shut();
}

void Server::Handle(const Message& message, const wsock::SOCKADDR& sender) {
  Client* const client = ClientWith(message);
  if (!client) return;
  client->last_heard = GetTickCount();
  if (message.kind == Kind::kBye) {
    clients_.erase(uint32_t{client->number});
  } else if (message.kind == Kind::kPoll) {
    client->polls_from = sender;
    Poll(*client, message);
  } else if (message.serial > client->request) {
    client->asks_from = sender;
    client->request = message.serial;
    client->reply.reset();
    Serve(*client, message);
  } else if (message.serial == client->request && client->reply) {
    channel_.Send(*client->reply, client->asks_from);
  }
}

// A greeting makes a new one.
Server::Client* Server::ClientWith(const Message& message) {
  for (auto& [number, client] : clients_) {
    if (client.secret == message.secret) return &client;
  }
  if (message.kind != Kind::kHello || clients_.size() >= kMostClients) return nullptr;
  const uint32_t number = ++last_number_;
  return &(clients_[number] = {.number = number, .secret = message.secret});
}

Server::Client* Server::HostOf(uint32_t game) {
  const auto found = clients_.find(game);
  return found != clients_.end() && found->second.role == Role::kHost ? &found->second : nullptr;
}

void Server::Serve(Client& client, const Message& request) {
  if (request.kind == Kind::kHello) return Reply(client, true);
  if (request.kind == Kind::kLogIn) client.role = request.value ? Role::kHost : Role::kPlayer;
  if (client.role == Role::kVisitor) return Reply(client, false);

  Client* const host = HostOf(request.value);
  switch (request.kind) {
    case Kind::kLogIn:
    case Kind::kUpdate: client.record = request.body; return Reply(client, true);
    case Kind::kNextGame: return ServeNextGame(client, request.value);
    case Kind::kFetch:
      return host ? Reply(client, true, host->number, host->record) : Reply(client, false);
    case Kind::kSelect: {
      // Otherwise the reply waits for the host's answer.
      const Message join = {.kind = Kind::kJoin, .value = client.number, .body = client.record};
      if (!host || !Post(*host, join, request.serial)) Reply(client, false);
      return;
    }
    case Kind::kChat:
      for (auto& [number, each] : clients_) {
        if (each.role != Role::kVisitor) Post(each, {.kind = Kind::kChat, .body = request.body});
      }
      return Reply(client, true);
    default: return Reply(client, false);
  }
}

// Game 0 says that there are no more.
void Server::ServeNextGame(Client& client, uint32_t last_game) {
  for (auto each = clients_.upper_bound(last_game); each != clients_.end(); ++each) {
    const Client& other = each->second;
    if (other.role == Role::kHost) return Reply(client, true, other.number, other.record);
  }
  Reply(client, true);
}

void Server::Reply(Client& client, bool yes, uint32_t value, std::vector<uint8_t> body) {
  client.reply = {yes ? Kind::kYes : Kind::kNo, client.secret, client.request, value,
                  std::move(body)};
  channel_.Send(*client.reply, client.asks_from);
}

bool Server::Post(Client& client, Message event, uint32_t request) {
  if (client.events.size() >= kMostEvents) return false;
  event.secret = client.secret;
  event.serial = ++client.events_posted;
  client.events.push_back({std::move(event), request});
  if (client.events.size() == 1) SendOldestEvent(client);
  return true;
}

void Server::Poll(Client& client, const Message& poll) {
  if (!client.events.empty() && client.events.front().message.serial == poll.serial) {
    const Event handled = std::move(client.events.front());
    client.events.pop_front();
    const auto player = clients_.find(handled.message.value);
    if (handled.message.kind == Kind::kJoin && player != clients_.end() &&
        player->second.request == handled.request)
      Reply(player->second, poll.value != 0);
  }
  SendOldestEvent(client);
}

void Server::SendOldestEvent(const Client& client) {
  if (client.polls_from && !client.events.empty())
    channel_.Send(client.events.front().message, *client.polls_from);
}

}  // namespace qorvex
