// What a finished match leaves in the league. Game thread.
#pragma once

// Writes the score of a league game into its row of the schedule, found by the home team and the
// game date, and heals the players who are due by that date. False, writing nothing, when the
// schedule has no such game.
bool GAME_SaveResults();

// After a match that was played to its end, or left before it: the box score tallied into
// MATCHSETUP and the controller slots, the users' and (in a league) the players' and teams' totals,
// and a league game's result.
void GAME_RecordMatch(bool finished);
