// Line-up choices of the match. Any thread that holds the roster.
#pragma once

#include "game/state/player.h"

// The bench player (slot 5 to count - 1) who best fills position `position` (0 centre to 4 point
// guard): the earlier slot, and one who plays the position or a near one. -1 with fewer than six
// players. Whether he is fit to play is the caller's to check.
int LINEUP_FindReplacement(const SEPLAYER* players, int count, int position);
