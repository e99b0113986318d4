// The substitutions over a suspended match. The screen never writes a line-up itself: it posts a
// line-up message, the main window's handler puts it into the match, and its answer redraws.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "game/base/game_mode.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/colours.h"
#include "game/frontend/layout/grid.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/layout/objects.h"
#include "game/frontend/screen/selector.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen/table_look.h"
#include "game/ingame/flow/in_game_menus.h"
#include "game/ingame/menus/auto_lineups.h"
#include "game/ingame/menus/energy_bar.h"
#include "game/ingame/menus/lineup_text.h"
#include "game/ingame/menus/menus.h"
#include "game/league/players/player_text.h"
#include "game/match/box_score.h"
#include "game/net/window_messages.h"
#include "game/settings/game_options.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/messages.h"
#include "game/state/screen_id.h"
#include "game/state/team_record.h"
#include "layouts/subs.h"

namespace {

using namespace layouts::subs;

constexpr int kOnCourt = 5;
constexpr int kEnergyColumn = 999;
constexpr int kEnergySegments = 16;
constexpr int kFixedColumns = 5;
constexpr int kFirstGameColumn = 5, kLastGameColumn = 22;
constexpr int kFirstRatingColumn = 23, kLastRatingColumn = 42;
constexpr uint32_t kUnavailableColour = 0xFFAAAAAA;

enum View { kRatingsView, kGameView };
enum SideIndex { kHome, kAway };

// What each line-up type is called, and the code of its line-up message.
struct TypeInfo {
  const char* name;
  int code;
  void (*build)(int16_t* lineup, int home);  // null for the current line-up
};
constexpr TypeInfo kTypes[kLineupTypes] = {
    {"TXT_SUB_CURRENT", 1, nullptr},
    {"TXT_SUB_3POINT", 3, SUBS_LineupThreePoint},
    {"TXT_SUB_FAST", 5, SUBS_LineupFast},
    {"TXT_SUB_BIGMAN", 2, SUBS_LineupBigMen},
    {"TXT_SUB_FREETHROW", 6, SUBS_LineupFreeThrow},
    {"TXT_SUB_12THMAN", 4, SUBS_LineupTwelfthMan},
};
constexpr const char* kTypeNames[kLineupTypes] = {kTypes[0].name, kTypes[1].name, kTypes[2].name,
                                                  kTypes[3].name, kTypes[4].name, kTypes[5].name};
constexpr const char* kViewNames[] = {"TXT_RATINGS", "TXT_GAME"};

// The type that a line-up message's code names; the current one for any other code.
int TypeOfCode(int code) {
  for (int type = 0; type < kLineupTypes; ++type)
    if (kTypes[type].code == code) return type;
  std::fprintf(stderr, "case fell through\n");
  return kLineupCurrent;
}

// The grids' columns: a player's field (ids 0-22) or rating (23-42), by its code.
struct Column {
  int id, code;
};
constexpr Column kColumns[] = {
    {0, 17},  {1, 11},  {2, 4},   {3, 12},  {4, 13},  {5, 30},  {6, 29},  {7, 44},  {8, 31},
    {9, 32},  {10, 35}, {11, 40}, {12, 43}, {13, 36}, {14, 39}, {15, 46}, {16, 48}, {17, 50},
    {18, 57}, {19, 55}, {20, 53}, {21, 51}, {22, 52}, {23, 0},  {24, 1},  {25, 2},  {26, 3},
    {27, 4},  {28, 5},  {29, 6},  {30, 7},  {31, 8},  {32, 9},  {33, 10}, {34, 11}, {35, 12},
    {36, 13}, {37, 14}, {38, 15}, {39, 17}, {40, 19}, {41, 20}, {42, 22},
};
constexpr int kColumnsBeforeEnergy = 5;

bool IsRatingColumn(int id) { return id >= kFirstRatingColumn; }

struct SubsState {
  bool has_users[2] = {};
  int side = kHome;      // the side shown; kept between visits
  int view = kGameView;  // likewise
  int type[2] = {};      // the current line-up type of each side
  std::string team_names[2];
  const char* team_name_list[2] = {};
  std::array<std::array<LINEUP, kLineupTypes>, 2> lineups{};
  LINEUPDATA at_entry[2] = {};  // for cancelling
};
SubsState g_subs;

void OnMessage(HWND, UINT message, WPARAM wparam, LPARAM lparam);
void OnExit(int choice);
int NextScreen(int choice);

Screen g_screen({.name = "subs",
                 .texts = "subovrly",
                 .on_message = OnMessage,
                 .on_exit = OnExit,
                 .next_screen = NextScreen});

const TEAMREC& Shown() { return TEAMRECS[g_subs.side]; }

// The roster slot at a line-up entry of the shown side, or -1.
int SlotAt(int entry) {
  const TEAMREC& team = Shown();
  const int slot = entry >= 0 && entry < kMatchRosterSize ? team.lineup.index[entry] : -1;
  return slot >= 0 && slot < team.rostercount ? slot : -1;
}

bool IsAvailable(int entry) {
  const int slot = SlotAt(entry);
  return slot >= 0 && SUBS_Status(g_subs.side, slot) >= 0;
}

// The on-court place of the free-throw shooter of the shown side, or -1.
int ShooterPlace() {
  const int shooter = MATCHGLOBALS.freethrow.shooter;
  const int first = g_subs.side * kOnCourt;
  if (MATCHGLOBALS.stoppage <= 0 || shooter < first || shooter >= first + kOnCourt) return -1;
  return shooter - first;
}

int CourtRow() { return LAYMAN_GetGridSelection(g_screen, kCourtGrid); }
int BenchRow() { return LAYMAN_GetGridSelection(g_screen, kBenchGrid); }

bool CanSwap() {
  const int bench = BenchRow(), court = CourtRow();
  if (bench < 0 || court < 0 || court >= kOnCourt) return false;
  return IsAvailable(bench + kOnCourt) && IsAvailable(court) && court != ShooterPlace();
}

void SetButtons() {
  const bool users = g_subs.has_users[g_subs.side];
  g_screen.SetEnabled({kSubstituteButton}, users && CanSwap());
  g_screen.SetEnabled({kLineupType}, users);
}

// Posting line-ups

void Post(const LINEUP& lineup, int code) {
  LINEUPDATA record;
  MP_GetLineup(g_subs.side, &record);
  const int count = Shown().rostercount;
  std::copy_n(lineup.index, count, record.lineup.index);
  record.side = g_subs.side;
  record.kind = code;
  MP_PostLineupData(record);
}

void ApplyType(int type) {
  if (type < 0 || type >= kLineupTypes) return;
  Post(g_subs.lineups[g_subs.side][type], kTypes[type].code);
}

void Substitute() {
  if (!CanSwap() || !g_subs.has_users[g_subs.side]) return;
  LINEUP lineup = g_subs.lineups[g_subs.side][g_subs.type[g_subs.side]];
  std::swap(lineup.index[CourtRow()], lineup.index[BenchRow() + kOnCourt]);
  Post(lineup, kTypes[kLineupCurrent].code);
}

void PrepareLineups() {
  for (const int side : {kHome, kAway}) {
    MP_GetLineup(side, &g_subs.at_entry[side]);
    auto& lineups = g_subs.lineups[side];
    lineups[kLineupCurrent] = TEAMRECS[side].lineup;
    for (int type = kLineupThreePoint; type < kLineupTypes; ++type)
      kTypes[type].build(lineups[type].index, side == kHome);
    g_subs.type[side] = kLineupCurrent;
  }
}

// The choosers

void ShowSide(int side);
void ShowView(int view);

Selector SideChooser() {
  return {kSide, kSideList, g_subs.team_name_list, g_subs.side, ShowSide, 0, VOLISTSTYLE_TEXTS};
}
Selector ViewChooser() { return {kView, kViewList, kViewNames, g_subs.view, ShowView}; }
Selector TypeChooser() {
  return {kLineupType, kLineupTypeList, kTypeNames, g_subs.type[g_subs.side], ApplyType};
}

// The grids

struct Row {
  const SEPLAYER* player = nullptr;
  int status = 0;
  bool grey = false;
};

Row RowOf(KOVDGRIDDATA* grid, int row) {
  const bool court = grid->id == kCourtGrid;
  if (!court && grid->id != kBenchGrid) std::fprintf(stderr, "case fell through\n");
  const int entry = court ? row : row + kOnCourt;
  const int slot = court && row >= kOnCourt ? -1 : SlotAt(entry);
  if (slot < 0) return {};
  Row shown{Shown().players[slot], SUBS_Status(g_subs.side, slot)};
  shown.grey = shown.status < 0 || (court && row == ShooterPlace());
  return shown;
}

void DrawEnergy(KOVDGRIDDATA* grid, VODGRIDCOLUMN* column, int status) {
  LAYMAN_DrawIntoCell(grid, [&](int x, int y) {
    SUBS_DrawEnergyBar(x + 1, y + 1, column->width - 2, grid->line_height - 2, kEnergySegments,
                       status);
  });
}

const char* CellText(KOVDGRIDDATA* grid, VODGRIDCOLUMN* column, int row) {
  static char text[256];
  const Row shown = RowOf(grid, row);
  if (!shown.player) return "";
  column->text_colour = shown.grey ? kUnavailableColour : COLOURCACHE.text1;
  if (column->id == kEnergyColumn) {
    if (const char* key = SUBS_StatusKey(shown.status)) return TEXT_Get(key);
    DrawEnergy(grid, column, shown.status);
    return nullptr;
  }
  if (column->id == 0 && grid->id == kCourtGrid) return TEXT_Get(menus::PositionKey(row));
  const Column* found = std::ranges::find(kColumns, column->id, &Column::id);
  if (found == std::end(kColumns)) return "";
  SEPLAYER copy = *shown.player;
  if (IsRatingColumn(found->id)) {
    se_playr_rating(found->code, &copy, text, sizeof text);
  } else {
    se_playr_text(found->code, &copy, text, sizeof text);
  }
  return text;
}

LRESULT OnGridClick(KOVDGRIDDATA*, VODGRIDCOLUMN*, int row, UINT message) {
  if (row >= 0 && (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)) SetButtons();
  return 0;
}

const char* HeaderOf(const Column& column) {
  return IsRatingColumn(column.id) ? se_playr_rating_header(column.code)
                                   : se_playr_header(column.code);
}

void AddColumn(int grid, int id, const char* title) {
  const bool words = id == 0 || id == 2;
  const GridColumnDefinition look = TableColumn(words ? VOALIGN_LEFT : VOALIGN_RIGHT);
  LAYMAN_AddGridColumn(g_screen, grid, id, &look, title, CellText);
}

void CreateGrid(int grid, int slider, int rows, const char* column_file) {
  static_cast<lminst*>(g_screen)->objects[grid].style |= VOGRIDSTYLE_SELECTROWS |
                                                         VOGRIDSTYLE_HIGHLIGHT | VOGRIDSTYLE_BANDS |
                                                         VOGRIDSTYLE_SELECTIONINVIEW;
  LAYMAN_CreateDataGrid(g_screen, grid, rows, /*header_rows=*/1, 0, 0, 0, nullptr, nullptr,
                        OnGridClick, column_file);
  const char* energy = TEXT_Get(GAMESETUP.fatigue ? "TXT_SUB_FATIGUE" : "GLOBALTXT_TURBO");
  for (int i = 0; i < std::ssize(kColumns); ++i) {
    if (i == kColumnsBeforeEnergy) AddColumn(grid, kEnergyColumn, energy);
    AddColumn(grid, kColumns[i].id, HeaderOf(kColumns[i]));
  }
  LAYMAN_SetGridFixedColumns(g_screen, grid, kFixedColumns);
  LAYMAN_CreateSlider(g_screen, slider, 0, 100, 10, 1, nullptr, nullptr, nullptr);
  LAYMAN_AttachGridSlider(g_screen, grid, slider);
  LAYMAN_GridLoadColumns(g_screen, grid);
}

// Showing

void Redraw() {
  for (const int grid : {kCourtGrid, kBenchGrid}) LAYMAN_MarkGridDirty(g_screen, grid);
}

void ShowSide(int side) {
  g_subs.side = side;
  SideChooser().Show(g_screen);
  TypeChooser().Show(g_screen);
  LAYMAN_SetGridRowCount(g_screen, kBenchGrid, std::max(0, Shown().rostercount - kOnCourt));
  SetButtons();
  Redraw();
}

void ShowView(int view) {
  g_subs.view = view;
  std::vector<int> game, ratings;
  for (const Column& column : kColumns) {
    if (column.id >= kFirstGameColumn && column.id <= kLastGameColumn) game.push_back(column.id);
    if (column.id >= kFirstRatingColumn && column.id <= kLastRatingColumn)
      ratings.push_back(column.id);
  }
  for (const int grid : {kCourtGrid, kBenchGrid}) {
    LAYMAN_ShowGridColumns(g_screen, grid, view == kGameView ? game : ratings);
    LAYMAN_HideGridColumns(g_screen, grid, view == kGameView ? ratings : game);
  }
  ViewChooser().Show(g_screen);
  Redraw();
}

// Messages

void OnLineupApplied(int side, int code) {
  if (side != kHome && side != kAway) return;
  const int type = TypeOfCode(code);
  g_subs.type[side] = type;
  if (type == kLineupCurrent) g_subs.lineups[side][kLineupCurrent] = TEAMRECS[side].lineup;
  ShowSide(g_subs.side);
}

void OnMessage(HWND, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kMsgLineupChanged:
      return OnLineupApplied(static_cast<int>(wparam), static_cast<int>(lparam));
    case kMsgDragEnded: return SetButtons();
    case kMsgConnectionLost:
      if (SCREEN_IsAsking()) return;
      INGAME_LeaveNetworkGame();
      return g_screen.Leave(kChoiceBack);
  }
}

// Leaving

void OnExit(int choice) {
  // Cancel puts back both sides' line-ups as they were at the entry.
  if (choice == kChoiceBack)
    for (const LINEUPDATA& record : g_subs.at_entry) MP_PostLineupData(record);
}

int NextScreen(int choice) {
  if (choice == kChoiceBack && GAMESETUP.mode == kModeMultiplayer) return kScreenDisconnected;
  return SCREEN_AfterGame();
}

void OnSubstitute(int) { Substitute(); }

void CreateChoosers() {
  for (const int side : {kHome, kAway}) {
    const SETEAM& row = side == kHome ? MATCHSETUP.home_team : MATCHSETUP.away_team;
    g_subs.team_names[side] = row.CITYNAME;
    g_subs.team_name_list[side] = g_subs.team_names[side].c_str();
  }
  SideChooser().Create(g_screen,
                       [](KOVMLTIBUTDATA*, int code) { SideChooser().Handle(g_screen, code); });
  ViewChooser().Create(g_screen,
                       [](KOVMLTIBUTDATA*, int code) { ViewChooser().Handle(g_screen, code); });
  TypeChooser().Create(g_screen,
                       [](KOVMLTIBUTDATA*, int code) { TypeChooser().Handle(g_screen, code); });
}

void Build() {
  GAME_TallyMinutes();
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  CreateChoosers();
  g_screen.CreateButtons({kSubstituteButton}, Clicked<OnSubstitute>);
  g_screen.CreateTexts({kBenchLabel});
  CreateGrid(kCourtGrid, kCourtSlider, kOnCourt, "subs_t.gcd");
  CreateGrid(kBenchGrid, kBenchSlider, std::max(0, Shown().rostercount - kOnCourt), "subs_b.gcd");
  PrepareLineups();
  ShowView(g_subs.view);
  ShowSide(g_subs.side);
  g_screen.AddToolbar();
  TOOLBAR_Command(kToolbarDisable, kToolbarSaveBit);
  TOOLBAR_EnableEntries(false, {kScreenResumeMatch});
  if (GAMESETUP.mode == kModeMultiplayer) TOOLBAR_Command(kToolbarHide, kToolbarBackBit);
  g_screen.Show();
}

}  // namespace

void SUBS_Enter() {
  g_subs.has_users[kHome] = CONTSET_CountSide(/*home=*/true, /*all_slots=*/false) > 0;
  g_subs.has_users[kAway] = CONTSET_CountSide(/*home=*/false, /*all_slots=*/false) > 0;
  if (g_subs.has_users[kHome] || !g_subs.has_users[kAway])
    g_subs.side = kHome;
  else
    g_subs.side = kAway;
  if (g_screen.IsBuilt()) return g_screen.Show(kWipeInZoom);
  Build();
}
