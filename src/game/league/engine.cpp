#include "game/league/engine.h"

#include <cstring>

#include "database/database.h"
#include "game/league/tables/careers.h"
#include "game/league/tables/game_results.h"
#include "game/league/tables/injuries.h"
#include "game/league/tables/news.h"
#include "game/league/tables/player_stats.h"
#include "game/league/tables/players.h"
#include "game/league/tables/reference.h"
#include "game/league/tables/schedule.h"
#include "game/league/tables/teams.h"
#include "game/league/tables/users.h"
#include "sound/sound.h"

StatEngine engine;

namespace {

ENV4 environment;

struct Wrapper {
  TableType type;
  void (*open)();
  void (*close)();
  bool in_main_set;
};

constexpr Wrapper kWrappers[] = {
    {kPlayersTable, se_playr_open, se_playr_close, true},
    {kCareerTable, se_career_open, se_career_close, true},
    {kTeamsTable, se_teams_open, se_teams_close, true},
    {kInjuryTable, se_injury_open, se_injury_close, true},
    {kUsersTable, se_users_open, se_users_close, true},
    {kScheduleTable, se_sched_open, se_sched_close, false},
    {kRtgXrefTable, se_rtgxref_open, se_rtgxref_close, false},
    {kTeamCareerTable, se_tmcareer_open, se_tmcareer_close, true},
    {kGameResultTable, se_gmresult_open, se_gmresult_close, false},
    {kPlayerStatsTable, se_playerstats_open, se_playerstats_close, true},
    {kDailyNewsTable, se_dailynews_open, se_dailynews_close, false},
};

struct SpecialTeam {
  TeamCode code;
  int16_t StatEngine::*number;
  int16_t until_found;
};

constexpr SpecialTeam kSpecialTeams[] = {
    {kFirstAllStarTeam, &StatEngine::first_all_stars, 29},
    {kSecondAllStarTeam, &StatEngine::second_all_stars, 30},
    {kFreeAgentTeam, &StatEngine::free_agents, 31},
    {kRetiredTeam, &StatEngine::retired, 32},
    {kCode8Team, &StatEngine::code8_team, 0},
    {kCode9Team, &StatEngine::code9_team, 0},
    {kLegendsPoolTeam, &StatEngine::legends_pool, 0},
};

void FindSpecialTeams() {
  for (const SpecialTeam& special : kSpecialTeams) engine.*special.number = special.until_found;
  if (!engine.teams.d4) return;

  // The table opens showing the league's own teams; this tag has them all.
  league::Excursion unfiltered(engine.teams, "TEAMID");
  engine.teams.ForEachRow([] {
    SETEAM team;
    engine.teams.ReadRow(&team);
    for (const SpecialTeam& special : kSpecialTeams) {
      if (team.TEAMCODE == special.code) engine.*special.number = team.TEAMNUM;
    }
    if (std::strcmp(team.ABBREV, "SA") == 0) engine.default_home = team.TEAMNUM;
    if (std::strcmp(team.ABBREV, "NY") == 0) engine.default_away = team.TEAMNUM;
  });
}

}  // namespace

ENV4* league::Environment() { return &environment; }

void se_init() {
  if (engine.started) return;
  env4init(&environment, 0, kDbVersion, sizeof environment);
  environment.autoOpen = 0;  // every table builds its own indexes
  environment.recordCountCheck = 1;
  environment.keepExisting = 0;
  environment.errOnGo = 0;
  environment.optimizeWriteDefault = -1;

  engine = {};
  se_open(kMainTables);
  FindSpecialTeams();
  engine.started = true;
}

void se_exit() {
  if (!engine.started) return;
  // First, because a failure on the way ends the program, which comes here again.
  engine.started = false;
  se_close(kMainTables);
  env4closeAll(&environment);
  env4initUndo(&environment);
}

void se_open(int type) {
  for (const Wrapper& wrapper : kWrappers) {
    if (type != wrapper.type && !(type == kMainTables && wrapper.in_main_set)) continue;
    wrapper.open();
    SND_service();
  }
  environment.errOnOpen = 1;
}

void se_close(int type) {
  for (const Wrapper& wrapper : kWrappers) {
    if (type != wrapper.type && type != kMainTables) continue;
    wrapper.close();
    SND_service();
  }
}

void se_copy_field(const FIELD4* field, char* buffer, int size) {
  if (size < 1) return;
  unsigned length = f4ncpy(field, buffer, size);
  while (length > 0 && buffer[length - 1] == ' ') buffer[--length] = '\0';
}

int se_position(DATA4* table) {
  const int32_t record = d4recNo(table);
  if (record < 1) return 0;
  const bool at_end = d4eof(table);
  int position = 0;
  while (d4skip(table, -1) == kDbSuccess) ++position;
  at_end ? d4goEof(table) : d4go(table, record);
  return position;
}

int32_t se_goto_record(DATA4* table, int position) {
  d4top(table);
  d4skip(table, position);
  return d4recNo(table);
}
