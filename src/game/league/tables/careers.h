// CAREER and TMCAREER: a row for each past season of a player, and of a team. Their stat levels are
// the season (0) and the playoffs (1).
#pragma once

#include "game/league/engine.h"
#include "game/league/tables/stat_text.h"
#include "game/state/league_rows.h"
#include "vaun/core/diagnostics/error.h"

// The indexes of se_career_text and se_career_header.
enum CareerStat {
  kCareerYear = 0,
  kCareerTeam = 1,
  kCareerStarts = 2,
  kCareerGames,
  kCareerMinutes,
  kCareerFieldGoals,  // made/attempted, then attempts, made and the percentage
  kCareerFieldGoalPercentage = kCareerFieldGoals + 3,
  kCareerFreeThrows,
  kCareerFreeThrowPercentage = kCareerFreeThrows + 3,
  kCareerThrees,
  kCareerThreePercentage = kCareerThrees + 3,
  kCareerPoints,
  kCareerPointsPerGame,
  kCareerOffensiveRebounds,
  kCareerDefensiveRebounds,
  kCareerRebounds,
  kCareerFouls,
  kCareerEjections,
  kCareerAssists,
  kCareerAssistsPerGame,
  kCareerSteals,
  kCareerStealsPerGame,
  kCareerBlocks,
  kCareerBlocksPerGame,
  kCareerTurnovers,
  kCareerTurnoversPerGame,
  kCareerMinutesPerGame,
  kCareerOffensiveReboundsPerGame,
  kCareerDefensiveReboundsPerGame,
  kCareerReboundsPerGame,
  kCareerFoulsPerGame,
};

void se_career_open();
void se_career_close();

int se_career_count();
int se_career_goto(int n);
// The player's first season, or else the one after the current, whatever the filter.
int se_career_seek(int16_t player_id, int first);
int se_career_find(int16_t player_id);  // in the current order
void se_career_read(SECAREER* out, int count);
void se_career_read_record(SECAREER* out);
int16_t se_career_append(const SECAREER* season, const SECAREER* playoff, int16_t player_id);

int se_career_filter_player(int16_t player_id);  // -1 for all
int se_career_filter_year(int16_t year);         // 0 for all
int se_career_sort(int level, int column, int descending);
void se_career_get_sort(int* level, int* column, int* descending);
void se_career_bind_fields(int level);

const char* se_career_header(int id);
league::StatValue se_career_text(int id, const SECAREER* row, char* out, int length);

void se_tmcareer_open();
void se_tmcareer_close();

int se_tmcareer_count();
int se_tmcareer_goto(int n);
int se_tmcareer_seek(int16_t team);       // whatever the filter
int se_tmcareer_find_team(int16_t team);  // in the current order
void se_tmcareer_read(SETMCAREER* out, int count);
void se_tmcareer_read_record(SETMCAREER* out);
// Under the league's current year.
int16_t se_tmcareer_append(const SETMCAREER* season, const SETMCAREER* playoff);

int se_tmcareer_filter_team(int16_t team);  // -1 for all
int se_tmcareer_filter_year(int16_t year);  // 0 for all
int se_tmcareer_filter(const char* format, ...) VAUN_PRINTF(1);
int se_tmcareer_sort(int level, int column, int descending);
void se_tmcareer_get_sort(int* level, int* column, int* descending);
void se_tmcareer_bind_level(int level);

const char* se_tmcareer_header(int id);
league::StatValue se_tmcareer_text(int id, const SETMCAREER* row, char* out, int length);
