#include "game/screens/entries.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "game/base/format.h"
#include "game/base/locale.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/colours.h"
#include "game/frontend/layout/grid.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen/table_look.h"
#include "game/league/players/player_text.h"
#include "game/league/players/rosters.h"
#include "game/league/saves/saves.h"
#include "game/league/tables/news.h"
#include "game/league/tables/players.h"
#include "game/league/tables/teams.h"
#include "game/screens/league/roster_common.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/match_setup.h"
#include "game/state/messages.h"
#include "game/state/screen_id.h"
#include "layouts/release.h"

namespace {

using namespace layouts::release;
using league::kKeep;

enum Column { kPositionColumn, kNameColumn, kSalaryColumn };
constexpr const char* kColumnTitles[] = {"TXT_POS", "TXT_NAME", "TXT_SALARY"};
constexpr int kColumnSorts[] = {4, kPlayersByName, kPlayersBySalary};  // 4: position, then name

constexpr int kMinimumRoster = 9;  // a team keeps more than eight
constexpr int kFreeAgencyStage = 1;
constexpr int kDraftStage = 3;

enum ReleaseChoice : int {
  kChoiceGameSetup = 8,
  kChoiceViewPlayer = 100,
  kChoiceComparePlayers,
};

// Under FELOCK, from the entry to the exit.
struct Release {
  SETEAM team;
  SEPLAYER current;
  SEPLAYER row;  // the latest that the grid fetched
  int rows = 0;
  int playable = 0;
  int sort = kPlayersByName;
  bool descending = false;
  int target = kScreenGameSetup;
};
Release g_release;

void RELEASE_Exit(int choice);
int RELEASE_NextScreen(int choice);
void RELEASE_EnterDone();

Screen g_screen({.name = "release",
                 .on_shown = RELEASE_EnterDone,
                 .on_exit = RELEASE_Exit,
                 .next_screen = RELEASE_NextScreen});

// The tables. The caller holds FELOCK.

void FilterPlayers() {
  if (feglobal.seasonphase == kDraftStage)
    se_playr_filter("TEAM = %d .AND. YEARSEXP > 0", g_release.team.TEAMNUM);
  else
    se_playr_filter("TEAM = %d", g_release.team.TEAMNUM);
}

void RELEASE_CountPlayable() {
  SEPLAYER roster[kMaxRosterSize];
  const int read =
      std::min(se_playr_read_team(g_release.team.TEAMNUM, roster, kMaxRosterSize), kMaxRosterSize);
  g_release.playable = static_cast<int>(std::count_if(
      roster, roster + read, [](const SEPLAYER& player) { return player.ISPLAYABLE != 0; }));
}

// The team's players, and the first of them.
void ReadPlayers() {
  FilterPlayers();
  g_release.rows = se_playr_count(/*walk=*/true);
  RELEASE_CountPlayable();
  g_release.current = {};
  g_release.current.PLAYERID = -1;
  if (g_release.rows == 0) return;
  se_playr_goto_nth(0);
  se_playr_read(&g_release.current, 1);
}

bool HasCurrent() { return g_release.rows > 0 && g_release.current.PLAYERID >= 0; }

// The details

void RELEASE_ShowPlayer() {
  static char texts[5][120];
  struct Detail {
    int object;
    const char* key;
    int stat;
  };
  static constexpr Detail kDetails[] = {{kHeight, "TXT_HEIGHT", kStatHeight},
                                        {kWeight, "TXT_WEIGHT", kStatWeight},
                                        {kYearsPro, "TXT_YEARSPRO", kStatYearsPro},
                                        {kSalary, "TXT_CURRENT_SALARY", kStatSalary},
                                        {kYearsLeft, "TXT_YEARSREMAINING", kStatYearsRemaining}};
  static char name[80];
  const char* position;
  {
    const ScopedLock lock(FELOCK);
    const bool any = HasCurrent();
    for (int index = 0; const Detail& detail : kDetails) {
      char value[80] = "";
      if (any) se_playr_text(detail.stat, &g_release.current, value, sizeof value);
      TEXT_Format(texts[index++], TEXT_Get(detail.key), any ? value : TEXT_Get("GLOBALTXT_NA"));
    }
    name[0] = '\0';
    if (any) se_playr_text(kStatFullName, &g_release.current, name, sizeof name);
    position = any ? roster::PositionName(g_release.current.POSITION) : "";
  }
  LAYMAN_SetText(g_screen, kName, name);
  LAYMAN_SetText(g_screen, kPosition, position);
  for (int index = 0; const Detail& detail : kDetails)
    LAYMAN_SetText(g_screen, detail.object, texts[index++]);
  LAYMAN_SetPortrait(g_screen, kPortrait, &g_release.team,
                     HasCurrent() ? &g_release.current : nullptr);
}

void RELEASE_ShowCap() {
  static char cap[32], others[32], payroll[32], room[32], spots[16], heading[120];
  int room_value;
  {
    const ScopedLock lock(FELOCK);
    // In free agency the contracts that have run out neither count nor take a place.
    std::vector<int16_t> expiring;
    if (feglobal.seasonphase == kFreeAgencyStage) {
      FilterPlayers();
      for (int row = 0, count = se_playr_count(/*walk=*/true); row < count; ++row) {
        SEPLAYER player;
        se_playr_goto_nth(row);
        se_playr_read(&player, 1);
        if (player.YRSREMAIN < 1) expiring.push_back(player.PLAYERID);
      }
    }
    int current = 0, other = 0;
    se_playr_filter_salaryteam(g_release.team.TEAMNUM, &current, &other, expiring.data(),
                               static_cast<int>(expiring.size()));
    room_value = feglobal.salarycap - current - other;
    LOCALE_FormatNumber(cap, feglobal.salarycap);
    LOCALE_FormatNumber(others, other);
    LOCALE_FormatNumber(payroll, current + other);
    LOCALE_FormatNumber(room, room_value);
    TEXT_Format(spots, "%d", kMaxRosterSize - g_release.rows + std::ssize(expiring));
    TEXT_Format(heading, TEXT_Get("TXT_s_TEAM_SALARY"), g_release.team.TEAMNAME);
    FilterPlayers();
  }
  LAYMAN_SetText(g_screen, kTeamSalary, heading);
  LAYMAN_SetText(g_screen, kCap, cap);
  LAYMAN_SetText(g_screen, kOthers, others);
  LAYMAN_SetText(g_screen, kPayroll, payroll);
  LAYMAN_SetText(g_screen, kRoom, room);
  LAYMAN_SetColour(g_screen, kRoom, 0,
                   room_value < 0 ? VOColour_Get("COLOUR_GRAPH_RED") : COLOURCACHE.text3);
  LAYMAN_SetText(g_screen, kSpots, spots);
}

void RELEASE_UpdateButton() {
  const bool may = g_release.playable >= kMinimumRoster && HasCurrent() &&
                   g_release.current.YRSREMAIN > 0 && g_release.current.ISPLAYABLE;
  g_screen.SetEnabled({kReleaseButton}, may);
}

void ShowAll() {
  RELEASE_ShowPlayer();
  RELEASE_ShowCap();
  RELEASE_UpdateButton();
}

// The grid

void RELEASE_OnListBoxPrerender(KOVDGRIDDATA*, int row) { se_playr_goto_nth(row); }

void RELEASE_OnListBoxRowFetch(KOVDGRIDDATA* grid, int index) {
  const int row = grid->top_row + index;
  if (row >= g_release.rows) return;
  se_playr_goto_nth(row);
  se_playr_read(&g_release.row, 1);
  if (row != grid->current_row || g_release.row.PLAYERID == g_release.current.PLAYERID) return;
  g_release.current = g_release.row;
  RELEASE_ShowPlayer();
  RELEASE_UpdateButton();
}

const char* RELEASE_ColDispFunc(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  static char text[80];
  if (row < 0 || row >= g_release.rows) return nullptr;
  column->text_colour = column->current_text_colour =
      g_release.row.ISPLAYABLE ? COLOURCACHE.text1 : roster::kUnplayableColour;
  switch (column->id) {
    case kPositionColumn:
      se_playr_text(kStatPositionAbbrev, &g_release.row, text, sizeof text);
      return text;
    case kNameColumn:
      se_playr_text(kStatInitialAndName, &g_release.row, text, sizeof text);
      return text;
    default: {
      char salary[40];
      if (g_release.row.SALARY == feglobal.minsalary)
        TEXT_Format(salary, "%s", TEXT_Get("GLOBALTXT_MINIMUM"));
      else
        LOCALE_FormatNumber(salary, g_release.row.SALARY);
      return TEXT_Format(text, "%s/%d", salary, std::max<int>(g_release.row.YRSREMAIN, 0));
    }
  }
}

LRESULT RELEASE_PickedClick(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row, UINT message) {
  if (row >= 0 || message != WM_LBUTTONDOWN || !column || column->id < 0 ||
      column->id >= std::ssize(kColumnSorts))
    return 0;
  const int sort = kColumnSorts[column->id];
  {
    const ScopedLock lock(FELOCK);
    g_release.descending =
        sort == g_release.sort ? !g_release.descending : sort == kPlayersBySalary;
    g_release.sort = sort;
    se_playr_sort(kKeep, sort, g_release.descending);
  }
  LAYMAN_MarkGridDirty(g_screen, kGrid);
  return 0;
}

void CreateGrid() {
  static_cast<lminst*>(g_screen)->objects[kGrid].style |= 0x5404;
  LAYMAN_CreateDataGrid(g_screen, kGrid, g_release.rows, /*header_rows=*/1, 0, 0, 0,
                        RELEASE_OnListBoxRowFetch, RELEASE_OnListBoxPrerender, RELEASE_PickedClick,
                        "release.gcd");
  TABLE_AddColumns(
      g_screen, kGrid, kColumnTitles,
      [](int id) -> int { return id == kSalaryColumn ? VOALIGN_RIGHT : VOALIGN_LEFT; },
      RELEASE_ColDispFunc);
  LAYMAN_GridLoadColumns(g_screen, kGrid);
  LAYMAN_CreateSlider(g_screen, kRowSlider, 0, 1, 1, 1, nullptr, nullptr, nullptr);
  LAYMAN_AttachGridSlider(g_screen, kGrid, kRowSlider);
}

// Releasing

void RELEASE_ConfirmPopupClickFunc(int answer) {
  if (answer != kPopupYes) return;
  {
    const ScopedLock lock(FELOCK);
    if (!HasCurrent()) return;
    const int16_t player = g_release.current.PLAYERID;
    se_playr_move_to_team(player, engine.free_agents, kEndOfRoster);
    TransactionNews news = {g_release.team.TEAMNUM, engine.free_agents, 1, 0, {player}};
    se_dailynews_add(kTransactionNews, &news, feglobal.curdate);
    --g_release.rows;
    --g_release.playable;
    se_playr_reorder_roster(g_release.team.TEAMNUM);
    FilterPlayers();
    g_release.rows = se_playr_count(/*walk=*/true);
  }
  LAYMAN_SetGridRowCount(g_screen, kGrid, g_release.rows);
  {
    const ScopedLock lock(FELOCK);
    const int row =
        std::clamp(LAYMAN_GetGridSelection(g_screen, kGrid), 0, std::max(g_release.rows - 1, 0));
    g_release.current = {};
    g_release.current.PLAYERID = -1;
    if (g_release.rows > 0) {
      se_playr_goto_nth(row);
      se_playr_read(&g_release.current, 1);
    }
  }
  ShowAll();
  LAYMAN_MarkGridDirty(g_screen, kGrid);
}

void Release() {
  if (g_release.rows < kMinimumRoster)
    return POPUP_Show(kPopupOk, /*fade=*/true, nullptr, 2, TEXT_Get("TXT_LESS_THAN_8_1"),
                      TEXT_Get("TXT_LESS_THAN_8_2"));
  POPUP_Show(kPopupYesNo, /*fade=*/true, RELEASE_ConfirmPopupClickFunc, 4,
             TEXT_Get("TXT_CONFIRM_RELEASE_1"), TEXT_Get("TXT_CONFIRM_RELEASE_2"),
             TEXT_Get("TXT_CONFIRM_RELEASE_3"), TEXT_Get("TXT_CONFIRM_RELEASE_4"));
}

void RELEASE_OnButtonMSG(int object) {
  switch (object) {
    case kReleaseButton: return Release();
    case kViewButton:
    case kCompareButton:
      SCREEN_PushHistory();
      return g_screen.Leave(object == kViewButton ? kChoiceViewPlayer : kChoiceComparePlayers,
                            kWipeOutToTop);
    default: return;
  }
}

// The team

void TakeTeam() {
  LAYMAN_SetText(g_screen, kTeam, g_release.team.CITYNAME);
  LAYMAN_SetGridRowCount(g_screen, kGrid, g_release.rows);
  LAYMAN_MarkGridDirty(g_screen, kGrid);
  ShowAll();
}

void RELEASE_TeamListPick(int, int row) {
  {
    const ScopedLock lock(FELOCK);
    if (!roster::ReadNthTeam(row, &g_release.team)) return;
    ReadPlayers();
  }
  TakeTeam();
}

void RELEASE_OnTeamButtonMSG(KOVMLTIBUTDATA*, int code) {
  if (code == kMsgMiddleClicked) {
    int count;
    {
      const ScopedLock lock(FELOCK);
      count = se_teams_count();
    }
    return roster::OpenTeamList(g_screen, kTeamList, count, nullptr, RELEASE_TeamListPick);
  }
  if (code != kMsgLeftClicked && code != kMsgRightClicked) return;
  {
    const ScopedLock lock(FELOCK);
    if (!roster::StepTeam(g_release.team.TEAMNUM, code == kMsgLeftClicked ? -1 : 1,
                          &g_release.team))
      return;
    ReadPlayers();
  }
  TakeTeam();
}

// Leaving

void RELEASE_OnToolBarMSG(int choice) {
  if (g_screen.IsLeaving() || SCREEN_IsAsking()) return;
  g_screen.Leave(choice, choice == kChoiceBack ? kWipeOutToRight : kWipeOutToLeft);
}

void RELEASE_OnToolBarTarget(int screen) {
  if (screen == kScreenReleasePlayer || g_screen.IsLeaving() || SCREEN_IsAsking()) return;
  if (screen == kScreenGameSetup)
    return g_screen.AskAndLeave("GLOBALTXT_EXITTOGAMESETUP1", "GLOBALTXT_EXITTOGAMESETUP2",
                                kChoiceGameSetup, kWipeOutToLeft);
  g_release.target = screen;
  g_screen.Leave(kChoiceTarget, kWipeOutToLeft);
}

void RELEASE_EnterDone() {
  if (!feglobal.showtips || feglobal.releasetipshown) return;
  feglobal.releasetipshown = 1;
  POPUP_Show(kPopupOk, /*fade=*/true, nullptr, 4, TEXT_Get("TXT_TIP1"), TEXT_Get("TXT_TIP2"),
             TEXT_Get("TXT_TIP3"), TEXT_Get("TXT_TIP4"));
}

// The player screens open on the one selected.
void RELEASE_Exit(int choice) {
  const ScopedLock lock(FELOCK);
  MATCHSETUP.selplayer = MATCHSETUP.selplayer2 = g_release.current.PLAYERID;
  MATCHSETUP.selteam = MATCHSETUP.selteam2 = g_release.team.TEAMNUM;
  if (choice == kChoiceGameSetup) se_reset_mode_database();
}

int RELEASE_NextScreen(int choice) {
  switch (choice) {
    case kChoiceGameSetup: return kScreenGameSetup;
    case kChoiceViewPlayer: return kScreenViewPlayer;
    case kChoiceComparePlayers: return kScreenComparePlayers;
    case kChoiceTarget: return g_release.target;
    default: return SCREEN_AfterGame();
  }
}

}  // namespace

void RELEASE_Enter() {
  {
    const ScopedLock lock(FELOCK);
    g_release.sort = kPlayersByName;
    g_release.descending = false;
    se_playr_sort(kKeep, kPlayersByName, /*descending=*/false);
    se_teams_filter("ISHUMAN = .T.");
    if (!roster::ReadNthTeam(0, &g_release.team)) g_release.team = {};
    ReadPlayers();
  }
  const int previous = SCREEN_GetPrevious();
  if (previous == kScreenViewPlayer || previous == kScreenComparePlayers) SCREEN_PopHistory();
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  g_screen.CreateTexts({kName, kPosition, kHeight, kWeight, kYearsPro, kSalary, kYearsLeft,
                        kTeamSalary, kCap, kOthers, kPayroll, kRoom, kSpots, kCapLabel,
                        kOthersLabel, kPayrollLabel, kRoomLabel, kSpotsLabel});
  g_screen.CreateButtons({kViewButton, kCompareButton, kReleaseButton},
                         Clicked<RELEASE_OnButtonMSG>);
  LAYMAN_CreateMultiButton(g_screen, kTeam, g_release.team.CITYNAME, nullptr,
                           RELEASE_OnTeamButtonMSG);
  LAYMAN_CreatePortrait(g_screen, kPortrait, nullptr, &g_release.team, nullptr, nullptr);
  CreateGrid();
  g_screen.AddToolbar(RELEASE_OnToolBarMSG, RELEASE_OnToolBarTarget);
  if (feglobal.numhumanteams < 2) g_screen.SetEnabled({kTeam}, false);
  ShowAll();
  g_screen.Show(kWipeInFromRight);
}
