// The box score of a match: a line for every player of both rosters, by period and for the game.
#pragma once

#include <cstdint>

#include "game/state/match_setup.h"

// The box-score codes, in this order wherever a line is listed.
enum StatCode : int {
  kStatPoints,          // in a one-on-one game field goals made plus three-pointers made
  kStatFieldGoalsMade,  // three-pointers included
  kStatFieldGoalsAttempted,
  kStatThreesMade,
  kStatThreesAttempted,
  kStatFreeThrowsMade,
  kStatFreeThrowsAttempted,
  kStatRebounds,
  kStatOffensiveRebounds,
  kStatDefensiveRebounds,
  kStatBlocks,
  kStatSteals,
  kStatAssists,
  kStatTurnovers,
  kStatFouls,
  kStatTwosMade,
  kStatTwosAttempted,
  kStatCodes
};
// The code that STAT_TeamTotals takes for the team record's own foul count.
constexpr int kStatTeamFouls = 100;

// Blocks 0-3 are the quarters, 4 the overtimes together, 5 the whole game.
constexpr int kBoxScorePeriods = 5;
constexpr int kBoxScoreGame = 5;
constexpr int kBoxScoreBlocks = 6;

// STATLINE::energy below 0.
constexpr int16_t kEnergyFull = 16383;
constexpr int16_t kEnergyInjured = -1;
constexpr int16_t kEnergyInjuredBadly = -2;
constexpr int16_t kEnergyFouledOut = -3;

struct STATLINE {
  int16_t energy;                    // 0 to kEnergyFull; below 0 he cannot play
  int16_t minutes[kBoxScoreBlocks];  // whole minutes played, as GAME_TallyMinutes leaves them
  int16_t value[kBoxScoreBlocks][kStatCodes];
  int32_t ticks[kBoxScoreBlocks];  // time on court, in match ticks
  int16_t started;                 // in the starting five
  int16_t injury;                  // the injury type the game gave him, 0 none
  int16_t plusminus;
};

// Home slots 0-11 by roster index, then the away side's 12-23.
constexpr int kStatLines = 2 * kMatchRosterSize;
inline STATLINE BOXSCORE[kStatLines];
