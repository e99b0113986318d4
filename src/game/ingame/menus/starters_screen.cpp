// The starting five of both sides. A side with a controller at this machine brings bench players
// in; the line-ups of the match set-up change only through the line-up message, whose answer
// redraws the screen. Until the first click the screen walks through the starters, a second each.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>

#include "game/base/format.h"
#include "game/base/game_mode.h"
#include "game/base/locale.h"
#include "game/base/text_table.h"
#include "game/frontend/layout/grid.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/layout/objects.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen/table_look.h"
#include "game/ingame/menus/lineup_text.h"
#include "game/ingame/menus/menus.h"
#include "game/league/players/player_text.h"
#include "game/league/saves/saves.h"
#include "game/match/lineup.h"
#include "game/net/session.h"
#include "game/net/window_messages.h"
#include "game/settings/game_options.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "game/state/messages.h"
#include "game/state/screen_id.h"
#include "layouts/starters.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "platform/window_messages.h"
#include "vaun/display/main_window.h"

namespace {

using namespace layouts::starters;

constexpr int kStarters = 5;
constexpr uintptr_t kWalkTimer = 28;
constexpr UINT kWalkMilliseconds = 1000;
constexpr int kWalkOver = kStarters;  // the walk shows rows 1 to 4, then stops

// The ids of the grids' columns, as their column files have them.
enum Column { kPositionColumn = 1, kNumberColumn = 2, kNameColumn = 3 };

// A screen of the toolbar's menus: the screen asks first, then goes there.
constexpr int kChoiceElsewhere = 5;

enum SideIndex { kHome, kAway };

struct SideObjects {
  int grid, portrait, line1, line2, bench, list;
  const char* column_file;
};
constexpr SideObjects kObjects[2] = {
    {kHomeGrid, kHomePortrait, kHomeLine1, kHomeLine2, kHomeBench, kHomeList, "starterl.gcd"},
    {kAwayGrid, kAwayPortrait, kAwayLine1, kAwayLine2, kAwayBench, kAwayList, "starterr.gcd"},
};

// A side's roster as it was at the entry, and what the screen shows of it.
struct Side {
  int count = 0;
  std::array<SEPLAYER, kMatchRosterSize> players{};
  SETEAM team{};
  int selected = 0;  // the starter's row, 0-4
  // The controls show these by pointer.
  char line1[256], line2[256], name[256];
};

struct Starters {
  std::array<Side, 2> sides;
  bool changed = false;  // by the user, since the entry
  std::atomic<int> walk = kWalkOver;
  int target = 0;  // the screen of the toolbar's menu
};
Starters g_starters;

void OnShown();
void OnMessage(HWND, UINT message, WPARAM wparam, LPARAM lparam);
void OnExit(int choice);
int NextScreen(int choice);

Screen g_screen({.name = "starters",
                 .on_shown = OnShown,
                 .on_message = OnMessage,
                 .on_exit = OnExit,
                 .next_screen = NextScreen});

// The line-ups

// The player of a line-up entry, from the copy of the roster.
const SEPLAYER* PlayerAt(const LINEUPDATA& record, int entry) {
  const Side& side = g_starters.sides[record.side];
  const int roster = record.lineup.index[entry];
  return roster >= 0 && roster < side.count ? &side.players[roster] : nullptr;
}

const SEPLAYER* PlayerAt(int side, int entry) {
  LINEUPDATA record;
  MP_GetLineup(side, &record);
  return PlayerAt(record, entry);
}

// He may not play: injured, and not cleared all the same.
bool IsOut(const SEPLAYER* player) {
  return player && player->INJURYID > 0 && player->ISPLAYABLE == 0;
}

void Post(LINEUPDATA& record, int side) {
  record.side = side;
  record.kind = 0;
  MP_PostLineupData(record);
}

void STARTERS_Swap(int side, int a, int b) {
  LINEUPDATA record;
  MP_GetLineup(side, &record);
  std::swap(record.lineup.index[a], record.lineup.index[b]);
  Post(record, side);
  g_starters.changed = true;
}

// The first bench entry from `from` towards `to` whose player may play; -1 when there is none.
int FirstAvailable(const LINEUPDATA& record, int from, int to) {
  const int step = from <= to ? 1 : -1;
  for (int entry = from; entry != to + step; entry += step) {
    if (!IsOut(PlayerAt(record, entry))) return entry;
  }
  return -1;
}

// The selected starter goes to the end of the bench (forwards) or its head (backwards), and the
// first available bench player the other way takes his place; the bench between closes up.
void Rotate(int side, int direction) {
  const int count = g_starters.sides[side].count;
  if (count <= kStarters) return;
  g_starters.changed = true;
  LINEUPDATA record;
  MP_GetLineup(side, &record);
  int16_t* entries = record.lineup.index;
  const int selected = g_starters.sides[side].selected;
  const int last = count - 1;
  const int incoming = direction > 0 ? FirstAvailable(record, kStarters, last)
                                     : FirstAvailable(record, last, kStarters);
  if (incoming < 0) return;
  const int16_t starter = entries[selected];
  entries[selected] = entries[incoming];
  if (direction > 0) {
    std::copy(entries + incoming + 1, entries + count, entries + incoming);
    entries[last] = starter;
  } else {
    std::copy_backward(entries + kStarters, entries + incoming, entries + incoming + 1);
    entries[kStarters] = starter;
  }
  Post(record, side);
}

// Each starter who may not play gives his place to the bench player who best fits it, one after
// the other on the same line-up, so that none undoes another. These are not the user's changes.
void ReplaceOutStarters(int side) {
  const Side& roster = g_starters.sides[side];
  LINEUPDATA record;
  MP_GetLineup(side, &record);
  bool replaced = false;
  for (int place = 0; place < kStarters; ++place) {
    if (!IsOut(PlayerAt(record, place))) continue;
    // The fit bench players, in bench order behind five that the search passes over.
    std::array<SEPLAYER, kMatchRosterSize> candidates{};
    std::array<int, kMatchRosterSize> entry_of{};
    int count = kStarters;
    for (int entry = kStarters; entry < roster.count; ++entry) {
      const SEPLAYER* player = PlayerAt(record, entry);
      if (!player || IsOut(player)) continue;
      candidates[count] = *player;
      entry_of[count++] = entry;
    }
    const int found = LINEUP_FindReplacement(candidates.data(), count, place);
    if (found < 0) continue;
    std::swap(record.lineup.index[place], record.lineup.index[entry_of[found]]);
    replaced = true;
  }
  if (replaced) Post(record, side);
}

// Showing

void ShowPlayer(int side) {
  Side& shown = g_starters.sides[side];
  const SideObjects& objects = kObjects[side];
  const SEPLAYER* player = PlayerAt(side, shown.selected);
  if (!player) return;
  char height[32], weight[32];
  TEXT_Format(shown.line1, TEXT_Get("TXT_PINFOLINE1"),
              TEXT_Get(menus::PositionKey(player->POSITION)),
              LOCALE_FormatHeight(height, player->HEIGHT));
  TEXT_Format(shown.line2, TEXT_Get("TXT_PINFOLINE2"), LOCALE_FormatWeight(weight, player->WEIGHT));
  platform::CopyText(shown.name, menus::ShortName(*player));
  LAYMAN_SetPortrait(g_screen, objects.portrait, &shown.team, player);
  LAYMAN_SetText(g_screen, objects.line1, shown.line1);
  LAYMAN_SetText(g_screen, objects.line2, shown.line2);
  LAYMAN_SetText(g_screen, objects.bench, shown.name);
}

void Select(int side, int row) {
  g_starters.sides[side].selected = row;
  LAYMAN_SetGridTopRow(g_screen, kObjects[side].grid, row);
  ShowPlayer(side);
}

void StopWalk() { g_starters.walk = kWalkOver; }

void Redraw() {
  for (const int side : {kAway, kHome}) {
    LAYMAN_MarkGridDirty(g_screen, kObjects[side].grid);
    ShowPlayer(side);
  }
}

// The grids

template <int kSide>
const char* CellText(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  static char text[256];
  const SEPLAYER* player = row >= 0 && row < kStarters ? PlayerAt(kSide, row) : nullptr;
  if (!player) return "";
  switch (column->id) {
    case kPositionColumn: return TEXT_Get(menus::PositionKey(row));
    case kNumberColumn:
      se_playr_text(kStatJersey, const_cast<SEPLAYER*>(player), text, 5);
      return text;
    case kNameColumn: return menus::ShortName(*player);
    default:
      std::fprintf(stderr, "ERROR - %s - Unknown col->columnid\n",
                   kSide == kHome ? "HomeColumnDisp" : "AwayColumnDisp");
      return "";
  }
}

template <int kSide>
LRESULT OnGridClick(KOVDGRIDDATA*, VODGRIDCOLUMN*, int row, UINT message) {
  if (message != WM_LBUTTONDOWN || row < 0) return 0;
  StopWalk();
  if (row < kStarters) {
    Select(kSide, row);
  } else {
    LAYMAN_SetGridTopRow(g_screen, kObjects[kSide].grid, kStarters - 1);
  }
  return 0;
}

template <int kSide>
void CreateGrid() {
  const SideObjects& objects = kObjects[kSide];
  LAYMAN_CreateDataGrid(g_screen, objects.grid, kStarters, /*header_rows=*/0, 0, 0, 0, nullptr,
                        nullptr, OnGridClick<kSide>, objects.column_file);
  for (const Column column : {kPositionColumn, kNumberColumn, kNameColumn}) {
    const GridColumnDefinition look = TableColumn(VOALIGN_LEFT);
    LAYMAN_AddGridColumn(g_screen, objects.grid, column, &look, "", CellText<kSide>);
  }
  LAYMAN_GridLoadColumns(g_screen, objects.grid);
}

// The bench list

int g_listSide = kHome;

const char* BenchName(KOVDGRIDDATA*, VODGRIDCOLUMN*, int row) {
  const SEPLAYER* player = PlayerAt(g_listSide, row + kStarters);
  return player ? menus::ShortName(*player) : "";
}

void OnBenchChosen(int, int row) {
  const int side = g_listSide;
  if (row < 0 || row + kStarters >= g_starters.sides[side].count) return;
  if (IsOut(PlayerAt(side, row + kStarters))) return;
  STARTERS_Swap(side, g_starters.sides[side].selected, row + kStarters);
}

void OpenBench(int side) {
  static VODGRIDCOLUMN column;
  const int count = g_starters.sides[side].count;
  if (count <= kStarters) return;
  g_listSide = side;
  LAYMAN_InitListColumn(&column);
  column.cell_callback = BenchName;
  // Who may not play cannot be chosen.
  uint32_t unavailable = 0;
  for (int entry = kStarters; entry < count; ++entry)
    if (IsOut(PlayerAt(side, entry))) unavailable |= 1u << (entry - kStarters);
  LAYMAN_PopupList({.layout = g_screen,
                    .object = kObjects[side].list,
                    .count = count - kStarters,
                    .row_mask = unavailable,
                    .on_select = OnBenchChosen,
                    .column = &column});
}

void OnBench(KOVMLTIBUTDATA* button, int code) {
  const int side = button->id == kHomeBench ? kHome : kAway;
  if (button->id != kHomeBench && button->id != kAwayBench) {
    std::fprintf(stderr, "ERROR - OnMultiButtonMSG - Unknown button->id\n");
    return;
  }
  if (code != kMsgLeftClicked && code != kMsgMiddleClicked && code != kMsgRightClicked) return;
  StopWalk();
  if (code == kMsgLeftClicked) Rotate(side, -1);
  if (code == kMsgRightClicked) Rotate(side, 1);
  if (code == kMsgMiddleClicked) OpenBench(side);
}

// Leaving

void OnToolbarButton(int choice) {
  if (choice == kChoiceNext) {
    StopWalk();
    return g_screen.Leave(kChoiceNext);
  }
  if (choice != kChoiceBack) return;
  if (!g_starters.changed) {
    StopWalk();
    return g_screen.Leave(kChoiceBack);
  }
  g_screen.AskAndLeave("GLOBALTXT_CANCEL_CHANGES1", "GLOBALTXT_CANCEL_CHANGES2", kChoiceBack,
                       kWipeOutToRight);
}

void OnToolbarTarget(int screen) {
  if (g_screen.IsLeaving() || SCREEN_IsAsking()) return;
  g_starters.target = screen;
  if (screen == kScreenMusicSelect) return g_screen.Leave(kChoiceElsewhere);
  if (screen == kScreenGameSetup)
    return g_screen.AskAndLeave("GLOBALTXT_EXITTOGAMESETUP1", "GLOBALTXT_EXITTOGAMESETUP2",
                                kChoiceElsewhere, kWipeOutToLeft);
  g_screen.AskAndLeave("GLOBALTXT_CANCEL_CHANGES1", "GLOBALTXT_EXITTOGAMESETUP3", kChoiceElsewhere,
                       kWipeOutToLeft);
}

void OnShown() {
  SetTimer(GRAPH_gethwnd(), kWalkTimer, kWalkMilliseconds, nullptr);
  if (GAMESETUP.attractstate != kAttractOff) {
    LAYMAN_DisableParentFrame();
    TOOLBAR_Command(kToolbarDisable, kToolbarButtonBits);
  }
}

void Walk() {
  const int row = g_starters.walk;
  if (row >= kWalkOver) return;
  Select(kHome, row);
  Select(kAway, row);
  // A click in between has stopped it for good.
  int expected = row;
  g_starters.walk.compare_exchange_strong(expected, row + 1);
}

void OnMessage(HWND, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kMsgLineupChanged:
      if (lparam == 0) Redraw();
      return;
    case WM_TIMER:
      if (wparam == kWalkTimer) Walk();
      return;
    case kMsgDragEnded:
      for (const int side : {kHome, kAway})
        Select(side, std::clamp(LAYMAN_GetGridSelection(g_screen, kObjects[side].grid), 0,
                                kStarters - 1));
      return;
    case kMsgAttractChanged: StopWalk(); return g_screen.Leave(kChoiceNext);
    case kMsgConnectionLost:
      // Before the match there is only the lost state to leave; the notice takes it from there.
      if (SCREEN_IsAsking()) return;
      MP_ClearDisconnected();
      StopWalk();
      return g_screen.Leave(kChoiceBack);
  }
}

void OnExit(int choice) {
  KillTimer(GRAPH_gethwnd(), kWalkTimer);
  StopWalk();
  if (choice == kChoiceElsewhere && g_starters.target == kScreenGameSetup && GAMEMODE_IsLeague()) {
    const ScopedLock lock(FELOCK);
    se_reset_mode_database();
  }
}

int NextScreen(int choice) {
  switch (choice) {
    case kChoiceElsewhere: return g_starters.target;
    case kChoiceNext: return kScreenShowcase;  // the fade into the match
    default:
      return GAMESETUP.mode == kModeMultiplayer ? kScreenDisconnected : kScreenControllerSetup;
  }
}

// Building

void CopyRosters() {
  const ScopedLock lock(FELOCK);
  for (const int side : {kHome, kAway}) {
    const MatchSide& match = side == kHome ? MATCHSETUP.home : MATCHSETUP.away;
    Side& shown = g_starters.sides[side];
    shown = {};
    shown.count = std::clamp<int>(match.player_count, 0, kMatchRosterSize);
    std::copy_n(match.players, shown.count, shown.players.begin());
    shown.team = side == kHome ? MATCHSETUP.home_team : MATCHSETUP.away_team;
  }
}

void CreatePlayers() {
  for (const int side : {kHome, kAway}) {
    const SideObjects& objects = kObjects[side];
    const Side& shown = g_starters.sides[side];
    const SEPLAYER* first = PlayerAt(side, 0);
    LAYMAN_CreatePortrait(g_screen, objects.portrait, nullptr, &shown.team,
                          first ? first : &shown.players[0], nullptr);
    g_screen.CreateTexts({objects.line1, objects.line2});
    LAYMAN_LinkPortraitText(g_screen, objects.portrait, objects.line1, objects.line2);
    LAYMAN_CreateMultiButton(g_screen, objects.bench, "", nullptr, OnBench);
  }
  CreateGrid<kHome>();
  CreateGrid<kAway>();
  // Only a side that a controller of this machine plays may change its starters.
  g_screen.SetEnabled({kHomeBench}, CONTSET_CountSide(/*home=*/true, /*all_slots=*/false) > 0);
  g_screen.SetEnabled({kAwayBench}, CONTSET_CountSide(/*home=*/false, /*all_slots=*/false) > 0);
}

}  // namespace

void STARTERS_Enter() {
  if (g_screen.IsBuilt()) return;
  g_starters.changed = false;
  g_screen.Load();
  CopyRosters();
  LAYMAN_CreateBanner(g_screen, kTitle);
  g_screen.CreateTexts({kHomeLabel, kAwayLabel, kHint});
  CreatePlayers();
  g_screen.AddToolbar(OnToolbarButton, OnToolbarTarget);
  TOOLBAR_Command(kToolbarDisable, kToolbarMenuBits);
  g_starters.walk = 1;
  for (const int side : {kHome, kAway}) ReplaceOutStarters(side);
  for (const int side : {kHome, kAway}) ShowPlayer(side);
  g_screen.Show();
}
