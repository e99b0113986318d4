// The line-ups that the substitution screen offers, built from the running match's rosters: the
// twelve roster slots of a side, the five on court first in the order centre, power forward,
// small forward, shooting guard, point guard. Window thread, while the match waits.
#pragma once

#include <cstdint>

#include "game/state/player.h"

enum LineupType : int {
  kLineupCurrent,
  kLineupThreePoint,
  kLineupFast,
  kLineupBigMen,
  kLineupFreeThrow,
  kLineupTwelfthMan,
  kLineupTypes,
};

// Whether the player in a side's roster slot may play, and how fresh he is: 0 to kEnergyFull, or
// one of the energies below 0 of an injured or fouled-out player.
int16_t SUBS_Status(int side, int slot);

// Each fills a whole line-up of twelve for the home side (home non-zero) or the away side. Only
// players who may play go on court, each once; the free-throw shooter of a free-throw stoppage
// keeps his place. With fewer than five who may play, a place keeps the man who stands there.
void SUBS_LineupThreePoint(int16_t* lineup, int home);
void SUBS_LineupFast(int16_t* lineup, int home);
void SUBS_LineupBigMen(int16_t* lineup, int home);
void SUBS_LineupFreeThrow(int16_t* lineup, int home);
void SUBS_LineupTwelfthMan(int16_t* lineup, int home);

// Orders the five on court of `lineup` by their positions, the taller first among equals, and
// appends the other slots in increasing order.
void SUBS_SortLineup(int16_t* lineup, SEPLAYER* const* players, int home);
