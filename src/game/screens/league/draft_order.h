// The order of a draft without a lottery: random at first, then shuffled or changed by hand, and
// written to the league's pick list when the player confirms it.
#pragma once

#include <span>

void DRAFTORD_Enter();

// Place p of the order holds a league index. With fewer than two teams there is nothing to shuffle.
void DRAFTORD_Shuffle(std::span<int> order);
