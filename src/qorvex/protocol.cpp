#include "qorvex/protocol.h"

#include <array>
#include <charconv>

#include "qorvex/qorvex.h"

namespace qorvex {
namespace {

constexpr WORD kSocketsVersion = 0x0101;
constexpr uint32_t kMagic = 0x51565831;  // "QVX1"
constexpr int kHeaderSize = 20;

std::vector<uint8_t> Encode(const Message& message) {
  std::vector<uint8_t> bytes;
  const auto kind = static_cast<uint32_t>(message.kind);
  for (const uint32_t word : {kMagic, kind, message.secret, message.serial, message.value}) {
    for (const int shift : {24, 16, 8, 0}) bytes.push_back(word >> shift);
  }
  bytes.insert(bytes.end(), message.body.begin(), message.body.end());
  return bytes;
}

std::optional<Message> Decode(std::span<const uint8_t> bytes) {
  const auto word = [&](int index) {
    uint32_t value = 0;
    for (const uint8_t byte : bytes.subspan(4 * index, 4)) value = value << 8 | byte;
    return value;
  };
  if (bytes.size() < kHeaderSize || word(0) != kMagic) return std::nullopt;
  return Message{
      Kind{word(1)}, word(2), word(3), word(4), {bytes.begin() + kHeaderSize, bytes.end()}};
}

}  // namespace

Channel::Channel(uint32_t address, uint16_t port) {
  wsock::WSADATA data;
  wsock::WSAStartup(kSocketsVersion, &data);
  socket_ = wsock::socket(wsock::kFamilyIp, wsock::kDatagram);
  bound_ = socket_ && wsock::bind(socket_, wsock::IpSocketAddress(address, port));
}

Channel::~Channel() {
  if (socket_) wsock::closesocket(socket_);
  wsock::WSACleanup();
}

void Channel::Send(const Message& message, const wsock::SOCKADDR& to) const {
  wsock::sendto(socket_, Encode(message), to);
}

std::optional<Message> Channel::Receive(DWORD milliseconds, wsock::SOCKADDR* sender) const {
  if (wsock::select(socket_, milliseconds) != 1) return std::nullopt;
  std::array<uint8_t, kHeaderSize + kLongestBody> buffer;
  const int length = wsock::recvfrom(socket_, buffer, sender);
  return length > 0 ? Decode(std::span(buffer).first(length)) : std::nullopt;
}

void Channel::Shut() const { wsock::shutdown(socket_); }

std::optional<Endpoint> LookUp(std::string_view text) {
  const size_t colon = text.find(':');
  uint16_t port = kMsDefaultPort;
  if (colon != text.npos) {
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data() + colon + 1, end, port);
    if (error != std::errc{} || stop != end) return std::nullopt;
  }
  const std::string host(text.substr(0, colon));
  auto address = wsock::inet_addr(host.c_str());
  if (!address) address = wsock::gethostbyname(host.c_str());
  if (!address) return std::nullopt;
  return Endpoint{*address, port};
}

}  // namespace qorvex
