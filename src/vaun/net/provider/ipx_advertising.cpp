// How IPX games are found: a searcher broadcasts a query to socket number 1106, where every host
// listens and answers with the address of its game socket.

#include <array>
#include <cstddef>
#include <cstring>
#include <mutex>

#include "platform/clock.h"
#include "platform/text.h"
#include "vaun/core/threads/thread.h"
#include "vaun/net/provider/ipx.h"
#include "vaun/net/provider/ipx_address.h"
#include "vaun/net/provider/socket_core.h"

namespace {

constexpr uint16_t kAdvertisingSocket = 1106;
constexpr DWORD kFirstBroadcastMs = 4;
constexpr DWORD kBroadcastPeriodMs = 60'000;

using Word = std::array<uint8_t, 2>;
constexpr Word MakeWord(uint16_t value) { return {uint8_t(value >> 8), uint8_t(value)}; }

constexpr Word kQueryMessage = MakeWord(1);
constexpr Word kAdvertisementMessage = MakeWord(2);
constexpr Word kGameService = MakeWord(0x08BE);
constexpr Word kAnyService = MakeWord(0xFFFF);
constexpr Word kAdvertising = MakeWord(1);
constexpr Word kWithdrawn = MakeWord(16);

struct Query {
  Word message = kQueryMessage;
  Word service = kGameService;
};
static_assert(sizeof(Query) == 4);

struct GameRecord {
  Word service = kGameService;
  char gameid[kGameIdSize] = {};  // no terminator when full
  uint8_t address[kIpxAddressSize] = {};
  Word state = kAdvertising;
};
static_assert(sizeof(GameRecord) == 64 && offsetof(GameRecord, address) == 50);

struct Advertisement {
  Word message = kAdvertisementMessage;
  GameRecord game;
};
static_assert(sizeof(Advertisement) == 66);

template <typename Message>
bool Transmit(wsock::SOCKET handle, const Message& message, const wsock::SOCKADDR& to) {
  return SOCK_sendraw(handle, {reinterpret_cast<const uint8_t*>(&message), sizeof message}, to);
}

// The mutex guards starting and stopping. While the thread runs, the advertisement is its own.
struct Listener {
  std::mutex mutex;
  wsock::SOCKET handle = nullptr;
  Advertisement advertisement;
  THREADREC thread = {};
} listener;

void AnswerQuery() {
  Query query;
  wsock::SOCKADDR sender;
  const std::span buffer(reinterpret_cast<uint8_t*>(&query), sizeof query);
  if (wsock::recvfrom(listener.handle, buffer, &sender) != sizeof query) return;
  if (query.message == kQueryMessage &&
      (query.service == kGameService || query.service == kAnyService))
    Transmit(listener.handle, listener.advertisement, sender);
}

void Broadcast() {
  Transmit(listener.handle, listener.advertisement,
           IpxToSystem(IpxAddress(kIpxOwn, kIpxEvery, kAdvertisingSocket)));
}

// Until the socket is shut down, which leaves it able to send the withdrawal.
void Listen() {
  DWORD due = GetTickCount() + kFirstBroadcastMs;
  const auto time_left = [&] { return std::max<int32_t>(due - GetTickCount(), 0); };
  bool announced = false;
  for (int ready; (ready = wsock::select(listener.handle, time_left())) != wsock::kSocketError;) {
    if (ready) AnswerQuery();
    if (time_left() > 0) continue;
    Broadcast();
    announced = true;
    due = GetTickCount() + kBroadcastPeriodMs;
  }
  listener.advertisement.game.state = kWithdrawn;
  if (announced) Broadcast();
}

Advertisement AdvertisementOf(NETSOCKET* socket, std::string_view gameid) {
  Advertisement advertisement;
  gameid.copy(advertisement.game.gameid, kGameIdSize);
  NETADDR own;
  SOCK_ownaddr(socket, &own);
  std::copy_n(own.bytes, kIpxAddressSize, advertisement.game.address);
  return advertisement;
}

void CloseListenerSocket() {
  wsock::closesocket(listener.handle);
  listener.handle = nullptr;
}

}  // namespace

int IPX_advertise(NETSOCKET* socket, const char* gameid) {
  std::scoped_lock lock(listener.mutex);
  if (listener.handle) return 1;
  listener.handle = NewIpxSocket(true);
  listener.advertisement = AdvertisementOf(socket, gameid);
  if (wsock::bind(listener.handle, IpxToSystem(IpxAddress(kIpxOwn, kIpxOwn, kAdvertisingSocket))) &&
      THREAD_create(Listen, 0, kPriorityAboveNormal, &listener.thread))
    return 1;
  CloseListenerSocket();
  return 0;
}

int IPX_stopadvertise(NETSOCKET*) {
  std::scoped_lock lock(listener.mutex);
  if (!listener.handle) return 1;
  wsock::shutdown(listener.handle);
  THREAD_wait(&listener.thread, 0);
  CloseListenerSocket();
  return 1;
}

int IPX_enumerate(NETSOCKET* socket, const char* gameid) {
  SOCK_setenumid(socket, gameid);
  return Transmit(SOCK_handle(socket), Query{},
                  IpxToSystem(IpxAddress(kIpxEvery, kIpxEvery, kAdvertisingSocket)));
}

int IPX_stopenumerate(NETSOCKET* socket) {
  SOCK_setenumid(socket, "");
  return 1;
}

bool IPX_claimadvertisement(NETSOCKET* socket, const NETADDR& sender,
                            std::span<const uint8_t> datagram) {
  if (IpxSocketNumber(sender) != kAdvertisingSocket || datagram.size() < sizeof(Word) ||
      !std::ranges::equal(datagram.first(sizeof(Word)), kAdvertisementMessage))
    return false;
  const std::string wanted = SOCK_enumid(socket);
  if (wanted.empty()) return false;

  for (auto records = datagram.subspan(sizeof(Word)); records.size() >= sizeof(GameRecord);
       records = records.subspan(sizeof(GameRecord))) {
    GameRecord game;
    std::memcpy(&game, records.data(), sizeof game);
    if (game.service != kGameService || platform::FieldText(game.gameid) != wanted) continue;
    const NETADDR host = IpxAddressAt(game.address);
    SOCK_askwhohosts(socket, &host, wanted.c_str());
  }
  return true;
}
