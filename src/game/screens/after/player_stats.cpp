// One row a player in a large grid: identity, season or playoff totals or averages, ratings, or
// the running match's box score with each player's energy. Sortable by any column, and a name
// typed finds its player.
#include "game/screens/after/player_stats.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "game/base/format.h"
#include "game/base/game_mode.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/screen/selector.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen/table_look.h"
#include "game/frontend/screen_switch.h"
#include "game/ingame/menus/energy_bar.h"
#include "game/league/saves/saves.h"
#include "game/league/tables/careers.h"
#include "game/league/tables/player_stats.h"
#include "game/league/tables/players.h"
#include "game/league/tables/teams.h"
#include "game/match/box_score.h"
#include "game/screens/after/after_entries.h"
#include "game/screens/after/stats_toolbar.h"
#include "game/screens/league/calculator_screen.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/stat_line.h"
#include "layouts/playstat.h"
#include "platform/message_queue.h"
#include "platform/window_messages.h"
#include "sound/sound.h"
#include "vaun/display/main_window.h"
#include "vaun/gfx/windows/window.h"

namespace {

using namespace layouts::playstat;

enum Group { kIdentity, kGameGroup, kTotalsGroup, kAveragesGroup, kRatingsGroup, kCustomGroup };

struct Column {
  int id;    // also the box-score table's sort key
  int stat;  // of se_playerstats_header and se_playerstats_text
  Group group;
};

constexpr int kEnergyColumn = 63;
constexpr int kCustomColumn = 64;
constexpr int kStatusStat = 59;
constexpr int kCustomStat = 60;

constexpr Column kColumns[] = {
    {5, 4, kIdentity},        {4, 3, kIdentity},        {1, 0, kIdentity},
    {2, 1, kIdentity},        {3, 2, kIdentity},        {63, -1, kGameGroup},
    {6, 5, kIdentity},        {7, 6, kIdentity},        {8, 7, kIdentity},
    {66, 62, kIdentity},      {32, 57, kTotalsGroup},   {65, 61, kTotalsGroup},
    {35, 31, kTotalsGroup},   {41, 32, kTotalsGroup},   {38, 33, kTotalsGroup},
    {44, 34, kTotalsGroup},   {56, 35, kTotalsGroup},   {58, 36, kTotalsGroup},
    {54, 37, kTotalsGroup},   {50, 38, kTotalsGroup},   {46, 39, kTotalsGroup},
    {60, 40, kTotalsGroup},   {48, 41, kTotalsGroup},   {52, 42, kTotalsGroup},
    {33, 43, kTotalsGroup},   {62, 58, kTotalsGroup},   {37, 44, kAveragesGroup},
    {43, 45, kAveragesGroup}, {40, 46, kAveragesGroup}, {45, 47, kAveragesGroup},
    {57, 48, kAveragesGroup}, {59, 49, kAveragesGroup}, {55, 50, kAveragesGroup},
    {51, 51, kAveragesGroup}, {47, 52, kAveragesGroup}, {61, 53, kAveragesGroup},
    {49, 54, kAveragesGroup}, {53, 55, kAveragesGroup}, {34, 56, kAveragesGroup},
    {9, 8, kRatingsGroup},    {10, 9, kRatingsGroup},   {11, 10, kRatingsGroup},
    {12, 11, kRatingsGroup},  {13, 12, kRatingsGroup},  {14, 13, kRatingsGroup},
    {15, 14, kRatingsGroup},  {16, 15, kRatingsGroup},  {17, 16, kRatingsGroup},
    {18, 17, kRatingsGroup},  {19, 18, kRatingsGroup},  {20, 19, kRatingsGroup},
    {21, 20, kRatingsGroup},  {22, 21, kRatingsGroup},  {23, 22, kRatingsGroup},
    {24, 23, kRatingsGroup},  {26, 25, kRatingsGroup},  {28, 27, kRatingsGroup},
    {29, 28, kRatingsGroup},  {31, 30, kRatingsGroup},  {kCustomColumn, kCustomStat, kCustomGroup},
};
static_assert(std::size(kColumns) == 60);

constexpr const char* kLevelKeys[] = {"TXT_SEASON", "TXT_PLAYOFF", "TXT_RATINGS", "TXT_GAME"};
constexpr const char* kTotalsKeys[] = {"TXT_TOTALS", "TXT_AVERAGES"};
constexpr int kFirstYear = 1947;
constexpr int kHistoryYears = 52;
constexpr int kFixedColumns = 4;
constexpr int kSearchTimer = 31;
constexpr int kSearchMilliseconds = 100;
constexpr int kSearchIdleTicks = 15;
constexpr int kSearchLength = 19;
constexpr int kEntireLeague = -1;
constexpr int kChoiceGameSetup = 100;
constexpr int kChoiceTarget2 = 101;
constexpr int kChoiceCompare = 102;
constexpr int kChoiceViewPlayer = 103;
constexpr int kLineHeight = 15;

struct State {
  bool in_match = false, league_mode = false, all_star = false;
  int level = kLevelSeason, level_count = 3;
  bool averages = false;
  int year_index = 0, year_count = 0;
  int home_side = 1;
  int team_count = 0;
  int16_t team = kEntireLeague;  // the team shown
  std::vector<SETEAM> teams;
  std::vector<std::string> team_texts;
  std::vector<const char*> team_names;  // and last the entire league, outside a match
  std::vector<std::string> years;
  std::vector<const char*> year_names;
  bool custom_ok = false;
  bool descending = false;
  int sort_column = -1;
  std::string search;
  int search_ticks = 0;
  int16_t row_team = -1, row_player = -1;
  int target = kScreenGameSetup;
  SEPLAYSTAT row{};
  PlayerStatsView view{};
};
State g;  // under FELOCK
char g_cell[80];

void PLAYSTAT_Exit(int choice);
int PLAYSTAT_NextScreen(int choice);
void PLAYSTAT_OnGlobalMsg(HWND, UINT message, WPARAM wparam, LPARAM lparam);

Screen g_screen({.name = "playstat",
                 .on_message = PLAYSTAT_OnGlobalMsg,
                 .on_exit = PLAYSTAT_Exit,
                 .next_screen = PLAYSTAT_NextScreen});

std::vector<int> IdsOf(Group group) {
  std::vector<int> ids;
  for (const Column& column : kColumns)
    if (column.group == group) ids.push_back(column.id);
  return ids;
}

void ShowGroup(Group group, bool shown) {
  const std::vector<int> ids = IdsOf(group);
  (shown ? LAYMAN_ShowGridColumns : LAYMAN_HideGridColumns)(g_screen, kGrid, ids);
}

void ShowColumns(std::initializer_list<int> ids, bool shown) {
  const std::vector<int> list(ids);
  (shown ? LAYMAN_ShowGridColumns : LAYMAN_HideGridColumns)(g_screen, kGrid, list);
}

// The rows

int16_t SpecialTeam(TeamCode code) {
  se_teams_filter(nullptr);
  for (int n = 0, count = se_teams_count(); n < count; ++n) {
    se_teams_goto_nth(n);
    SETEAM team;
    se_teams_read(&team, 1);
    if (team.TEAMCODE == code) return team.TEAMNUM;
  }
  return -1;
}

// Until the match is over its rows hold the players' figures of the season: each row shows his
// figures of this game.
void AppendSide(const MatchSide& side, const SETEAM& team, int first_line, bool home) {
  for (int i = 0; i < side.player_count && i < kMatchRosterSize; ++i) {
    SND_service();
    SEPLAYER tonight = side.players[i];
    GAME_TallyPlayer(first_line + i, &tonight);
    se_playerstats_append(&tonight, nullptr, &team, BOXSCORE[first_line + i].energy, home);
  }
}

void AppendLeague() {
  const bool current = g.league_mode && g.year_index == g.year_count - 1;
  for (int n = 0, count = se_playr_count(0); n < count; ++n) {
    se_playr_goto_nth(n);
    SEPLAYER player;
    se_playr_read(&player, 1);
    SETEAM team{};
    if (se_teams_seek(player.TEAM) == 0) se_teams_read(&team, 1);
    SND_service();
    if (current) {
      se_playerstats_append(&player, nullptr, &team, 0, 0);
      continue;
    }
    SECAREER career{};
    bool found = false;
    for (int first = 1; se_career_seek(player.PLAYERID, first) == 0; first = 0) {
      se_career_read(&career, 1);
      if (career.YEAR == g.year_index + kFirstYear) {
        found = true;
        break;
      }
    }
    // A player without a row that season shows N/A as his team and no figures, never another's.
    if (!found) {
      career = {};
      career.TEAMNUM = -1;
      TEXT_Format(team.ABBREV, "%s", TEXT_Get("GLOBALTXT_NA"));
    }
    se_playerstats_append(&player, &career, &team, 0, 0);
  }
}

void PLAYSTAT_Fill() {
  // The calculator's formula, as it stands, is the custom column of every row.
  g.custom_ok = se_playerstats_set_custom(PLYRCALC_Expression()) != 0;
  se_playerstats_clear();
  if (g.level == kLevelGame) {
    AppendSide(MATCHSETUP.home, MATCHSETUP.home_team, 0, true);
    AppendSide(MATCHSETUP.away, MATCHSETUP.away_team, kMatchRosterSize, false);
  } else {
    AppendLeague();
  }
}

// The rows of the team shown, or of the side in a match.
void Refilter() {
  if (g.in_match && g.level == kLevelGame)
    se_playerstats_filter("HOME = .%c.", g.home_side ? 'T' : 'F');
  else if (g.in_match)
    se_playerstats_filter(
        "TEAMNUM = %d", g.home_side ? MATCHSETUP.home_team.TEAMNUM : MATCHSETUP.away_team.TEAMNUM);
  else if (g.team == kEntireLeague)
    se_playerstats_filter("ACTIVEHIST = .F.");
  else
    se_playerstats_filter("TEAMNUM = %d", g.team);
}

void Redraw() {
  int rows;
  {
    const ScopedLock lock(FELOCK);
    rows = se_playerstats_count();
  }
  LAYMAN_SetGridRowCount(g_screen, kGrid, rows);
  LAYMAN_MarkGridDirty(g_screen, kGrid);
}

// The grid

void PLAYSTAT_Prerender(KOVDGRIDDATA*, int row) { se_playerstats_goto(row); }

void PLAYSTAT_RowFetch(KOVDGRIDDATA* grid, int row) {
  se_playerstats_read(&g.row, 1);
  se_playerstats_goto(se_playerstats_position() + 1);
  if (grid && grid->current_row == grid->top_row + row) {
    g.row_player = g.row.PLAYERID;
    g.row_team = g.row.TEAMNUM;
  }
}

const Column* ColumnOf(int id) {
  for (const Column& column : kColumns)
    if (column.id == id) return &column;
  return nullptr;
}

bool NoRegularSeason() {
  return !feglobal.exhibitiononly && GAMESETUP.mode == kModePlayoffs &&
         feglobal.leaguekind == kLeaguePlayoffsOnly && g.level == kLevelSeason &&
         g.year_index == g.year_count - 1;
}

// The energy of the line as a bar of 16-pixel segments, drawn straight into the grid's picture
// under the lock that the grid holds while it draws; or why he cannot play.
const char* Energy(KOVDGRIDDATA* grid, VODGRIDCOLUMN* column, const SEPLAYSTAT& row) {
  constexpr int kSegmentWidth = 16;
  if (row.IGSTRENGTH < 0) {
    se_playerstats_text(kStatusStat, &row, g_cell, sizeof g_cell);
    return g_cell;
  }
  if (!grid) return nullptr;
  WINDOW previous = *WINDOW_current();
  if (!WINDOW_set(grid->surface)) return nullptr;
  SUBS_DrawEnergyBar(grid->draw_x + 1, grid->draw_y + 1, column->width - 2, grid->line_height - 2,
                     std::max(1, column->width / kSegmentWidth), row.IGSTRENGTH);
  WINDOW_set(&previous);
  return nullptr;
}

const char* PLAYSTAT_ColDispFunc(KOVDGRIDDATA* grid, VODGRIDCOLUMN* grid_column, int) {
  const Column* column = ColumnOf(grid_column->id);
  if (!column) return nullptr;
  if (column->id == kEnergyColumn) return Energy(grid, grid_column, g.row);
  if (column->id == kCustomColumn) {
    if (!*PLYRCALC_Expression()) return TEXT_Get("TXT_N/A");
    if (!g.custom_ok) return TEXT_Get("TXT_ERROR");
  }
  se_playerstats_text(column->stat, &g.row, g_cell, sizeof g_cell);
  if (column->group != kIdentity && NoRegularSeason()) return TEXT_Get("GLOBALTXT_NA");
  return g_cell;
}

bool StartsDescending(int id) { return !((id >= 1 && id <= 7) || id == 66); }

LRESULT PLAYSTAT_OnHeaderClick(KOVDGRIDDATA*, VODGRIDCOLUMN* clicked, int row, UINT message) {
  if (message != WM_LBUTTONDOWN || row != -1 || !clicked) return 0;
  const int column = clicked->id;
  {
    const ScopedLock lock(FELOCK);
    g.descending = column == g.sort_column ? !g.descending : StartsDescending(column);
    g.sort_column = column;
    se_playerstats_sort(column, g.descending);
  }
  LAYMAN_MarkGridDirty(g_screen, kGrid);
  return 0;
}

void CreateGrid() {
  static_cast<lminst*>(g_screen)->objects[kGrid].style |= VOGRIDSTYLE_SELECTIONINVIEW |
                                                          VOGRIDSTYLE_SEPARATORS |
                                                          VOGRIDSTYLE_BANDS | VOGRIDSTYLE_HIGHLIGHT;
  int rows;
  {
    const ScopedLock lock(FELOCK);
    rows = se_playerstats_count();
  }
  LAYMAN_CreateDataGrid(g_screen, kGrid, rows, /*header_rows=*/1, 0, 0, 0, PLAYSTAT_RowFetch,
                        PLAYSTAT_Prerender, PLAYSTAT_OnHeaderClick, "playstat.gcd");
  for (const Column& column : kColumns) {
    GridColumnDefinition definition =
        TableColumn(column.group == kIdentity && column.id <= 3 ? VOALIGN_LEFT : VOALIGN_RIGHT);
    definition.line_height = kLineHeight;
    definition.header_background = COLOURCACHE.purple2000;
    const char* header =
        column.id == kEnergyColumn
            ? TEXT_Get(GAMESETUP.fatigue ? "GLOBALTXT_HDR_FATIGUE" : "GLOBALTXT_TURBO")
            : se_playerstats_header(column.stat);
    LAYMAN_AddGridColumn(g_screen, kGrid, column.id, &definition, header, PLAYSTAT_ColDispFunc);
  }
  LAYMAN_GridLoadColumns(g_screen, kGrid);
  LAYMAN_CreateSlider(g_screen, kColumnSlider, 0, 100, 10, 1, nullptr, nullptr, nullptr);
  LAYMAN_CreateSlider(g_screen, kRowSlider, 0, 100, 10, 1, nullptr, nullptr, nullptr);
  LAYMAN_AttachGridSlider(g_screen, kGrid, kColumnSlider);
  LAYMAN_AttachGridSlider(g_screen, kGrid, kRowSlider);
  LAYMAN_SetGridFixedColumns(g_screen, kGrid, kFixedColumns);
}

// The views

void PLAYSTAT_ShowTotalsOrAverages() {
  ShowGroup(kTotalsGroup, !g.averages);
  ShowGroup(kAveragesGroup, g.averages);
  if (g.level == kLevelGame && !g.averages) ShowColumns({32, 65}, false);
}

void PLAYSTAT_SetLevelView() {
  const bool history = g.level == kLevelSeason || g.level == kLevelPlayoff;
  g_screen.SetEnabled({kTotals}, g.level != kLevelRatings);
  g_screen.SetEnabled({kSeason}, history);
  ShowGroup(kRatingsGroup, g.level == kLevelRatings);
  ShowColumns({kEnergyColumn}, g.level == kLevelGame);
  if (g.level == kLevelRatings) {
    ShowGroup(kTotalsGroup, false);
    ShowGroup(kAveragesGroup, false);
    return;
  }
  PLAYSTAT_ShowTotalsOrAverages();
  if (history) {
    const ScopedLock lock(FELOCK);
    se_career_bind_fields(g.level);
    se_playr_bind_level(g.level == kLevelSeason ? kSeasonLevel : kPlayoffLevel);
  }
}

void ChooseLevel(int level) {
  g.level = level;
  PLAYSTAT_SetLevelView();
  {
    const ScopedLock lock(FELOCK);
    if (g.in_match || g.level != kLevelRatings) PLAYSTAT_Fill();
    if (g.in_match) Refilter();
  }
  Redraw();
}

void ChooseTeam(int entry) {
  {
    const ScopedLock lock(FELOCK);
    if (entry >= g.team_count) {
      g.team = kEntireLeague;
    } else {
      g.team = g.teams[entry].TEAMNUM;
      // The same team on both sides of a match shows each side in turn.
      if (g.in_match)
        g.home_side = MATCHSETUP.home_team.TEAMNUM == MATCHSETUP.away_team.TEAMNUM
                          ? entry == 0
                          : g.team == MATCHSETUP.home_team.TEAMNUM;
    }
    Refilter();
  }
  if (g.in_match)
    LAYMAN_SetText(g_screen, kSide, TEXT_Get(g.home_side ? "GLOBALTXT_HOME" : "GLOBALTXT_AWAY"));
  Redraw();
}

void ChooseSeason(int index) {
  g.year_index = index;
  {
    const ScopedLock lock(FELOCK);
    PLAYSTAT_Fill();
    Refilter();
  }
  Redraw();
}

int TeamEntry() {
  if (g.team == kEntireLeague) return g.team_count;
  for (int i = 0; i < g.team_count; ++i)
    if (g.teams[i].TEAMNUM == g.team && (!g.in_match || i == 0 || !g.home_side)) return i;
  return 0;
}

Selector Level() {
  return {kLevel, kLevelList, std::span(kLevelKeys, g.level_count), g.level, ChooseLevel};
}
Selector Team() {
  return {kTeam, kTeamList, g.team_names, TeamEntry(), ChooseTeam, 0, VOLISTSTYLE_TEXTS};
}
Selector Totals() {
  return {kTotals, kTotalsList, kTotalsKeys, g.averages, [](int averages) {
            g.averages = averages;
            PLAYSTAT_ShowTotalsOrAverages();
          }};
}
Selector Season() {
  return {kSeason, kSeasonList, g.year_names, g.year_index, ChooseSeason, 0, VOLISTSTYLE_TEXTS};
}

void PLAYSTAT_OnMultiButton(KOVMLTIBUTDATA* button, int code) {
  SELECTOR_Handle(g_screen, button->id, code, {Level(), Team(), Totals(), Season()});
}

// Typing a name

void Search(char letter) {
  g.search_ticks = 0;
  if (std::ssize(g.search) >= kSearchLength) return;
  g.search += letter;
  int found = -1;
  {
    const ScopedLock lock(FELOCK);
    const int position = se_playerstats_position();
    for (int n = 0, count = se_playerstats_count(); n < count && found < 0; ++n) {
      se_playerstats_goto(n);
      SEPLAYSTAT row;
      se_playerstats_read(&row, 1);
      const std::string_view name(row.NAME, strnlen(row.NAME, sizeof row.NAME));
      if (name.size() >= g.search.size() &&
          std::equal(g.search.begin(), g.search.end(), name.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) ==
                   std::tolower(static_cast<unsigned char>(b));
          }))
        found = n;
    }
    se_playerstats_goto(position);
  }
  if (found >= 0) LAYMAN_SetGridTopRow(g_screen, kGrid, found);
}

void PLAYSTAT_OnGlobalMsg(HWND, UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_TIMER && wparam == kSearchTimer) {
    if (++g.search_ticks >= kSearchIdleTicks) {
      g.search.clear();
      g.search_ticks = 0;
    }
    return;
  }
  if (message != WM_CHAR) return;
  if (wparam == '\b') return g.search.clear();
  if (std::isalpha(static_cast<unsigned char>(wparam))) Search(static_cast<char>(wparam));
}

// Buttons and leaving

// The comparison and the player card open on the current row's player, on both sides.
// The calculator opens over this screen, which waits for it with its keys, messages and timer
// released.
void OpenCalculator() {
  if (g_screen.IsLeaving() || SCREEN_GetCurrent() != kScreenPlayerStats) return;
  KillTimer(GRAPH_gethwnd(), kSearchTimer);
  LAYMAN_DetachSliderKeys(g_screen, kRowSlider);
  LAYMAN_DetachSliderKeys(g_screen, kColumnSlider);
  LAYMAN_DisableLayout(g_screen);
  SCREEN_Set(kScreenStatCalculator);
}

void PLAYSTAT_OnButtonMSG(int button) {
  if (button == kCustomButton) return OpenCalculator();
  if (button == kCompareButton || button == kViewButton) {
    if (g_screen.IsLeaving()) return;
    {
      const ScopedLock lock(FELOCK);
      MATCHSETUP.selteam = MATCHSETUP.selteam2 = g.row_team;
      MATCHSETUP.selplayer = MATCHSETUP.selplayer2 = g.row_player;
    }
    return g_screen.Leave(button == kCompareButton ? kChoiceCompare : kChoiceViewPlayer,
                          kWipeOutToTop);
  }
  if (button != kPrintButton) return;
  LAYMAN_DisableLayout(g_screen);
  int number;
  {
    const ScopedLock lock(FELOCK);
    number = PLAYSTAT_Print();
  }
  LAYMAN_EnableLayout(g_screen);
  if (number < 0) return;
  static char message[80];
  POPUP_Show(kPopupOk, true, nullptr, 1, TEXT_Format(message, TEXT_Get("TXT_FILEPRINTED"), number));
}

void PLAYSTAT_OnToolBarMSG(int choice) {
  g_screen.Leave(choice, choice == kChoiceBack ? kWipeOutToRight : kWipeOutToLeft);
}

void PLAYSTAT_OnToolBarTarget(int target) {
  if (target == SCREEN_GetCurrent()) return;
  g.target = target;
  if (target == kScreenGameSetup && !g.in_match && GAMEMODE_IsLeague())
    return g_screen.AskAndLeave("GLOBALTXT_EXITTOGAMESETUP1", "GLOBALTXT_EXITTOGAMESETUP2",
                                kChoiceGameSetup, kWipeOutToLeft);
  g_screen.Leave(kChoiceTarget2, kWipeOutToLeft);
}

void PLAYSTAT_Exit(int choice) {
  KillTimer(GRAPH_gethwnd(), kSearchTimer);
  LAYMAN_DetachSliderKeys(g_screen, kRowSlider);
  LAYMAN_DetachSliderKeys(g_screen, kColumnSlider);
  if (choice != kChoiceGameSetup && choice != kChoiceTarget2) return;
  const ScopedLock lock(FELOCK);
  // The free agents are no team to go on with.
  if (g.row_team >= 0) {
    se_teams_seek(g.row_team);
    SETEAM team;
    se_teams_read(&team, 1);
    if (team.TEAMCODE == kFreeAgentTeam) {
      for (const SETEAM& other : g.teams)
        if (other.TEAMCODE != kFreeAgentTeam) {
          g.row_team = other.TEAMNUM;
          break;
        }
    }
  }
  STATSBAR_LeaveFor(g.target, g.in_match);
  MATCHSETUP.selteam2 = g.row_team;
}

int PLAYSTAT_NextScreen(int choice) {
  if (choice == kChoiceGameSetup || choice == kChoiceTarget2) return g.target;
  if (choice == kChoiceCompare) return kScreenComparePlayers;
  if (choice == kChoiceViewPlayer) return kScreenViewPlayer;
  return SCREEN_AfterGame();
}

// The entry

void FilterPlayersAndTeams(int free_agents) {
  const int16_t all_star1 = SpecialTeam(kFirstAllStarTeam),
                all_star2 = SpecialTeam(kSecondAllStarTeam), code8 = SpecialTeam(kCode8Team),
                retired = SpecialTeam(kRetiredTeam), code9 = SpecialTeam(kCode9Team),
                legends = SpecialTeam(kLegendsPoolTeam), free = SpecialTeam(kFreeAgentTeam);
  const char* ordinary = free_agents ? "TEAMCODE = 0 .OR. TEAMCODE = 4 .OR. TEAMCODE = 3 .OR. "
                                       "TEAMCODE = 7 .OR. TEAMCODE = 6"
                                     : "TEAMCODE = 0 .OR. TEAMCODE = 4 .OR. TEAMCODE = 7 .OR. "
                                       "TEAMCODE = 6";
  if (g.in_match) {
    se_playr_filter(
        "TEAM <> %d .AND. TEAM <> %d .AND. TEAM <> %d .AND. TEAM <> %d .AND. TEAM <> %d .AND. "
        "TEAM <> %d",
        all_star2, all_star1, code8, retired, code9, legends);
    se_teams_filter("TEAMNUM = %d .OR. TEAMNUM = %d", MATCHSETUP.home_team.TEAMNUM,
                    MATCHSETUP.away_team.TEAMNUM);
  } else if (feglobal.exhibitiononly) {
    se_playr_filter(
        "TEAM <> %d .AND. TEAM <> %d .AND. TEAM <> %d .AND. TEAM <> %d .AND. TEAM <> %d", all_star2,
        all_star1, code8, retired, legends);
    se_teams_filter("%s", ordinary);
  } else if (GAMESETUP.mode == kModeSeason || GAMESETUP.mode == kModeFranchise) {
    se_playr_filter("(INSEASON = .T. .OR. TEAM = %d) .AND. TEAM <> %d", free, code9);
    if (free_agents)
      se_teams_filter("INSEASON > 0 .OR. TEAMCODE = %d", kFreeAgentTeam);
    else
      se_teams_filter("INSEASON > 0");
  } else if (GAMESETUP.mode == kModePlayoffs) {
    se_playr_filter("(INPLAYOFF = .T. .OR. TEAM = %d) .AND. TEAM <> %d", free, code9);
    if (free_agents)
      se_teams_filter("INPLAYOFF > 0 .OR. TEAMCODE = %d", kFreeAgentTeam);
    else
      se_teams_filter("INPLAYOFF > 0");
  } else {
    se_playr_filter(
        "TEAM <> %d .AND. TEAM <> %d .AND. TEAM <> %d .AND. TEAM <> %d .AND. TEAM <> %d .AND. "
        "TEAM <> %d",
        all_star2, all_star1, code8, retired, code9, legends);
    se_teams_filter("%s", ordinary);
  }
}

void ReadTeams() {
  se_teams_sort(-1, 4, 0);
  g.teams.clear();
  for (int n = 0, count = se_teams_count(); n < count; ++n) {
    se_teams_goto_nth(n);
    se_teams_read(&g.teams.emplace_back(), 1);
  }
  if (g.in_match) {
    // The home side first, and the same team twice when it plays itself.
    g.teams = {MATCHSETUP.home_team, MATCHSETUP.away_team};
    g.all_star = MATCHSETUP.home_team.TEAMCODE == kFirstAllStarTeam ||
                 MATCHSETUP.home_team.TEAMCODE == kSecondAllStarTeam ||
                 MATCHSETUP.away_team.TEAMCODE == kFirstAllStarTeam ||
                 MATCHSETUP.away_team.TEAMCODE == kSecondAllStarTeam;
  }
  g.team_count = static_cast<int>(g.teams.size());
  g.team_texts.clear();
  for (const SETEAM& team : g.teams) g.team_texts.emplace_back(team.CITYNAME);
  g.team_names.clear();
  for (const std::string& text : g.team_texts) g.team_names.push_back(text.c_str());
  if (!g.in_match) g.team_names.push_back(TEXT_Get("TXT_ENTIRE_LEAGUE"));
}

void ReadSeasons() {
  g.year_count = kHistoryYears;
  if (g.league_mode)
    g.year_count += feglobal.seasonindex + 1;
  else
    se_career_filter_year(kHistoryYears - 1 + kFirstYear);
  g.year_index = g.year_count - 1;
  g.years.clear();
  for (int n = 0; n < g.year_count; ++n)
    g.years.push_back(std::to_string(n + kFirstYear) + "-" + std::to_string(n + kFirstYear + 1));
  g.year_names.clear();
  for (const std::string& year : g.years) g.year_names.push_back(year.c_str());
}

void Prepare() {
  se_playr_sort(kSeasonLevel, 1, 0);
  se_career_sort(0, 2, 0);
  const int free_agents = se_playr_read_team(SpecialTeam(kFreeAgentTeam), nullptr, 0);
  FilterPlayersAndTeams(free_agents);
  ReadTeams();
  se_playerstats_filter("ACTIVEHIST = .F.");
  g.level_count = g.in_match ? 4 : 3;
  g.league_mode =
      !feglobal.exhibitiononly && GAMESETUP.mode >= kModeSeason && GAMESETUP.mode <= kModeFranchise;
  g.level = g.in_match ? kLevelGame : kLevelSeason;
  if (g.in_match) {
    GAME_TallyMinutes();
    g.home_side = 1;
    g.team = MATCHSETUP.home_team.TEAMNUM;
  }
  ReadSeasons();
  if (!g.in_match && g.league_mode && GAMESETUP.mode == kModePlayoffs) {
    g.level = kLevelPlayoff;
    se_career_bind_fields(1);
    se_playr_bind_level(kPlayoffLevel);
  }
  PLAYSTAT_Fill();
  Refilter();
}

void CreateControls() {
  LAYMAN_CreateBanner(g_screen, kTitle);
  g_screen.CreateButtons({kCompareButton, kViewButton, kCustomButton, kPrintButton},
                         Clicked<PLAYSTAT_OnButtonMSG>);
  for (const Selector& selector : {Level(), Totals(), Season(), Team()})
    selector.Create(g_screen, PLAYSTAT_OnMultiButton);
  if (g.in_match) LAYMAN_CreateText(g_screen, kSide, TEXT_Get("GLOBALTXT_HOME"));
  CreateGrid();
}

void SetUpToolbar() {
  STATSBAR_SetUp(g_screen, PLAYSTAT_OnToolBarMSG, PLAYSTAT_OnToolBarTarget, g.in_match);
}

void Listen() {
  LAYMAN_AttachSliderKeys(g_screen, kRowSlider);
  LAYMAN_AttachSliderKeys(g_screen, kColumnSlider);
  SetTimer(GRAPH_gethwnd(), kSearchTimer, kSearchMilliseconds, nullptr);
}

// Back from the calculator: the rows again with its formula, and the custom column, the last,
// in view.
void ReturnFromCalculator() {
  LAYMAN_DisableLayout(g_screen);
  {
    const ScopedLock lock(FELOCK);
    PLAYSTAT_Fill();
    Refilter();
  }
  Redraw();
  int lowest, highest;
  LAYMAN_GetSliderRange(g_screen, kColumnSlider, &lowest, &highest);
  LAYMAN_SetSliderPos(g_screen, kColumnSlider, highest, /*notify=*/true);
  Listen();
  LAYMAN_EnableLayout(g_screen);
  g_screen.Resume();
}

}  // namespace

void PLAYSTAT_Enter() {
  if (g_screen.IsBuilt()) return ReturnFromCalculator();
  g.search.clear();
  g.search_ticks = 0;
  g.in_match = g_bInMatch;
  g.averages = false;
  g.descending = false;
  g.sort_column = -1;
  g.team = kEntireLeague;
  g.row_team = g.row_player = -1;
  {
    const ScopedLock lock(FELOCK);
    Prepare();
  }
  g_screen.Load();
  CreateControls();
  SetUpToolbar();
  ShowGroup(kAveragesGroup, false);
  ShowGroup(kRatingsGroup, false);
  PLAYSTAT_SetLevelView();
  if (g.all_star) g_screen.SetEnabled({kLevel}, false);
  Listen();
  g_screen.Show();
}

const PlayerStatsView& PLAYSTAT_View() {
  g.view = {g.level, g.averages, g.year_index};
  return g.view;
}
