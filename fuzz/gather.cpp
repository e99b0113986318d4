// The gathering's commands, as a host and a guest that is in no game receive them from a stranger
// on the network: each datagram of the input goes to the method set as the socket would hand it
// over.

#include <string>
#include <string_view>

#include "fuzz/fuzz.h"
#include "fuzz/net_start.h"
#include "vaun/net/gather/gathering.h"

namespace {

// A host with room for three, which admits anybody but "cheat", and a guest that has joined
// nothing. Made once, since hosting opens sockets.
struct Gatherings {
  Gatherings() {
    FUZZ_StartNetwork();
    platform::BecomeTestMachine(1);
    if (!initnetgame(&host, nullptr, &kFuzzGame, UDP_register(nullptr), kFuzzPort, "host", "info"))
      __builtin_trap();
    NETGAMEDESC game = {"Friday night", {1, 2, 3, 4}, {5, 0x0106}, {7, 0x08090A0B}, 3};
    if (!hostnetgame(&host, &game, "swish", [](NETGATHER*, const NETPLAYER* player, int, int) {
          return int{std::string_view(player->name) != "cheat"};
        }))
      __builtin_trap();
    platform::BecomeTestMachine(2);
    if (!initnetgame(&guest, nullptr, &kFuzzGame, UDP_register(nullptr), kFuzzPort, "ann", "info"))
      __builtin_trap();
  }

  NETGATHER host, guest;
};

void Deliver(NETGATHER* gathering, const NETADDR& sender, FuzzBytes datagram) {
  if (datagram.empty()) return;
  ScopedLock lock(CONNLOCK());
  bool welcome = true;
  gathering->methods->receive(gathering, &sender, datagram[0], datagram.subspan(1), &welcome);
}

}  // namespace

void FUZZ_Input(FuzzBytes input) {
  static Gatherings gatherings;
  for (const FuzzBytes datagram : FUZZ_Datagrams(input)) {
    Deliver(&gatherings.host, FUZZ_MachineAddress(7), datagram);
    Deliver(&gatherings.guest, FUZZ_MachineAddress(1), datagram);
  }
}

// A stranger searches, joins, asks for the players, pings, talks and asks for a link.
std::vector<std::vector<uint8_t>> FUZZ_Seeds() {
  using namespace std::string_literals;
  const std::string host = FUZZ_AddressBytes(1), asked = "\0\0\0\3"s + host;
  std::string join = "j\0\0\1\2"s + host + "swish" + std::string(11, '\0') + FUZZ_AddressBytes(7) +
                     "ann" + std::string(73, '\0');
  return {FUZZ_JoinDatagrams({"wVOGAME:f74576ca.014d11d2.b00000c0.4f967ea8\0"s, join,
                              "g" + asked + "\0\0\0\0"s, "g" + asked + "\0\0\0\1"s, "*", "<boo",
                              "q", "!", "r\0\0\0\4"s, "b\0\0\0\0"s + host, "K"})};
}
