// A human player's profile, as read from a row of USERS and as sent to peers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/state/statistics.h"

constexpr int16_t kNoUser = -1;

struct SEUSER {
  int16_t USERID;
  char USERNAME[20];
  int8_t SKILLLEVEL, SHOTCTRL, MOVEMODE, ANALOGMODE;
  // The eight plays that he can call. A PLAYNUM of 0 lets the match choose within the set.
  uint8_t OFFPLAY[8], DEFPLAY[8], PLAYNUM[8];
  TeamTotals stats;
};
static_assert(sizeof(SEUSER) == 136 && offsetof(SEUSER, SKILLLEVEL) == 22);

// The profile of whoever holds a controller, with the totals of this game alone.
using ControllerSlot = SEUSER;
