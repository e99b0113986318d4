// The Stat Engine: the league's thirteen tables, in the folder "dbdata" and in one database
// environment. The game thread and the window thread both use it, under FELOCK. Every table has one
// cursor and one order, which all callers share.
#pragma once

#include <cstdint>

#include "game/league/tables/table.h"

struct EXPR4;

struct StatEngine {
  bool started = false;

  // Team numbers, found by se_init.
  int16_t free_agents = 0;
  int16_t first_all_stars = 0, second_all_stars = 0;
  int16_t retired = 0;
  int16_t code8_team = 0, code9_team = 0;
  int16_t legends_pool = 0;
  int16_t default_home = 0, default_away = 0;  // "SA" and "NY"

  league::Table players, career, teams, location, injury, users, schools, schedule, rtgxref;
  league::Table tmcareer, gmresult, playerstats, dailynews;

  // Set when their tables open.
  int career_seasons = 0;
  int16_t first_result_year = 0, result_seasons = 0;
  int custom_stat_count = 0;
  EXPR4* custom_stat = nullptr;

  bool all_star_game = false;  // the latest match that was set up

  char text[256] = "";  // the latest of any *_text call
};

extern StatEngine engine;

enum TableType {
  kPlayersTable = 0,  // with TEAMS, INJURY and SCHOOLS
  kCareerTable = 1,
  kTeamsTable = 2,  // with LOCATION
  kInjuryTable = 4,
  kUsersTable = 5,
  kScheduleTable = 6,  // opens by itself when it is first used, as do GMRESULT and DAILYNWS
  kRtgXrefTable = 7,
  kTeamCareerTable = 8,
  kGameResultTable = 9,
  kPlayerStatsTable = 10,
  kDailyNewsTable = 11,
  kMainTables = 12,  // opens all but those three and RTGXREF; closes all
};

// Each does nothing the second time. A table that cannot be opened is fatal.
void se_init();
void se_exit();
void se_open(int type);
void se_close(int type);

// The field's text without its trailing blanks, cut to fit and terminated.
void se_copy_field(const FIELD4* field, char* buffer, int size);
// The current row's place in the selected order, from 0.
int se_position(DATA4* table);
// Goes to that place, and answers the record number.
int32_t se_goto_record(DATA4* table, int position);

namespace league {
ENV4* Environment();
}
