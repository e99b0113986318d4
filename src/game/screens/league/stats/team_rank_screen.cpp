#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/base/format.h"
#include "game/base/game_mode.h"
#include "game/base/locale.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/layout/grid.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen/table_look.h"
#include "game/league/engine.h"
#include "game/league/saves/saves.h"
#include "game/league/tables/careers.h"
#include "game/league/tables/teams.h"
#include "game/screens/league/stats/stats_entries.h"
#include "game/screens/league/stats/stats_screen.h"
#include "game/screens/league/stats/team_choice.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "game/state/screen_id.h"
#include "layouts/teamrank.h"

namespace {

using namespace layouts::teamrank;

constexpr int kFirstYear = 1999;
constexpr int kTeamOrder = kTeamsByCodeAndCity;

enum Column { kCategoryColumn, kStatColumn, kRankColumn };

struct Category {
  const char* name;
  int shown;                   // the team text of the statistic column
  int team_sort, career_sort;  // the columns of the two tables' sorts
  int team_tie, career_tie;    // the texts that decide ties
  bool fewest_first;
};

constexpr Category kCategories[] = {
    {"TXT_POINTSFOR", 12, 20, 6, 12, 3, false},    {"TXT_POINTSAGAINST", 14, 22, 8, 14, 5, true},
    {"TXT_FIELDGOALS", 16, 26, 12, 19, 10, false}, {"TXT_3POINT", 20, 29, 15, 23, 14, false},
    {"TXT_FREETHROWS", 24, 32, 18, 27, 18, false}, {"TXT_OFFREB", 29, 34, 20, 29, 20, false},
    {"TXT_DEFREB", 30, 35, 21, 30, 21, false},     {"TXT_REBOUNDS", 28, 33, 19, 28, 19, false},
    {"TXT_BLOCKS", 34, 39, 25, 34, 25, false},     {"TXT_STEALS", 36, 41, 27, 36, 27, false},
    {"TXT_ASSISTS", 38, 43, 29, 38, 29, false},    {"TXT_PERFOULS", 42, 47, 33, 42, 33, false},
    {"TXT_WL%", 57, 62, 40, 57, 40, false},        {"TXT_HWL%", 49, 54, 44, 49, 44, false},
    {"TXT_AWL%", 53, 58, 48, 53, 48, false},
};
constexpr int kCategoryCount = std::ssize(kCategories);
constexpr int kPointsAgainst = 1;
constexpr const char* kLevelNames[] = {"TXT_SEASON", "TXT_PLAYOFF"};

struct TeamRank {
  int level = kSeasonTotals, year = 0;  // the year from 1999
  std::vector<int16_t> ranked;          // the teams of the league, as the entry found them
  std::vector<std::array<int, kCategoryCount>> ranks;  // of each ranked team; 0 for none
  TeamChoice teams;
  SETEAM shown{};  // the team, with the totals of the shown year and level
  YearNames years;
};
TeamRank* g_rank;  // under FELOCK

void TEAMRANK_Exit(int choice);
Screen g_screen({.name = "teamrank", .on_exit = TEAMRANK_Exit, .next_screen = STATS_NextScreen});

int LatestYear() { return std::max(feglobal.seasonyear - kFirstYear, 0); }
bool IsCurrentYear() { return g_rank->year == LatestYear(); }
bool IsPlayoffsLeague() { return GAMESETUP.mode == kModePlayoffs && feglobal.leaguekind == 1; }

void SetTeamFilter(const char* filter) {
  se_teams_filter("%s", filter);
  se_teams_sort(g_rank->level, kTeamOrder, 0);
}

int FindRanked(int16_t team) {
  const auto found = std::ranges::find(g_rank->ranked, team);
  return found == g_rank->ranked.end() ? -1 : static_cast<int>(found - g_rank->ranked.begin());
}

// A row of the ranked table: its team, and whether it is out of the playoffs that are shown.
struct RankedRow {
  int16_t team;
  bool out;
};

// Those out of a past season's playoffs hold no rank; and since they come first in the ascending
// order, the rest count from 1 there.
template <typename ReadRow>
void RankRows(int category, int count, bool past, ReadRow read) {
  RankCounter counter;
  char text[80];
  for (int row = 0; row < count; ++row) {
    const RankedRow ranked = read(row, text);
    int rank = counter.Next(text);
    if (ranked.out) {
      rank = 0;
      if (past && category == kPointsAgainst) counter.rank = 0, counter.group = 1;
    }
    const int index = FindRanked(ranked.team);
    if (index >= 0) g_rank->ranks[index][category] = rank;
  }
}

void RankCurrentSeason(int category) {
  const Category& shown = kCategories[category];
  se_teams_sort(g_rank->level, shown.team_sort, !shown.fewest_first);
  RankRows(category, se_teams_count(), false, [&](int row, char(&text)[80]) {
    SETEAM team;
    se_teams_goto_nth(row);
    se_teams_read_record(&team);
    se_teams_text(shown.team_tie, &team, text, sizeof text);
    return RankedRow{team.TEAMNUM, g_rank->level == kPlayoffTotals && !team.INPLAYOFF};
  });
}

void RankPastSeason(int category) {
  const Category& shown = kCategories[category];
  se_tmcareer_sort(g_rank->level, shown.career_sort, !shown.fewest_first);
  RankRows(category, se_tmcareer_count(), true, [&](int row, char(&text)[80]) {
    SETMCAREER career;
    se_tmcareer_goto(row);
    se_tmcareer_read_record(&career);
    se_tmcareer_text(shown.career_tie, &career, text, sizeof text);
    return RankedRow{career.TEAMNUM, g_rank->level == kPlayoffTotals && career.PORESULT == 0};
  });
}

// Under FELOCK, as the rest of the tables' work.
void ComputeRanks() {
  g_rank->ranks.assign(g_rank->ranked.size(), {});
  const bool current = IsCurrentYear();
  if (!current) {
    se_tmcareer_bind_level(g_rank->level);
    se_tmcareer_filter("YEAR = %d .AND. TEAMNUM <> %d .AND. TEAMNUM <> %d .AND. TEAMNUM <> %d",
                       kFirstYear + g_rank->year, engine.first_all_stars, engine.second_all_stars,
                       engine.free_agents);
  }
  for (int category = 0; category < kCategoryCount; ++category)
    current ? RankCurrentSeason(category) : RankPastSeason(category);
  se_teams_sort(g_rank->level, kTeamOrder, 0);
  se_tmcareer_filter_year(static_cast<int16_t>(kFirstYear + g_rank->year));
}

// The shown team's totals: this season's of its own row, an earlier one's of its team career. A
// year without a career row has no totals.
void ReadShown() {
  se_teams_bind_level(g_rank->level);
  SETEAM team{};
  league::ReadTeam(g_rank->teams.Number(), &team);
  if (!IsCurrentYear()) {
    se_tmcareer_bind_level(g_rank->level);
    se_tmcareer_filter_year(static_cast<int16_t>(kFirstYear + g_rank->year));
    SETMCAREER career{};
    if (se_tmcareer_find_team(team.TEAMNUM) == 0) se_tmcareer_read_record(&career);
    team.stats = career.stats;
  }
  g_rank->shown = team;
  se_teams_sort(g_rank->level, kTeamOrder, 0);
}

const char* TEAMRANK_ColDispFunc(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  static char text[80];
  if (!g_rank || row < 0 || row >= kCategoryCount) return "";
  const Category& category = kCategories[row];
  const SETEAM& team = g_rank->shown;
  switch (column->id) {
    case kCategoryColumn: return TEXT_Get(category.name);
    case kStatColumn:
      if (team.stats.GAMES <= 0) return TEXT_Get("GLOBALTXT_NA");
      se_teams_text(category.shown, &team, text, sizeof text);
      return text;
    case kRankColumn: {
      const int index = FindRanked(team.TEAMNUM);
      const int rank = index < 0 ? 0 : g_rank->ranks[index][row];
      if (team.stats.GAMES <= 0 || rank == 0) return TEXT_Get("GLOBALTXT_NA");
      return LOCALE_FormatOrdinal(text, rank);
    }
    default: return "";
  }
}

void Refresh() {
  LAYMAN_SetLogo(g_screen, kLogo, &g_rank->shown);
  LAYMAN_MarkGridDirty(g_screen, kGrid);
}

Selector Level();
void ApplyLevel(int level) {
  {
    const ScopedLock lock(FELOCK);
    g_rank->level = level;
    if (level == kSeasonTotals)
      SetTeamFilter("INSEASON > 0");
    else if (GAMEMODE_IsPlayoffs() && IsCurrentYear())
      SetTeamFilter("INPLAYOFF > 0");
    se_tmcareer_bind_level(level);
    ComputeRanks();
    ReadShown();
  }
  Level().Show(g_screen);
  Refresh();
}

Selector Level() {
  return {kLevel, kLevelList, kLevelNames, g_rank->level, [](int level) { ApplyLevel(level); }};
}

// The level is the season's while a season's current year is shown, and always a playoffs league's.
void UpdateLevelControl() {
  if (IsPlayoffsLeague()) return g_screen.SetEnabled({kLevel}, false);
  if (GAMEMODE_IsSeasonOrFranchise() && IsCurrentYear()) {
    g_screen.SetEnabled({kLevel}, false);
    return ApplyLevel(kSeasonTotals);
  }
  g_screen.SetEnabled({kLevel}, true);
}

void ChooseTeam(int place) {
  {
    const ScopedLock lock(FELOCK);
    g_rank->teams.Choose(place);
    ReadShown();
  }
  Refresh();
}

void ChooseYear(int year) {
  {
    const ScopedLock lock(FELOCK);
    g_rank->year = year;
    ComputeRanks();
    ReadShown();
  }
  Refresh();
  UpdateLevelControl();
}

Selector Team() { return g_rank->teams.Button(kTeam, kTeamList, ChooseTeam); }
Selector Year() {
  return {kYear, kYearList, g_rank->years.names, g_rank->year, ChooseYear, 0, VOLISTSTYLE_TEXTS};
}

void TEAMRANK_OnMultiButton(KOVMLTIBUTDATA* button, int code) {
  SELECTOR_Handle(g_screen, button->id, code, {Level(), Team(), Year()});
}

void CreateGrid() {
  static_cast<lminst*>(g_screen)->objects[kGrid].style |=
      VOGRIDSTYLE_SEPARATORS | VOGRIDSTYLE_BANDS | VOGRIDSTYLE_AUTOVERTICALBAR | VOGRIDSTYLE_SILENT;
  LAYMAN_CreateDataGrid(g_screen, kGrid, kCategoryCount, /*header_rows=*/1, 0, 0, 0, nullptr,
                        nullptr, nullptr, "teamrank.gcd");
  const auto add = [](int id, int alignment, const char* title) {
    STATS_AddColumn(g_screen, kGrid, id, alignment, TEXT_Get(title), TEAMRANK_ColDispFunc);
  };
  add(kCategoryColumn, VOALIGN_LEFT, "TXT_CATEGORY");
  add(kStatColumn, VOALIGN_RIGHT, "TXT_STAT");
  add(kRankColumn, VOALIGN_RIGHT, "TXT_RANK");
  LAYMAN_GridLoadColumns(g_screen, kGrid);
  LAYMAN_CreateSlider(g_screen, kSlider, 0, 0, 6, 1, nullptr, nullptr, nullptr);
  LAYMAN_AttachGridSlider(g_screen, kGrid, kSlider);
}

void TEAMRANK_Exit(int choice) {
  const ScopedLock lock(FELOCK);
  delete std::exchange(g_rank, nullptr);
  STATS_LeaveTables(choice);
}

// Under FELOCK.
void Start() {
  g_rank->level = GAMEMODE_IsSeasonOrFranchise() ? kSeasonTotals : kPlayoffTotals;
  g_rank->year = LatestYear();
  se_tmcareer_bind_level(g_rank->level);
  se_tmcareer_filter_year(feglobal.seasonyear);
  const char* filter = IsPlayoffsLeague() ? "INPLAYOFF > 0" : "INSEASON > 0";
  SetTeamFilter(filter);
  for (const SETEAM& team : TeamsInOrder()) g_rank->ranked.push_back(team.TEAMNUM);
  if (!GAMEMODE_IsSeasonOrFranchise()) filter = "INPLAYOFF > 0";
  SetTeamFilter(filter);
  ComputeRanks();
  se_teams_bind_level(g_rank->level);
  g_rank->teams.Read(filter, kTeamOrder, MATCHSETUP.selteam);
  ReadShown();
  g_rank->years.Fill(kFirstYear, kFirstYear + LatestYear(), " / ");
}

}  // namespace

void TEAMRANK_Enter() {
  if (g_screen.IsBuilt()) return g_screen.Resume();
  g_rank = new TeamRank;
  {
    const ScopedLock lock(FELOCK);
    Start();
  }
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  LAYMAN_CreateLogo(g_screen, kLogo, nullptr, &g_rank->shown, nullptr);
  Team().Create(g_screen, TEAMRANK_OnMultiButton);
  Year().Create(g_screen, TEAMRANK_OnMultiButton);
  Level().Create(g_screen, TEAMRANK_OnMultiButton);
  if (GAMESETUP.mode != kModeFranchise) g_screen.SetVisible({kYear}, false);
  CreateGrid();
  UpdateLevelControl();
  g_screen.AddToolbar(nullptr, STATS_OnToolBarTarget<g_screen>);
  g_screen.Show();
}
