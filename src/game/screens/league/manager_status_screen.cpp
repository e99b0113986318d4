#include "game/screens/entries.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <vector>

#include "game/base/format.h"
#include "game/base/locale.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/colours.h"
#include "game/frontend/layout/grid.h"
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
#include "layouts/mgrstate.h"

namespace {

using namespace layouts::mgrstate;
using league::kKeep;

enum Column { kPositionColumn, kNameColumn, kTeamColumn, kSalaryColumn };
constexpr const char* kColumnTitles[] = {"TXT_POS", "TXT_NAME", "TXT_TEAM", "TXT_SALARY"};
constexpr int kColumnSorts[] = {4, kPlayersByName, 3, kPlayersBySalary};  // 4: position; 3: team

constexpr int kFreeAgencyStage = 1;

enum ManagerChoice : int {
  kChoiceGameSetup = 8,
  kChoiceViewPlayer = 100,
  kChoiceComparePlayers,
};

// Under FELOCK, from the entry to the exit.
struct ManagerStatus {
  SETEAM team;
  int active = 0;
  int waived = 0;
  SEPLAYER current;
  SEPLAYER row;  // the latest that a grid fetched
  SETEAM row_team;
  int focused = kActiveGrid;
  int sort = kPlayersByName;
  bool descending = false;
  int target = kScreenGameSetup;
};
ManagerStatus g_status;

void MGRSTATE_Exit(int choice);
int MGRSTATE_NextScreen(int choice);

Screen g_screen({.name = "mgrstate", .on_exit = MGRSTATE_Exit, .next_screen = MGRSTATE_NextScreen});

bool InFreeAgency() { return feglobal.seasonphase == kFreeAgencyStage; }

// The tables. The caller holds FELOCK.

void FilterPaid() {
  const int team = g_status.team.TEAMNUM;
  se_playr_filter("SALARYTEAM = %d .OR. SALARYTM2 = %d .OR. SALARYTM3 = %d", team, team, team);
}

void FilterGrid(int grid) {
  const int team = g_status.team.TEAMNUM;
  if (grid == kWaivedGrid)
    se_playr_filter("SALARYTM2 = %d .OR. SALARYTM3 = %d", team, team);
  else if (InFreeAgency())
    se_playr_filter("SALARYTEAM = %d .AND. YRSREMAIN > 0", team);
  else
    se_playr_filter("SALARYTEAM = %d", team);
}

template <typename Visit>
void ForEachPaid(Visit visit) {
  FilterPaid();
  for (int row = 0, count = se_playr_count(/*walk=*/true); row < count; ++row) {
    SEPLAYER player;
    se_playr_goto_nth(row);
    se_playr_read(&player, 1);
    visit(player);
  }
}

// In free agency a player of the team whose contract has run out is neither active nor waived: the
// waived grid, which lists only the second and third contracts, would not show him.
void MGRSTATE_CountPlayers() {
  g_status.active = g_status.waived = 0;
  const int16_t team = g_status.team.TEAMNUM;
  ForEachPaid([&](const SEPLAYER& player) {
    if (player.SALARYTEAM == team) {
      if (!InFreeAgency() || player.YRSREMAIN > 0) ++g_status.active;
    } else {
      ++g_status.waived;
    }
  });
}

void ReadTeamAndCount() {
  MGRSTATE_CountPlayers();
  FilterGrid(g_status.focused);
  g_status.current = {};
  g_status.current.PLAYERID = -1;
  if (se_playr_count(/*walk=*/true) == 0) return;
  se_playr_goto_nth(0);
  se_playr_read(&g_status.current, 1);
}

// What is shown

void MGRSTATE_ShowCap() {
  static char cap[32], waived[32], payroll[32], room[32], spots[16], heading[120];
  static char active_total[64], waived_total[64];
  int room_value;
  {
    const ScopedLock lock(FELOCK);
    std::vector<int16_t> expiring;  // as many as there are
    if (InFreeAgency())
      ForEachPaid([&](const SEPLAYER& player) {
        if (player.YRSREMAIN < 1) expiring.push_back(player.PLAYERID);
      });
    int current = 0, other = 0;
    se_playr_filter_salaryteam(g_status.team.TEAMNUM, &current, &other, expiring.data(),
                               static_cast<int>(expiring.size()));
    room_value = feglobal.salarycap - current - other;
    char amount[32];
    TEXT_Format(active_total, TEXT_Get("TXT_TOTAL_SALARY"), LOCALE_FormatNumber(amount, current));
    TEXT_Format(waived_total, TEXT_Get("TXT_TOTAL_SALARY"), LOCALE_FormatNumber(amount, other));
    LOCALE_FormatNumber(cap, feglobal.salarycap);
    LOCALE_FormatNumber(waived, other);
    LOCALE_FormatNumber(payroll, current + other);
    LOCALE_FormatNumber(room, room_value);
    TEXT_Format(spots, "%d", kMaxRosterSize - g_status.active);
    TEXT_Format(heading, TEXT_Get("TXT_s_TEAM_SALARY"), g_status.team.TEAMNAME);
  }
  LAYMAN_SetText(g_screen, kTeamSalary, heading);
  LAYMAN_SetText(g_screen, kCap, cap);
  LAYMAN_SetText(g_screen, kActiveTotal, active_total);
  LAYMAN_SetText(g_screen, kWaivedTotal, waived_total);
  LAYMAN_SetText(g_screen, kWaivedPay, waived);
  LAYMAN_SetText(g_screen, kPayroll, payroll);
  LAYMAN_SetText(g_screen, kRoom, room);
  LAYMAN_SetColour(g_screen, kRoom, 0,
                   room_value < 0 ? VOColour_Get("COLOUR_GRAPH_RED") : COLOURCACHE.text3);
  LAYMAN_SetText(g_screen, kSpots, spots);
}

void ShowTeam() {
  LAYMAN_SetText(g_screen, kTeam, g_status.team.CITYNAME);
  LAYMAN_SetLogo(g_screen, kLogo, &g_status.team);
  LAYMAN_SetGridRowCount(g_screen, kActiveGrid, g_status.active);
  LAYMAN_SetGridRowCount(g_screen, kWaivedGrid, g_status.waived);
  LAYMAN_MarkGridDirty(g_screen, kActiveGrid);
  LAYMAN_MarkGridDirty(g_screen, kWaivedGrid);
  MGRSTATE_ShowCap();
}

// The grids

void MGRSTATE_OnListBoxPrerender(KOVDGRIDDATA* grid, int row) {
  FilterGrid(grid->id);
  se_playr_goto_nth(row);
}

void MGRSTATE_OnListBoxRowFetch(KOVDGRIDDATA* grid, int index) {
  const int row = grid->top_row + index;
  FilterGrid(grid->id);
  se_playr_goto_nth(row);
  se_playr_read(&g_status.row, 1);
  if (grid->id == kWaivedGrid && !league::ReadTeam(g_status.row.TEAM, &g_status.row_team))
    g_status.row_team = {};
  if (grid->id == g_status.focused && row == grid->current_row &&
      g_status.row.PLAYERID != g_status.current.PLAYERID)
    g_status.current = g_status.row;
}

// The contract that names the team: its amount and its years.
bool PaidContract(const SEPLAYER& player, int16_t team, int* amount, int* years) {
  const struct {
    int16_t team;
    int32_t amount;
    int16_t years;
  } contracts[] = {{player.SALARYTEAM, player.SALARY, player.YRSREMAIN},
                   {player.SALARYTM2, player.SALARY2, player.YRSREMAIN2},
                   {player.SALARYTM3, player.SALARY3, player.YRSREMAIN3}};
  for (const auto& contract : contracts) {
    if (contract.team != team) continue;
    *amount = contract.amount;
    *years = contract.years;
    return true;
  }
  return false;
}

const char* MGRSTATE_ColDispFunc(KOVDGRIDDATA* grid, VODGRIDCOLUMN* column, int row) {
  static char text[80];
  const int rows = grid->id == kWaivedGrid ? g_status.waived : g_status.active;
  if (row < 0 || row >= rows) return nullptr;
  column->text_colour = column->current_text_colour = COLOURCACHE.text1;
  SEPLAYER& player = g_status.row;
  switch (column->id) {
    case kPositionColumn:
      se_playr_text(kStatPositionAbbrev, &player, text, sizeof text);
      return text;
    case kNameColumn: se_playr_text(kStatInitialAndName, &player, text, sizeof text); return text;
    case kTeamColumn: {
      const char* abbrev =
          grid->id == kWaivedGrid ? g_status.row_team.ABBREV : g_status.team.ABBREV;
      TEXT_Format(text, "%s", abbrev);
      for (char* letter = text; *letter; ++letter)
        *letter = static_cast<char>(std::toupper(static_cast<unsigned char>(*letter)));
      return text;
    }
    default: {
      int amount, years;
      if (!PaidContract(player, g_status.team.TEAMNUM, &amount, &years)) return "";
      // The minimum is that of the contract shown.
      char shown[40];
      if (amount == feglobal.minsalary)
        TEXT_Format(shown, "%s", TEXT_Get("GLOBALTXT_MINIMUM"));
      else
        LOCALE_FormatNumber(shown, amount);
      return TEXT_Format(text, "%s/%d", shown, std::max(years, 0));
    }
  }
}

void RedrawGrids() {
  LAYMAN_MarkGridDirty(g_screen, kActiveGrid);
  LAYMAN_MarkGridDirty(g_screen, kWaivedGrid);
}

LRESULT MGRSTATE_PickedClick(KOVDGRIDDATA* grid, VODGRIDCOLUMN* column, int row, UINT message) {
  g_status.focused = grid->id;
  if (row >= 0 || message != WM_LBUTTONDOWN || !column || column->id < 0 ||
      column->id >= std::ssize(kColumnSorts))
    return 0;
  const int sort = kColumnSorts[column->id];
  {
    const ScopedLock lock(FELOCK);
    g_status.descending = sort == g_status.sort ? !g_status.descending : sort == kPlayersBySalary;
    g_status.sort = sort;
    se_playr_sort(kKeep, sort, g_status.descending);
  }
  RedrawGrids();
  return 0;
}

void MGRSTATE_OnSliderMSG(KOVSLIDERDATA* slider, int) {
  g_status.focused = slider->id == kWaivedSlider ? kWaivedGrid : kActiveGrid;
}

void CreateGrid(int grid, int slider) {
  static_cast<lminst*>(g_screen)->objects[grid].style |= 0x5404;
  LAYMAN_CreateDataGrid(g_screen, grid, grid == kWaivedGrid ? g_status.waived : g_status.active,
                        /*header_rows=*/1, 0, 0, 0, MGRSTATE_OnListBoxRowFetch,
                        MGRSTATE_OnListBoxPrerender, MGRSTATE_PickedClick, "mgrstate.gcd");
  TABLE_AddColumns(
      g_screen, grid, kColumnTitles,
      [](int id) -> int { return id == kSalaryColumn ? VOALIGN_RIGHT : VOALIGN_LEFT; },
      MGRSTATE_ColDispFunc);
  LAYMAN_GridLoadColumns(g_screen, grid);
  LAYMAN_CreateSlider(g_screen, slider, 0, 1, 1, 1, nullptr, nullptr, MGRSTATE_OnSliderMSG);
  LAYMAN_AttachGridSlider(g_screen, grid, slider);
}

// The team

void FilterTeams() {
  se_teams_filter("INSEASON > 0");
  se_teams_sort(kKeep, kTeamsByCity, /*descending=*/false);
}

void MGRSTATE_TeamListPick(int, int row) {
  {
    const ScopedLock lock(FELOCK);
    FilterTeams();
    if (!roster::ReadNthTeam(row, &g_status.team)) return;
    ReadTeamAndCount();
  }
  ShowTeam();
}

void MGRSTATE_OnTeamButtonMSG(KOVMLTIBUTDATA*, int code) {
  if (code == kMsgMiddleClicked) {
    int count;
    {
      const ScopedLock lock(FELOCK);
      FilterTeams();
      count = se_teams_count();
    }
    return roster::OpenTeamList(g_screen, kTeamList, count, FilterTeams, MGRSTATE_TeamListPick);
  }
  if (code != kMsgLeftClicked && code != kMsgRightClicked) return;
  {
    const ScopedLock lock(FELOCK);
    FilterTeams();
    if (!roster::StepTeam(g_status.team.TEAMNUM, code == kMsgLeftClicked ? -1 : 1, &g_status.team))
      return;
    ReadTeamAndCount();
  }
  ShowTeam();
}

// Leaving

void MGRSTATE_OnButtonMSG(int object) {
  SCREEN_PushHistory();
  g_screen.Leave(object == kViewButton ? kChoiceViewPlayer : kChoiceComparePlayers, kWipeOutToTop);
}

void MGRSTATE_OnToolBarMSG(int choice) {
  if (g_screen.IsLeaving() || SCREEN_IsAsking()) return;
  g_screen.Leave(choice, choice == kChoiceBack ? kWipeOutToRight : kWipeOutToLeft);
}

void MGRSTATE_OnToolBarTarget(int screen) {
  if (screen == kScreenManagerStatement || g_screen.IsLeaving() || SCREEN_IsAsking()) return;
  if (screen == kScreenGameSetup)
    return g_screen.AskAndLeave("GLOBALTXT_EXITTOGAMESETUP1", "GLOBALTXT_EXITTOGAMESETUP2",
                                kChoiceGameSetup, kWipeOutToLeft);
  g_status.target = screen;
  g_screen.Leave(kChoiceTarget, kWipeOutToLeft);
}

void MGRSTATE_Exit(int choice) {
  const ScopedLock lock(FELOCK);
  MATCHSETUP.selplayer = MATCHSETUP.selplayer2 = g_status.current.PLAYERID;
  MATCHSETUP.selteam = MATCHSETUP.selteam2 = g_status.team.TEAMNUM;
  if (choice == kChoiceGameSetup) se_reset_mode_database();
}

int MGRSTATE_NextScreen(int choice) {
  switch (choice) {
    case kChoiceGameSetup: return kScreenGameSetup;
    case kChoiceViewPlayer: return kScreenViewPlayer;
    case kChoiceComparePlayers: return kScreenComparePlayers;
    case kChoiceTarget: return g_status.target;
    default: return SCREEN_AfterGame();
  }
}

}  // namespace

void MGRSTATE_Enter() {
  {
    const ScopedLock lock(FELOCK);
    g_status.focused = kActiveGrid;
    g_status.sort = kPlayersByName;
    g_status.descending = false;
    FilterTeams();
    se_playr_sort(kKeep, kPlayersByName, /*descending=*/false);
    if (se_teams_find_num(MATCHSETUP.selteam) == 0)
      roster::ReadCurrentTeam(&g_status.team);
    else if (!league::ReadTeam(0, &g_status.team))
      g_status.team = {};
    ReadTeamAndCount();
  }
  const int previous = SCREEN_GetPrevious();
  if (previous == kScreenViewPlayer || previous == kScreenComparePlayers) SCREEN_PopHistory();
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  LAYMAN_CreateMultiButton(g_screen, kTeam, g_status.team.CITYNAME, nullptr,
                           MGRSTATE_OnTeamButtonMSG);
  LAYMAN_CreateLogo(g_screen, kLogo, nullptr, &g_status.team, nullptr);
  g_screen.CreateTexts({kCap, kActiveTotal, kWaivedTotal, kWaivedPay, kPayroll, kRoom, kSpots,
                        kTeamSalary, kActiveLabel, kWaivedLabel, kCapLabel, kWaivedPayLabel,
                        kPayrollLabel, kRoomLabel, kSpotsLabel});
  g_screen.CreateButtons({kCompareButton, kViewButton}, Clicked<MGRSTATE_OnButtonMSG>);
  CreateGrid(kActiveGrid, kActiveSlider);
  CreateGrid(kWaivedGrid, kWaivedSlider);
  g_screen.AddToolbar(MGRSTATE_OnToolBarMSG, MGRSTATE_OnToolBarTarget);
  MGRSTATE_ShowCap();
  g_screen.Show(kWipeInFromRight);
}
