// Two teams side by side, one statistic a row. Outside a match: season or playoff totals or
// per-game figures of any season of the teams' history. In a match also the game view, with the
// running figures, team fouls, time-outs, the run and the scoring drought.
#include <string>
#include <vector>

#include "game/base/format.h"
#include "game/base/game_mode.h"
#include "game/base/network_game.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/screen/selector.h"
#include "game/frontend/screen/skeleton.h"
#include "game/league/saves/saves.h"
#include "game/league/tables/careers.h"
#include "game/league/tables/teams.h"
#include "game/match/box_score.h"
#include "game/screens/after/after_entries.h"
#include "game/screens/after/stat_grid.h"
#include "game/screens/after/stats_toolbar.h"
#include "game/screens/after/team_stat_rows.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/team_record.h"
#include "layouts/teamstat.h"

namespace {

using namespace layouts::teamstat;

enum Column { kLeftColumn, kLabelColumn, kRightColumn };
enum View { kSeasonView, kPlayoffView, kGameView };
enum Side { kLeft, kRight };

constexpr const char* kViewKeys[] = {"TXT_SEASON", "TXT_PLAYOFF", "TXT_GAME"};
constexpr const char* kTotalsKeys[] = {"TXT_TOTALS", "TXT_AVERAGES"};
// The history holds so many seasons; the last two are the league's own.
constexpr int kHistorySeasons = 18;
constexpr int kFirstHistoryYear = 2001 - kHistorySeasons;
// No playoff figures were kept before this season.
constexpr int kFirstPlayoffYear = 1998;
constexpr int kChoiceGameSetup = 100;
constexpr int kChoiceTarget2 = 101;

struct State {
  bool in_match = false, all_star = false;
  int view = kSeasonView, view_count = 2;
  int per_game = 0;
  int year_index = 0, year_count = 0;
  bool league_season = false;
  std::vector<SETEAM> teams;
  std::vector<std::string> cities;
  std::vector<const char*> city_names;
  std::vector<std::string> years;
  std::vector<const char*> year_names;
  int team[2] = {0, 0};  // indexes into teams
  SETEAM row[2];         // with the figures of the season shown
  bool valid[2] = {false, false};
  int target = kScreenGameSetup;
};
State g;  // under FELOCK while the grid may draw
char g_cell[80];

void TEAMSTAT_Exit(int choice);
int TEAMSTAT_NextScreen(int choice);
Screen g_screen({.name = "teamstat", .on_exit = TEAMSTAT_Exit, .next_screen = TEAMSTAT_NextScreen});

bool CurrentSeasonShown() { return g.league_season && g.year_index == g.year_count - 1; }
int FirstYearOf(int index) { return index + kFirstHistoryYear; }

std::span<const TeamStatRow> Table() {
  if (g.view == kGameView) return TEAMSTAT_Rows(TeamStatTable::kInGame);
  return TEAMSTAT_Rows(g.per_game ? TeamStatTable::kPerGame : TeamStatTable::kTotals);
}

// The team rows as the view and season have them.
void TEAMSTAT_Prerender() {
  for (const Side side : {kLeft, kRight}) {
    SETEAM& row = g.row[side];
    row = g.teams[g.team[side]];
    if (CurrentSeasonShown()) {
      se_teams_seek(row.TEAMNUM);
      se_teams_read(&row, 1);
      g.valid[side] = true;
      continue;
    }
    SETMCAREER career;
    if (se_tmcareer_find_team(row.TEAMNUM) == 0) {
      se_tmcareer_read(&career, 1);
      row.stats = career.stats;
      g.valid[side] = true;
    } else {
      g.valid[side] = g.in_match && g.view == kGameView;
    }
  }
}

const char* TEAMSTAT_ColDispFunc(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  const std::span<const TeamStatRow> table = Table();
  if (row < 0 || row >= std::ssize(table)) return nullptr;
  const TeamStatRow& line = table[row];
  if (column->id == kLabelColumn) return TEXT_Get(line.label);
  const Side side = column->id == kLeftColumn ? kLeft : kRight;
  const bool game = g.in_match && g.view == kGameView;
  // A playoffs-only league has no regular season this year.
  const bool no_season = !feglobal.exhibitiononly && GAMESETUP.mode == kModePlayoffs &&
                         feglobal.leaguekind == kLeaguePlayoffsOnly && g.view == kSeasonView &&
                         CurrentSeasonShown();
  if (!game && (!g.valid[side] || no_season ||
                (g.view == kPlayoffView && FirstYearOf(g.year_index) < kFirstPlayoffYear)))
    return TEXT_Get("GLOBALTXT_NA");
  if (game) {
    const int match_side = side == kLeft ? 1 : 0;
    if (line.format) return line.format(std::span<char>(g_cell), TEAMRECS[match_side]);
    se_teams_text(line.stat, match_side ? &MATCHSETUP.away_team : &MATCHSETUP.home_team, g_cell,
                  sizeof g_cell);
    return g_cell;
  }
  se_teams_text(line.stat, &g.row[side], g_cell, sizeof g_cell);
  return g_cell;
}

void Redraw() {
  {
    const ScopedLock lock(FELOCK);
    TEAMSTAT_Prerender();
  }
  LAYMAN_SetGridRowCount(g_screen, kGrid, static_cast<int>(Table().size()));
  LAYMAN_MarkGridDirty(g_screen, kGrid);
}

// The team-career rows of the season shown, unless the teams' own rows carry it.
void FilterSeason() {
  if (CurrentSeasonShown()) return;
  se_tmcareer_filter_year(static_cast<int16_t>(FirstYearOf(g.year_index)));
}

void TEAMSTAT_SetView() {
  const bool history = g.view != kGameView;
  g_screen.SetEnabled({kTotals}, history);
  g_screen.SetEnabled({kSeason}, history && g.year_count > 0);
  if (history) {
    const ScopedLock lock(FELOCK);
    se_teams_sort(g.view, -1, -1);
    se_tmcareer_bind_level(g.view);
  }
  Redraw();
}

void ChooseTeam(Side side, int index) {
  g.team[side] = index;
  Redraw();
}

Selector LeftTeam() {
  return {kLeftTeam,
          kLeftTeamList,
          g.city_names,
          g.team[kLeft],
          [](int index) { ChooseTeam(kLeft, index); },
          0,
          VOLISTSTYLE_TEXTS};
}
Selector RightTeam() {
  return {kRightTeam,
          kRightTeamList,
          g.city_names,
          g.team[kRight],
          [](int index) { ChooseTeam(kRight, index); },
          0,
          VOLISTSTYLE_TEXTS};
}
Selector ViewSelector() {
  return {kView, kViewList, std::span(kViewKeys, g.view_count), g.view, [](int view) {
            g.view = view;
            TEAMSTAT_SetView();
          }};
}
Selector TotalsSelector() {
  return {kTotals, kTotalsList, kTotalsKeys, g.per_game, [](int per_game) {
            g.per_game = per_game;
            Redraw();
          }};
}
Selector SeasonSelector() {
  return {kSeason,
          kSeasonList,
          g.year_names,
          g.year_index,
          [](int index) {
            g.year_index = index;
            {
              const ScopedLock lock(FELOCK);
              FilterSeason();
            }
            Redraw();
          },
          0,
          VOLISTSTYLE_TEXTS};
}

void TEAMSTAT_OnMultiButton(KOVMLTIBUTDATA* button, int code) {
  SELECTOR_Handle(g_screen, button->id, code,
                  {LeftTeam(), RightTeam(), ViewSelector(), TotalsSelector(), SeasonSelector()});
}

void TEAMSTAT_OnToolBarMSG(int choice) {
  g_screen.Leave(choice, choice == kChoiceBack ? kWipeOutToRight : kWipeOutToLeft);
}

// Game set-up in a league asks first, and leaves the league.
void TEAMSTAT_OnToolBarTarget(int target) {
  if (target == SCREEN_GetCurrent()) return;
  g.target = target;
  if (target == kScreenGameSetup && !feglobal.exhibitiononly && GAMEMODE_IsLeague())
    return g_screen.AskAndLeave("GLOBALTXT_EXITTOGAMESETUP1", "GLOBALTXT_EXITTOGAMESETUP2",
                                kChoiceGameSetup, kWipeOutToRight);
  g_screen.Leave(kChoiceTarget2, kWipeOutToLeft);
}

void TEAMSTAT_Exit(int choice) {
  const ScopedLock lock(FELOCK);
  se_tmcareer_filter(nullptr);
  se_tmcareer_filter_year(0);
  if (choice != kChoiceGameSetup && choice != kChoiceTarget2) return;
  STATSBAR_LeaveFor(g.target, g.in_match);
}

int TEAMSTAT_NextScreen(int choice) {
  if (choice == kChoiceGameSetup || choice == kChoiceTarget2) return g.target;
  return SCREEN_AfterGame();
}

const char* TeamFilter() {
  if (feglobal.exhibitiononly) return "TEAMCODE = 0 .OR. TEAMCODE = 4 .OR. TEAMCODE = 7";
  switch (GAMESETUP.mode) {
    case kModeExhibition:
      if (g.in_match) return "TEAMCODE = 0 .OR. TEAMCODE = 4 .OR. TEAMCODE = 7 .OR. TEAMCODE = 6";
      return "TEAMCODE = 0 .OR. TEAMCODE = 4 .OR. TEAMCODE = 7";
    case kModeSeason:
    case kModeFranchise: return "INSEASON > 0";
    case kModePlayoffs: return "INPLAYOFF > 0";
    case kModePractice:
    case kModeOneOnOne: return nullptr;
    default: return "TEAMCODE = 0 .OR. TEAMCODE = 4 .OR. TEAMCODE = 7";
  }
}

// The teams of the list, the seasons and the two sides, under FELOCK.
void ReadTeams() {
  g.league_season = false;
  se_tmcareer_filter(nullptr);
  se_tmcareer_filter_year(0);
  g.year_count = kHistorySeasons - 2;
  g.all_star = g.in_match && (MATCHSETUP.home_team.TEAMCODE == kFirstAllStarTeam ||
                              MATCHSETUP.home_team.TEAMCODE == kSecondAllStarTeam ||
                              MATCHSETUP.away_team.TEAMCODE == kFirstAllStarTeam ||
                              MATCHSETUP.away_team.TEAMCODE == kSecondAllStarTeam);
  se_teams_sort(0, 4, -1);
  se_tmcareer_bind_level(0);
  if (const char* filter = TeamFilter()) se_teams_filter("%s", filter);
  if (!feglobal.exhibitiononly && GAMESETUP.mode >= kModeSeason &&
      GAMESETUP.mode <= kModeFranchise) {
    g.league_season = true;
    g.year_count += feglobal.seasonindex + 1;
  }
  g.year_index = g.year_count - 1;

  g.teams.clear();
  g.cities.clear();
  for (int n = 0, count = se_teams_count(); n < count; ++n) {
    se_teams_goto_nth(n);
    se_teams_read(&g.teams.emplace_back(), 1);
    g.cities.emplace_back(g.teams.back().CITYNAME);
  }
  if (g.teams.empty()) g.teams.push_back(MATCHSETUP.away_team), g.cities.emplace_back("");
  g.city_names.clear();
  for (const std::string& city : g.cities) g.city_names.push_back(city.c_str());

  // The away team on the left and the home team on the right, or the first of the list.
  const int16_t numbers[2] = {MATCHSETUP.away_team.TEAMNUM, MATCHSETUP.home_team.TEAMNUM};
  for (const Side side : {kLeft, kRight}) {
    g.team[side] = 0;
    for (size_t i = 0; i < g.teams.size(); ++i)
      if (g.teams[i].TEAMNUM == numbers[side]) g.team[side] = static_cast<int>(i);
  }
  g.years.clear();
  for (int n = 0; n < g.year_count; ++n)
    g.years.push_back(std::to_string(FirstYearOf(n)) + "-" + std::to_string(FirstYearOf(n) + 1));
  g.year_names.clear();
  for (const std::string& year : g.years) g.year_names.push_back(year.c_str());
  FilterSeason();
}

void CreateControls() {
  LAYMAN_CreateBanner(g_screen, kTitle);
  for (const Selector& selector :
       {ViewSelector(), TotalsSelector(), SeasonSelector(), LeftTeam(), RightTeam()})
    selector.Create(g_screen, TEAMSTAT_OnMultiButton);
  LAYMAN_CreateSlider(g_screen, kScrollBar, 0, 100, 10, 1, nullptr, nullptr, nullptr);
  if (g.in_match) g_screen.SetEnabled({kLeftTeam, kRightTeam}, false);
  static_cast<lminst*>(g_screen)->objects[kGrid].style |=
      VOGRIDSTYLE_SEPARATORS | VOGRIDSTYLE_AUTOVERTICALBAR | VOGRIDSTYLE_SILENT;
  LAYMAN_CreateDataGrid(g_screen, kGrid, static_cast<int>(Table().size()), /*header_rows=*/0, 0, 0,
                        0, nullptr, nullptr, nullptr, "teamstat.gcd");
  STATGRID_AddColumns(g_screen, kGrid, {kLeftColumn, kLabelColumn, kRightColumn}, kLabelColumn,
                      TEAMSTAT_ColDispFunc);
  LAYMAN_AttachGridSlider(g_screen, kGrid, kScrollBar);
}

void SetUpToolbar() {
  STATSBAR_SetUp(g_screen, TEAMSTAT_OnToolBarMSG, TEAMSTAT_OnToolBarTarget, g.in_match);
}

}  // namespace

void TEAMSTAT_Enter() {
  g = {};
  g.in_match = g_bInMatch;
  {
    const ScopedLock lock(FELOCK);
    ReadTeams();
    g.per_game = 0;
    if (g.in_match) {
      g.view = kGameView;
      g.view_count = 3;
      GAME_TallyTeams();
    } else if (!feglobal.exhibitiononly && GAMESETUP.mode == kModePlayoffs) {
      g.view = kPlayoffView;
    }
  }
  g_screen.Load();
  CreateControls();
  SetUpToolbar();
  TEAMSTAT_SetView();
  if (g.year_count == 0) g_screen.SetEnabled({kSeason}, false);
  if (g.all_star || MP_IsActive()) g_screen.SetEnabled({kView}, false);
  g_screen.Show();
}
