#include "game/match/loop/slow_motion.h"

#include <utility>

#include "game/base/network_game.h"
#include "game/input/user_input.h"
#include "game/state/game_setup.h"

namespace {

constexpr MatchInput kActionBits = (MatchInput{1} << kActionCount) - 1;

}  // namespace

bool SlowMotion::Passes(MatchInput input[kMatchUsers]) {
  if (ticks > 0 && (skip = !skip)) {
    for (int user = 0; user < kMatchUsers; ++user) kept[user] |= input[user] & kActionBits;
    return true;
  }
  for (int user = 0; user < kMatchUsers; ++user) input[user] |= std::exchange(kept[user], 0);
  return false;
}

void SlowMotion::Follow() {
  const bool allowed = GAMESETUP.slowmo && !MP_IsActive() && GAMESETUP.mode != kModeMultiplayer;
  if (allowed && MATCH_DunkInFlight())
    ticks = kSlowMotionTicks;
  else if (ticks > 0)
    --ticks;
}
