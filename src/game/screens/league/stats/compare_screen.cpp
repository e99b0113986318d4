#include <algorithm>
#include <iterator>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "game/base/format.h"
#include "game/base/game_mode.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/layout/grid.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/screen/selector.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen/table_look.h"
#include "game/league/players/player_text.h"
#include "game/league/tables/careers.h"
#include "game/league/tables/players.h"
#include "game/league/tables/teams.h"
#include "game/render/player/player_figures.h"
#include "game/screens/league/roster_common.h"
#include "game/screens/league/stats/stats_entries.h"
#include "game/screens/league/stats/stats_screen.h"
#include "game/screens/league/stats/team_choice.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "game/state/screen_id.h"
#include "layouts/compare.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/font/game_font.h"

namespace {

using namespace layouts::compare;

constexpr int kFirstYear = 1947;
// Outside a league the figures end with the last season of the history.
constexpr int kLastHistoryYear = 1998;
// The league's own seasons begin after the history; only they are read from the players' rows.
constexpr int kFirstLeagueYear = kFirstSeasonYear;
constexpr int kLineHeight = 12;
constexpr int kChoiceCard = 100;

enum Category { kSeason, kPlayoff, kRatings };
enum Figures { kTotals, kAverages };
constexpr const char* kCategoryNames[] = {"TXT_CMP_SEASON", "TXT_CMP_PLAYOFF", "TXT_CMP_RATINGS"};
constexpr const char* kFigureNames[] = {"TXT_CMP_TOTALS", "TXT_CMP_AVERAGES"};

enum Column { kLeftColumn, kTitleColumn, kRightColumn };

// Each pair of tables names the same statistics in the same order: the player's own counters for
// a side of the latest year, his career row for another.
constexpr int kCurrentTotals[] = {kStatGames,
                                  kStatGamesStarted,
                                  kStatPoints,
                                  kStatMinutes,
                                  kStatFieldGoals,
                                  kStatThreePointers,
                                  kStatFreeThrows,
                                  kStatOffensiveRebounds,
                                  kStatDefensiveRebounds,
                                  kStatRebounds,
                                  kStatBlocks,
                                  kStatSteals,
                                  kStatAssists,
                                  kStatFouls,
                                  kStatEjections};
constexpr int kCareerTotals[] = {kCareerGames,
                                 kCareerStarts,
                                 kCareerPoints,
                                 kCareerMinutes,
                                 kCareerFieldGoals,
                                 kCareerThrees,
                                 kCareerFreeThrows,
                                 kCareerOffensiveRebounds,
                                 kCareerDefensiveRebounds,
                                 kCareerRebounds,
                                 kCareerBlocks,
                                 kCareerSteals,
                                 kCareerAssists,
                                 kCareerFouls,
                                 kCareerEjections};
constexpr int kPercentage = 3;  // after a shooting statistic's made, attempts and made again
constexpr int kCurrentAverages[] = {kStatPointsPerGame,
                                    kStatMinutesPerGame,
                                    kStatFieldGoals + kPercentage,
                                    kStatThreePointers + kPercentage,
                                    kStatFreeThrows + kPercentage,
                                    kStatOffensiveReboundsPerGame,
                                    kStatDefensiveReboundsPerGame,
                                    kStatReboundsPerGame,
                                    kStatBlocksPerGame,
                                    kStatStealsPerGame,
                                    kStatAssistsPerGame};
constexpr int kCareerAverages[] = {kCareerPointsPerGame,
                                   kCareerMinutesPerGame,
                                   kCareerFieldGoalPercentage,
                                   kCareerThreePercentage,
                                   kCareerFreeThrowPercentage,
                                   kCareerOffensiveReboundsPerGame,
                                   kCareerDefensiveReboundsPerGame,
                                   kCareerReboundsPerGame,
                                   kCareerBlocksPerGame,
                                   kCareerStealsPerGame,
                                   kCareerAssistsPerGame};
static_assert(std::size(kCurrentTotals) == std::size(kCareerTotals));
static_assert(std::size(kCurrentAverages) == std::size(kCareerAverages));
// The ratings by their index; the hardiness, the second range and the clutch are left out.
constexpr int kRatingRows[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                               10, 11, 12, 13, 14, 15, 17, 19, 20, kOverallRating};

// One of the two players, with the objects that choose him.
struct Side {
  int team_object, team_list, player_object, player_list, year_object, year_list, portrait;

  TeamChoice teams;  // the current one is the side's team
  SEPLAYER player{};
  std::vector<int16_t> ids;  // the team's players by name, or the match side's roster
  std::vector<std::string> texts;
  std::vector<const char*> names;
  int place = 0;  // of the player among them
  int match_side = 0;

  int year = 0;
  bool current = false;  // the latest year, read from the player's own row
  SECAREER career{};
  bool no_career = false;  // for the year
  std::span<const int> rows;

  bool HasPlayer() const { return player.PLAYERID >= 0; }
};

struct Comparison {
  Side sides[2] = {{kLeftTeam, kLeftTeamList, kLeftPlayer, kLeftPlayerList, kLeftYear,
                    kLeftYearList, kLeftPortrait},
                   {kRightTeam, kRightTeamList, kRightPlayer, kRightPlayerList, kRightYear,
                    kRightYearList, kRightPortrait}};
  int nCurCategorySetting = kSeason;
  int figures = kTotals;
  int latest = kLastHistoryYear;
  bool match_rosters = false;
  int team_count = 0;
  YearNames years;
};
// Under FELOCK, from the entry to the exit.
Comparison* g_pComparePlayers;

Side& SideOf(int side) { return g_pComparePlayers->sides[side]; }

void ComparePlayers_Exit(int choice);
void ComparePlayers_EnterDone();
int ComparePlayers_NextScreen(int choice);

Screen g_screen({.name = "compare",
                 .on_shown = ComparePlayers_EnterDone,
                 .on_exit = ComparePlayers_Exit,
                 .next_screen = ComparePlayers_NextScreen});

// The teams. The caller holds FELOCK.

// The teams that may be chosen, and the latest year that they have figures for.
void BuildTeamFilter(int previous, std::span<char> filter) {
  Comparison& compare = *g_pComparePlayers;
  const bool free_agents = roster::PlayersOfCode(kFreeAgentTeam) > 0;
  const bool retired = roster::PlayersOfCode(kRetiredTeam) > 0;
  const bool legends = roster::PlayersOfCode(kLegendsPoolTeam) > 0 && previous == kScreenTrades &&
                       feglobal.exhibitiononly;
  const char* pools[] = {free_agents ? " .OR. TEAMCODE = 3" : "",
                         retired ? " .OR. TEAMCODE = 5" : ""};
  if (GAMEMODE_IsSeasonOrFranchise() ||
      (GAMESETUP.mode == kModePlayoffs && previous == kScreenTrades)) {
    TEXT_Format(filter, "INSEASON > 0%s%s", pools[0], pools[1]);
    compare.latest = feglobal.seasonyear;
  } else if (GAMEMODE_IsPlayoffs()) {
    TEXT_Format(filter, "INPLAYOFF > 0%s%s", pools[0], pools[1]);
    const bool league_playoffs =
        feglobal.leaguekind == kLeagueSeason || feglobal.leaguekind == kLeagueFranchise;
    compare.latest = league_playoffs ? feglobal.seasonyear : kFirstLeagueYear;
  } else {
    TEXT_Format(filter, "TEAMCODE = 0 .OR. TEAMCODE = 4%s .OR. TEAMCODE = 7 .OR. TEAMCODE = 6%s",
                pools[0], legends ? " .OR. TEAMCODE = 10" : "");
    compare.latest = kLastHistoryYear;
  }
  if (g_bInMatch) {
    TEXT_Format(filter, "TEAMNUM = %d .OR. TEAMNUM = %d", MATCHSETUP.home_team.TEAMNUM,
                MATCHSETUP.away_team.TEAMNUM);
    compare.match_rosters = GAMEMODE_IsSeasonOrFranchise() && roster::UsesMatchRosters();
  }
}

// The players

// The side's team's players by name, or its side's roster over a match.
void ComparePlayers_ReadPlayers(Side& side) {
  side.ids.clear();
  side.texts.clear();
  char text[80];
  if (g_pComparePlayers->match_rosters) {
    side.match_side = side.teams.Number() == MATCHSETUP.home_team.TEAMNUM ? 0 : 1;
    for (int slot = 0; slot < roster::MatchRosterCount(side.match_side); ++slot) {
      // A slot keeps its place, also an empty one.
      const SEPLAYER* player = roster::MatchPlayer(side.match_side, slot);
      SEPLAYER shown = player ? *player : SEPLAYER{};
      text[0] = '\0';
      if (player) se_playr_text(kStatInitialAndName, &shown, text, sizeof text);
      side.ids.push_back(player ? shown.PLAYERID : int16_t{-1});
      side.texts.emplace_back(text);
    }
  } else {
    se_playr_filter("TEAM = %d", side.teams.Number());
    se_playr_sort(league::kKeep, kPlayersByName, /*descending=*/false);
    for (int row = 0, count = se_playr_count(/*walk=*/true); row < count; ++row) {
      SEPLAYER player;
      se_playr_goto_nth(row);
      se_playr_read(&player, 1);
      se_playr_text(kStatInitialAndName, &player, text, sizeof text);
      side.ids.push_back(player.PLAYERID);
      side.texts.emplace_back(text);
    }
    se_playr_filter(nullptr);
  }
  side.names.clear();
  for (const std::string& name : side.texts) side.names.push_back(name.c_str());
}

// The row of the side's year, at the bound level of the careers.
void ComparePlayers_ReadCareer(Side& side) {
  side.career = {};
  side.no_career = true;
  if (!side.HasPlayer()) return;
  for (int found = se_career_seek(side.player.PLAYERID, 1); found == 0;
       found = se_career_seek(side.player.PLAYERID, 0)) {
    SECAREER season;
    se_career_read_record(&season);
    if (season.YEAR != side.year) continue;
    side.career = season;
    side.no_career = false;
    return;
  }
}

// Reads the player at his bound level, and his career row when the side is not current.
void ComparePlayers_ReadPlayer(Side& side) {
  const int16_t id = side.place < std::ssize(side.ids) ? side.ids[side.place] : -1;
  side.player = {};
  side.player.PLAYERID = -1;
  if (id >= 0) {
    const SEPLAYER* in_match = nullptr;
    if (g_pComparePlayers->match_rosters)
      in_match = roster::MatchPlayer(side.match_side, side.place);
    if (in_match)
      side.player = *in_match;
    else if (!league::ReadPlayer(id, &side.player))
      side.player.PLAYERID = -1;
  }
  if (!side.current) ComparePlayers_ReadCareer(side);
}

void TakePlayer(Side& side, int16_t id) {
  const auto found = std::ranges::find(side.ids, id);
  side.place = found == side.ids.end() ? 0 : static_cast<int>(found - side.ids.begin());
  ComparePlayers_ReadPlayer(side);
}

bool IsCurrent(const Side& side) {
  const int latest = g_pComparePlayers->latest;
  return side.year == latest && latest >= kFirstLeagueYear;
}

// The bound levels of the players' counters and of the careers follow the category.
void BindLevels() {
  const bool playoffs = g_pComparePlayers->nCurCategorySetting == kPlayoff;
  se_playr_bind_level(playoffs ? kPlayoffLevel : kSeasonLevel);
  se_career_bind_fields(playoffs ? kPlayoffTotals : kSeasonTotals);
}

// The grid

int GridRows() { return static_cast<int>(SideOf(0).rows.size()); }

void ComparePlayers_SetRowTables() {
  const Comparison& compare = *g_pComparePlayers;
  for (Side& side : g_pComparePlayers->sides) {
    if (compare.nCurCategorySetting == kRatings)
      side.rows = kRatingRows;
    else if (compare.figures == kAverages)
      side.rows = side.current ? std::span<const int>(kCurrentAverages) : kCareerAverages;
    else
      side.rows = side.current ? std::span<const int>(kCurrentTotals) : kCareerTotals;
  }
  if (!g_screen.IsBuilt()) return;
  LAYMAN_SetGridRowCount(g_screen, kGrid, GridRows());
  LAYMAN_MarkGridDirty(g_screen, kGrid);
}

const char* SideCell(Side& side, int row, std::span<char> text) {
  text[0] = '\0';
  if (!side.HasPlayer() || row >= std::ssize(side.rows)) return text.data();
  const int field = side.rows[row];
  const int length = static_cast<int>(text.size());
  if (g_pComparePlayers->nCurCategorySetting == kRatings) {
    se_playr_rating(field, &side.player, text.data(), length);
  } else if (side.current) {
    // A retired player has no figures of his own in the league's year.
    if (side.teams.team.TEAMCODE == kRetiredTeam) return TEXT_Get("TXT_NA");
    se_playr_text(field, &side.player, text.data(), length);
  } else {
    if (side.no_career) return TEXT_Get("TXT_NA");
    se_career_text(field, &side.career, text.data(), length);
  }
  return text.data();
}

const char* RowTitle(int row) {
  const Side& left = SideOf(0);
  if (row >= std::ssize(left.rows)) return "";
  const int field = left.rows[row];
  if (g_pComparePlayers->nCurCategorySetting == kRatings) return se_playr_rating_header(field);
  return left.current ? se_playr_header(field) : se_career_header(field);
}

const char* ComparePlayers_ColDispFunc(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  static char text[80];
  if (!g_pComparePlayers || row < 0 || row >= GridRows()) return "";
  switch (column->id) {
    case kLeftColumn: return SideCell(SideOf(0), row, text);
    case kTitleColumn: return RowTitle(row);
    case kRightColumn: return SideCell(SideOf(1), row, text);
    default:
      ERROR_report("ERROR: ComparePlayers_ColDispFunc - unknown col->columnid.\n");
      return "";
  }
}

// The cells read the records that the sides hold, so nothing is fetched row by row, and a click
// on the table does nothing.
LRESULT ComparePlayers_GridClick(KOVDGRIDDATA*, VODGRIDCOLUMN*, int, UINT) { return 0; }

void CreateGrid() {
  static_cast<lminst*>(g_screen)->objects[kGrid].style |=
      VOGRIDSTYLE_HIGHLIGHT | VOGRIDSTYLE_BANDS | VOGRIDSTYLE_SEPARATORS |
      VOGRIDSTYLE_SELECTIONINVIEW;
  LAYMAN_CreateDataGrid(g_screen, kGrid, GridRows(), /*header_rows=*/0, 0, 0, 0, nullptr, nullptr,
                        ComparePlayers_GridClick, "compare.gcd");
  GridColumnDefinition look = TableColumn(VOALIGN_CENTRE);
  look.line_height = kLineHeight;
  look.cell_font = kFontSmaller;
  // The table is not for choosing: no row stands out.
  look.current_text_colour = look.text_colour;
  look.current_highlight = look.cell_background;
  for (const Column column : {kLeftColumn, kTitleColumn, kRightColumn})
    LAYMAN_AddGridColumn(g_screen, kGrid, column, &look, nullptr, ComparePlayers_ColDispFunc);
  LAYMAN_GridLoadColumns(g_screen, kGrid);
}

// What the sides show

void ShowPlayer(int index) {
  Side& side = SideOf(index);
  const char* name = side.place < std::ssize(side.names) ? side.names[side.place] : "";
  LAYMAN_SetText(g_screen, side.player_object, name);
  g_screen.SetEnabled({side.player_object}, g_pComparePlayers->match_rosters || !side.ids.empty());
  LAYMAN_SetPortrait(g_screen, side.portrait, &side.teams.team,
                     side.HasPlayer() ? &side.player : nullptr);
  LAYMAN_MarkGridDirty(g_screen, kGrid);
}

const char* YearName(const Side& side) {
  const int entry = side.year - kFirstYear;
  const std::vector<const char*>& names = g_pComparePlayers->years.names;
  return entry >= 0 && entry < std::ssize(names) ? names[entry] : "";
}

void RedoGrid_CategoryChange() {
  {
    const ScopedLock lock(FELOCK);
    Comparison& compare = *g_pComparePlayers;
    switch (compare.nCurCategorySetting) {
      case kSeason:
      case kPlayoff:
        BindLevels();
        for (Side& side : compare.sides) ComparePlayers_ReadPlayer(side);
        break;
      case kRatings: break;
      default:
        ERROR_report(
            "ERROR: RedoGrid_CategoryChange - unknown g_pComparePlayers->nCurCategorySetting.\n");
        return;
    }
  }
  ComparePlayers_SetRowTables();
}

void EnactCategoryChange() {
  const Comparison& compare = *g_pComparePlayers;
  LAYMAN_SetText(g_screen, kCategory, TEXT_Get(kCategoryNames[compare.nCurCategorySetting]));
  switch (compare.nCurCategorySetting) {
    case kSeason:
    case kPlayoff:
      g_screen.SetEnabled({kLeftYear, kRightYear, kColumns}, true);
      for (const Side& side : compare.sides)
        LAYMAN_SetText(g_screen, side.year_object, YearName(side));
      LAYMAN_SetText(g_screen, kColumns, TEXT_Get(kFigureNames[compare.figures]));
      break;
    case kRatings:
      for (const Side& side : compare.sides)
        LAYMAN_SetText(g_screen, side.year_object, TEXT_Get("TXT_CAREER"));
      LAYMAN_SetText(g_screen, kColumns, TEXT_Get("TXT_CMP_TOTALS"));
      g_screen.SetEnabled({kLeftYear, kRightYear, kColumns}, false);
      break;
    default:
      ERROR_report(
          "ERROR: EnactCategoryChange - unknown g_pComparePlayers->nCurCategorySetting.\n");
      return;
  }
  RedoGrid_CategoryChange();
}

void RedoGrid_YearChange() {
  bool changed = false;
  {
    const ScopedLock lock(FELOCK);
    for (Side& side : g_pComparePlayers->sides) {
      const bool current = IsCurrent(side);
      changed |= current != side.current;
      side.current = current;
      if (!current) ComparePlayers_ReadCareer(side);
    }
  }
  if (changed) return RedoGrid_CategoryChange();
  LAYMAN_MarkGridDirty(g_screen, kGrid);
}

// The choices

template <int kSide>
void ChooseTeam(int place) {
  {
    const ScopedLock lock(FELOCK);
    Side& side = SideOf(kSide);
    side.teams.Choose(place);
    ComparePlayers_ReadPlayers(side);
    side.place = 0;
    ComparePlayers_ReadPlayer(side);
  }
  ShowPlayer(kSide);
}

template <int kSide>
void ChoosePlayer(int place) {
  {
    const ScopedLock lock(FELOCK);
    Side& side = SideOf(kSide);
    side.place = place;
    ComparePlayers_ReadPlayer(side);
  }
  ShowPlayer(kSide);
}

template <int kSide>
void ChooseYear(int entry) {
  Side& side = SideOf(kSide);
  if (kFirstYear + entry == side.year) return;
  side.year = kFirstYear + entry;
  RedoGrid_YearChange();
}

void ChooseCategory(int category) {
  g_pComparePlayers->nCurCategorySetting = category;
  EnactCategoryChange();
}

void ChooseFigures(int figures) {
  g_pComparePlayers->figures = figures;
  ComparePlayers_SetRowTables();
}

Selector Category() {
  return {kCategory, kCategoryList, kCategoryNames, g_pComparePlayers->nCurCategorySetting,
          ChooseCategory};
}
Selector Figures() {
  return {kColumns, kColumnsList, kFigureNames, g_pComparePlayers->figures, ChooseFigures};
}

template <int kSide>
Selector Team() {
  const Side& side = SideOf(kSide);
  return side.teams.Button(side.team_object, side.team_list, ChooseTeam<kSide>);
}
template <int kSide>
Selector Player() {
  const Side& side = SideOf(kSide);
  return {side.player_object, side.player_list, side.names, side.place, ChoosePlayer<kSide>, 0,
          VOLISTSTYLE_TEXTS};
}
template <int kSide>
Selector Year() {
  const Side& side = SideOf(kSide);
  return {side.year_object,       side.year_list,    g_pComparePlayers->years.names,
          side.year - kFirstYear, ChooseYear<kSide>, 0,
          VOLISTSTYLE_TEXTS};
}

void ComparePlayers_OnMultiButton(KOVMLTIBUTDATA* button, int code) {
  if (g_screen.IsLeaving()) return;
  if (!SELECTOR_Handle(g_screen, button->id, code,
                       {Category(), Figures(), Team<0>(), Team<1>(), Player<0>(), Player<1>(),
                        Year<0>(), Year<1>()}))
    ERROR_report("Unknown button id (Compare Player)\n");
}

// Leaving

void ComparePlayers_OnButton(int) {
  if (g_screen.IsLeaving()) return;
  SCREEN_PushHistory();
  g_screen.Leave(kChoiceCard, kWipeOutToTop);
}

void OnToolBarMSG(int choice) {
  if (choice != kChoiceBack && choice != kChoiceNext) {
    ERROR_report("ERROR: OnToolBarMSG - unknown button->id.\n");
    return;
  }
  g_screen.Leave(choice, kWipeOutToTop);
}

// The player card shows the left player next.
void ComparePlayers_Exit(int choice) {
  const ScopedLock lock(FELOCK);
  // Over a match the portraits' figures borrowed the match's actors and its finest body.
  if (g_bInMatch) {
    PLRMODEL_Release();
    PLRMODEL_FreeCommon();
  }
  if (choice == kChoiceCard) {
    MATCHSETUP.selplayer = SideOf(0).player.PLAYERID;
    MATCHSETUP.selteam = SideOf(0).teams.Number();
  }
  se_teams_filter(nullptr);
  se_playr_filter(nullptr);
  delete std::exchange(g_pComparePlayers, nullptr);
}

int ComparePlayers_NextScreen(int choice) {
  return choice == kChoiceCard ? kScreenViewPlayer : SCREEN_GetPrevious();
}

void ComparePlayers_EnterDone() { EnactCategoryChange(); }

// The entry. The caller holds FELOCK.

// The all-stars are found in the match's rosters only: the team of the side whose roster has the
// player, else `team`.
int16_t ComparePlayers_FindInMatch(int16_t player_id, int16_t team) {
  for (int match_side = 0; match_side < 2; ++match_side)
    for (int slot = 0; slot < roster::MatchRosterCount(match_side); ++slot)
      if (const SEPLAYER* player = roster::MatchPlayer(match_side, slot);
          player && player->PLAYERID == player_id)
        return roster::MatchTeam(match_side).TEAMNUM;
  return team;
}

// A side starts on a chosen player: his team, or the team chosen when he is not listed.
void StartSide(Side& side, const char* filter, int16_t wanted_player, int16_t wanted_team) {
  Comparison& compare = *g_pComparePlayers;
  SEPLAYER chosen;
  const bool found = league::ReadPlayer(wanted_player, &chosen);
  const int16_t team = compare.match_rosters
                           ? ComparePlayers_FindInMatch(wanted_player, wanted_team)
                       : found ? chosen.TEAM
                               : wanted_team;
  side.teams.Read(filter, kTeamsByCodeAndCity, team);
  ComparePlayers_ReadPlayers(side);
  side.year = compare.latest;
  side.current = IsCurrent(side);
  TakePlayer(side, wanted_player);
}

}  // namespace

void ComparePlayers_Enter() {
  if (g_screen.IsBuilt()) return;
  if (SCREEN_GetPrevious() == kScreenViewPlayer) SCREEN_PopHistory();
  const int previous = SCREEN_GetPrevious();
  g_pComparePlayers = new Comparison;
  Comparison& compare = *g_pComparePlayers;
  {
    const ScopedLock lock(FELOCK);
    if (g_bInMatch) PLRMODEL_LoadCommon();
    char filter[160];
    BuildTeamFilter(previous, filter);
    se_career_filter_year(0);
    se_career_filter_player(-1);
    compare.nCurCategorySetting = GAMESETUP.mode == kModePlayoffs  ? kPlayoff
                                  : GAMEMODE_IsSeasonOrFranchise() ? kSeason
                                                                   : kRatings;
    BindLevels();
    compare.years.Fill(kFirstYear, compare.latest, "/");
    StartSide(compare.sides[0], filter, MATCHSETUP.selplayer, MATCHSETUP.selteam);
    StartSide(compare.sides[1], filter, MATCHSETUP.selplayer2, MATCHSETUP.selteam2);
    compare.team_count = static_cast<int>(compare.sides[0].teams.numbers.size());
  }
  ComparePlayers_SetRowTables();
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  g_screen.CreateButtons({kCardButton}, Clicked<ComparePlayers_OnButton>);
  Category().Create(g_screen, ComparePlayers_OnMultiButton);
  Figures().Create(g_screen, ComparePlayers_OnMultiButton);
  Team<0>().Create(g_screen, ComparePlayers_OnMultiButton);
  Team<1>().Create(g_screen, ComparePlayers_OnMultiButton);
  Player<0>().Create(g_screen, ComparePlayers_OnMultiButton);
  Player<1>().Create(g_screen, ComparePlayers_OnMultiButton);
  Year<0>().Create(g_screen, ComparePlayers_OnMultiButton);
  Year<1>().Create(g_screen, ComparePlayers_OnMultiButton);
  for (int index = 0; index < 2; ++index) {
    Side& side = SideOf(index);
    LAYMAN_CreatePortrait(g_screen, side.portrait, nullptr, &side.teams.team,
                          side.HasPlayer() ? &side.player : nullptr, nullptr);
  }
  g_screen.SetEnabled({kLeftTeam, kRightTeam}, compare.team_count > 1);
  ShowPlayer(0);
  ShowPlayer(1);
  CreateGrid();
  g_screen.AddToolbar(OnToolBarMSG, nullptr);
  TOOLBAR_Command(kToolbarDisable, kToolbarMenuBits);
  g_screen.Show(kWipeInFromTop);
}
