// The slow-motion option: a dunk plays at half pace, from its release until a little after it has
// gone through. Only the pace of the loop changes, never the match. Game thread.
#pragma once

#include "game/match/simulation.h"

constexpr int kSlowMotionTicks = 75;  // ticks of play in slow motion after the dunk's flight

// Every second tick of the clock passes unplayed. The controllers' words of those ticks are still
// taken, so no lag builds up behind the dunk, and their buttons are kept for the next tick played,
// so no press is lost.
struct SlowMotion {
  int ticks = 0;  // of play left in slow motion
  bool skip = false;
  MatchInput kept[kMatchUsers] = {};

  // Whether this tick of the clock passes unplayed; a tick played takes the buttons kept.
  bool Passes(MatchInput input[kMatchUsers]);
  // After each tick played: a dunk in flight starts slow motion when the option is on, outside a
  // network game, whose two machines must keep the same pace.
  void Follow();
};
