// The game's packets as the client link hands them to the handler: the input's first byte picks
// this machine's part, the host (odd) or the machine that joined (even), and the rest is a
// sequence of packets, each a length byte and its bytes. A packet that the handler gives back to
// be offered again is offered once more, as the link would. This machine's link takes nothing, so
// what the handler sends is lost and the host's echoes fail.

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz.h"
#include "fuzz/net_start.h"
#include "game/base/network_game.h"
#include "game/net/packets.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "vaun/file/packing/pack.h"

namespace {

enum MpState : int { kNone = 0, kHost = 1, kGuest = 2 };
std::atomic<int> g_state = kNone;

int State() { return g_state; }

template <typename Record>
std::string Packet(const Record& record, size_t length = sizeof(Record)) {
  return {reinterpret_cast<const char*>(&record), length};
}

// A block as its sender sends it: its start, its chunks, packed when it is more than one, and its
// end.
void AddBlock(std::vector<std::string>& packets, uint32_t id, std::vector<uint8_t> block) {
  std::vector<uint8_t> wire(PACK_bound(block.size()));
  if (block.size() > kBlockChunkBytes)
    wire.resize(std::max<size_t>(PACK_compress(block, wire), block.size()));
  else
    wire = block;
  packets.push_back(Packet(MPPKT_BLOCK{MPPACKETTYPE_BLOCKSTART, {}, id, uint32_t(block.size())}));
  for (size_t sent = 0; sent < block.size(); sent += kBlockChunkBytes) {
    MPPKT_BLOCKDATA chunk = {MPPACKETTYPE_BLOCKDATA, {}, id, 0, {}};
    std::memcpy(chunk.data, wire.data() + std::min(sent, wire.size()),
                std::min<size_t>(kBlockChunkBytes, wire.size() - std::min(sent, wire.size())));
    packets.push_back(Packet(chunk));
  }
  packets.push_back(Packet(MPPKT_BLOCK{MPPACKETTYPE_BLOCKEND, {}, id, 0}, 8));
}

std::vector<uint8_t> Seed(uint8_t part, const std::vector<std::string>& packets) {
  std::vector<uint8_t> bytes = {part};
  const std::vector<uint8_t> joined = FUZZ_JoinDatagrams(packets);
  bytes.insert(bytes.end(), joined.begin(), joined.end());
  return bytes;
}

}  // namespace

void FUZZ_Input(FuzzBytes input) {
  static const bool started = [] {
    MP_NetworkCalls().session_state = State;
    MP_SetReach(true);
    return true;
  }();
  (void)started;
  if (input.empty()) return;
  GAMESETUP = {};
  MATCHSETUP = {};
  g_state = input[0] & 1 ? kHost : kGuest;
  for (const FuzzBytes packet : FUZZ_Datagrams(input.subspan(1))) {
    const int length = static_cast<int>(packet.size());
    if (!MPPKT_Handle(packet.data(), length)) MPPKT_Handle(packet.data(), length);
  }
  // Block senders that the packets started end once the game is no longer active.
  g_state = kNone;
  MPPKT_Reset();
}

// For each part: an option, a line-up, the other side's controllers as a block, a ready, a chat,
// a status request and reply, inputs and a sync, a history request and an acknowledgement.
std::vector<std::vector<uint8_t>> FUZZ_Seeds() {
  std::vector<std::string> packets = {
      Packet(MPPKT_OPTION{MPPACKETTYPE_OPTION, 0, 3, 1, 4}),
      Packet(MPPKT_LINEUP{MPPACKETTYPE_LINEUP, {}, {}}),
      Packet(MPPKT_READY{MPPACKETTYPE_READY, {}, 0, 1}),
      Packet(MPPKT_CHAT{MPPACKETTYPE_CHAT, "Vell", "good game"}),
      std::string(1, char(MPPACKETTYPE_STATUSREQUEST)),
      Packet(MPPKT_STATUSREPLY{MPPACKETTYPE_STATUSREPLY, {}, {1, 0, 2, 2}}),
      Packet(MPPKT_INPUTSYNC{MPPACKETTYPE_INPUTSYNC, {}, {1, 2, 3, 4}, 0, 7, 100}),
      Packet(MPPKT_INPUTSYNC{MPPACKETTYPE_INPUT | 0x40, {}, {5, 6, 7, 8}, 1, 0, 0}, 20),
      Packet(MPPKT_WORD{MPPACKETTYPE_SYNC, {}, 1}),
      Packet(MPPKT_WORD{MPPACKETTYPE_HISTORYREQUEST, {}, 0}),
      Packet(MPPKT_WORD{MPPACKETTYPE_ACK, {}, 50}),
  };
  AddBlock(packets, kBlockControllers, std::vector<uint8_t>(kControllersBlockBytes, 0));
  AddBlock(packets, kBlockConnect, std::vector<uint8_t>(kRemoteConnectBlockBytes, 1));
  return {Seed(1, packets), Seed(0, packets)};
}
