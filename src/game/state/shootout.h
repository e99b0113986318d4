// The racks of the three-point shoot-out, five balls on each.
#pragma once

#include <cstdint>

#include "game/state/actor.h"

constexpr int kShootoutRacks = 10;
constexpr int kRackBalls = 5;

struct SHOOTOUTRACK {
  int32_t pos[3];          // as an actor's
  int32_t angle;           // its turn, 10 bits
  ACTOR ball[kRackBalls];  // the last of them the special ball
};

inline SHOOTOUTRACK SHOOTOUTRACKS[kShootoutRacks];
