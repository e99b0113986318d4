#include "game/screens/entries.h"

#include <strings.h>
#include <algorithm>
#include <iterator>
#include <span>

#include "game/base/format.h"
#include "game/base/game_mode.h"
#include "game/base/locale.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/layout/grid.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen/table_look.h"
#include "game/league/players/player_text.h"
#include "game/league/tables/careers.h"
#include "game/league/tables/players.h"
#include "game/league/tables/stat_text.h"
#include "game/league/tables/teams.h"
#include "game/render/player/player_figures.h"
#include "game/screens/league/roster_common.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "game/state/messages.h"
#include "game/state/screen_id.h"
#include "layouts/viewplr.h"
#include "vaun/display/main_window.h"

namespace {

using namespace layouts::viewplr;
using league::kKeep;

constexpr int kTeamOrder = 4;  // by code, then city
constexpr int kCareerByYear = 2;
constexpr uintptr_t kPaceTimer = 20;
constexpr int kPaceMilliseconds = 100;
constexpr int kPaceTicks = 2;

enum Category { kSeason, kPlayoff, kRatings, kCategoryCount };
enum ColumnGroup { kTotals, kAverages };
constexpr const char* kCategoryNames[] = {"TXT_SEASON", "TXT_PLAYOFF", "TXT_RATINGS"};
constexpr const char* kGroupNames[] = {"TXT_TOTALS", "TXT_AVERAGES"};

enum Group { kAlways, kTotalsGroup, kAveragesGroup, kRatingsGroup };

constexpr int kYearColumn = 2;
constexpr int kTeamColumn = 3;

struct CareerColumn {
  int id;
  Group group;
  int stat;  // the career text's index, or the rating's
};

constexpr CareerColumn Rated(int id, int rating) { return {id, kRatingsGroup, rating}; }

constexpr CareerColumn kCareerColumns[] = {
    {kYearColumn, kAlways, kCareerYear},
    {kTeamColumn, kAlways, kCareerTeam},
    {5, kTotalsGroup, kCareerGames},
    {6, kTotalsGroup, kCareerStarts},
    {15, kTotalsGroup, kCareerPoints},
    {7, kTotalsGroup, kCareerMinutes},
    {9, kTotalsGroup, kCareerFieldGoals},
    {13, kTotalsGroup, kCareerThrees},
    {11, kTotalsGroup, kCareerFreeThrows},
    {27, kTotalsGroup, kCareerOffensiveRebounds},
    {29, kTotalsGroup, kCareerDefensiveRebounds},
    {25, kTotalsGroup, kCareerRebounds},
    {21, kTotalsGroup, kCareerBlocks},
    {19, kTotalsGroup, kCareerSteals},
    {17, kTotalsGroup, kCareerAssists},
    {23, kTotalsGroup, kCareerTurnovers},
    {31, kTotalsGroup, kCareerFouls},
    {33, kTotalsGroup, kCareerEjections},
    {16, kAveragesGroup, kCareerPointsPerGame},
    {8, kAveragesGroup, kCareerMinutesPerGame},
    {10, kAveragesGroup, kCareerFieldGoalPercentage},
    {14, kAveragesGroup, kCareerThreePercentage},
    {12, kAveragesGroup, kCareerFreeThrowPercentage},
    {28, kAveragesGroup, kCareerOffensiveReboundsPerGame},
    {30, kAveragesGroup, kCareerDefensiveReboundsPerGame},
    {26, kAveragesGroup, kCareerReboundsPerGame},
    {22, kAveragesGroup, kCareerBlocksPerGame},
    {20, kAveragesGroup, kCareerStealsPerGame},
    {18, kAveragesGroup, kCareerAssistsPerGame},
    {24, kAveragesGroup, kCareerTurnoversPerGame},
    {32, kAveragesGroup, kCareerFoulsPerGame},
    Rated(34, 0),
    Rated(35, 1),
    Rated(36, 2),
    Rated(37, 3),
    Rated(38, 4),
    Rated(39, 5),
    Rated(40, 6),
    Rated(41, 7),
    Rated(42, 8),
    Rated(43, 9),
    Rated(44, 10),
    Rated(45, 11),
    Rated(46, 12),
    Rated(47, 13),
    Rated(48, 14),
    Rated(49, 15),
    Rated(51, 17),
    Rated(53, 19),
    Rated(54, 20),
    Rated(56, kOverallRating),
};

const CareerColumn* ColumnOf(int id) {
  const auto found = std::ranges::find(kCareerColumns, id, &CareerColumn::id);
  return found != std::end(kCareerColumns) ? &*found : nullptr;
}

// The sums of every season, the missing counts as nothing.
struct CareerTotals {
  int games, starts, minutes, field_goals, field_goal_attempts, threes, three_attempts;
  int free_throws, free_throw_attempts, offensive_rebounds, defensive_rebounds, assists;
  int steals, turnovers, blocks, ejections, fouls;
};

// Under FELOCK, from the entry to the exit.
struct ViewPlayer {
  SEPLAYER player;
  SETEAM team;
  SEPLAYER list_player;
  SETEAM list_team;
  SECAREER row;  // the latest that the grid fetched
  int career_rows = 0;
  CareerTotals totals;
  int category = kSeason;
  int group = kTotals;
  int pause = 0;
  bool no_career_shown = false;
  int team_count = 0;
  int player_count = 0;
  // Over some matches the card shows the match's own rosters, which the tables do not hold.
  bool matchlist = false;
  int side = 0;  // 0 the home side, 1 the away side
  int index = 0;
};
ViewPlayer g_view;

void VIEWPLR_Exit(int choice);
void VIEWPLR_OnGlobalMsg(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
void VIEWPLR_EnterDone();
int VIEWPLR_NextScreen(int choice);

constexpr int kChoiceCompare = 100;

Screen g_screen({.name = "viewplr",
                 .on_shown = VIEWPLR_EnterDone,
                 .on_message = VIEWPLR_OnGlobalMsg,
                 .on_exit = VIEWPLR_Exit,
                 .next_screen = VIEWPLR_NextScreen});

// The match's rosters

// Takes a player of the match, and his side's team.
void TakeSidePlayer(int side, int index) {
  g_view.side = side;
  g_view.index = index;
  g_view.team = roster::MatchTeam(side);
  g_view.player_count = roster::MatchRosterCount(side);
  const SEPLAYER* player = roster::MatchPlayer(side, index);
  g_view.player = player ? *player : SEPLAYER{};
  if (!player) g_view.player.PLAYERID = -1;
}

// The tables. The caller holds FELOCK.

void FilterTeams(int previous) {
  const bool free_agents = roster::PlayersOfCode(roster::kFreeAgentCode) > 0;
  const bool retired = roster::PlayersOfCode(roster::kRetiredCode) > 0;
  const bool legends =
      roster::PlayersOfCode(roster::kHistoricalCode) > 0 && previous == kScreenTrades;
  if (g_bInMatch) {
    se_teams_filter("TEAMNUM = %d .OR. TEAMNUM = %d", MATCHSETUP.home_team.TEAMNUM,
                    MATCHSETUP.away_team.TEAMNUM);
  } else if (feglobal.exhibitiononly) {
    se_teams_filter("TEAMCODE = 0 .OR. TEAMCODE = 4%s .OR. TEAMCODE = 7 .OR. TEAMCODE = 6%s",
                    free_agents ? " .OR. TEAMCODE = 3" : "", legends ? " .OR. TEAMCODE = 10" : "");
  } else if (GAMEMODE_IsSeasonOrFranchise() ||
             (GAMEMODE_IsPlayoffs() && previous == kScreenTrades)) {
    se_teams_filter("INSEASON > 0%s%s", free_agents ? " .OR. TEAMCODE = 3" : "",
                    retired ? " .OR. TEAMCODE = 5" : "");
  } else if (GAMEMODE_IsPlayoffs()) {
    se_teams_filter("INPLAYOFF > 0%s%s", free_agents ? " .OR. TEAMCODE = 3" : "",
                    retired ? " .OR. TEAMCODE = 5" : "");
  } else {
    se_teams_filter("TEAMCODE = 0 .OR. TEAMCODE = 4%s .OR. TEAMCODE = 7",
                    free_agents ? " .OR. TEAMCODE = 3" : "");
  }
  se_teams_sort(kKeep, kTeamOrder, /*descending=*/false);
  g_view.team_count = se_teams_count();
}

void FilterPlayers() {
  se_playr_filter("TEAM = %d", g_view.team.TEAMNUM);
  se_playr_sort(kKeep, kPlayersByName, /*descending=*/false);
  g_view.player_count = se_playr_count(/*walk=*/true);
}

// The team's first player, or none.
void TakeFirstPlayer() {
  FilterPlayers();
  g_view.player = {};
  g_view.player.PLAYERID = -1;
  if (g_view.player_count == 0) return;
  se_playr_goto_nth(0);
  se_playr_read(&g_view.player, 1);
}

void CountCareer() {
  se_career_filter_player(g_view.player.PLAYERID);
  g_view.career_rows = g_view.player.YEARSEXP == 0 ? 0 : se_career_count();
  if (strcasecmp(g_view.player.ID7, "roplaye") == 0) g_view.career_rows = 0;
}

void VIEWPLR_SumCareer() {
  g_view.totals = {};
  CareerTotals& sum = g_view.totals;
  for (int row = 0; row < g_view.career_rows; ++row) {
    SECAREER season;
    se_career_goto(row);
    se_career_read(&season, 1);
    const auto add = [](int& total, int value) { total += std::max(value, 0); };
    add(sum.games, season.GAMES);
    add(sum.starts, season.START);
    add(sum.minutes, season.MINUTES);
    add(sum.field_goals, season.FGMADE);
    add(sum.field_goal_attempts, season.FGATTEMPT);
    add(sum.threes, season.THREEPTMA);
    add(sum.three_attempts, season.THREEPTAT);
    add(sum.free_throws, season.FTMADE);
    add(sum.free_throw_attempts, season.FTATTEMPT);
    add(sum.offensive_rebounds, season.OFFREB);
    add(sum.defensive_rebounds, season.DEFREB);
    add(sum.assists, season.ASSISTS);
    add(sum.steals, season.STEALS);
    add(sum.turnovers, season.TURNOVERS);
    add(sum.blocks, season.BLOCKS);
    add(sum.ejections, season.EJECT);
    add(sum.fouls, season.PERFOUL);
  }
}

// The career row, formatted as each season's is.
const char* VIEWPLR_CareerCellText(int stat, std::span<char> text) {
  const CareerTotals& sum = g_view.totals;
  const int points = 2 * sum.field_goals + sum.threes + sum.free_throws;
  const int rebounds = sum.offensive_rebounds + sum.defensive_rebounds;
  const auto count = [&](int value) { return TEXT_Format(text, "%d", value); };
  const auto fraction = [&](int made, int attempts) {
    return TEXT_Format(text, "%d/%d", made, attempts);
  };
  const auto ratio = [&](int made, int attempts, int format) {
    return se_format_ratio(text, made, attempts, format, 0);
  };
  const auto per_game = [&](int total) { return ratio(total, sum.games, kFormatPerGame); };
  switch (stat) {
    case kCareerStarts: return count(sum.starts);
    case kCareerGames: return count(sum.games);
    case kCareerMinutes: return count(sum.minutes);
    case kCareerFieldGoals: return fraction(sum.field_goals, sum.field_goal_attempts);
    case kCareerFieldGoalPercentage:
      return ratio(sum.field_goals, sum.field_goal_attempts, kFormatAverage);
    case kCareerFreeThrows: return fraction(sum.free_throws, sum.free_throw_attempts);
    case kCareerFreeThrowPercentage:
      return ratio(sum.free_throws, sum.free_throw_attempts, kFormatAverage);
    case kCareerThrees: return fraction(sum.threes, sum.three_attempts);
    case kCareerThreePercentage: return ratio(sum.threes, sum.three_attempts, kFormatAverage);
    case kCareerPoints: return count(points);
    case kCareerPointsPerGame: return per_game(points);
    case kCareerOffensiveRebounds: return count(sum.offensive_rebounds);
    case kCareerDefensiveRebounds: return count(sum.defensive_rebounds);
    case kCareerRebounds: return count(rebounds);
    case kCareerFouls: return count(sum.fouls);
    case kCareerEjections: return count(sum.ejections);
    case kCareerAssists: return count(sum.assists);
    case kCareerAssistsPerGame: return per_game(sum.assists);
    case kCareerSteals: return count(sum.steals);
    case kCareerStealsPerGame: return per_game(sum.steals);
    case kCareerBlocks: return count(sum.blocks);
    case kCareerBlocksPerGame: return per_game(sum.blocks);
    case kCareerTurnovers: return count(sum.turnovers);
    case kCareerTurnoversPerGame: return per_game(sum.turnovers);
    case kCareerMinutesPerGame: return per_game(sum.minutes);
    case kCareerOffensiveReboundsPerGame: return per_game(sum.offensive_rebounds);
    case kCareerDefensiveReboundsPerGame: return per_game(sum.defensive_rebounds);
    case kCareerReboundsPerGame: return per_game(rebounds);
    case kCareerFoulsPerGame: return per_game(sum.fouls);
    default: return "";
  }
}

// The particulars

void VIEWPLR_ShowCareerGrid(bool no_career) {
  if (no_career == g_view.no_career_shown) return;
  g_view.no_career_shown = no_career;
  g_screen.SetVisible({kGrid, kRowSlider, kColumnSlider}, !no_career);
  g_screen.SetVisible({kNoCareer, kNoCareerTop, kNoCareerEnd, kNoCareerNote}, no_career);
}

int GridRows() { return g_view.category == kRatings ? 1 : g_view.career_rows + 1; }

void VIEWPLR_ShowPlayer() {
  static char name[120], height[40], years[80], school[121], draft[160], birth[160];
  {
    const ScopedLock lock(FELOCK);
    SEPLAYER& player = g_view.player;
    char first[80], number[16], position[16], text[80];
    se_playr_text(kStatFullName, &player, first, sizeof first);
    se_playr_text(kStatJersey, &player, number, sizeof number);
    se_playr_text(kStatPositionAbbrev, &player, position, sizeof position);
    TEXT_Format(name, "%s %s %s", first, number, position);
    se_playr_text(kStatHeight, &player, height, sizeof height);
    if (player.YEARSEXP == 0)
      TEXT_Format(years, "%s", TEXT_Get("TXT_ROOKIE"));
    else
      TEXT_Format(years, TEXT_Get("TXT_YEARS_PRO_d"), player.YEARSEXP);
    se_playr_text(kStatSchool, &player, text, sizeof text);
    TEXT_Format(school, "%s %s", TEXT_Get("TXT_SCHOOLINFO"), text);
    if (player.DPLACE == 0 || player.DPLACE == -1) {
      TEXT_Format(draft, "%s", TEXT_Get("TXT_DRAFTINFO_NA"));
    } else {
      char ordinal[16];
      LOCALE_FormatOrdinal(ordinal, player.DOVERALL);
      TEXT_Format(draft, TEXT_Get("TXT_DRAFTINFO"), ordinal, player.DRAFTYEAR, player.DRAFTEDBY);
    }
    char date[40], place[80];
    se_playr_text(kStatBirthDate, &player, date, sizeof date);
    if (player.ISCREATED && !player.ISGENERATE) {
      TEXT_Format(birth, "%s %s", TEXT_Get("TXT_BIRTHDATE"), date);
    } else {
      se_playr_text(kStatBirthPlace, &player, place, sizeof place);
      TEXT_Format(birth, "%s %s, %s", TEXT_Get("TXT_BIRTHDATE"), date, place);
    }
    CountCareer();
  }
  if (!g_screen.IsBuilt()) return;
  LAYMAN_SetText(g_screen, kName, name);
  LAYMAN_SetText(g_screen, kHeight, height);
  LAYMAN_SetText(g_screen, kYearsPro, years);
  LAYMAN_SetText(g_screen, kSchool, school);
  LAYMAN_SetText(g_screen, kDraft, draft);
  LAYMAN_SetText(g_screen, kBirth, birth);
  VIEWPLR_ShowCareerGrid(g_view.career_rows == 0 && g_view.category != kRatings);
  LAYMAN_SetPortrait(g_screen, kPortrait, &g_view.team,
                     g_view.player.PLAYERID >= 0 ? &g_view.player : nullptr);
  LAYMAN_SetGridRowCount(g_screen, kGrid, GridRows());
  LAYMAN_MarkGridDirty(g_screen, kGrid);
}

void ShowGroups() {
  std::vector<int> shown, hidden;
  for (const CareerColumn& column : kCareerColumns) {
    const Group group = g_view.category == kRatings ? kRatingsGroup
                        : g_view.group == kTotals   ? kTotalsGroup
                                                    : kAveragesGroup;
    const bool show = column.group == group || (column.group == kAlways && group != kRatingsGroup);
    (show ? shown : hidden).push_back(column.id);
  }
  LAYMAN_HideGridColumns(g_screen, kGrid, hidden);
  LAYMAN_ShowGridColumns(g_screen, kGrid, shown);
  LAYMAN_SetGridLeftColumn(g_screen, kGrid, 0);
}

void VIEWPLR_SetColumnGroup() {
  ShowGroups();
  LAYMAN_SetText(g_screen, kColumns, TEXT_Get(kGroupNames[g_view.group]));
  LAYMAN_MarkGridDirty(g_screen, kGrid);
}

void VIEWPLR_SetCategory() {
  {
    const ScopedLock lock(FELOCK);
    if (g_view.category != kRatings) se_career_bind_fields(g_view.category);
    CountCareer();
    VIEWPLR_SumCareer();
  }
  g_screen.SetEnabled({kColumns}, g_view.category != kRatings);
  ShowGroups();
  VIEWPLR_ShowCareerGrid(g_view.career_rows == 0 && g_view.category != kRatings);
  LAYMAN_SetGridFixedColumns(g_screen, kGrid, g_view.category == kRatings ? 0 : 1);
  LAYMAN_SetGridRowCount(g_screen, kGrid, GridRows());
  LAYMAN_SetText(g_screen, kCategory, TEXT_Get(kCategoryNames[g_view.category]));
  LAYMAN_MarkGridDirty(g_screen, kGrid);
}

// The grid

void VIEWPLR_OnListBoxPrerender(KOVDGRIDDATA*, int row) {
  if (g_view.category != kRatings && row < g_view.career_rows) se_career_goto(row);
}

void VIEWPLR_OnListBoxRowFetch(KOVDGRIDDATA* grid, int index) {
  if (g_view.category == kRatings) return;
  const int row = grid->top_row + index;
  if (row >= g_view.career_rows) return;
  se_career_goto(row);
  se_career_read(&g_view.row, 1);
}

const char* VIEWPLR_ColDispFunc(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  static char text[80];
  const CareerColumn* shown = ColumnOf(column->id);
  if (!shown || row < 0 || row >= GridRows()) return nullptr;
  if (shown->group == kRatingsGroup) {
    se_playr_rating(shown->stat, &g_view.player, text, sizeof text);
    return text;
  }
  if (g_view.category == kRatings) return shown->id == kYearColumn ? TEXT_Get("TXT_CAREER") : "";
  const bool career = row >= g_view.career_rows;
  if (shown->id == kYearColumn) {
    if (career) return TEXT_Get("TXT_CAREER");
    return TEXT_Format(text, "%d-%d", g_view.row.YEAR, g_view.row.YEAR + 1);
  }
  if (career) return shown->id == kTeamColumn ? "" : VIEWPLR_CareerCellText(shown->stat, text);
  se_career_text(shown->stat, &g_view.row, text, sizeof text);
  return text;
}

LRESULT VIEWPLR_PickedClick(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row, UINT message) {
  if (row >= 0 || message != WM_LBUTTONDOWN || !column || g_view.category == kRatings) return 0;
  const CareerColumn* shown = ColumnOf(column->id);
  if (!shown) return 0;
  {
    const ScopedLock lock(FELOCK);
    int level, sort, descending;
    se_career_get_sort(&level, &sort, &descending);
    const bool again = sort == shown->stat;
    se_career_sort(kKeep, shown->stat, again ? !descending : shown->id == kTeamColumn);
  }
  LAYMAN_MarkGridDirty(g_screen, kGrid);
  return 0;
}

const char* HeaderOf(const CareerColumn& column) {
  if (column.group == kRatingsGroup) return se_playr_rating_header(column.stat);
  if (column.id == kTeamColumn) return se_teams_header(3);
  return se_career_header(column.stat);
}

void CreateGrid() {
  static_cast<lminst*>(g_screen)->objects[kGrid].style |= 0x5444;
  LAYMAN_CreateDataGrid(g_screen, kGrid, GridRows(), /*header_rows=*/1, 0, 0, 0,
                        VIEWPLR_OnListBoxRowFetch, VIEWPLR_OnListBoxPrerender, VIEWPLR_PickedClick,
                        "viewplr.gcd");
  for (const CareerColumn& column : kCareerColumns) {
    const bool is_word = column.id == kYearColumn || column.id == kTeamColumn;
    const GridColumnDefinition look = TableColumn(is_word ? VOALIGN_LEFT : VOALIGN_RIGHT);
    LAYMAN_AddGridColumn(g_screen, kGrid, column.id, &look, HeaderOf(column), VIEWPLR_ColDispFunc);
  }
  LAYMAN_GridLoadColumns(g_screen, kGrid);
  LAYMAN_SetGridFixedColumns(g_screen, kGrid, 1);
  for (const int slider : {kRowSlider, kColumnSlider}) {
    LAYMAN_CreateSlider(g_screen, slider, 0, 1, 1, 1, nullptr, nullptr, nullptr);
    LAYMAN_AttachGridSlider(g_screen, kGrid, slider);
    LAYMAN_AttachSliderKeys(g_screen, slider);
  }
}

// Stepping through teams and players

void Refresh() {
  LAYMAN_SetText(g_screen, kTeam, g_view.team.CITYNAME);
  // The button keeps the pointer and its window thread paints from it later.
  static char name[80];
  {
    const ScopedLock lock(FELOCK);
    name[0] = '\0';
    if (g_view.player.PLAYERID >= 0)
      se_playr_text(kStatInitialAndName, &g_view.player, name, sizeof name);
    VIEWPLR_SumCareer();
  }
  LAYMAN_SetText(g_screen, kPlayer, name);
  g_screen.SetEnabled({kPlayer}, g_view.matchlist || g_view.player_count > 0);
  VIEWPLR_ShowPlayer();
  if (g_view.category == kRatings) g_screen.SetEnabled({kColumns}, false);
}

void StepTeam(int direction) {
  {
    const ScopedLock lock(FELOCK);
    if (g_view.matchlist) {
      TakeSidePlayer(1 - g_view.side, 0);
    } else {
      se_teams_sort(kKeep, kTeamOrder, /*descending=*/false);
      if (!roster::StepTeam(g_view.team.TEAMNUM, direction, &g_view.team)) return;
      TakeFirstPlayer();
    }
  }
  g_view.pause = kPaceTicks;
  Refresh();
}

// The player before or after in the team's order of names, or in the side's roster.
void StepPlayer(int direction) {
  {
    const ScopedLock lock(FELOCK);
    if (g_view.matchlist) {
      const int count = roster::MatchRosterCount(g_view.side);
      if (count == 0) return;
      TakeSidePlayer(g_view.side, (g_view.index + direction + count) % count);
    } else {
      FilterPlayers();
      if (g_view.player_count == 0) return;
      int place = 0;
      for (; place < g_view.player_count; ++place) {
        SEPLAYER player;
        se_playr_goto_nth(place);
        se_playr_read(&player, 1);
        if (player.PLAYERID == g_view.player.PLAYERID) break;
      }
      place = (place + direction + g_view.player_count) % g_view.player_count;
      se_playr_goto_nth(place);
      se_playr_read(&g_view.player, 1);
    }
  }
  g_view.pause = kPaceTicks;
  Refresh();
}

const char* ListText(KOVDGRIDDATA*, VODGRIDCOLUMN*, int row);
int g_listObject = kTeamList;

void VIEWPLR_ListPick(int anchor, int row) {
  {
    const ScopedLock lock(FELOCK);
    if (g_view.matchlist) {
      if (anchor == kTeamList)
        TakeSidePlayer(row == 0 ? 0 : 1, 0);
      else
        TakeSidePlayer(g_view.side, row);
    } else if (anchor == kTeamList) {
      if (!roster::ReadNthTeam(row, &g_view.team)) return;
      TakeFirstPlayer();
    } else {
      FilterPlayers();
      if (row < 0 || row >= g_view.player_count) return;
      se_playr_goto_nth(row);
      se_playr_read(&g_view.player, 1);
    }
  }
  Refresh();
}

const char* ListText(KOVDGRIDDATA*, VODGRIDCOLUMN*, int row) {
  static char text[80];
  if (g_view.matchlist) {
    if (g_listObject == kTeamList) return roster::MatchTeam(row == 0 ? 0 : 1).CITYNAME;
    const SEPLAYER* player = roster::MatchPlayer(g_view.side, row);
    if (!player) return "";
    g_view.list_player = *player;
    se_playr_text(kStatInitialAndName, &g_view.list_player, text, sizeof text);
    return text;
  }
  if (g_listObject == kTeamList) {
    if (!roster::ReadNthTeam(row, &g_view.list_team)) return "";
    return g_view.list_team.CITYNAME;
  }
  if (row < 0 || row >= g_view.player_count) return "";
  se_playr_goto_nth(row);
  se_playr_read(&g_view.list_player, 1);
  se_playr_text(kStatInitialAndName, &g_view.list_player, text, sizeof text);
  return text;
}

void OpenList(int anchor) {
  static VODGRIDCOLUMN column;
  LAYMAN_InitListColumn(&column);
  column.cell_callback = ListText;
  g_listObject = anchor;
  int count;
  {
    const ScopedLock lock(FELOCK);
    se_teams_sort(kKeep, kTeamOrder, /*descending=*/false);
    if (anchor == kPlayerList) FilterPlayers();
    count = anchor == kTeamList ? se_teams_count() : g_view.player_count;
    if (g_view.matchlist) count = anchor == kTeamList ? 2 : roster::MatchRosterCount(g_view.side);
  }
  LAYMAN_PopupList({.layout = g_screen,
                    .object = anchor,
                    .count = count,
                    .on_select = VIEWPLR_ListPick,
                    .column = &column});
}

void VIEWPLR_DropDownPick(int anchor, int row) {
  if (anchor == kCategoryList && row >= 0 && row < kCategoryCount) {
    g_view.category = row;
    VIEWPLR_SetCategory();
  } else if (anchor == kColumnsList && (row == kTotals || row == kAverages)) {
    g_view.group = row;
    VIEWPLR_SetColumnGroup();
  }
}

void DropDown(int anchor, std::span<const char* const> names, int selection) {
  LAYMAN_DropDown({.layout = g_screen,
                   .object = anchor,
                   .count = static_cast<int>(names.size()),
                   .entries = names.data(),
                   .selection = selection,
                   .on_select = VIEWPLR_DropDownPick});
}

void VIEWPLR_OnMultiButtonMSG(KOVMLTIBUTDATA* button, int code) {
  const bool step = code == kMsgLeftClicked || code == kMsgRightClicked;
  const int direction = code == kMsgLeftClicked ? -1 : 1;
  switch (button->id) {
    case kTeam:
      if (code == kMsgMiddleClicked) return OpenList(kTeamList);
      if (step && g_view.pause <= 0) StepTeam(direction);
      return;
    case kPlayer:
      if (code == kMsgMiddleClicked) return OpenList(kPlayerList);
      if (step && g_view.pause <= 0) StepPlayer(direction);
      return;
    case kCategory:
      if (code == kMsgMiddleClicked)
        return DropDown(kCategoryList, kCategoryNames, g_view.category);
      if (!step) return;
      g_view.category = (g_view.category + direction + kCategoryCount) % kCategoryCount;
      return VIEWPLR_SetCategory();
    case kColumns:
      if (code == kMsgMiddleClicked) return DropDown(kColumnsList, kGroupNames, g_view.group);
      if (!step) return;
      g_view.group = g_view.group == kTotals ? kAverages : kTotals;
      return VIEWPLR_SetColumnGroup();
    default: return;
  }
}

void VIEWPLR_OnGlobalMsg(HWND, UINT message, WPARAM wparam, LPARAM) {
  if (message == WM_TIMER && wparam == kPaceTimer && g_view.pause > 0) --g_view.pause;
}

// Leaving

void VIEWPLR_OnButtonMSG(int) {
  SCREEN_PushHistory();
  g_screen.Leave(kChoiceCompare, kWipeOutToTop);
}

void VIEWPLR_OnToolBarMSG(int choice) {
  if (g_screen.IsLeaving()) return;
  g_screen.Leave(choice, kWipeOutToTop);
}

void VIEWPLR_EnterDone() {
  g_view.pause = 0;
  SetTimer(GRAPH_gethwnd(), kPaceTimer, kPaceMilliseconds, nullptr);
}

// The screens after this one show the player who was viewed last.
void VIEWPLR_Exit(int) {
  KillTimer(GRAPH_gethwnd(), kPaceTimer);
  for (const int slider : {kRowSlider, kColumnSlider}) LAYMAN_DetachSliderKeys(g_screen, slider);
  const ScopedLock lock(FELOCK);
  // Over a match the portrait's figure borrowed a match actor and the match's finest body; the
  // body goes back too, or the match would play on with the front end's.
  if (g_bInMatch) {
    PLRMODEL_Release();
    PLRMODEL_FreeCommon();
  }
  MATCHSETUP.selplayer = MATCHSETUP.selplayer2 = g_view.player.PLAYERID;
  MATCHSETUP.selteam = MATCHSETUP.selteam2 = g_view.team.TEAMNUM;
}

int VIEWPLR_NextScreen(int choice) {
  return choice == kChoiceCompare ? kScreenComparePlayers : SCREEN_GetPrevious();
}

}  // namespace

void VIEWPLR_Enter() {
  const int previous = SCREEN_GetPrevious();
  if (previous == kScreenComparePlayers) SCREEN_PopHistory();
  {
    const ScopedLock lock(FELOCK);
    if (g_bInMatch) PLRMODEL_LoadCommon();
    se_playr_sort(kKeep, kPlayersByName, /*descending=*/false);
    se_career_sort(0, kCareerByYear, /*descending=*/false);
    FilterTeams(previous);
    g_view.matchlist = roster::UsesMatchRosters();
    SEPLAYER chosen;
    const bool found = league::ReadPlayer(MATCHSETUP.selplayer, &chosen);
    const int16_t team = found ? chosen.TEAM : MATCHSETUP.selteam;
    if (!roster::FindTeamOrFirst(team, &g_view.team)) g_view.team = {};
    FilterPlayers();
    if (found && chosen.TEAM == g_view.team.TEAMNUM) {
      g_view.player = chosen;
    } else {
      TakeFirstPlayer();
    }
    if (g_view.matchlist) {
      TakeSidePlayer(0, 0);
      for (int side = 0; side < 2; ++side)
        for (int index = 0; index < roster::MatchRosterCount(side); ++index)
          if (const SEPLAYER* player = roster::MatchPlayer(side, index);
              player && player->PLAYERID == MATCHSETUP.selplayer)
            TakeSidePlayer(side, index);
    }
    g_view.category = kSeason;
    g_view.group = kTotals;
    se_career_bind_fields(kSeason);
    CountCareer();
    VIEWPLR_SumCareer();
  }
  g_view.no_career_shown = false;
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  g_screen.CreateTexts(
      {kName, kHeight, kYearsPro, kSchool, kDraft, kBirth, kNoCareer, kNoCareerNote});
  g_screen.CreateButtons({kCompareButton}, Clicked<VIEWPLR_OnButtonMSG>);
  for (const int multi : {kTeam, kPlayer, kCategory, kColumns})
    LAYMAN_CreateMultiButton(g_screen, multi, "", nullptr, VIEWPLR_OnMultiButtonMSG);
  LAYMAN_CreatePortrait(g_screen, kPortrait, nullptr, &g_view.team, &g_view.player, nullptr);
  CreateGrid();
  g_screen.AddToolbar(VIEWPLR_OnToolBarMSG, nullptr);
  // Both states once, so that every object matches the one shown.
  g_view.no_career_shown = true;
  VIEWPLR_ShowCareerGrid(false);
  LAYMAN_SetText(g_screen, kCategory, TEXT_Get(kCategoryNames[g_view.category]));
  VIEWPLR_SetColumnGroup();
  if (g_bInMatch && MATCHSETUP.home_team.TEAMNUM == MATCHSETUP.away_team.TEAMNUM)
    g_screen.SetEnabled({kTeam}, false);
  if (GAMESETUP.mode == kModeMultiplayer) {
    g_view.category = kRatings;
    VIEWPLR_SetCategory();
    g_screen.SetEnabled({kCategory}, false);
  }
  Refresh();
  TOOLBAR_Command(kToolbarDisable, kToolbarMenuBits);
  g_screen.Show(kWipeInFromTop);
}
