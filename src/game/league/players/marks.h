// Passes over all the players that set a flag or a counter.
#pragma once

// Zeroes the points towards each award whose argument is not 0.
void se_playr_clear_awards(int weekly, int monthly, int allstar);
// Makes free agents of those whose team is neither in the league nor of all-stars. Goes to the top.
void se_playr_fix_orphans();

// Leaves the created players in view, by team, and sets SCRATCH1 of those who take part in the
// current mode.
void se_playr_mark_created();
// Copy the flag from each player's team; free agents always take part. Both clear the filter.
void se_playr_mark_inseason();
void se_playr_mark_inplayoff();
