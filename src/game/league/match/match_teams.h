// From the league's tables to a match. Both calls move the cursors of the tables.
#pragma once

#include <cstdint>

// Fills the teams, players, uniforms and arena of MATCHSETUP for the kind of match that GAMESETUP
// names. An unknown team or player is fatal. Does nothing for a guest in a network game.
void se_load_match_teams(int16_t home_team, int16_t away_team);

// Fills the blocks of CommentaryStatBlocks for the players of MATCHSETUP. Leaves the players sorted
// at their season level.
void se_load_match_stats();
