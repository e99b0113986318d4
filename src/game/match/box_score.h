// The box score of the running match: its figures for the screens, and the tally that hands them
// to the league. Lines 0-11 are the home side's roster, 12-23 the away side's. Game thread, or
// under FELOCK from a screen over the match.
#pragma once

#include <cstdint>

#include "game/state/player.h"

// A box-score code's value on a line; block 0-3 a quarter, 4 the overtimes, 5 the game. 0 for a
// line, block or code out of range.
int STAT_GetPlayerValue(int code, int block, int line);

// Sums one or two codes over a side's roster (side 0 home, any other away; a block outside 0-4 is
// the whole game). kStatTeamFouls gives the team record's fouls of this period. A second code of
// -1, or a null second sum, sums one.
void STAT_TeamTotals(int side, int block, int code1, int* sum1, int code2, int* sum2);

// Sums a code over a side's roster (side 0 home, 5 away) in a block. Code 18 stands for field
// goals made, as the viewers that count this game's shots ask for it.
int STAT_SideSum(int side, int block, int code);

// Turns each player's time on court into whole minutes, block by block. A side's minutes add up
// to its time on court, so the larger remainders round up. Runs any number of times.
void GAME_TallyMinutes();

// The team totals alone of GAME_TallyBoxScores, with the minutes: the players' rows keep their
// figures of the season, which the captions of a match show.
void GAME_TallyTeams();

// Writes the game's figures into MATCHSETUP for the league: each counted player's counters,
// games, ejections, starts and a new injury (INJURYID -t); each side's team totals with the win
// or loss. Runs any number of times with one result.
void GAME_TallyBoxScores();

// One player's figures of this game as the tally writes them, into a copy of his row: box-score
// line 0-23, the roster's order.
void GAME_TallyPlayer(int line, SEPLAYER* player);

// Copies each controller user's figures of this match into his controller slot, GAMES 1; a slot
// on no side gets no win or loss; with `record_result` the final score gives one.
void CTRLSLOT_TakeMatchStats(bool record_result);
