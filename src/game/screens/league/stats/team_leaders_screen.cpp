#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/base/format.h"
#include "game/base/game_mode.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/layout/grid.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen/table_look.h"
#include "game/league/players/player_text.h"
#include "game/league/saves/saves.h"
#include "game/league/tables/careers.h"
#include "game/league/tables/player_stats.h"
#include "game/league/tables/players.h"
#include "game/league/tables/teams.h"
#include "game/screens/league/stats/stats_entries.h"
#include "game/screens/league/stats/stats_screen.h"
#include "game/screens/league/stats/team_choice.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "game/state/screen_id.h"
#include "layouts/tleaders.h"

namespace {

using namespace layouts::tleaders;

constexpr int kFirstYear = 1999;

enum Column { kCategoryColumn, kPositionColumn, kNameColumn, kStatColumn, kRankColumn };
constexpr int kPositionText = 4, kNameHeader = 0;

struct Category {
  const char* name;
  int sort;  // of the box-score table, descending
  int text;
};

constexpr Category kCategories[] = {
    {"TXT_POINTS", 44, 34},
    {"TXT_POINTSPERGAME", 45, 47},
    {"TXT_FIELDGOALSMADE", 35, 31},
    {"TXT_FIELDGOALPERCENTAGE", 37, 44},
    {"TXT_3POINTSMADE", 41, 32},
    {"TXT_3POINTPERCENTAGE", 43, 45},
    {"TXT_FREETHROWSMADE", 38, 33},
    {"TXT_FREETHROWPERCENTAGE", 40, 46},
    {"TXT_OFFENSIVEREBOUNDS", 56, 35},
    {"TXT_OFFREBOUNDSPERGAME", 57, 48},
    {"TXT_DEFENSIVEREBOUNDS", 58, 36},
    {"TXT_DEFREBOUNDSPERGAME", 59, 49},
    {"TXT_REBOUNDS", 54, 37},
    {"TXT_REBOUNDSPERGAME", 55, 50},
    {"TXT_BLOCKS", 50, 38},
    {"TXT_BLOCKSPERGAME", 51, 51},
    {"TXT_STEALS", 48, 41},
    {"TXT_STEALSPERGAME", 49, 54},
    {"TXT_ASSISTS", 46, 39},
    {"TXT_ASSISTSPERGAME", 47, 52},
    {"TXT_MINUTESPLAYED", 33, 43},
    {"TXT_MINUTESPERGAME", 34, 56},
};
constexpr int kCategoryCount = std::ssize(kCategories);
constexpr const char* kLevelNames[] = {"TXT_SEASON", "TXT_PLAYOFF"};

// The team's best player in a category, and his place in the league.
struct Leader {
  bool found = false;
  SEPLAYSTAT row{};
  int rank = 0;
};

struct TeamLeaders {
  int level = 0, year = kFirstYear;
  TeamChoice teams;
  std::array<Leader, kCategoryCount> leaders;
  YearNames years;
  int16_t shown_player = -1;
  bool has_portrait = false;
  char selected[40] = "";
};
TeamLeaders* g_team;  // under FELOCK

void TLEADERS_Exit(int choice);
void TLEADERS_Shown();
Screen g_screen({.name = "tleaders",
                 .on_shown = TLEADERS_Shown,
                 .on_exit = TLEADERS_Exit,
                 .next_screen = STATS_NextScreen});

const char* TeamFilter() {
  return GAMEMODE_IsSeasonOrFranchise() ? "INSEASON > 0" : "INPLAYOFF > 0";
}

void BindLevel() {
  se_playr_bind_level(g_team->level ? kPlayoffLevel : kSeasonLevel);
  se_career_bind_fields(g_team->level);
}

// The box-score table: a row for each player of the year, from his own row this season and from
// his career before; one without a career row that year counts with nothing.
void FillStats() {
  se_playerstats_clear();
  const bool current = g_team->year == feglobal.seasonyear;
  std::vector<SEPLAYER> players;
  league::ForEveryPlayer([&](league::Table&) {
    SEPLAYER player;
    se_playr_read_record(&player);
    players.push_back(player);
  });
  for (const SEPLAYER& player : players) {
    SETEAM team{};
    league::ReadTeam(player.TEAM, &team);
    if (current) {
      if (player.INSEASON || player.INPLAYOFF) se_playerstats_append(&player, nullptr, &team, 0, 0);
      continue;
    }
    SECAREER career{};
    for (int found = se_career_seek(player.PLAYERID, 1); found == 0;
         found = se_career_seek(player.PLAYERID, 0)) {
      SECAREER season;
      se_career_read_record(&season);
      if (season.YEAR != g_team->year) continue;
      career = season;
      break;
    }
    career.PLAYERID = player.PLAYERID;
    se_playerstats_append(&player, &career, &team, 0, 0);
  }
}

// Ranks down the league until the first player of the team, as the league's leaders rank: a ratio
// by its first figure, anything else by its text.
Leader FindLeader(const Category& category, int16_t team) {
  se_playerstats_sort(category.sort, 1);
  int rank = 0;
  int32_t previous_key = 0;
  char previous[80] = "", text[80];
  for (int row = 0, count = se_playerstats_count(); row < count; ++row) {
    Leader leader;
    se_playerstats_goto(row);
    se_playerstats_read_record(&leader.row);
    const league::StatValue value =
        se_playerstats_text(category.text, &leader.row, text, sizeof text);
    const bool fraction = std::strchr(text, '/') != nullptr;
    const int32_t key = static_cast<int32_t>(value >> 16 & 0xFFFF);
    const bool ties =
        row > 0 && (fraction ? key == previous_key : std::strcmp(text, previous) == 0);
    if (!ties) rank = row + 1;
    previous_key = key;
    std::strcpy(previous, text);
    if (leader.row.TEAMNUM != team) continue;
    leader.found = true;
    leader.rank = rank;
    return leader;
  }
  return {};
}

void Rebuild() {
  BindLevel();
  FillStats();
  for (int category = 0; category < kCategoryCount; ++category)
    g_team->leaders[category] = FindLeader(kCategories[category], g_team->teams.Number());
  g_team->shown_player = -1;
}

bool HasFigures(const Leader& leader) { return leader.found && leader.row.stats.MINUTES != 0; }

const char* TLEADERS_ColDispFunc(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  static char text[80];
  if (!g_team || row < 0 || row >= kCategoryCount) return "";
  const Category& category = kCategories[row];
  const Leader& leader = g_team->leaders[row];
  if (column->id == kCategoryColumn) return TEXT_Get(category.name);
  if (!HasFigures(leader)) return TEXT_Get("GLOBALTXT_NA");
  switch (column->id) {
    case kPositionColumn: se_playerstats_text(kPositionText, &leader.row, text, sizeof text); break;
    case kNameColumn: return leader.row.NAME;
    case kStatColumn: se_playerstats_text(category.text, &leader.row, text, sizeof text); break;
    case kRankColumn: return TEXT_Format(text, "%d", leader.rank);
    default: return "";
  }
  return text;
}

// The selected row's player: his position, number and name, and his portrait.
void ShowSelected() {
  const int row = LAYMAN_GetGridSelection(g_screen, kGrid);
  SEPLAYER player{};
  bool shown = false;
  {
    const ScopedLock lock(FELOCK);
    if (row < 0 || row >= kCategoryCount) return;
    const Leader& leader = g_team->leaders[row];
    if (leader.row.PLAYERID == g_team->shown_player && g_team->has_portrait) return;
    g_team->shown_player = leader.row.PLAYERID;
    g_team->selected[0] = '\0';
    if (HasFigures(leader) && league::ReadPlayer(leader.row.PLAYERID, &player)) {
      char position[16] = "", number[16] = "", name[24] = "";
      se_playr_text(kStatPositionAbbrev, &player, position, sizeof position);
      se_playr_text(kStatJersey, &player, number, sizeof number);
      TEXT_Format(name, "%s", player.NAME);
      TEXT_Format(g_team->selected, "%s %s %s", position, number, name);
      shown = true;
    }
  }
  LAYMAN_SetText(g_screen, kSelected, g_team->selected);
  const SEPLAYER* portrait = shown ? &player : nullptr;
  if (!g_team->has_portrait)
    LAYMAN_CreatePortrait(g_screen, kPortrait, nullptr, &g_team->teams.team, portrait, nullptr);
  else
    LAYMAN_SetPortrait(g_screen, kPortrait, &g_team->teams.team, portrait);
  g_team->has_portrait = true;
}

LRESULT TLEADERS_GridClick(KOVDGRIDDATA*, VODGRIDCOLUMN*, int, UINT) {
  ShowSelected();
  return 0;
}
void TLEADERS_OnSlider(KOVSLIDERDATA*, int) { ShowSelected(); }

void Reload() {
  {
    const ScopedLock lock(FELOCK);
    Rebuild();
  }
  LAYMAN_MarkGridDirty(g_screen, kGrid);
  ShowSelected();
}

Selector Year();
// The latest year is the league's; a level change comes back to it when it was later.
void ApplyLevel(int level) {
  g_team->level = level;
  g_team->year = std::min<int>(g_team->year, feglobal.seasonyear);
  const ScopedLock lock(FELOCK);
  BindLevel();
  g_team->teams.Read(TeamFilter(), kTeamsByCity, g_team->teams.Number());
}

void ChooseLevel(int level) {
  ApplyLevel(level);
  Year().Show(g_screen);
  Reload();
}
void ChooseTeam(int place) {
  {
    const ScopedLock lock(FELOCK);
    g_team->teams.Choose(place);
  }
  Reload();
}
void ChooseYear(int entry) {
  g_team->year = kFirstYear + entry;
  ApplyLevel(g_team->level);
  Reload();
}

Selector Level() { return {kLevel, kLevelList, kLevelNames, g_team->level, ChooseLevel}; }
Selector Team() { return g_team->teams.Button(kTeam, kTeamList, ChooseTeam); }
Selector Year() {
  return {kYear,      kYearList, g_team->years.names, g_team->year - kFirstYear,
          ChooseYear, 0,         VOLISTSTYLE_TEXTS};
}

void TLEADERS_OnMultiButton(KOVMLTIBUTDATA* button, int code) {
  SELECTOR_Handle(g_screen, button->id, code, {Level(), Team(), Year()});
}

void CreateGrid() {
  static_cast<lminst*>(g_screen)->objects[kGrid].style |=
      VOGRIDSTYLE_SELECTROWS | VOGRIDSTYLE_HIGHLIGHT | VOGRIDSTYLE_BANDS | VOGRIDSTYLE_SEPARATORS;
  LAYMAN_CreateDataGrid(g_screen, kGrid, kCategoryCount, /*header_rows=*/1, 0, 0, 0, nullptr,
                        nullptr, TLEADERS_GridClick, "tleaders.gcd");
  const auto add = [](int id, int alignment, const char* title) {
    STATS_AddColumn(g_screen, kGrid, id, alignment, title, TLEADERS_ColDispFunc);
  };
  add(kCategoryColumn, VOALIGN_LEFT, TEXT_Get("TXT_CATEGORY"));
  add(kPositionColumn, VOALIGN_CENTRE, se_playerstats_header(kPositionText));
  add(kNameColumn, VOALIGN_LEFT, se_playerstats_header(kNameHeader));
  add(kStatColumn, VOALIGN_RIGHT, TEXT_Get("TXT_STAT"));
  add(kRankColumn, VOALIGN_RIGHT, TEXT_Get("TXT_RANK"));
  LAYMAN_GridLoadColumns(g_screen, kGrid);
  LAYMAN_CreateSlider(g_screen, kSlider, 0, 13, 5, 1, nullptr, nullptr, TLEADERS_OnSlider);
  LAYMAN_AttachGridSlider(g_screen, kGrid, kSlider);
  LAYMAN_AttachSliderKeys(g_screen, kSlider);
}

void ClearFilters() {
  se_playr_filter(nullptr);
  se_playerstats_filter("%s", "");
}

void TLEADERS_Exit(int choice) {
  LAYMAN_DetachSliderKeys(g_screen, kSlider);
  const ScopedLock lock(FELOCK);
  ClearFilters();
  delete std::exchange(g_team, nullptr);
  STATS_LeaveTables(choice);
}

void TLEADERS_Shown() { ShowSelected(); }

}  // namespace

void TLEADERS_Enter() {
  if (g_screen.IsBuilt()) return g_screen.Resume();
  g_team = new TeamLeaders;
  {
    const ScopedLock lock(FELOCK);
    ClearFilters();
    g_team->level = GAMESETUP.mode == kModePlayoffs ? 1 : 0;
    g_team->year = std::max<int>(feglobal.seasonyear, kFirstYear);
    BindLevel();
    g_team->teams.Read(TeamFilter(), kTeamsByCity, MATCHSETUP.selteam2);
    g_team->years.Fill(kFirstYear, g_team->year, "/");
    Rebuild();
  }
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  g_screen.CreateTexts({kSelected});
  Level().Create(g_screen, TLEADERS_OnMultiButton);
  Team().Create(g_screen, TLEADERS_OnMultiButton);
  Year().Create(g_screen, TLEADERS_OnMultiButton);
  const int mode = GAMESETUP.mode;
  const bool has_playoffs =
      mode == kModePlayoffs && (feglobal.leaguekind == 2 || feglobal.leaguekind == 3);
  if (mode == kModeSeason || (mode == kModePlayoffs && !has_playoffs))
    g_screen.SetEnabled({kLevel}, false);
  CreateGrid();
  g_screen.AddToolbar(nullptr, STATS_OnToolBarTarget<g_screen>);
  g_screen.Show();
}
