#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "game/base/format.h"
#include "game/base/game_mode.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/layout/grid.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen/table_look.h"
#include "game/league/saves/saves.h"
#include "game/league/tables/careers.h"
#include "game/league/tables/teams.h"
#include "game/screens/league/stats/stats_entries.h"
#include "game/screens/league/stats/stats_screen.h"
#include "game/screens/league/stats/team_choice.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/match_setup.h"
#include "game/state/screen_id.h"
#include "layouts/decade.h"

namespace {

using namespace layouts::decade;

constexpr int16_t kFirstYear = 1999;
constexpr int kYearColumn = 1, kWinningPercentageColumn = 40;

enum Column { kSeasonColumn, kGamesColumn, kRecordColumn, kRankColumn, kResultColumn };
// The team-career texts of the columns that have one.
constexpr int kGamesText = 35, kRecordText = 39, kWinningPercentageText = 40, kResultText = 49;

// One completed season of the shown team; without a row of its own it has no place either.
struct Season {
  bool played = false;
  SETMCAREER row{};
  int rank = 0;
};

struct Decade {
  TeamChoice teams;
  std::vector<Season> seasons;
};
Decade* g_decade;  // under FELOCK

void DECADE_Exit(int choice);
Screen g_screen({.name = "decade", .on_exit = DECADE_Exit, .next_screen = STATS_NextScreen});

int CompletedSeasons() { return std::max(feglobal.seasonyear - kFirstYear, 0); }

// Its place by winning percentage among the league's teams; 0 when it has no row that season.
int DECADE_SeasonRank(int16_t team, int season) {
  se_tmcareer_bind_level(kSeasonTotals);
  se_tmcareer_filter("YEAR = %d", kFirstYear + season);
  se_tmcareer_sort(kSeasonTotals, kWinningPercentageColumn, 1);
  RankCounter counter;
  char text[80];
  for (int row = 0, count = se_tmcareer_count(); row < count; ++row) {
    SETMCAREER career;
    se_tmcareer_goto(row);
    se_tmcareer_read_record(&career);
    if (IsSpecialTeam(career.TEAMNUM)) continue;
    se_tmcareer_text(kWinningPercentageText, &career, text, sizeof text);
    const int rank = counter.Next(text);
    if (career.TEAMNUM == team) return rank;
  }
  return 0;
}

// Under FELOCK.
void ReadSeasons() {
  std::vector<Season>& seasons = g_decade->seasons;
  seasons.assign(CompletedSeasons(), {});
  const int16_t team = g_decade->teams.Number();
  se_tmcareer_bind_level(kSeasonTotals);
  se_tmcareer_filter("TEAMNUM = %d .AND. YEAR >= %d", team, kFirstYear);
  se_tmcareer_sort(kSeasonTotals, kYearColumn, 0);
  for (int row = 0, count = se_tmcareer_count(); row < count; ++row) {
    SETMCAREER career;
    se_tmcareer_goto(row);
    se_tmcareer_read_record(&career);
    const int season = career.YEAR - kFirstYear;
    if (season < 0 || season >= std::ssize(seasons)) continue;
    seasons[season].played = true;
    seasons[season].row = career;
  }
  for (int season = 0; season < std::ssize(seasons); ++season)
    if (seasons[season].played) seasons[season].rank = DECADE_SeasonRank(team, season);
  se_tmcareer_filter("TEAMNUM = %d .AND. YEAR >= %d", team, kFirstYear);
}

const char* DECADE_ColDispFunc(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  static char text[80];
  if (!g_decade || row < 0 || row >= std::ssize(g_decade->seasons)) return "";
  const Season& season = g_decade->seasons[row];
  const int year = kFirstYear + row;
  if (column->id == kSeasonColumn) return TEXT_Format(text, "%d-%d", year, year + 1);
  if (!season.played) return TEXT_Get("GLOBALTXT_NA");
  switch (column->id) {
    case kGamesColumn: se_tmcareer_text(kGamesText, &season.row, text, sizeof text); break;
    case kRecordColumn: se_tmcareer_text(kRecordText, &season.row, text, sizeof text); break;
    case kRankColumn:
      if (!season.rank) return TEXT_Get("GLOBALTXT_NA");
      return TEXT_Format(text, "%d", season.rank);
    case kResultColumn: se_tmcareer_text(kResultText, &season.row, text, sizeof text); break;
    default: return "";
  }
  return text;
}

void CreateGrid() {
  static_cast<lminst*>(g_screen)->objects[kGrid].style |= VOGRIDSTYLE_SELECTIONINVIEW |
                                                          VOGRIDSTYLE_SEPARATORS |
                                                          VOGRIDSTYLE_BANDS | VOGRIDSTYLE_HIGHLIGHT;
  LAYMAN_CreateDataGrid(g_screen, kGrid, std::ssize(g_decade->seasons), /*header_rows=*/1, 0, 0, 0,
                        nullptr, nullptr, nullptr, "decade.gcd");
  const auto add = [](int id, int alignment, const char* title) {
    STATS_AddColumn(g_screen, kGrid, id, alignment, title, DECADE_ColDispFunc);
  };
  add(kSeasonColumn, VOALIGN_LEFT, se_tmcareer_header(0));
  add(kGamesColumn, VOALIGN_RIGHT, se_tmcareer_header(kGamesText));
  add(kRecordColumn, VOALIGN_RIGHT, se_tmcareer_header(kRecordText));
  add(kRankColumn, VOALIGN_RIGHT, TEXT_Get("TXT_RANK"));
  add(kResultColumn, VOALIGN_LEFT, TEXT_Get("TXT_SEASON_RESULT"));
  LAYMAN_GridLoadColumns(g_screen, kGrid);
  LAYMAN_CreateSlider(g_screen, kSlider, 0, 0, 6, 1, nullptr, nullptr, nullptr);
  LAYMAN_AttachGridSlider(g_screen, kGrid, kSlider);
  LAYMAN_SetGridFixedColumns(g_screen, kGrid, 1);
}

void ChooseTeam(int place) {
  {
    const ScopedLock lock(FELOCK);
    g_decade->teams.Choose(place);
    ReadSeasons();
  }
  LAYMAN_SetLogo(g_screen, kLogo, &g_decade->teams.team);
  LAYMAN_MarkGridDirty(g_screen, kGrid);
}

Selector Team() { return g_decade->teams.Button(kTeam, kTeamList, ChooseTeam); }
void DECADE_OnMultiButton(KOVMLTIBUTDATA*, int code) { Team().Handle(g_screen, code); }

void DECADE_Exit(int choice) {
  const ScopedLock lock(FELOCK);
  delete std::exchange(g_decade, nullptr);
  STATS_LeaveTables(choice);
}

const char* TeamFilter() {
  if (GAMEMODE_IsSeasonOrFranchise()) return "INSEASON > 0";
  if (GAMEMODE_IsPlayoffs()) return "INPLAYOFF > 0";
  return "TEAMCODE = 0";
}

}  // namespace

void DECADE_Enter() {
  if (g_screen.IsBuilt()) return g_screen.Resume();
  g_decade = new Decade;
  {
    const ScopedLock lock(FELOCK);
    se_teams_bind_level(kSeasonTotals);
    g_decade->teams.Read(TeamFilter(), kTeamsByCity, MATCHSETUP.selteam2);
    ReadSeasons();
  }
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  Team().Create(g_screen, DECADE_OnMultiButton);
  LAYMAN_CreateLogo(g_screen, kLogo, nullptr, &g_decade->teams.team, nullptr);
  CreateGrid();
  g_screen.AddToolbar(nullptr, STATS_OnToolBarTarget<g_screen>);
  g_screen.Show();
}
