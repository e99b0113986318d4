// The first two packets on a link: the client's request to join, and the host's reply.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "vaun/net/gather/records.h"

// The request is this byte and three terminated texts: password, name and info.
constexpr uint8_t kJoinRequestLead = 0xFF;
// The reply is this byte and a JoinReply.
constexpr uint8_t kJoinReplyLead = 0xFE;

enum JoinReply : uint8_t { kReplyAccepted = 1, kReplyRefused = 2 };

// The texts lie in the packet. One that is missing or not terminated there is absent.
struct JoinRequest {
  std::optional<std::string_view> password;
  std::optional<std::string_view> name;
  std::optional<std::string_view> info;
};

std::string BuildJoinRequest(std::string_view password, const NETPLAYER& player);
// Nothing when the packet is no request.
std::optional<JoinRequest> ParseJoinRequest(std::span<const uint8_t> packet);
