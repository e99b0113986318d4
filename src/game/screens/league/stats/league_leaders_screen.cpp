#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/base/locale.h"
#include "game/base/text_table.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/screen/selector.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen/table_look.h"
#include "game/frontend/screen_switch.h"
#include "game/league/players/player_text.h"
#include "game/league/saves/saves.h"
#include "game/league/tables/careers.h"
#include "game/league/tables/players.h"
#include "game/league/tables/teams.h"
#include "game/screens/entries.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "layouts/lleaders.h"

namespace {

using namespace layouts::lleaders;

enum Column { kNumberColumn, kNameColumn, kPositionColumn, kTeamColumn, kFirstStatColumn };

constexpr int kFirstYear = 1999;
constexpr int kLineHeight = 15;
constexpr int kChoiceGameSetup = 100;
constexpr int kMostLeaders = 50;
// A rank that others share has this bit.
constexpr int32_t kRankShared = INT32_MIN;
constexpr int32_t kRankMask = INT32_MAX;

struct Category {
  const char* name;
  int player_sort, career_sort;  // the columns of the two tables' sorts
  int player_text, career_text;
  bool percentage;
};

// The sorts go by the tables' statistics, in the order that their sort keys have.
constexpr Category kCategories[] = {
    {"TXT_POINTS", 73, 15, 44, 17, false},
    {"TXT_POINTSPERGAME", 74, 16, 45, 18, false},
    {"TXT_FIELDGOALSMADE", 64, 9, 32, 5, false},
    {"TXT_FIELDGOALPERCENTAGE", 66, 10, 35, 8, true},
    {"TXT_3POINTSMADE", 70, 13, 40, 13, false},
    {"TXT_3POINTPERCENTAGE", 72, 14, 43, 16, true},
    {"TXT_FREETHROWSMADE", 67, 11, 36, 9, false},
    {"TXT_FREETHROWPERCENTAGE", 69, 12, 39, 12, true},
    {"TXT_OFFENSIVEREBOUNDS", 85, 27, 46, 19, false},
    {"TXT_OFFREBOUNDSPERGAME", 86, 28, 47, 33, false},
    {"TXT_DEFENSIVEREBOUNDS", 87, 29, 48, 20, false},
    {"TXT_DEFREBOUNDSPERGAME", 88, 30, 49, 34, false},
    {"TXT_REBOUNDS", 83, 25, 50, 21, false},
    {"TXT_REBOUNDSPERGAME", 84, 26, 62, 35, false},
    {"TXT_BLOCKS", 79, 21, 57, 28, false},
    {"TXT_BLOCKSPERGAME", 80, 22, 58, 29, false},
    {"TXT_STEALS", 77, 19, 55, 26, false},
    {"TXT_STEALSPERGAME", 78, 20, 56, 27, false},
    {"TXT_ASSISTS", 75, 17, 53, 24, false},
    {"TXT_ASSISTSPERGAME", 76, 18, 54, 25, false},
    {"TXT_MINUTESPLAYED", 62, 7, 31, 4, false},
    {"TXT_MINUTESPERGAME", 63, 8, 61, 32, false},
};
constexpr int kCategoryCount = std::ssize(kCategories);

constexpr const char* kCategoryNames[] = {
    kCategories[0].name,  kCategories[1].name,  kCategories[2].name,  kCategories[3].name,
    kCategories[4].name,  kCategories[5].name,  kCategories[6].name,  kCategories[7].name,
    kCategories[8].name,  kCategories[9].name,  kCategories[10].name, kCategories[11].name,
    kCategories[12].name, kCategories[13].name, kCategories[14].name, kCategories[15].name,
    kCategories[16].name, kCategories[17].name, kCategories[18].name, kCategories[19].name,
    kCategories[20].name, kCategories[21].name,
};
static_assert(std::size(kCategoryNames) == kCategoryCount);
constexpr const char* kLevelNames[] = {"TXT_SEASON", "TXT_PLAYOFF"};

// One leader as the grid shows him: his row of the year, and the player and team it belongs to.
struct Leader {
  SEPLAYER player{};
  SECAREER career{};
  SETEAM team{};
};

struct LeadersState {
  int level = 0, category = 0, year = 0;
  std::vector<Leader> leaders;
  std::vector<int32_t> rankings;
  std::vector<std::string> year_texts;
  std::vector<const char*> year_names;
  int32_t shown_player = -1;
  char name[40] = "", position[40] = "", rank[80] = "";  // the texts keep them by pointer
  bool has_portrait = false;
};

void LLEADERS_Exit(int choice);
void LLEADERS_Shown();
int NextScreen(int choice) {
  return choice == kChoiceGameSetup ? kScreenGameSetup : SCREEN_AfterGame();
}

Screen g_screen({.name = "lleaders",
                 .on_shown = LLEADERS_Shown,
                 .on_exit = LLEADERS_Exit,
                 .next_screen = NextScreen});
LeadersState* g_leaders;  // under FELOCK

bool IsCurrentYear() { return g_leaders->year == feglobal.seasonyear; }
const Category& Current() { return kCategories[g_leaders->category]; }

// The statistic of a leader, as the grid shows it; without a buffer only its value.
league::StatValue StatOf(Leader& leader, int category, char* text, int length) {
  const Category& shown = kCategories[category];
  if (IsCurrentYear()) return se_playr_text(shown.player_text, &leader.player, text, length);
  return se_career_text(shown.career_text, &leader.career, text, length);
}

// The tables: loading

void ReadLeader(Leader& leader) {
  if (IsCurrentYear()) {
    se_playr_read_record(&leader.player);
  } else {
    se_career_read_record(&leader.career);
    league::ReadPlayer(leader.career.PLAYERID, &leader.player);
  }
  if (se_teams_seek(leader.player.TEAM) == 0) se_teams_read(&leader.team, 1);
}

void GoTo(int row) {
  if (IsCurrentYear())
    se_playr_goto_nth(row);
  else
    se_career_goto(row);
}

int RowsOfTable() { return IsCurrentYear() ? se_playr_count(1) : se_career_count(); }

league::StatValue ValueAt(int row, Leader& scratch) {
  GoTo(row);
  ReadLeader(scratch);
  return StatOf(scratch, g_leaders->category, nullptr, 0);
}

// A percentage keeps only the players who tried at least half as often as the average of those
// who made any.
int AttemptsThreshold(int rows) {
  Leader scratch;
  int64_t attempts = 0;
  int counted = 0;
  for (; counted < rows; ++counted) {
    const league::StatValue value = ValueAt(counted, scratch);
    if (value == 0) break;
    attempts += value & 0xFFFF;
  }
  return counted ? static_cast<int>(attempts / counted / 2) : 0;
}

void Fill() {
  std::vector<Leader>& leaders = g_leaders->leaders;
  leaders.clear();
  const int rows = RowsOfTable();
  const bool percentage = Current().percentage;
  const int threshold = percentage ? AttemptsThreshold(rows) : 0;
  Leader leader;
  for (int row = 0; row < rows && std::ssize(leaders) < kMostLeaders; ++row) {
    const league::StatValue value = ValueAt(row, leader);
    if (value == 0) break;
    if (!percentage || (value & 0xFFFF) >= threshold) leaders.push_back(leader);
  }
}

// The ranks

void Rank() {
  std::vector<int32_t>& ranks = g_leaders->rankings;
  ranks.assign(g_leaders->leaders.size(), 0);
  char previous[40] = "", text[40];
  int32_t previous_key = 0;
  for (int row = 0; row < std::ssize(ranks); ++row) {
    const league::StatValue value =
        StatOf(g_leaders->leaders[row], g_leaders->category, text, sizeof text);
    const bool fraction = std::strchr(text, '/') != nullptr;
    const int32_t key = static_cast<int32_t>(value >> 16 & 0xFFFF);
    const bool ties =
        row > 0 && (fraction ? key == previous_key : std::strcmp(text, previous) == 0);
    if (!ties) {
      ranks[row] = row + 1;
    } else {
      ranks[row] = (ranks[row - 1] & kRankMask) | kRankShared;
      ranks[row - 1] |= kRankShared;
    }
    previous_key = key;
    std::strcpy(previous, text);
  }
}

void Load() {
  const int level = g_leaders->level;
  if (IsCurrentYear()) {
    const PlayerStatLevel stats = level ? kPlayoffLevel : kSeasonLevel;
    se_playr_bind_level(stats);
    se_playr_sort(stats, Current().player_sort, 1);
  } else {
    se_career_bind_fields(level);
    se_career_filter_year(static_cast<int16_t>(g_leaders->year));
    se_career_sort(level, Current().career_sort, 1);
  }
  Fill();
  Rank();
}

// The grid

const char* TeamOf(const Leader& leader) {
  if (IsCurrentYear()) return leader.team.ABBREV;
  const char* dash = std::strrchr(leader.career.TEAM, '-');
  return dash ? dash + 1 : leader.career.TEAM;
}

const char* LLEADERS_ColDispFunc(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  static char text[81];
  if (!g_leaders || row < 0 || row >= std::ssize(g_leaders->leaders)) return nullptr;
  Leader& leader = g_leaders->leaders[row];
  text[0] = '\0';
  switch (column->id) {
    case kNumberColumn: se_playr_text(kStatJersey, &leader.player, text, sizeof text); break;
    case kNameColumn: se_playr_text(kStatFullName, &leader.player, text, sizeof text); break;
    case kPositionColumn:
      se_playr_text(kStatPositionAbbrev, &leader.player, text, sizeof text);
      break;
    case kTeamColumn: return TeamOf(leader);
    default: StatOf(leader, column->id - kFirstStatColumn, text, sizeof text); break;
  }
  return text;
}

// The details of the selected player

void ShowSelected() {
  const int row = LAYMAN_GetGridSelection(g_screen, kGrid);
  char(&name)[40] = g_leaders->name;
  char(&position)[40] = g_leaders->position;
  char(&rank)[80] = g_leaders->rank;
  Leader* leader = nullptr;
  {
    const ScopedLock lock(FELOCK);
    if (row >= 0 && row < std::ssize(g_leaders->leaders)) {
      leader = &g_leaders->leaders[row];
      if (leader->player.PLAYERID == g_leaders->shown_player && g_leaders->has_portrait) return;
      name[0] = position[0] = rank[0] = '\0';
      se_playr_text(kStatInitialAndName, &leader->player, name, sizeof name);
      se_playr_text(kStatPosition, &leader->player, position, sizeof position);
      const int32_t ranking = g_leaders->rankings[row];
      char ordinal[16];
      LOCALE_FormatOrdinal(ordinal, ranking & kRankMask);
      TEXT_Format(rank, TEXT_Get(ranking & kRankShared ? "TXT_TIEDFOR" : "TXT_RANKING"), ordinal);
    }
    if (!leader) name[0] = position[0] = rank[0] = '\0';
    g_leaders->shown_player = leader ? leader->player.PLAYERID : -1;
  }
  LAYMAN_SetText(g_screen, kName, name);
  LAYMAN_SetText(g_screen, kPosition, position);
  LAYMAN_SetText(g_screen, kRank, rank);
  const SETEAM* team = leader ? &leader->team : nullptr;
  const SEPLAYER* player = leader ? &leader->player : nullptr;
  if (!g_leaders->has_portrait)
    LAYMAN_CreatePortrait(g_screen, kPortrait, nullptr, team, player, nullptr);
  else
    LAYMAN_SetPortrait(g_screen, kPortrait, team, player);
  g_leaders->has_portrait = true;
}

LRESULT LLEADERS_GridClick(KOVDGRIDDATA*, VODGRIDCOLUMN*, int, UINT) {
  ShowSelected();
  return 0;
}

void LLEADERS_OnSlider(KOVSLIDERDATA*, int) { ShowSelected(); }

// Only the column of the category is shown.
void ShowCategory() {
  std::vector<int> hidden;
  for (int category = 0; category < kCategoryCount; ++category)
    if (category != g_leaders->category) hidden.push_back(kFirstStatColumn + category);
  const int shown = kFirstStatColumn + g_leaders->category;
  LAYMAN_HideGridColumns(g_screen, kGrid, hidden);
  LAYMAN_ShowGridColumns(g_screen, kGrid, std::span(&shown, 1));
}

// Reloads after a change of level, category or year.
void Reload() {
  {
    const ScopedLock lock(FELOCK);
    Load();
    g_leaders->shown_player = -1;
  }
  LAYMAN_SetGridRowCount(g_screen, kGrid, std::ssize(g_leaders->leaders));
  LAYMAN_SetGridTopRow(g_screen, kGrid, 0);
  ShowCategory();
  LAYMAN_MarkGridDirty(g_screen, kGrid);
  ShowSelected();
}

void ChooseLevel(int level) {
  g_leaders->level = level;
  g_leaders->year = std::min<int>(g_leaders->year, feglobal.seasonyear);
  Reload();
}
void ChooseCategory(int category) {
  g_leaders->category = category;
  Reload();
}
void ChooseYear(int entry) {
  g_leaders->year = kFirstYear + entry;
  Reload();
}

Selector Level() { return {kLevel, kLevelList, kLevelNames, g_leaders->level, ChooseLevel}; }
Selector CategoryChoice() {
  return {kCategory, kCategoryList, kCategoryNames, g_leaders->category, ChooseCategory};
}
Selector Year() {
  return {kYear,      kYearList, g_leaders->year_names, g_leaders->year - kFirstYear,
          ChooseYear, 0,         VOLISTSTYLE_TEXTS};
}

void LLEADERS_OnMultiButton(KOVMLTIBUTDATA* button, int code) {
  SELECTOR_Handle(g_screen, button->id, code, {Level(), CategoryChoice(), Year()});
}

void CreateGrid() {
  static_cast<lminst*>(g_screen)->objects[kGrid].style |=
      VOGRIDSTYLE_SELECTROWS | VOGRIDSTYLE_HIGHLIGHT | VOGRIDSTYLE_BANDS | VOGRIDSTYLE_SEPARATORS;
  LAYMAN_CreateDataGrid(g_screen, kGrid, std::ssize(g_leaders->leaders), /*header_rows=*/1, 0, 0, 0,
                        nullptr, nullptr, LLEADERS_GridClick, "lleaders.gcd");
  const auto add = [](int id, int alignment, const char* title) {
    GridColumnDefinition column = TableColumn(alignment);
    column.line_height = kLineHeight;
    LAYMAN_AddGridColumn(g_screen, kGrid, id, &column, title, LLEADERS_ColDispFunc);
  };
  add(kNumberColumn, VOALIGN_RIGHT, se_playr_header(kStatJersey));
  add(kNameColumn, VOALIGN_LEFT, se_playr_header(kStatFullName));
  add(kPositionColumn, VOALIGN_CENTRE, se_playr_header(kStatPositionAbbrev));
  add(kTeamColumn, VOALIGN_LEFT, se_career_header(1));
  for (const Category& category : kCategories)
    add(kFirstStatColumn + static_cast<int>(&category - kCategories), VOALIGN_RIGHT,
        se_career_header(category.career_text));
  LAYMAN_GridLoadColumns(g_screen, kGrid);
  LAYMAN_CreateSlider(g_screen, kSlider, 0, 13, 5, 1, nullptr, nullptr, LLEADERS_OnSlider);
  LAYMAN_AttachGridSlider(g_screen, kGrid, kSlider);
  LAYMAN_AttachSliderKeys(g_screen, kSlider);
}

void OpenTables() {
  se_playr_filter(nullptr);
  se_teams_filter(nullptr);
  se_career_filter_player(-1);
  se_career_filter_year(0);
}

// Leaving

void LLEADERS_OnToolBarTarget(int screen) {
  if (screen != kScreenGameSetup) return g_screen.LeaveFor(screen);
  g_screen.AskAndLeave("GLOBALTXT_EXITTOGAMESETUP1", "GLOBALTXT_EXITTOGAMESETUP2", kChoiceGameSetup,
                       kWipeOutToLeft);
}

void LLEADERS_Exit(int choice) {
  LAYMAN_DetachSliderKeys(g_screen, kSlider);
  const ScopedLock lock(FELOCK);
  se_career_filter_year(0);
  delete std::exchange(g_leaders, nullptr);
  if (choice == kChoiceGameSetup) se_reset_mode_database();
}

void LLEADERS_Shown() { ShowSelected(); }

}  // namespace

void LLEADERS_Enter() {
  if (g_screen.IsBuilt()) return g_screen.Resume();
  g_leaders = new LeadersState;
  {
    const ScopedLock lock(FELOCK);
    OpenTables();
    g_leaders->level = GAMESETUP.mode == kModePlayoffs ? 1 : 0;
    g_leaders->year = std::max<int>(feglobal.seasonyear, kFirstYear);
    for (int year = kFirstYear; year <= g_leaders->year; ++year)
      g_leaders->year_texts.push_back(std::to_string(year) + "/" + std::to_string(year + 1));
    for (const std::string& text : g_leaders->year_texts)
      g_leaders->year_names.push_back(text.c_str());
    Load();
  }

  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  g_screen.CreateTexts({kName, kPosition, kRank});
  CategoryChoice().Create(g_screen, LLEADERS_OnMultiButton);
  Level().Create(g_screen, LLEADERS_OnMultiButton);
  Year().Create(g_screen, LLEADERS_OnMultiButton);
  const int mode = GAMESETUP.mode;
  const bool has_playoffs =
      mode == kModePlayoffs && (feglobal.leaguekind == 2 || feglobal.leaguekind == 3);
  if (mode == kModeSeason || mode == kModeFranchise || (mode == kModePlayoffs && !has_playoffs))
    g_screen.SetEnabled({kLevel}, false);
  CreateGrid();
  ShowCategory();
  g_screen.AddToolbar(nullptr, LLEADERS_OnToolBarTarget);
  g_screen.Show();
}
