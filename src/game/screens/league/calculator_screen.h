// The overlay on which the player writes a statistic of his own, over the fields of the box score.
#pragma once

void PLYRCALC_Enter();

// The formula as an expression over the box-score table, kept from one visit to the next. Empty
// until something has been typed.
const char* PLYRCALC_Expression();
