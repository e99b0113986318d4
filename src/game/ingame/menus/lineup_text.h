// Texts that the line-up screens show of a player. Window thread.
#pragma once

#include "game/state/player.h"

namespace menus {

// The text key of a position's abbreviation, 0 centre to 4 point guard; "" for any other.
const char* PositionKey(int position);

// The initial and surname. The text lasts until the next call.
const char* ShortName(const SEPLAYER& player);

}  // namespace menus
