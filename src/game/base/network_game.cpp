#include "game/base/network_game.h"

#include <atomic>

namespace {

std::atomic<bool> reached;
NetworkGameCalls calls;

int State() {
  if (!reached) return 0;
  const auto state = std::atomic_ref(calls.session_state).load();
  return state ? state() : 0;
}

}  // namespace

NetworkGameCalls& MP_NetworkCalls() { return calls; }

void MP_SetReach(bool on) { reached = on; }
bool MP_IsReached() { return reached; }

bool MP_IsActive() {
  const int state = State();
  return state == 1 || state == 2;
}
bool MP_IsHost() { return State() == 1; }
bool MP_IsClient() { return State() == 2; }
