// The users' profiles with their statistics, as totals or per game. Outside a match every user of
// the league's table with his career; in a match the controllers on a side with what each
// controller's user has done in it.
#include <algorithm>
#include <vector>

#include "game/base/format.h"
#include "game/base/game_mode.h"
#include "game/base/network_game.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/screen/selector.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen/table_look.h"
#include "game/league/saves/saves.h"
#include "game/league/tables/users.h"
#include "game/match/box_score.h"
#include "game/screens/after/after_entries.h"
#include "game/screens/after/stats_toolbar.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "layouts/userstat.h"

namespace {

using namespace layouts::userstat;

enum View { kTotalsView, kAveragesView, kBothViews };

struct Column {
  int id;
  int stat;  // of se_users_header and se_users_text
  View view;
  double (*value)(const TeamTotals&);  // what a sort in a match compares
};

double PerGame(int total, int games) { return games ? static_cast<double>(total) / games : 0; }
double Ratio(int made, int attempts) { return attempts ? static_cast<double>(made) / attempts : 0; }

constexpr int kNameColumn = 1;
constexpr int kRecordColumn = 34;
constexpr int kPercentageColumn = 36;
constexpr int kLineHeight = 15;
constexpr int kChoiceGameSetup = 100;
constexpr int kChoiceTarget2 = 101;

constexpr Column kColumns[] = {
    {1, 1, kBothViews, nullptr},
    {32, 34, kBothViews, [](const TeamTotals& t) -> double { return t.GAMES; }},
    {33, 35, kBothViews, [](const TeamTotals& t) -> double { return t.MINS; }},
    {34, 38, kTotalsView, [](const TeamTotals& t) -> double { return t.Wins(); }},
    {3, 2, kTotalsView, [](const TeamTotals& t) -> double { return t.PTSFOR; }},
    {5, 4, kTotalsView, [](const TeamTotals& t) -> double { return t.PTSAGST; }},
    {7, 6, kTotalsView, [](const TeamTotals& t) -> double { return t.GOALS; }},
    {10, 10, kTotalsView, [](const TeamTotals& t) -> double { return t.GOALS3; }},
    {13, 14, kTotalsView, [](const TeamTotals& t) -> double { return t.FTMADE; }},
    {16, 18, kTotalsView, [](const TeamTotals& t) -> double { return t.REBOUNDS + t.DEFREBS; }},
    {17, 19, kTotalsView, [](const TeamTotals& t) -> double { return t.REBOUNDS; }},
    {18, 20, kTotalsView, [](const TeamTotals& t) -> double { return t.DEFREBS; }},
    {22, 24, kTotalsView, [](const TeamTotals& t) -> double { return t.BLOCKS; }},
    {24, 26, kTotalsView, [](const TeamTotals& t) -> double { return t.STEALS; }},
    {26, 28, kTotalsView, [](const TeamTotals& t) -> double { return t.ASSISTS; }},
    {28, 30, kTotalsView, [](const TeamTotals& t) -> double { return t.TURNOVERS; }},
    {30, 32, kTotalsView, [](const TeamTotals& t) -> double { return t.FOULS; }},
    {36, 39, kAveragesView, [](const TeamTotals& t) { return PerGame(t.Wins(), t.GAMES); }},
    {4, 3, kAveragesView, [](const TeamTotals& t) { return PerGame(t.PTSFOR, t.GAMES); }},
    {6, 5, kAveragesView, [](const TeamTotals& t) { return PerGame(t.PTSAGST, t.GAMES); }},
    {9, 9, kAveragesView, [](const TeamTotals& t) { return Ratio(t.GOALS, t.SHOTS); }},
    {12, 13, kAveragesView, [](const TeamTotals& t) { return Ratio(t.GOALS3, t.SHOTS3); }},
    {15, 17, kAveragesView, [](const TeamTotals& t) { return Ratio(t.FTMADE, t.FTATT); }},
    {19, 21, kAveragesView,
     [](const TeamTotals& t) { return PerGame(t.REBOUNDS + t.DEFREBS, t.GAMES); }},
    {20, 22, kAveragesView, [](const TeamTotals& t) { return PerGame(t.REBOUNDS, t.GAMES); }},
    {21, 23, kAveragesView, [](const TeamTotals& t) { return PerGame(t.DEFREBS, t.GAMES); }},
    {23, 25, kAveragesView, [](const TeamTotals& t) { return PerGame(t.BLOCKS, t.GAMES); }},
    {25, 27, kAveragesView, [](const TeamTotals& t) { return PerGame(t.STEALS, t.GAMES); }},
    {27, 29, kAveragesView, [](const TeamTotals& t) { return PerGame(t.ASSISTS, t.GAMES); }},
    {29, 31, kAveragesView, [](const TeamTotals& t) { return PerGame(t.TURNOVERS, t.GAMES); }},
    {31, 33, kAveragesView, [](const TeamTotals& t) { return PerGame(t.FOULS, t.GAMES); }},
};
static_assert(std::size(kColumns) == 31);

constexpr const char* kViewKeys[] = {"TXT_TOTALS", "TXT_AVERAGES"};

struct Slot {
  ControllerSlot record;
  int number;
};

struct State {
  bool in_match = false;
  int view = kTotalsView;
  int rows = 0;
  std::vector<Slot> slots;
  SEUSER user{};
  int sort_column = kNameColumn;
  int target = kScreenGameSetup;
};
State g;
bool g_descending = true;  // kept from visit to visit
char g_cell[81];

void USERSTAT_Exit(int choice);
int USERSTAT_NextScreen(int choice);
Screen g_screen({.name = "userstat", .on_exit = USERSTAT_Exit, .next_screen = USERSTAT_NextScreen});

const Column* ColumnOf(int id) {
  for (const Column& column : kColumns)
    if (column.id == id) return &column;
  return nullptr;
}

std::vector<int> IdsOf(View view) {
  std::vector<int> ids;
  for (const Column& column : kColumns)
    if (column.view == view) ids.push_back(column.id);
  return ids;
}

void USERSTAT_ShowMode(int view) {
  const std::vector<int> totals = IdsOf(kTotalsView), averages = IdsOf(kAveragesView);
  LAYMAN_ShowGridColumns(g_screen, kGrid, view == kTotalsView ? totals : averages);
  LAYMAN_HideGridColumns(g_screen, kGrid, view == kTotalsView ? averages : totals);
  if (g.in_match) {
    const int record[] = {view == kTotalsView ? kRecordColumn : kPercentageColumn};
    LAYMAN_HideGridColumns(g_screen, kGrid, record);
  }
}

Selector Mode() {
  return {kMode, kModeList, kViewKeys, g.view, [](int view) {
            g.view = view;
            USERSTAT_ShowMode(view);
          }};
}

// Either part of the button flips the view; its middle opens the list.
void USERSTAT_OnModeMSG(KOVMLTIBUTDATA*, int code) {
  if (code == kMsgMiddleClicked) return Mode().Handle(g_screen, code);
  Mode().Handle(g_screen, kMsgRightClicked);
}

void USERSTAT_OnGridPrerender(KOVDGRIDDATA*, int top) {
  if (!g.in_match) se_users_goto(top);
}

void USERSTAT_OnGridRowFetch(KOVDGRIDDATA*, int) {
  if (g.in_match) return;
  se_users_read(&g.user, 1);
  se_users_goto(se_users_position() + 1);
}

// A controller without a user is named by its number.
const char* SlotName(const Slot& slot) {
  const int shown = slot.number < 4 ? slot.number + 1 : slot.number - 3;
  const bool remote =
      GAMESETUP.mode == kModeMultiplayer && (MP_IsClient() ? slot.number < 4 : slot.number >= 4);
  return TEXT_Format(g_cell, TEXT_Get(remote ? "TXT_PLAYER_d_REMOTE" : "TXT_PLAYER_d"), shown);
}

const char* USERSTAT_CellText(KOVDGRIDDATA*, VODGRIDCOLUMN* grid_column, int row) {
  if (g.rows == 0 || row < 0 || row >= g.rows) return nullptr;
  const Column* column = ColumnOf(grid_column->id);
  if (!column) return nullptr;
  const SEUSER* user = &g.user;
  if (g.in_match) {
    const Slot& slot = g.slots[row];
    if (column->id == kNameColumn && slot.record.USERID < 0) return SlotName(slot);
    user = &slot.record;
  }
  se_users_text(column->stat, user, g_cell, sizeof g_cell);
  return g_cell;
}

// A statistic sorts largest first, and again the other way; the name sorts by slot number in a
// match.
bool CompareSlots(const Slot& a, const Slot& b) {
  if (g.sort_column == kNameColumn) return g_descending ? a.number < b.number : a.number > b.number;
  const Column* column = ColumnOf(g.sort_column);
  const double x = column->value(a.record.stats), y = column->value(b.record.stats);
  return g_descending ? x > y : x < y;
}

LRESULT USERSTAT_OnGridMSG(KOVDGRIDDATA*, VODGRIDCOLUMN* clicked, int row, UINT message) {
  if (message != WM_LBUTTONDOWN || row != -1 || !clicked || !ColumnOf(clicked->id)) return 0;
  const int column = clicked->id;
  {
    const ScopedLock lock(FELOCK);
    int current = -1, descending = 0;
    se_users_get_sort(&current, &descending);
    g_descending = column == current ? !g_descending : true;
    se_users_sort(column, g_descending);
    g.sort_column = column;
    if (g.in_match) std::stable_sort(g.slots.begin(), g.slots.end(), CompareSlots);
  }
  LAYMAN_MarkGridDirty(g_screen, kGrid);
  return 0;
}

void USERSTAT_OnToolBarMSG(int choice) { g_screen.Leave(choice, kWipeOutToRight); }

void USERSTAT_OnToolBarTarget(int target) {
  if (target == SCREEN_GetCurrent()) return;
  g.target = target;
  if (target == kScreenGameSetup && !feglobal.exhibitiononly && GAMEMODE_IsLeague())
    return g_screen.AskAndLeave("GLOBALTXT_EXITTOGAMESETUP1", "GLOBALTXT_EXITTOGAMESETUP2",
                                kChoiceGameSetup, kWipeOutToLeft);
  g_screen.Leave(kChoiceTarget2, kWipeOutToLeft);
}

void USERSTAT_Exit(int choice) {
  LAYMAN_DetachSliderKeys(g_screen, kRowSlider);
  LAYMAN_DetachSliderKeys(g_screen, kColumnSlider);
  const ScopedLock lock(FELOCK);
  if (choice == kChoiceGameSetup) return se_reset_mode_database();
  if (choice != kChoiceTarget2) return;
  STATSBAR_LeaveFor(g.target, g.in_match);
}

int USERSTAT_NextScreen(int choice) {
  if (choice == kChoiceGameSetup || choice == kChoiceTarget2) return g.target;
  return SCREEN_AfterGame();
}

void USERSTAT_BuildSlotList() {
  g.slots.clear();
  for (int slot = 0; slot < kControllerSlotCount; ++slot)
    if (GAMESETUP.ctrlside[slot] != kSideNone) g.slots.push_back({MATCHSETUP.slots[slot], slot});
}

void CreateGrid() {
  static_cast<lminst*>(g_screen)->objects[kGrid].style |=
      VOGRIDSTYLE_SELECTIONINVIEW | VOGRIDSTYLE_BANDS | VOGRIDSTYLE_AUTOVERTICALBAR |
      VOGRIDSTYLE_HIGHLIGHT;
  LAYMAN_CreateDataGrid(g_screen, kGrid, g.rows, /*header_rows=*/1, 0, 0, 0,
                        USERSTAT_OnGridRowFetch, USERSTAT_OnGridPrerender, USERSTAT_OnGridMSG,
                        "userstat.gcd");
  for (const Column& column : kColumns) {
    GridColumnDefinition definition =
        TableColumn(column.id == kNameColumn ? VOALIGN_LEFT : VOALIGN_RIGHT);
    definition.line_height = kLineHeight;
    LAYMAN_AddGridColumn(g_screen, kGrid, column.id, &definition, se_users_header(column.stat),
                         USERSTAT_CellText);
  }
  LAYMAN_GridLoadColumns(g_screen, kGrid);
  LAYMAN_CreateSlider(g_screen, kRowSlider, 0, 100, 10, 1, nullptr, nullptr, nullptr);
  LAYMAN_CreateSlider(g_screen, kColumnSlider, 0, 100, 10, 1, nullptr, nullptr, nullptr);
  LAYMAN_AttachGridSlider(g_screen, kGrid, kColumnSlider);
  LAYMAN_AttachGridSlider(g_screen, kGrid, kRowSlider);
  LAYMAN_SetGridFixedColumns(g_screen, kGrid, 1);
  USERSTAT_ShowMode(kTotalsView);
  LAYMAN_AttachSliderKeys(g_screen, kRowSlider);
  LAYMAN_AttachSliderKeys(g_screen, kColumnSlider);
}

void SetUpToolbar() {
  STATSBAR_SetUp(g_screen, USERSTAT_OnToolBarMSG, USERSTAT_OnToolBarTarget, g.in_match);
}

}  // namespace

void USERSTAT_Enter() {
  g.in_match = g_bInMatch;
  g.view = kTotalsView;
  g.sort_column = kNameColumn;
  {
    const ScopedLock lock(FELOCK);
    if (g.in_match) {
      CTRLSLOT_TakeMatchStats(false);
      USERSTAT_BuildSlotList();
      g.rows = static_cast<int>(g.slots.size());
    } else {
      se_users_sort(kNameColumn, 0);
      g.rows = se_users_count();
    }
  }
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  if (g.rows > 0) {
    Mode().Create(g_screen, USERSTAT_OnModeMSG);
    CreateGrid();
  } else {
    g_screen.CreateTexts({kNoUsers});
  }
  SetUpToolbar();
  g_screen.Show();
}
