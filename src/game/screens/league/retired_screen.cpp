#include "game/screens/entries.h"

#include <iterator>
#include <span>

#include "game/base/format.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/layout/grid.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen/table_look.h"
#include "game/league/players/player_text.h"
#include "game/league/saves/saves.h"
#include "game/league/tables/players.h"
#include "game/league/tables/teams.h"
#include "game/screens/league/roster_common.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/match_setup.h"
#include "game/state/screen_id.h"
#include "layouts/retire.h"

namespace {

using namespace layouts::retire;
using league::kKeep;

enum Column { kPositionColumn, kNameColumn, kTeamColumn, kAgeColumn };
constexpr const char* kColumnTitles[] = {"TXT_POS", "TXT_NAME", "TXT_TEAM", "TXT_AGE"};
constexpr int kLineHeight = 15;
constexpr int kChoiceComparePlayers = 100;
constexpr int kChoiceViewPlayer = 101;
constexpr int kChoiceGameSetup = 8;

void RETIRE_Exit(int choice);
int RETIRE_NextScreen(int choice) {
  switch (choice) {
    case kChoiceBack: return SCREEN_AfterGame();
    case kChoiceNext: return kScreenAfterRetirements;
    case kChoiceGameSetup: return kScreenGameSetup;
    case kChoiceComparePlayers: return kScreenComparePlayers;
    default: return kScreenViewPlayer;
  }
}

Screen g_screen({.name = "retire", .on_exit = RETIRE_Exit, .next_screen = RETIRE_NextScreen});

// Under FELOCK, from the entry to the exit.
struct Retired {
  int row_count;
  SEPLAYER current;
  SETEAM current_team;  // the one he retired from
  SEPLAYER row;         // the latest that the grid fetched
  SETEAM row_team;
};
Retired g_retired;

void ReadTeam(int16_t number, SETEAM* team) {
  *team = {};
  if (se_teams_seek(number) == 0) se_teams_read(team, 1);
}

void FilterPlayers() {
  se_teams_sort(kKeep, kTeamsByCity, /*descending=*/false);
  se_playr_sort(kKeep, kPlayersByName, /*descending=*/false);
  se_playr_filter("TEAM = %d .AND. RETIREYEAR = %d", engine.retired, feglobal.seasonyear - 1);
  g_retired.row_count = se_playr_count(/*walk=*/true);
  g_retired.current = {};
  g_retired.current_team = {};
  // An empty list has no first player to read.
  if (g_retired.row_count == 0) return;
  se_playr_goto_nth(0);
  se_playr_read(&g_retired.current, 1);
  ReadTeam(g_retired.current.ORIGTEAM, &g_retired.current_team);
}

// The details

// A player text, or the text for none while the list is empty.
const char* PlayerText(int stat, std::span<char> text) {
  if (g_retired.row_count == 0) return TEXT_Get("GLOBALTXT_NA");
  se_playr_text(stat, &g_retired.current, text.data(), static_cast<int>(text.size()));
  return text.data();
}

struct Detail {
  int object;
  const char* key;
  int stat;
};
constexpr Detail kDetails[] = {{kHeight, "TXT_HEIGHT", kStatHeight},
                               {kWeight, "TXT_WEIGHT", kStatWeight},
                               {kYearsPro, "TXT_YEARSPRO", kStatYearsPro},
                               {kSalary, "TXT_SALARY", kStatSalary}};

// The texts are read under FELOCK, and shown without it.
void RETIRE_ShowPlayer() {
  static char texts[std::size(kDetails)][120];
  const char* position;
  {
    const ScopedLock lock(FELOCK);
    for (int index = 0; const Detail& detail : kDetails) {
      char value[80];
      TEXT_Format(texts[index++], TEXT_Get(detail.key), PlayerText(detail.stat, value));
    }
    position = g_retired.row_count > 0 ? roster::PositionName(g_retired.current.POSITION)
                                       : TEXT_Get("GLOBALTXT_NA");
  }
  const bool any = g_retired.row_count > 0;
  LAYMAN_SetText(g_screen, kName, any ? g_retired.current.NAME : "");
  LAYMAN_SetText(g_screen, kPosition, position);
  for (int index = 0; const Detail& detail : kDetails)
    LAYMAN_SetText(g_screen, detail.object, texts[index++]);
  LAYMAN_SetPortrait(g_screen, kPortrait, &g_retired.current_team,
                     any ? &g_retired.current : nullptr);
}

// The grid

// The grid's callbacks run with FELOCK held.
void RETIRE_OnListBoxPrerender(KOVDGRIDDATA*, int row) { se_playr_goto_nth(row); }

// The selected row's player becomes the current one.
void RETIRE_OnListBoxRowFetch(KOVDGRIDDATA* grid, int index) {
  const int row = grid->top_row + index;
  se_playr_goto_nth(row);
  se_playr_read(&g_retired.row, 1);
  if (row != grid->current_row || g_retired.row.PLAYERID == g_retired.current.PLAYERID) return;
  g_retired.current = g_retired.row;
  ReadTeam(g_retired.current.ORIGTEAM, &g_retired.current_team);
  RETIRE_ShowPlayer();
}

const char* RETIRE_ColDispFunc(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int) {
  static char text[80];
  switch (column->id) {
    case kPositionColumn:
      se_playr_text(kStatPositionAbbrev, &g_retired.row, text, sizeof text);
      break;
    case kNameColumn: se_playr_text(kStatInitialAndName, &g_retired.row, text, sizeof text); break;
    case kTeamColumn:
      ReadTeam(g_retired.row.ORIGTEAM, &g_retired.row_team);
      return g_retired.row_team.ABBREV;
    case kAgeColumn: return TEXT_Format(text, "%d", se_playr_age(feglobal.curdate, &g_retired.row));
    default: return "";
  }
  return text;
}

void CreateGrid() {
  static_cast<lminst*>(g_screen)->objects[kGrid].style |=
      VOGRIDSTYLE_HIGHLIGHT | VOGRIDSTYLE_BANDS | VOGRIDSTYLE_SEPARATORS |
      VOGRIDSTYLE_SELECTIONINVIEW;
  LAYMAN_CreateDataGrid(g_screen, kGrid, g_retired.row_count, /*header_rows=*/1, 0, 0, 0,
                        RETIRE_OnListBoxRowFetch, RETIRE_OnListBoxPrerender, nullptr, "retire.gcd");
  TABLE_AddColumns(
      g_screen, kGrid, kColumnTitles,
      [](int id) -> int { return id == kAgeColumn ? VOALIGN_RIGHT : VOALIGN_LEFT; },
      RETIRE_ColDispFunc, kLineHeight);
  LAYMAN_GridLoadColumns(g_screen, kGrid);
  LAYMAN_CreateSlider(g_screen, kRowSlider, 0, 1, 1, 1, nullptr, nullptr, nullptr);
  LAYMAN_AttachGridSlider(g_screen, kGrid, kRowSlider);
}

// Leaving

void RETIRE_OnButtonMSG(int object) {
  g_screen.Leave(object == kCompareButton ? kChoiceComparePlayers : kChoiceViewPlayer,
                 kWipeOutToTop);
}

void RETIRE_OnToolBarTarget(int screen) {
  if (screen == kScreenRetiredPlayers) return;
  if (screen != kScreenGameSetup) return g_screen.LeaveFor(screen);
  g_screen.AskAndLeave("GLOBALTXT_EXITTOGAMESETUP1", "GLOBALTXT_EXITTOGAMESETUP2", kChoiceGameSetup,
                       kWipeOutToLeft);
}

// The player screens show the one who was selected, with the team that holds him.
void RETIRE_Exit(int choice) {
  const ScopedLock lock(FELOCK);
  MATCHSETUP.selplayer = MATCHSETUP.selplayer2 = g_retired.current.PLAYERID;
  MATCHSETUP.selteam = MATCHSETUP.selteam2 = engine.retired;
  if (choice == kChoiceGameSetup) se_reset_mode_database();
}

}  // namespace

void RETIRE_Enter() {
  {
    const ScopedLock lock(FELOCK);
    FilterPlayers();
  }
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  g_screen.CreateTexts({kName, kPosition, kHeight, kWeight, kYearsPro, kSalary});
  g_screen.CreateButtons({kViewButton, kCompareButton}, Clicked<RETIRE_OnButtonMSG>);
  LAYMAN_CreatePortrait(g_screen, kPortrait, nullptr, &g_retired.current_team, nullptr, nullptr);
  CreateGrid();
  g_screen.AddToolbar(nullptr, RETIRE_OnToolBarTarget);
  TOOLBAR_Command(kToolbarDisable, kToolbarButtonBits & ~kToolbarNextBit);
  if (g_retired.row_count == 0) g_screen.SetEnabled({kViewButton, kCompareButton}, false);
  RETIRE_ShowPlayer();
  g_screen.Show();
}
