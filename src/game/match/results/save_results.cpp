#include "game/match/results/save_results.h"

#include "game/base/game_mode.h"
#include "game/league/match/post_game.h"
#include "game/league/players/health.h"
#include "game/league/tables/schedule.h"
#include "game/match/box_score.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/team_record.h"

namespace {

constexpr int kAtHome = 1;

}  // namespace

bool GAME_SaveResults() {
  se_sched_open();
  if (se_sched_seek_team_date(MATCHSETUP.home_team.TEAMNUM, MATCHSETUP.game_date, kAtHome) != 0)
    return false;
  league::Table& games = league::Schedule();
  games.SetInt("HOME_SCORE", TEAMRECS[0].score);
  games.SetInt("AWAY_SCORE", TEAMRECS[1].score);
  games.SetFlag("PLAYED", true);
  games.SetFlag("OVERTIME", MATCHGLOBALS.overtimes > 0);
  d4flush(games.Handle());
  se_playr_recover_injuries(MATCHSETUP.game_date, /*skip=*/0);
  return true;
}

void GAME_RecordMatch(bool finished) {
  if (GAMESETUP.threepoint) return;
  GAME_TallyBoxScores();
  CTRLSLOT_TakeMatchStats(finished);
  if (!finished) return;
  // An exhibition counts for the users alone, which the update knows.
  se_post_game_update();
  if (GAMEMODE_IsLeague()) GAME_SaveResults();
}
