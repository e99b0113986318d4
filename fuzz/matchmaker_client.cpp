// The matchmaking client, as a hostile server answers it: each request and each poll of the client
// gets the next answer of the input, which the server stamps with the client's secret and serial
// number as a real one would. The client logs in as a host and as a player, searches, fetches,
// selects and chats.

#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/fuzz.h"
#include "fuzz/net_start.h"
#include "platform/sockets.h"
#include "qorvex/protocol.h"
#include "qorvex/qorvex.h"

namespace {

constexpr uint16_t kServerPort = kMsDefaultPort;
constexpr int kHeaderSize = 20;
constexpr uint32_t kPollKind = static_cast<uint32_t>(qorvex::Kind::kPoll);
constexpr uint32_t kNoKind = static_cast<uint32_t>(qorvex::Kind::kNo);

uint32_t WordAt(const uint8_t* bytes) {
  return uint32_t{bytes[0]} << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
}

void PutWord(std::vector<uint8_t>& bytes, uint32_t word) {
  for (const int shift : {24, 16, 8, 0}) bytes.push_back(word >> shift);
}

// An answer of the input is its kind, its value and its body: a byte, four bytes and the rest.
std::vector<uint8_t> Answer(FuzzBytes answer, uint32_t secret, uint32_t serial) {
  std::vector<uint8_t> bytes = {'Q', 'V', 'X', '1'};
  const uint32_t kind = answer.empty() ? kNoKind : answer[0];
  const uint32_t value = answer.size() >= 5 ? WordAt(&answer[1]) : 0;
  for (const uint32_t word : {kind, secret, serial, value}) PutWord(bytes, word);
  if (answer.size() > 5) bytes.insert(bytes.end(), answer.begin() + 5, answer.end());
  return bytes;
}

// Answers what comes to the server's port until told to stop; once the input runs out, with no.
void Serve(wsock::SOCKET socket, const std::vector<FuzzBytes>& answers, std::atomic<bool>& stop) {
  size_t next = 0;
  std::array<uint8_t, 512> request;
  while (!stop) {
    if (wsock::select(socket, 50) != 1) continue;
    wsock::SOCKADDR sender;
    const int length = wsock::recvfrom(socket, request, &sender);
    if (length < kHeaderSize) continue;
    const uint32_t kind = WordAt(&request[4]), secret = WordAt(&request[8]);
    // A poll names the last event handled; the next event has the number after it.
    const uint32_t serial = WordAt(&request[12]) + (kind == kPollKind);
    const FuzzBytes answer = next < answers.size() ? answers[next++] : FuzzBytes();
    wsock::sendto(socket, Answer(answer, secret, serial), sender);
  }
}

void UseClient() {
  static const std::array<uint32_t, 2> sizes = {8, 4}, words = {1, 0};
  MSLAYOUT layout = {.fixed_fields = 2,
                     .fixed_sizes = sizes.data(),
                     .first_fixed_words = words.data(),
                     .second_fixed_words = words.data()};
  std::array<uint8_t, 16> record = {'F', 'r', 'i', 'd', 'a', 'y', 0, 0, 1, 2, 3, 4};
  initializeMS(record.data(), &layout, record.size(), 4);
  initializeMSchat(
      [](const void* data, int length) {
        FUZZ_Touch({static_cast<const uint8_t*>(data), size_t(length)});
      },
      32);
  loginMShost([](const MSTICKET*, const void*) { return 1; });
  updateMSgame(record.data());
  loginMSPlayer();
  MSTICKET game = {};
  for (int search = 0; search < 6 && requestMSgame(&game, record.data()) == kMsOk; ++search) {
  }
  fetchMSgame(&game, record.data());
  selectMSgame(&game);
  sendMSchat("hello", 5);
}

}  // namespace

void FUZZ_Input(FuzzBytes input) {
  FUZZ_StartNetwork();
  platform::BecomeTestMachine(1);
  const wsock::SOCKET socket = wsock::socket(wsock::kFamilyIp, wsock::kDatagram);
  if (!wsock::bind(socket, wsock::IpSocketAddress(wsock::kAnyAddress, kServerPort)))
    __builtin_trap();
  const std::vector<FuzzBytes> answers = FUZZ_Datagrams(input);
  std::atomic<bool> stop = false;
  std::jthread server([&] { Serve(socket, answers, stop); });

  platform::BecomeTestMachine(2);
  if (connectMS("IP10.0.0.1") == kMsOk) UseClient();
  closeMS();
  stop = true;
  server.join();
  wsock::closesocket(socket);
}

// Yes to every request, one game found and fetched, a join and a chat among the events.
std::vector<std::vector<uint8_t>> FUZZ_Seeds() {
  const std::string yes(1, char(qorvex::Kind::kYes)),
      game = yes + std::string("\0\0\0\5", 4) + std::string("Friday\0\0\1\2\3\4", 12);
  const std::string join = char(qorvex::Kind::kJoin) + std::string("\0\0\0\7", 4) +
                           std::string(12, 'j'),
                    chat = char(qorvex::Kind::kChat) + std::string(4, '\0') + "hi";
  return {FUZZ_JoinDatagrams({yes, yes, join, yes, yes, chat, game, yes, game, yes, yes})};
}
