#include "game/screens/setup/players/player_picker.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/base/text_table.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/screen/selector.h"
#include "game/frontend/screen/table_look.h"
#include "game/league/players/player_text.h"
#include "game/league/tables/players.h"
#include "game/league/tables/teams.h"
#include "game/screens/league/roster_common.h"
#include "game/state/felock.h"
#include "game/state/screen_id.h"
#include "layouts/oneonone.h"
#include "layouts/practice.h"

namespace {

using league::kKeep;

// The plan's places of these are those of both single-player layouts.
static_assert(PickerPlan{}.grid == layouts::practice::kGrid &&
              PickerPlan{}.grid == layouts::oneonone::kGrid &&
              PickerPlan{}.team == layouts::practice::kTeam &&
              PickerPlan{}.team == layouts::oneonone::kTeam &&
              PickerPlan{}.team_list == layouts::practice::kTeamList &&
              PickerPlan{}.team_list == layouts::oneonone::kTeamList &&
              PickerPlan{}.title == layouts::practice::kTitle &&
              PickerPlan{}.title == layouts::oneonone::kTitle);

constexpr int kPageRows = 30;  // more than the grid shows
constexpr int kNoPage = -1;
constexpr int kFixedColumns = 3;
constexpr int kTeamListOrder = 5;

using roster::kFirstRatingColumn;

struct Column {
  int id;
  int sort;  // of the players' table
};

constexpr Column Rating(int rating) {
  return {kFirstRatingColumn + rating,
          rating == kOverallRating ? kPlayersByOverall : kPlayersByFirstRating + rating};
}

constexpr auto kColumns =
    roster::WithShownRatings(std::to_array<Column>({{kStatJersey, 5},
                                                    {kStatInitialAndName, kPlayersByName},
                                                    {kStatPositionAbbrev, 4},
                                                    {kStatHeight, 6},
                                                    {kStatWeight, 7},
                                                    Rating(kOverallRating)}),
                             Rating, std::to_array<Column>({Rating(20)}));

// From the entry to the exit.
struct Picker {
  Screen* screen;
  PickerPlan plan;
  PickerState* state;

  std::vector<int16_t> teams;
  std::vector<std::string> cities;
  std::vector<const char*> team_names;  // the cities, and last the entire league

  // Under FELOCK, as the tables are.
  bool descending;
  int row_count;
  int top_row;  // of the page
  SEPLAYER page[kPageRows];
};

Picker g_picker;

// The tables. The caller holds FELOCK.

void ReadTeams() {
  se_teams_sort(kKeep, kTeamListOrder, /*descending=*/false);
  if (g_picker.plan.league_teams_only) {
    se_teams_filter("TEAMCODE = 0 .OR. TEAMCODE = 6");
  } else {
    const bool has_free_agents = se_playr_read_team(engine.free_agents, nullptr, 0) > 0;
    se_teams_filter("TEAMCODE = 0 .OR. TEAMCODE = 4 .OR. %sTEAMCODE = 7 .OR. TEAMCODE = 6",
                    has_free_agents ? "TEAMCODE = 3 .OR. " : "");
  }
  for (int place = 0, count = se_teams_count(); place < count; ++place) {
    SETEAM team;
    se_teams_goto_nth(place);
    se_teams_read(&team, 1);
    g_picker.teams.push_back(team.TEAMNUM);
    g_picker.cities.emplace_back(team.CITYNAME);
  }
}

void FilterPlayers() {
  const int filter = g_picker.state->team_filter;
  se_playr_sort(kKeep, kPlayersByName, g_picker.descending);
  if (filter == PickerState::kEntireLeague) {
    se_playr_filter(
        "TEAM <> %d .AND. TEAM <> %d .AND. TEAM <> %d .AND. TEAM <> %d .AND. TEAM <> %d .AND. "
        "TEAM <> %d .AND. .NOT. ACTIVEHIST",
        engine.first_all_stars, engine.second_all_stars, engine.code8_team, engine.retired,
        engine.code9_team, engine.legends_pool);
  } else {
    se_playr_filter("TEAM = %d", g_picker.teams[filter]);
  }
  g_picker.row_count = se_playr_count(/*walk=*/true);
  g_picker.top_row = kNoPage;
}

void PrepareTables() {
  const ScopedLock lock(FELOCK);
  se_playr_bind_level(kPastLevel);
  ReadTeams();
  // The list may have lost the free agents while the screen was away.
  if (g_picker.state->team_filter >= std::ssize(g_picker.teams)) *g_picker.state = {};
  FilterPlayers();
}

void ReadCurrentPlayer(PickedPlayer& picked) {
  se_playr_read(&picked.player, 1);
  se_playr_relate_team();
  se_teams_read(&picked.team, 1);
}

// The grid

void ReadPage(KOVDGRIDDATA*, int top_row) {
  if (top_row == g_picker.top_row || top_row >= g_picker.row_count) return;
  g_picker.top_row = top_row;
  se_playr_goto_nth(top_row);
  se_playr_read(g_picker.page, std::min(kPageRows, g_picker.row_count - top_row));
}

// The column file can give a column any id.
const Column* FindColumn(int id) {
  const Column* column = std::ranges::find(kColumns, id, &Column::id);
  return column != std::end(kColumns) ? column : nullptr;
}

const char* CellText(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  static char text[81];
  const int on_page = row - g_picker.top_row;
  if (row >= g_picker.row_count || on_page < 0 || on_page >= kPageRows) return nullptr;
  if (!FindColumn(column->id)) return "";

  SEPLAYER* player = &g_picker.page[on_page];
  if (column->id < kFirstRatingColumn)
    se_playr_text(column->id, player, text, sizeof text);
  else
    se_playr_rating(column->id - kFirstRatingColumn, player, text, sizeof text);
  return text;
}

void SortByColumn(int id) {
  const Column* column = FindColumn(id);
  const int sort = column ? column->sort : kPlayersUnsorted;
  const ScopedLock lock(FELOCK);
  int level, present_sort, descending;
  se_playr_get_sort(&level, &present_sort, &descending);
  g_picker.descending = sort == present_sort && !descending;
  se_playr_sort(kKeep, sort, g_picker.descending);
  g_picker.top_row = kNoPage;
}

LRESULT OnGridMessage(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row, UINT message) {
  // The second of two quick clicks comes as a double click.
  if (row < 0 && (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK)) {
    SortByColumn(column->id);
    LAYMAN_MarkGridDirty(*g_picker.screen, g_picker.plan.grid);
  } else if (message == WM_LBUTTONDBLCLK && g_picker.plan.on_double_click) {
    g_picker.plan.on_double_click(PICKER_SelectedRow());
  }
  return 0;
}

const char* HeaderOf(int id) {
  if (id == kStatInitialAndName) return se_playr_header(kStatLastName);
  if (id == kStatPositionAbbrev) return se_playr_header(kStatPosition);
  return id < kFirstRatingColumn ? se_playr_header(id)
                                 : se_playr_rating_header(id - kFirstRatingColumn);
}

void CreateGrid(lminst* layout, const PickerPlan& plan) {
  const int grid = plan.grid;
  layout->objects[grid].style |= VOGRIDSTYLE_HIGHLIGHT | VOGRIDSTYLE_BANDS |
                                 VOGRIDSTYLE_SEPARATORS | VOGRIDSTYLE_SELECTIONINVIEW;
  LAYMAN_CreateDataGrid(layout, grid, g_picker.row_count, /*header_rows=*/1, 0, 0, 0, nullptr,
                        ReadPage, OnGridMessage, plan.column_file);
  for (const Column& column : kColumns) {
    const bool is_word = column.id == kStatInitialAndName || column.id == kStatPositionAbbrev;
    const GridColumnDefinition look = TableColumn(is_word ? VOALIGN_LEFT : VOALIGN_RIGHT);
    LAYMAN_AddGridColumn(layout, grid, column.id, &look, HeaderOf(column.id), CellText);
  }
  LAYMAN_SetGridFixedColumns(layout, grid, kFixedColumns);
  LAYMAN_GridLoadColumns(layout, grid);

  for (const int slider : {plan.row_slider, plan.column_slider}) {
    LAYMAN_CreateSlider(layout, slider, 0, 1, 1, 1, nullptr, nullptr, nullptr);
    LAYMAN_AttachGridSlider(layout, grid, slider);
    LAYMAN_AttachSliderKeys(layout, slider);
  }
}

// The team

void ChooseTeam(int entry) {
  const int filter = entry < std::ssize(g_picker.teams) ? entry : PickerState::kEntireLeague;
  if (filter == g_picker.state->team_filter) return;
  {
    const ScopedLock lock(FELOCK);
    g_picker.state->team_filter = filter;
    FilterPlayers();
  }
  LAYMAN_SetGridRowCount(*g_picker.screen, g_picker.plan.grid, g_picker.row_count);
  PICKER_SelectRow(0);
  if (g_picker.plan.on_team)
    g_picker.plan.on_team(filter == PickerState::kEntireLeague ? -1 : g_picker.teams[filter]);
}

Selector Team() {
  const int filter = g_picker.state->team_filter;
  const int entry = filter == PickerState::kEntireLeague ? g_picker.teams.size() : filter;
  return {g_picker.plan.team, g_picker.plan.team_list, g_picker.team_names, entry, ChooseTeam, 0,
          VOLISTSTYLE_TEXTS};
}

void CreateTeamButton(lminst* layout) {
  for (const std::string& city : g_picker.cities) g_picker.team_names.push_back(city.c_str());
  g_picker.team_names.push_back(TEXT_Get("TXT_ENTIRE_LEAGUE"));
  Team().Create(layout, [](KOVMLTIBUTDATA*, int code) { Team().Handle(*g_picker.screen, code); });
}

}  // namespace

void PickedPlayer::ReadById(int player_id) {
  const ScopedLock lock(FELOCK);
  // For an id that the league does not have, the first of the list stands in.
  if (se_playr_seek(player_id) != 0) se_playr_goto_nth(0);
  ReadCurrentPlayer(*this);
}

void PickedPlayer::Create(lminst* layout, ControlCallback<KOVPORTCONTROL> notify) const {
  LAYMAN_CreatePortrait(layout, portrait, nullptr, &team, &player, notify);
  LAYMAN_CreateText(layout, name, player.NAME);
}

void PickedPlayer::TakeRow(lminst* layout, int row) {
  if (row < 0 || row >= g_picker.row_count) return;
  {
    const ScopedLock lock(FELOCK);
    se_playr_goto_nth(row);
    ReadCurrentPlayer(*this);
  }
  LAYMAN_SetPortrait(layout, portrait, &team, &player);
  LAYMAN_SetText(layout, name, player.NAME);
}

void PICKER_Load(Screen& screen, const PickerPlan& plan, PickerState* state) {
  g_picker = {.screen = &screen, .plan = plan, .state = state};
  PrepareTables();
  screen.Load();
  LAYMAN_CreateBanner(screen, plan.title);
  CreateGrid(screen, plan);
  CreateTeamButton(screen);
  screen.AddToolbar(plan.on_toolbar ? plan.on_toolbar : [](int choice) {
    g_picker.screen->Leave(choice, kWipeOutToLeft);
  });
}

int PICKER_NextScreen(int choice) {
  switch (choice) {
    case kChoiceNext: return kScreenControllerSetup;
    case kChoiceViewPlayer: return kScreenViewPlayer;
    case kChoiceComparePlayers: return kScreenComparePlayers;
    default: return kScreenGameSetup;
  }
}

void PICKER_Free() {
  for (const int slider : {g_picker.plan.row_slider, g_picker.plan.column_slider})
    LAYMAN_DetachSliderKeys(*g_picker.screen, slider);
}

int PICKER_RowCount() { return g_picker.row_count; }

int PICKER_SelectedRow() {
  return g_picker.row_count > 0 ? LAYMAN_GetGridSelection(*g_picker.screen, g_picker.plan.grid)
                                : -1;
}

void PICKER_SelectRow(int row) {
  LAYMAN_SetGridTopRow(*g_picker.screen, g_picker.plan.grid, row);
  LAYMAN_MarkGridDirty(*g_picker.screen, g_picker.plan.grid);
}

void PICKER_SelectPlayer(int player_id) {
  int row;
  {
    const ScopedLock lock(FELOCK);
    if (se_playr_seek_scan(player_id) != 0) return;
    row = se_playr_position();
  }
  PICKER_SelectRow(row);
}
