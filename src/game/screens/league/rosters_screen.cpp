#include "game/screens/entries.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>
#include <vector>

#include "game/base/format.h"
#include "game/base/game_mode.h"
#include "game/base/screen.h"
#include "game/base/text_align.h"
#include "game/base/text_table.h"
#include "game/frontend/cursor.h"
#include "game/frontend/layout/grid.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen/table_look.h"
#include "game/league/players/player_text.h"
#include "game/league/players/rosters.h"
#include "game/league/saves/saves.h"
#include "game/league/tables/players.h"
#include "game/league/tables/teams.h"
#include "game/screens/league/roster_common.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/match_setup.h"
#include "game/state/messages.h"
#include "game/state/screen_id.h"
#include "layouts/rosters.h"
#include "vaun/core/memory/memory.h"
#include "vaun/font/game_font.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/gfx/windows/window.h"

namespace {

using namespace layouts::rosters;
using league::kKeep;
using roster::kFirstRatingColumn;

constexpr int kSlotColumn = 87;
constexpr int kNameColumn = kStatInitialAndName;
constexpr int kSchoolColumn = kStatSchool;
constexpr int kTeamOrder = 5;  // by code, then city
constexpr int kFixedColumns = 4;
constexpr int kNone = -1;
constexpr int kDragTextY = 3;

constexpr int Rating(int rating) { return kFirstRatingColumn + rating; }

// In the order of the grid.
constexpr auto kColumns = roster::WithShownRatings(
    std::to_array<int>({kSlotColumn,
                        kStatJersey,
                        kNameColumn,
                        kStatPositionAbbrev,
                        kStatHeight,
                        kStatWeight,
                        kStatYearsPro,
                        kSchoolColumn,
                        kStatGames,
                        kStatGamesStarted,
                        kStatMinutes,
                        kStatMinutesPerGame,
                        kStatFieldGoals,
                        kStatFieldGoals + 3,
                        kStatFreeThrows,
                        kStatFreeThrows + 3,
                        kStatThreePointers,
                        kStatThreePointers + 3,
                        kStatPoints,
                        kStatPointsPerGame,
                        kStatAssists,
                        kStatAssistsPerGame,
                        kStatSteals,
                        kStatStealsPerGame,
                        kStatBlocks,
                        kStatBlocksPerGame,
                        kStatTurnovers,
                        kStatTurnoversPerGame,
                        kStatRebounds,
                        kStatReboundsPerGame,
                        kStatOffensiveRebounds,
                        kStatOffensiveReboundsPerGame,
                        kStatDefensiveRebounds,
                        kStatDefensiveReboundsPerGame,
                        kStatFouls,
                        kStatFoulsPerGame,
                        kStatEjections,
                        kStatHand}),
    Rating, std::to_array<int>({Rating(19), Rating(20), Rating(kOverallRating)}));

constexpr const char* kStarterSlots[kStarterCount] = {"GLOBALTXT_C", "GLOBALTXT_PF", "GLOBALTXT_SF",
                                                      "GLOBALTXT_SG", "GLOBALTXT_PG"};

enum RostersChoice : int {
  kChoiceViewPlayer = 100,
  kChoiceComparePlayers,
};

struct Rosters {
  SETEAM team;
  std::vector<SEPLAYER> roster;  // the whole roster, in its order, those past the fifteenth too
  int rows = 0;
  bool changed = false;
  bool restricted = false;  // computer teams keep their order
  int drag_row = kNone;
  int drag_column = kNone;
  SHAPE* drag_picture = nullptr;
  int choice = kChoiceBack;  // the toolbar's, kept while a question is open
  int target = kScreenGameSetup;
  HWND grid = nullptr;
};

// Under FELOCK, from the entry to the exit.
Rosters g_rosters;

void ROSTERS_Exit(int choice);
int ROSTERS_NextScreen(int choice);
void ROSTERS_OnGlobalMsg(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT ROSTERS_PickedClick(KOVDGRIDDATA* grid, VODGRIDCOLUMN* column, int row, UINT message);

Screen g_screen({.name = "rosters",
                 .on_message = ROSTERS_OnGlobalMsg,
                 .on_exit = ROSTERS_Exit,
                 .next_screen = ROSTERS_NextScreen});

bool InRoster(int row) { return row >= 0 && row < g_rosters.rows; }
const SEPLAYER* PlayerAt(int row) { return InRoster(row) ? &g_rosters.roster[row] : nullptr; }
bool IsPlayable(int row) {
  const SEPLAYER* player = PlayerAt(row);
  return player && player->ISPLAYABLE;
}

// The tables. The caller holds FELOCK.

// Which teams are listed and which counters are shown, by the game mode.
void ROSTERS_FilterTeams() {
  const int mode = feglobal.exhibitiononly ? int{kModeExhibition} : int{GAMESETUP.mode};
  switch (mode) {
    case kModeSeason:
    case kModeFranchise:
      se_teams_filter("INSEASON > 0");
      se_playr_sort(kSeasonLevel, kKeep, kKeep);
      g_rosters.restricted = true;
      return;
    case kModePlayoffs:
      se_teams_filter("INPLAYOFF > 0");
      se_playr_sort(kPlayoffLevel, kKeep, kKeep);
      g_rosters.restricted =
          feglobal.leaguekind == kLeagueSeason || feglobal.leaguekind == kLeagueFranchise;
      return;
    case kModeOneOnOne: return;
    default:
      se_teams_filter("TEAMCODE = 0 .OR. TEAMCODE = 4 .OR. TEAMCODE = 7 .OR. TEAMCODE = 6");
      se_playr_sort(kPastLevel, kKeep, kKeep);
  }
}

void ReadRoster() {
  const int16_t team = g_rosters.team.TEAMNUM;
  g_rosters.roster.resize(std::max(se_playr_read_team(team, nullptr, 0), 0));
  g_rosters.rows = std::min(
      se_playr_read_team(team, g_rosters.roster.data(), static_cast<int>(g_rosters.roster.size())),
      static_cast<int>(g_rosters.roster.size()));
}

void ReadTeamAndRoster(int16_t number) {
  if (!roster::FindTeamOrFirst(number, &g_rosters.team)) g_rosters.team = {};
  ReadRoster();
}

bool MayMove() { return !g_rosters.restricted || g_rosters.team.ISHUMAN || feglobal.editcputeams; }

// The grid

const char* ROSTERS_ColDispFunc(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  static char text[80];
  if (!InRoster(row)) return nullptr;
  const SEPLAYER* player = PlayerAt(row);
  column->text_colour = column->current_text_colour =
      player && !player->ISPLAYABLE ? roster::kUnplayableColour : COLOURCACHE.text1;
  if (column->id == kSlotColumn) {
    if (row < kStarterCount) return TEXT_Get(kStarterSlots[row]);
    return row < kMaxRosterSize ? TEXT_Format(text, "%d", row + 1) : TEXT_Get("TXT_IR");
  }
  if (!player) return "";
  SEPLAYER shown = *player;
  if (column->id == kStatPositionAbbrev && shown.POSITION > 4) return TEXT_Get("GLOBALTXT_NA");
  return roster::PlayerCell(column->id, &shown, text);
}

void Redraw() { LAYMAN_MarkGridDirty(g_screen, kGrid); }

void ShowTeam() {
  LAYMAN_SetText(g_screen, kTeam, g_rosters.team.CITYNAME);
  LAYMAN_SetGridRowCount(g_screen, kGrid, g_rosters.rows);
  Redraw();
}

void CreateGrid() {
  static_cast<lminst*>(g_screen)->objects[kGrid].style |=
      VOGRIDSTYLE_SEPARATORS | VOGRIDSTYLE_BANDS | VOGRIDSTYLE_SELECTIONINVIEW | 0x0004;
  g_rosters.grid = LAYMAN_CreateDataGrid(g_screen, kGrid, g_rosters.rows, /*header_rows=*/1, 0, 0,
                                         0, nullptr, nullptr, ROSTERS_PickedClick, "rosters.gcd");
  for (const int id : kColumns) {
    const bool is_word = id == kNameColumn || id == kSchoolColumn || id == kStatPositionAbbrev ||
                         id == kSlotColumn || id == kStatHand;
    const GridColumnDefinition look = TableColumn(is_word ? VOALIGN_LEFT : VOALIGN_RIGHT);
    LAYMAN_AddGridColumn(g_screen, kGrid, id, &look,
                         id == kSlotColumn ? nullptr : roster::PlayerColumnTitle(id),
                         ROSTERS_ColDispFunc);
  }
  LAYMAN_GridLoadColumns(g_screen, kGrid);
  LAYMAN_SetGridFixedColumns(g_screen, kGrid, kFixedColumns);
  for (const int slider : {kRowSlider, kColumnSlider}) {
    LAYMAN_CreateSlider(g_screen, slider, 0, 1, 1, 1, nullptr, nullptr, nullptr);
    LAYMAN_AttachGridSlider(g_screen, kGrid, slider);
  }
  const int hidden[] = {kSchoolColumn};
  LAYMAN_HideGridColumns(g_screen, kGrid, hidden);
}

// Moves

void RefuseMove() {
  POPUP_Show(kPopupOk, /*fade=*/true, nullptr, 2, TEXT_Get("TXT_CANT_MODIFY_CPU_TEAMS1"),
             TEXT_Get("TXT_CANT_MODIFY_CPU_TEAMS2"));
}

// The player of `from` takes the roster place `to`, and the grid shows it.
void MovePlayer(int from, int to) {
  {
    const ScopedLock lock(FELOCK);
    const SEPLAYER* player = PlayerAt(from);
    if (!player) return;
    g_rosters.changed = true;
    se_playr_move_to_team(player->PLAYERID, kSameTeam, static_cast<int16_t>(to));
    ReadRoster();
  }
  LAYMAN_SetGridTopRow(g_screen, kGrid, to);
  Redraw();
}

void MoveDown(int row) {
  if (row < 0 || row >= g_rosters.rows - 1) return;
  if (!MayMove()) return RefuseMove();
  if (row != kStarterCount - 1) return MovePlayer(row, row + 1);
  // The last starter changes places with the first who can play from the bench.
  for (int bench = kStarterCount; bench < g_rosters.rows; ++bench)
    if (IsPlayable(bench)) return MovePlayer(row, bench);
}

void MoveUp(int row) {
  if (row <= 0 || row >= g_rosters.rows) return;
  if (!MayMove()) return RefuseMove();
  if (row <= kStarterCount && !IsPlayable(row)) return;
  MovePlayer(row, row - 1);
}

// A dragged name lands on another row.
void Drop(int from, int to) {
  if (!InRoster(from) || !InRoster(to)) return;
  if (!MayMove()) return RefuseMove();
  if (from == to) return;
  if (to < kStarterCount && !IsPlayable(from)) return;
  if (from < kStarterCount && !IsPlayable(to)) return;
  MovePlayer(from, to);
}

// The dragged name

void DropPicture() {
  const ScopedLock lock(FELOCK);
  if (!g_rosters.drag_picture) return;
  MOUSE_AttachShape(nullptr, 0, 0);
  MEM_free(std::exchange(g_rosters.drag_picture, nullptr));
}

void PickUpName(int row) {
  const ScopedLock lock(FELOCK);
  const SEPLAYER* player = PlayerAt(row);
  if (!player || g_rosters.drag_picture) return;
  char name[80];
  SEPLAYER shown = *player;
  se_playr_text(kNameColumn, &shown, name, sizeof name);
  VODGRIDCOLUMN column;
  LAYMAN_GetGridColumn(g_screen, kGrid, 2, &column);
  FONT_Select(column.cell_font);
  int width, height;
  FONT_MeasureTextEx(name, nullptr, nullptr, &width, &height);
  SHAPE* picture =
      SHAPE_create(std::max(width, 1), std::max(height + kDragTextY, 1), 32, MEM_defaultflags);
  WINDOW* window = picture ? WINDOW_fromshape(picture, MEM_defaultflags) : nullptr;
  if (!window) {
    MEM_free(picture);
    return;
  }
  DRAWSTATE before;
  GRAPH_savestate(&before);
  WINDOW_set(window);
  WINDOW_clear(0);
  FONT_SetColour(shown.ISPLAYABLE ? COLOURCACHE.text1 : roster::kUnplayableColour);
  TEXTALIGN_Draw(0, kDragTextY, kAlignLeft, name);
  WINDOW_destroy(window);
  GRAPH_restorestate(&before);
  g_rosters.drag_picture = picture;
  MOUSE_AttachShape(picture, -picture->width / 2, -picture->height / 2);
}

LRESULT ROSTERS_PickedClick(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row, UINT message) {
  if (message == WM_LBUTTONDOWN) {
    g_rosters.drag_row = row;
    g_rosters.drag_column = column ? column->id : kNone;
    const SEPLAYER* player = PlayerAt(row);
    if (player) MATCHSETUP.selplayer = player->PLAYERID;
  } else if (message == WM_LBUTTONDBLCLK && PlayerAt(row)) {
    g_screen.Leave(kChoiceViewPlayer, kWipeOutToTop);
  }
  return 0;
}

bool FromGrid(WPARAM window) { return reinterpret_cast<HWND>(window) == g_rosters.grid; }

void ROSTERS_OnGlobalMsg(HWND, UINT message, WPARAM wparam, LPARAM) {
  if (message == kMsgDragStarted) {
    if (FromGrid(wparam) && g_rosters.drag_column == kNameColumn && InRoster(g_rosters.drag_row))
      PickUpName(g_rosters.drag_row);
    return;
  }
  if (message != kMsgDragEnded) return;
  DropPicture();
  if (g_rosters.drag_column == kNameColumn)
    Drop(g_rosters.drag_row, LAYMAN_GetGridSelection(g_screen, kGrid));
  g_rosters.drag_row = g_rosters.drag_column = kNone;
}

// The whole league goes back to the shipped tables, becomes the default league and is the new
// point that cancel returns to.
void ROSTERS_ResetPopupClickFunc(int answer) {
  if (answer != kPopupYes) return;
  LAYMAN_DisableLayout(g_screen);
  {
    const ScopedLock lock(FELOCK);
    g_rosters.changed = false;
    se_exit();
    se_reset_from_origdb();
    se_init();
    se_save_league(0, kSaveDefault);
    se_snapshot_save(kScreenReorderRosters);
    se_teams_sort(kKeep, kTeamOrder, kKeep);
    ROSTERS_FilterTeams();
    if (se_teams_find_num(MATCHSETUP.away_team.TEAMNUM) != 0)
      MATCHSETUP.away_team.TEAMNUM = engine.default_away;
    if (se_teams_find_num(MATCHSETUP.home_team.TEAMNUM) != 0)
      MATCHSETUP.home_team.TEAMNUM = engine.default_home;
    ReadTeamAndRoster(g_rosters.team.TEAMNUM);
  }
  ShowTeam();
  LAYMAN_EnableLayout(g_screen);
}

// The buttons

void ROSTERS_OnButtonMSG(int object) {
  const int selected = LAYMAN_GetGridSelection(g_screen, kGrid);
  switch (object) {
    case kDownButton: return MoveDown(selected);
    case kUpButton: return MoveUp(selected);
    case kResetButton:
      return POPUP_Show(kPopupYesNo, /*fade=*/true, ROSTERS_ResetPopupClickFunc, 3,
                        TEXT_Get("TXT_RESETROSTER1"), TEXT_Get("TXT_RESETROSTER2"),
                        TEXT_Get("TXT_RESETROSTER3"));
    case kViewButton:
    case kCompareButton: {
      const SEPLAYER* player = PlayerAt(selected);
      if (!player) return;
      MATCHSETUP.selplayer = MATCHSETUP.selplayer2 = player->PLAYERID;
      return g_screen.Leave(object == kViewButton ? kChoiceViewPlayer : kChoiceComparePlayers,
                            kWipeOutToTop);
    }
    default: return;
  }
}

// The team

void ROSTERS_TeamListPick(int, int row) {
  {
    const ScopedLock lock(FELOCK);
    if (!roster::ReadNthTeam(row, &g_rosters.team)) return;
    ReadRoster();
  }
  ShowTeam();
}

void ROSTERS_OnTeamButtonMSG(KOVMLTIBUTDATA*, int code) {
  if (code == kMsgMiddleClicked) {
    int count;
    {
      const ScopedLock lock(FELOCK);
      count = se_teams_count();
    }
    return roster::OpenTeamList(g_screen, kTeamList, count, nullptr, ROSTERS_TeamListPick);
  }
  if (code != kMsgLeftClicked && code != kMsgRightClicked) return;
  {
    const ScopedLock lock(FELOCK);
    if (!roster::StepTeam(g_rosters.team.TEAMNUM, code == kMsgLeftClicked ? -1 : 1,
                          &g_rosters.team))
      return;
    ReadRoster();
  }
  ShowTeam();
}

// Leaving

void CancelAndLeave(int choice) {
  {
    const ScopedLock lock(FELOCK);
    se_snapshot_restore(kScreenReorderRosters);
  }
  g_screen.Leave(choice,
                 choice == kChoiceBack && !g_rosters.changed ? kWipeOutToRight : kWipeOutToLeft);
}

void ROSTERS_CancelPopupClickFunc(int answer) {
  if (answer == kPopupYes) CancelAndLeave(g_rosters.choice);
}

void AskToCancel(int choice) {
  g_rosters.choice = choice;
  if (!g_rosters.changed) return CancelAndLeave(choice);
  POPUP_Show(kPopupYesNo, /*fade=*/true, ROSTERS_CancelPopupClickFunc, 2,
             TEXT_Get("TXT_CANCEL_CHANGES1"), TEXT_Get("TXT_CANCEL_CHANGES2"));
}

// The moves stay in the league.
void LeaveKeeping(int choice) {
  if (!roster::SaveDefaultLeague()) return;
  {
    const ScopedLock lock(FELOCK);
    se_snapshot_delete(kScreenReorderRosters);
  }
  g_screen.Leave(choice, kWipeOutToLeft);
}

void ROSTERS_OnToolBarMSG(int choice) {
  if (g_screen.IsLeaving() || SCREEN_IsAsking()) return;
  DropPicture();
  if (choice == kChoiceBack) return AskToCancel(kChoiceBack);
  if (choice == kChoiceNext) return LeaveKeeping(kChoiceNext);
}

void ROSTERS_TargetPopupClickFunc(int answer) {
  if (answer == kPopupYes) AskToCancel(kChoiceTarget);
}

void ROSTERS_OnToolBarTarget(int screen) {
  if (screen == kScreenReorderRosters || g_screen.IsLeaving() || SCREEN_IsAsking()) return;
  DropPicture();
  g_rosters.target = screen;
  if (screen == kScreenGameSetup && GAMEMODE_IsLeague())
    return POPUP_Show(kPopupYesNo, /*fade=*/true, ROSTERS_TargetPopupClickFunc, 2,
                      TEXT_Get("GLOBALTXT_EXITTOGAMESETUP1"),
                      TEXT_Get("GLOBALTXT_EXITTOGAMESETUP2"));
  LeaveKeeping(kChoiceTarget);
}

// The selected team is the one shown; the player screens open on the one handed over.
void ROSTERS_Exit(int choice) {
  DropPicture();
  LAYMAN_DetachSliderKeys(g_screen, kRowSlider);
  const ScopedLock lock(FELOCK);
  MATCHSETUP.selteam = MATCHSETUP.selteam2 = g_rosters.team.TEAMNUM;
  if (choice == kChoiceTarget && g_rosters.target == kScreenGameSetup && GAMEMODE_IsLeague())
    se_reset_mode_database();
}

int ROSTERS_NextScreen(int choice) {
  switch (choice) {
    case kChoiceViewPlayer: return kScreenViewPlayer;
    case kChoiceComparePlayers: return kScreenComparePlayers;
    case kChoiceTarget: return g_rosters.target;
    default: return SCREEN_AfterGame();
  }
}

}  // namespace

void ROSTERS_Enter() {
  const int previous = SCREEN_GetPrevious();
  const bool returning = previous == kScreenViewPlayer || previous == kScreenComparePlayers;
  {
    const ScopedLock lock(FELOCK);
    if (!returning) {
      g_rosters.changed = false;
      se_snapshot_save(kScreenReorderRosters);
    }
    g_rosters.restricted = false;
    g_rosters.drag_row = g_rosters.drag_column = kNone;
    se_teams_sort(kKeep, kTeamOrder, kKeep);
    ROSTERS_FilterTeams();
    ReadTeamAndRoster(MATCHSETUP.selteam);
  }
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  g_screen.CreateButtons({kViewButton, kCompareButton, kResetButton, kUpButton, kDownButton},
                         Clicked<ROSTERS_OnButtonMSG>);
  LAYMAN_CreateMultiButton(g_screen, kTeam, g_rosters.team.CITYNAME, nullptr,
                           ROSTERS_OnTeamButtonMSG);
  CreateGrid();
  g_screen.AddToolbar(ROSTERS_OnToolBarMSG, ROSTERS_OnToolBarTarget);
  if (!feglobal.exhibitiononly && GAMEMODE_IsLeague()) g_screen.SetEnabled({kResetButton}, false);
  LAYMAN_AttachSliderKeys(g_screen, kRowSlider);
  g_screen.Show(returning ? kWipeInFromTop : kWipeInFromRight);
}
