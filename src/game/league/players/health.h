// What an injury does to a player, and how it ends.
#pragma once

#include "game/state/player.h"

// Adds his injury's penalties to the ratings of the record, not of the table. Returns `player`.
SEPLAYER* se_playr_apply_injury(SEPLAYER* player);

// Heals those who are due by `date`, each with an item of news; or, for a null date, everybody and
// silently. Does nothing if `skip`.
void se_playr_recover_injuries(const char* date, int skip);

namespace league {

// All zero for an unknown injury.
Ratings<int16_t> InjuryPenalties(int16_t injury_id);

inline bool IsOutOfAction(const SEPLAYER& player) {
  return player.INJURYID > 0 && !player.ISPLAYABLE;
}

}  // namespace league
