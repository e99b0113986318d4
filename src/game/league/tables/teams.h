// TEAMS. It opens in record order, showing the league's own teams.
#pragma once

#include "game/league/engine.h"
#include "game/league/tables/stat_text.h"
#include "game/state/team.h"
#include "vaun/core/diagnostics/error.h"

// The stat levels of teams, and of both kinds of career.
enum TeamStatLevel { kSeasonTotals, kPlayoffTotals };

// Some of the sort columns.
enum TeamSort {
  kTeamsUnsorted = 0,
  kTeamsByName = 1,
  kTeamsByCity = 2,
  kTeamsByCodeAndName = 3,
  kTeamsByCodeAndCity = 4,
  kTeamsByRawScoring = 9,  // then rebounding, ball control, defence and overall
  kTeamsByFirstStat = 20,
  kTeamsByNumber = 63,  // shows every team, whatever the filter
};

constexpr int16_t kNewTeam = -1;

void se_teams_open();
void se_teams_close();

int se_teams_count();
int se_teams_goto_nth(int n);
int se_teams_position();
int se_teams_seek(int16_t number);      // among all teams
int se_teams_find_num(int16_t number);  // in the current order

// A single read takes whatever row LOCATION is on: call se_teams_relate_location first. The special
// teams get their names in the current language.
void se_teams_read(SETEAM* out, int count);
void se_teams_read_record(SETEAM* out);
// The row of a team by its number, read after a seek; null for none. The row stays until four more
// calls have been made.
const SETEAM* se_teams_row(int team);
void se_teams_relate_location();

// Writes all but the seed and the plays, at the bound level; or appends a kNewTeam. Answers the
// team's number.
int16_t se_teams_write_record(const SETEAM* team);
int16_t se_teams_next_number();

int se_teams_filter(const char* format, ...) VAUN_PRINTF(1);
int se_teams_sort(int level, int column, int descending);
void se_teams_get_sort(int* level, int* column, int* descending);
void se_teams_bind_level(int level);

// Sets INSEASON and ISHUMAN of every team from the league's divisions.
void se_teams_apply_divisions();
// Rates every team by its roster, and ranks those that take part.
void se_teams_recalc();

// The streak after a win (1) or a loss (-1).
int16_t se_teams_streak(int16_t streak, int16_t result);
void se_teams_push_result(SETEAM* team, int won);
// The wins, or else the losses, among the last ten games of the season.
int16_t se_teams_last_ten(const SETEAM* team, int wins);

// Trims the name. 0 for one that is not a play's.
int16_t se_teams_play_index(char* name, int defensive);
int16_t se_teams_zero();

const char* se_teams_header(int id);
league::StatValue se_teams_text(int id, const SETEAM* team, char* out, int length);
// The two lines of a team's name.
void se_teams_display_names(const SETEAM* team, std::span<char> city, std::span<char> name);

namespace league {
// Seeks the team and reads it with its arena. Without such a team: false, and `out` is untouched.
bool ReadTeam(int16_t number, SETEAM* out);
}  // namespace league
