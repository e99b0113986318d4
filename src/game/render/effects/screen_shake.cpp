#include "game/render/effects/screen_shake.h"

#include "game/render/effects/crowd_random.h"
#include "game/render/frame/game_frame.h"
#include "game/state/match_globals.h"
#include "game/state/replay.h"

namespace {

constexpr int kReach = 15;

float Jump() { return static_cast<float>(static_cast<int>(RAND_Range(2 * kReach, 31)) - kReach); }

}  // namespace

bool SHAKE_ScreenOffset(float* x, float* y) {
  *x = *y = 0;
  if (MATCHGLOBALS.shake <= 0 || REPLAYDATA.transport != 0 || RENDER_IsBehindFrontEnd())
    return false;
  *x = Jump();
  *y = Jump();
  return true;
}
