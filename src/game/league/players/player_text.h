// A player as the screens show him: statistics, looks and ratings by index, each with its header.
// A buffer takes at most length - 1 characters, and may be null. An unknown index is fatal.
#pragma once

#include "game/league/player_value.h"
#include "game/league/tables/stat_text.h"
#include "game/state/player.h"

// The counters are those of the level that the record was read at.
enum PlayerStat {
  kStatId,
  kStatFirstName,
  kStatLastName,
  kStatNickname,
  kStatFullName,
  kStatLastCommaFirst,
  kStatInitialAndName,
  kStatLastCommaInitial,
  kStatBirthDate,
  kStatBirthPlace,
  kStatSchool,
  kStatJersey,
  kStatHeight,
  kStatWeight,
  kStatYearsPro,
  kStatHand,
  kStatPosition,
  kStatPositionAbbrev,
  kStatTeam,
  kStatDraftYear,
  kStatDraftedBy,
  kStatDraftPlace,
  kStatInjury,
  kStatInjuryDate,
  kStatRecoveryDate,
  kStatClass,
  kStatSalary,
  kStatYearsSigned,
  kStatYearsRemaining,
  kStatGamesStarted,
  kStatGames,
  kStatMinutes,
  kStatFieldGoals = 32,  // this and the next two are followed by attempts, made and average
  kStatFreeThrows = 36,
  kStatThreePointers = 40,
  kStatPoints = 44,
  kStatPointsPerGame,
  kStatOffensiveRebounds,
  kStatOffensiveReboundsPerGame,
  kStatDefensiveRebounds,
  kStatDefensiveReboundsPerGame,
  kStatRebounds,
  kStatFouls,
  kStatEjections,
  kStatAssists,
  kStatAssistsPerGame,
  kStatSteals,
  kStatStealsPerGame,
  kStatBlocks,
  kStatBlocksPerGame,
  kStatTurnovers,
  kStatTurnoversPerGame,
  kStatMinutesPerGame,
  kStatReboundsPerGame,
  kStatFoulsPerGame,
  kPlayerStatCount,
};

constexpr int kPlayerLookCount = 17;
constexpr int kOverallRating = PlayerRatings::kCount;  // the index after the ratings

// With a buffer, the school fills the record's school part and moves SCHOOLS; the team moves TEAMS.
league::StatValue se_playr_text(int stat, SEPLAYER* player, char* buffer, int length);
const char* se_playr_header(int stat);

void se_playr_look_text(int look, const SEPLAYER* player, char* buffer, int length);
const char* se_playr_look_header(int look);

// Both answer the rating as it is stored, and show it on a scale from 50.
int se_playr_rating(int rating, const SEPLAYER* player, char* buffer, int length);
int se_playr_injured_rating(int rating, const SEPLAYER* player, char* buffer, int length);
const char* se_playr_rating_header(int rating);

// In years of 365 days.
int se_playr_age(const char* date, const SEPLAYER* player);
int se_playr_scoring_rating(const SEPLAYER* player);
// Stores every player's value and overall rating anew. Clears the filter.
void se_playr_recalc_values();
