#include "game/base/network_game.h"

#include <atomic>

namespace {

std::atomic<bool> reached;
std::atomic<int32_t> draw_counter;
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

void MP_ClearCounter() { draw_counter = 0; }
int MP_GetCounter() { return draw_counter; }
void MP_SetCounter(int count) { draw_counter = count; }
void MP_IncCounter() { ++draw_counter; }
