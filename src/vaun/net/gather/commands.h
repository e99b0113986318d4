// The gathering's datagrams, as they are on the wire.
#pragma once

#include <cstring>
#include <optional>
#include <span>

#include "vaun/core/algorithms/bytes.h"
#include "vaun/net/gather/records.h"
#include "vaun/net/provider/provider.h"

// Those without a remark have no payload.
enum GatherCommand : uint8_t {
  kCommandWhoHosts = kWhoHostsPacket,  // the terminated game id
  kCommandDescribe = 'r',              // a DescriptionPacket with nothing but its number
  kCommandDescription = 'd',           // DescriptionPacket
  kCommandJoin = 'j',                  // JoinPacket
  kCommandJoinAnswer = 'a',            // JoinAnswerPacket
  kCommandGetPlayer = 'g',             // SlotPacket
  kCommandPlayer = 'p',                // PlayerPacket
  kCommandNoPlayer = '?',              // SlotPacket
  kCommandBye = 'b',                   // ByePacket
  kCommandKill = 'K',
  kCommandPing = '*',
  kCommandLinkData = '=',  // one packet of a layer
  kCommandLinkRequest = 'q',
  kCommandLinkRefusal = '!',
  kCommandMessage = '<',  // the user's bytes
};

template <typename Number>
class BigEndian {
 public:
  BigEndian() = default;
  BigEndian(Number value) { BYTES_putbe(bytes_, value, sizeof bytes_); }
  operator Number() const { return BYTES_getbe(bytes_, sizeof bytes_); }

 private:
  uint8_t bytes_[sizeof(Number)];
};

constexpr int kPasswordSize = 16;
constexpr int kHostSlot = -1;

struct DescriptionPacket {
  BigEndian<uint32_t> request;  // 0 in the answer to a search
  NETADDR host;
  BigEndian<uint32_t> guid1;
  BigEndian<uint16_t> guid2;
  BigEndian<uint16_t> guid3;
  uint8_t guid4[8];
  char name[32];
  uint8_t values8[4];
  BigEndian<uint16_t> values16[2];
  BigEndian<uint32_t> values32[2];
  BigEndian<uint32_t> max_players;
  uint8_t reserved1[16];
  BigEndian<uint32_t> slot_mask;
  uint8_t reserved2[60];
};
static_assert(sizeof(DescriptionPacket) == 172 && offsetof(DescriptionPacket, name) == 40 &&
              offsetof(DescriptionPacket, slot_mask) == 108);

struct JoinPacket {
  BigEndian<uint32_t> request;
  NETADDR host;                  // as the joiner knows it
  char password[kPasswordSize];  // not terminated when full
  NETPLAYER player;
  uint8_t reserved[4];
};
static_assert(sizeof(JoinPacket) == 136 && offsetof(JoinPacket, player) == 40);

struct JoinAnswerPacket {
  BigEndian<uint32_t> request;
  NETADDR host;
  BigEndian<int32_t> result;
  BigEndian<int32_t> slot;
};
static_assert(sizeof(JoinAnswerPacket) == 32);

struct SlotPacket {
  BigEndian<uint32_t> request;
  NETADDR host;
  BigEndian<int32_t> slot;
};
static_assert(sizeof(SlotPacket) == 28);

struct PlayerPacket {
  SlotPacket asked;
  NETPLAYER player;
};
static_assert(sizeof(PlayerPacket) == 120);

struct ByePacket {
  uint8_t sequence[4];  // little-endian; nobody reads it
  NETADDR server;
};
static_assert(sizeof(ByePacket) == 24);

template <typename Packet>
std::span<const uint8_t> BytesOf(const Packet& packet) {
  return {reinterpret_cast<const uint8_t*>(&packet), sizeof packet};
}

// Nothing unless the payload has the packet's very size.
template <typename Packet>
std::optional<Packet> ReadPacket(std::span<const uint8_t> payload) {
  if (payload.size() != sizeof(Packet)) return std::nullopt;
  Packet packet;
  std::memcpy(&packet, payload.data(), sizeof packet);
  return packet;
}

inline bool HasTerminatedTexts(const NETPLAYER& player) {
  return std::memchr(player.name, 0, sizeof player.name) &&
         std::memchr(player.info, 0, sizeof player.info);
}

inline bool IsFarewell(uint8_t command, std::span<const uint8_t> payload) {
  return command == kCommandBye ? payload.size() == sizeof(ByePacket)
                                : command == kCommandKill && payload.empty();
}
