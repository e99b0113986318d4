// The bar of lit segments that shows a player's energy in a table's cell. Under FELOCK, into the
// current window.
#pragma once

#include <cstdint>

// `value` from 0 to kEnergyFull lights so many of `segments`, from red at the left to green. The
// segments share the width, less one pixel, in whole pixels; a cell too narrow for one pixel a
// segment shows the empty bar.
void SUBS_DrawEnergyBar(int x, int y, int width, int height, int segments, int value);

// What the cell says in place of the bar of a player who may not play: the text key of a
// fouled-out or an injured player, or null for one who may play.
const char* SUBS_StatusKey(int value);
