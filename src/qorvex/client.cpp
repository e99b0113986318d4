#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <random>

#include "platform/clock.h"
#include "platform/thread.h"
#include "qorvex/protocol.h"
#include "qorvex/qorvex.h"

using namespace qorvex;

namespace {

constexpr DWORD kRetryMs = 250;
constexpr DWORD kPatienceMs = 5000;

using Bytes = std::vector<uint8_t>;

// The listener shares it, and keeps it alive for as long as it runs.
struct Connection {
  explicit Connection(Endpoint at) : server(wsock::IpSocketAddress(at.address, at.port)) {}

  const wsock::SOCKADDR server;
  const uint32_t secret = std::random_device()();

  // The caller's.
  Channel requests{wsock::kAnyAddress, 0};
  uint32_t serial = 0;
  Bytes record;
  std::vector<bool> must_match;  // for each byte of a record
  int most_games = 0;
  int games_returned = 0;
  uint32_t last_game = 0;

  // The listener's.
  Channel events{wsock::kAnyAddress, 0};
  std::atomic<bool> closed = false;
  std::atomic<size_t> record_size = 0;
  std::atomic<MsJoinCallback> onjoin = nullptr;
  std::atomic<MsChatCallback> onchat = nullptr;
  std::atomic<size_t> longest_chat = 0;
};

// Never destroyed, since the program may close it from an exit handler.
std::shared_ptr<Connection>& Current() {
  static auto* const current = new std::shared_ptr<Connection>;
  return *current;
}

MSTICKET TicketOf(uint32_t number) {
  MSTICKET ticket = {};
  std::memcpy(ticket.number, &number, sizeof number);
  return ticket;
}

uint32_t NumberOf(const MSTICKET* ticket) {
  uint32_t number;
  std::memcpy(&number, ticket->number, sizeof number);
  return number;
}

Bytes Copy(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  return Bytes(bytes, bytes + size);
}

// The server's reply, unless that is no or does not come.
std::optional<Message> Ask(Kind kind, uint32_t value = 0, Bytes body = {}) {
  Connection* const connection = Current().get();
  if (!connection) return std::nullopt;
  const Message request = {kind, connection->secret, ++connection->serial, value, std::move(body)};
  for (const DWORD start = GetTickCount(); GetTickCount() - start < kPatienceMs;) {
    connection->requests.Send(request, connection->server);
    wsock::SOCKADDR sender;
    while (auto reply = connection->requests.Receive(kRetryMs, &sender)) {
      if (reply->secret != request.secret || reply->serial != request.serial) continue;
      return reply->kind == Kind::kYes ? reply : std::nullopt;
    }
  }
  return std::nullopt;
}

// Answers what the server is to be told.
bool Deliver(const Connection& connection, const Message& event) {
  if (event.kind == Kind::kJoin) {
    const MsJoinCallback onjoin = connection.onjoin;
    const MSTICKET player = TicketOf(event.value);
    return onjoin && event.body.size() == connection.record_size &&
           onjoin(&player, event.body.data());
  }
  const MsChatCallback onchat = connection.onchat;
  if (event.kind == Kind::kChat && onchat && event.body.size() <= connection.longest_chat)
    onchat(event.body.data(), event.body.size());
  return true;
}

DWORD Listen(void* argument) {
  const std::unique_ptr<std::shared_ptr<Connection>> share(
      static_cast<std::shared_ptr<Connection>*>(argument));
  const Connection& connection = **share;
  Message poll = {Kind::kPoll, connection.secret};
  while (!connection.closed) {
    connection.events.Send(poll, connection.server);
    wsock::SOCKADDR sender;
    while (const auto event = connection.events.Receive(kPollMs, &sender)) {
      if (event->secret != poll.secret || event->serial != poll.serial + 1) continue;
      poll.serial = event->serial;
      poll.value = !connection.closed && Deliver(connection, *event);
      break;
    }
  }
  return 0;
}

bool StartListener() {
  auto* const share = new std::shared_ptr(Current());
  const HANDLE thread = CreateThread(nullptr, 0, Listen, share, 0, nullptr);
  if (!thread) delete share;
  return thread && CloseHandle(thread);
}

std::vector<bool> BytesToMatch(const MSLAYOUT& layout, size_t record_size) {
  std::vector<bool> must_match;
  const auto add = [&](uint32_t count, const uint32_t* sizes, const uint32_t* words) {
    for (uint32_t field = 0; field < count; ++field) {
      const size_t end = std::min(must_match.size() + sizes[field], record_size);
      must_match.resize(end, words[field] != 0);
    }
  };
  add(layout.string_fields, layout.string_lengths, layout.second_string_words);
  add(layout.fixed_fields, layout.fixed_sizes, layout.second_fixed_words);
  return must_match;
}

bool PassesFilter(const Connection& connection, const Bytes& game) {
  if (game.size() != connection.record.size()) return false;
  for (size_t at = 0; at < connection.must_match.size(); ++at) {
    if (connection.must_match[at] && game[at] != connection.record[at]) return false;
  }
  return true;
}

int LogIn(MsJoinCallback onjoin) {
  if (!Current() || Current()->record.empty()) return kMsFailed;
  Current()->onjoin = onjoin;
  resetMSfilter();
  return Ask(Kind::kLogIn, onjoin != nullptr, Current()->record).has_value();
}

}  // namespace

int connectMS(const char* server) {
  closeMS();
  const std::string_view text = server;
  if (!text.starts_with("IP") && !text.starts_with("NM")) return kMsFailed;
  const auto endpoint = LookUp(text.substr(2));
  if (!endpoint) return kMsFailed;
  Current() = std::make_shared<Connection>(*endpoint);
  if (Current()->requests.bound() && Current()->events.bound() && Ask(Kind::kHello) &&
      StartListener())
    return kMsOk;
  closeMS();
  return kMsFailed;
}

// It does not wait for the listener, whose callback may be waiting for the caller.
int closeMS() {
  const std::shared_ptr<Connection> connection = std::move(Current());
  if (!connection) return kMsFailed;
  connection->closed = true;
  connection->events.Shut();
  connection->requests.Send({Kind::kBye, connection->secret, ++connection->serial},
                            connection->server);
  return kMsOk;
}

int initializeMS(const void* record, const MSLAYOUT* layout, int size, int most_games) {
  if (!Current() || size < 1 || size > int{kLongestBody}) return kMsFailed;
  Current()->record = Copy(record, size);
  Current()->record_size = size;
  Current()->must_match = BytesToMatch(*layout, size);
  Current()->most_games = most_games;
  return kMsOk;
}

int loginMShost(MsJoinCallback onjoin) { return onjoin ? LogIn(onjoin) : kMsFailed; }

int loginMSPlayer() { return LogIn(nullptr); }

int updateMSgame(const void* record) {
  if (!Current()) return kMsFailed;
  Current()->record = Copy(record, Current()->record.size());
  return Ask(Kind::kUpdate, 0, Current()->record).has_value();
}

int requestMSgame(MSTICKET* game, void* record) {
  if (!Current()) return kMsFailed;
  Connection& connection = *Current();
  while (connection.games_returned < connection.most_games) {
    const auto next = Ask(Kind::kNextGame, connection.last_game);
    if (!next) {
      resetMSfilter();
      return kMsFailed;
    }
    if (next->value <= connection.last_game) break;
    connection.last_game = next->value;
    if (!PassesFilter(connection, next->body)) continue;
    ++connection.games_returned;
    *game = TicketOf(next->value);
    std::ranges::copy(next->body, static_cast<uint8_t*>(record));
    return kMsOk;
  }
  // A search that returned nothing is not reset by its caller, and a skipped game may yet change.
  if (connection.games_returned == 0) resetMSfilter();
  return kMsNoMoreGames;
}

int resetMSfilter() {
  if (!Current()) return kMsFailed;
  Current()->last_game = 0;
  Current()->games_returned = 0;
  return kMsOk;
}

int fetchMSgame(const MSTICKET* game, void* record) {
  const auto reply = Ask(Kind::kFetch, NumberOf(game));
  if (!reply || reply->body.size() != Current()->record.size()) return kMsFailed;
  std::ranges::copy(reply->body, static_cast<uint8_t*>(record));
  return kMsOk;
}

int selectMSgame(const MSTICKET* game) { return Ask(Kind::kSelect, NumberOf(game)).has_value(); }

int initializeMSchat(MsChatCallback onchat, int longest) {
  if (!Current() || longest < 0) return kMsFailed;
  Current()->longest_chat = longest;
  Current()->onchat = onchat;
  return kMsOk;
}

int sendMSchat(const void* data, int length) {
  if (length < 1 || length > int{kLongestBody}) return kMsFailed;
  return Ask(Kind::kChat, 0, Copy(data, length)).has_value();
}
