#include "game/shell/first_start.h"

#include <algorithm>
#include <array>

#include "game/audio/music.h"
#include "game/audio/sound_manager.h"
#include "game/base/vpath.h"
#include "game/frontend/frame.h"
#include "game/frontend/screen_switch.h"
#include "game/league/engine.h"
#include "game/league/players/player_text.h"
#include "game/league/saves/saves.h"
#include "game/league/season/new_season.h"
#include "game/league/season/salary.h"
#include "game/league/tables/players.h"
#include "game/league/tables/teams.h"
#include "game/render/camera.h"
#include "game/screens/viewer/fe_player.h"
#include "game/settings/detail_settings.h"
#include "game/settings/game_settings.h"
#include "game/settings/rule_sets.h"
#include "game/shell/switches.h"
#include "game/state/feglobal.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "vaun/core/diagnostics/error.h"

namespace {

constexpr int kFinalsRound = 3;

void RestoreTable(const char* stored, const char* working) {
  if (se_copy_shipped_table(stored, working)) return;
  char from[kPathSize];
  char to[kPathSize];
  VPATH_MakePath(from, "origdb", stored);
  VPATH_MakePath(to, "dbdata", working);
  ERROR_report("Unable to copy %s to %s\n", from, to);
}

// The players whom the viewer behind the screens shows: the first 25 of the league's rosters.
void ChooseViewerPlayers() {
  std::array<SEPLAYER, feplayer::kTemplates> players{};
  se_playr_filter("TEAM <> %d .AND. ROSTERPOS < 12", engine.free_agents);
  int count = 0;
  if (se_playr_goto_nth(1) == 0) {
    count = std::min(se_playr_count(1), feplayer::kTemplates);
    if (count > 0) se_playr_read(players.data(), count);
  }
  se_playr_filter(nullptr);
  FEPLAYER_SetTemplates(players.data(), count);
}

void LoadDefaultLeague() {
  RestoreTable("PLAYSTAT.DBF", "PLAYSTAT.DBF");
  RestoreTable("SEASONL.DBF", "SCHEDULE.DBF");
  se_load_league(0, kSaveDefault);
  se_teams_recalc();
  se_playr_recalc_values();
  ChooseViewerPlayers();
}

void ChooseDefaultTeams() {
  MATCHSETUP.exhibhome = engine.default_home;
  MATCHSETUP.exhibaway = engine.default_away;
  for (SETEAM* team : {&MATCHSETUP.home_team, &MATCHSETUP.away_team}) {
    team->INPLAYOFF = team->INSEASON = 1;
    team->ISHUMAN = false;
  }
}

void SetLeagueDefaults() {
  se_sched_first_season();
  feglobal.seasonlength = kSeasonLong;
  feglobal.freeagentoption = feglobal.cpuacceptance = feglobal.cputrades = true;
  feglobal.keephistory = feglobal.offseason = feglobal.editcputeams = true;
  feglobal.lastplayoffround = kFinalsRound;
}

void ChooseFirstScreen() {
  if (!g_switches.connect && !g_switches.host && !g_switches.matchmaker)
    return SCREEN_Set(kScreenLegal);
  FE_Init();
  SCREEN_Set(g_switches.matchmaker ? kScreenMatchmaker : kScreenInternetConnect);
}

}  // namespace

void APP_FirstStart() {
  LoadDefaultLeague();
  ChooseDefaultTeams();
  std::ranges::fill(GAMESETUP.ctrlpos, -1);
  Sound_AllocStreamBuffer();
  Sound_LoadBanks(kFrontEndBank);
  DETAILS_LoadIni();
  DETAILS_Apply(/*in_match=*/false);
  GSETUP_LoadIni();
  GAMERULES_LoadIni();
  OPTIONS_LoadIni();
  MUSIC_LoadIni();
  CAM_LoadSettings();
  SALARY_LoadIni();
  SetLeagueDefaults();
  ChooseFirstScreen();
}
