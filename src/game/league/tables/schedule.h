// SCHEDULE: the games of the season. It opens when it is first used, in date order; if there is no
// file, with an empty one.
#pragma once

#include "game/league/engine.h"
#include "game/state/league_rows.h"
#include "vaun/core/diagnostics/error.h"

enum ScheduleSort {
  kGamesUnsorted,
  kGamesByHomeTeam,
  kGamesByAwayTeam,
  kGamesByDate,
  kGamesByHomeTeamAndDate,
  kGamesByAwayTeamAndDate
};

// The filter outlives a close.
void se_sched_open();
void se_sched_close();

// Both answer 1, or 0 when they are refused.
int se_sched_sort(int column);
int se_sched_filter(const char* format, ...) VAUN_PRINTF(1);
int se_sched_sort_column();

int se_sched_count();
int se_sched_goto_nth(int n);
int se_sched_position();
void se_sched_read(SESCHED* out, int count);
void se_sched_read_record(SESCHED* out);

// The first game of a day, or a team's game at home or away, whatever the filter.
int se_sched_seek_date(const char* date);
int se_sched_seek_ymd(int year, int month, int day);
int se_sched_seek_team_date(int team, const char* date, int home);

namespace league {
// `engine.schedule`, open.
Table& Schedule();
}  // namespace league
