// The connection manager's handshake: a joiner's request as the host reads it, with the texts that
// it copies into the player's record.

#include <string>

#include "fuzz/fuzz.h"
#include "platform/text.h"
#include "vaun/net/manager/handshake.h"

void FUZZ_Input(FuzzBytes input) {
  const std::optional<JoinRequest> request = ParseJoinRequest(input);
  if (!request) return;
  NETPLAYER player = {};
  for (const std::optional<std::string_view>& text :
       {request->password, request->name, request->info}) {
    if (!text) continue;
    // Each lies in the packet.
    if (text->data() < reinterpret_cast<const char*>(input.data()) ||
        text->data() + text->size() > reinterpret_cast<const char*>(input.data() + input.size()))
      __builtin_trap();
    FUZZ_Touch({reinterpret_cast<const uint8_t*>(text->data()), text->size()});
  }
  if (request->name) platform::CopyText(player.name, *request->name);
  if (request->info) platform::CopyText(player.info, *request->info);
}

std::vector<std::vector<uint8_t>> FUZZ_Seeds() {
  NETPLAYER player = {};
  platform::CopyText(player.name, "ann");
  platform::CopyText(player.info, "guard");
  const std::string request = BuildJoinRequest("swish", player);
  return {{request.begin(), request.end()}};
}
