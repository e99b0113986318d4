#include "vaun/net/manager/handshake.h"

#include "platform/text.h"

namespace {

// A text that fills its field loses its last character to the terminator.
std::string_view TextOf(std::span<const char> field) {
  return platform::FieldText(field.first(field.size() - 1));
}

}  // namespace

std::string BuildJoinRequest(std::string_view password, const NETPLAYER& player) {
  std::string packet(1, kJoinRequestLead);
  for (const std::string_view text : {password, TextOf(player.name), TextOf(player.info)})
    packet.append(text).push_back('\0');
  return packet;
}

std::optional<JoinRequest> ParseJoinRequest(std::span<const uint8_t> packet) {
  if (packet.empty() || packet[0] != kJoinRequestLead) return std::nullopt;
  std::string_view rest(reinterpret_cast<const char*>(packet.data()) + 1, packet.size() - 1);
  const auto next_text = [&]() -> std::optional<std::string_view> {
    const size_t end = rest.find('\0');
    if (end == rest.npos) return std::nullopt;
    const std::string_view text = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    return text;
  };
  return JoinRequest{next_text(), next_text(), next_text()};
}
