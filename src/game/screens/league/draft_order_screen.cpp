#include "game/screens/league/draft_order.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "game/base/format.h"
#include "game/base/game_mode.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/layout/layout.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen/table_look.h"
#include "game/league/saves/saves.h"
#include "game/league/tables/teams.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/random.h"
#include "game/state/screen_id.h"
#include "layouts/draftord.h"

namespace {

using namespace layouts::draftord;

enum Column { kPlaceColumn, kTeamColumn };
constexpr int kLineHeight = 40;
constexpr int kChoiceElsewhere = 5;  // to the toolbar's target, after a question

struct Order {
  std::vector<int> places;         // league indexes, by place
  std::vector<std::string> names;  // by league index: the city, and the team's name below it
  bool changed = false;
  int target = kScreenGameSetup;
};

Order g_order;

void DRAFTORD_Exit(int choice);
int DRAFTORD_NextScreen(int choice);

// Only the two buttons of the toolbar lead on.
void DRAFTORD_EnterDone() { TOOLBAR_Command(kToolbarDisable, kToolbarMenuBits); }

Screen g_screen({.name = "draftord",
                 .on_shown = DRAFTORD_EnterDone,
                 .on_exit = DRAFTORD_Exit,
                 .next_screen = DRAFTORD_NextScreen});

int TeamCount() { return std::ssize(g_order.places); }

// The grid

const char* DRAFTORD_ColDispFunc(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  static char text[16];
  if (row < 0 || row >= TeamCount()) return nullptr;
  if (column->id == kPlaceColumn) return TEXT_Format(text, "%d", row + 1);
  return g_order.names[g_order.places[row]].c_str();
}

void DRAFTORD_CreateGrid() {
  static_cast<lminst*>(g_screen)->objects[kGrid].style |=
      VOGRIDSTYLE_SELECTROWS | VOGRIDSTYLE_HIGHLIGHT | VOGRIDSTYLE_BANDS | VOGRIDSTYLE_SEPARATORS;
  LAYMAN_CreateDataGrid(g_screen, kGrid, TeamCount(), /*header_rows=*/1, 0, 0, 0, nullptr, nullptr,
                        nullptr, "draftord.gcd");
  constexpr struct {
    Column id;
    const char* title;
    int alignment;
  } kColumns[] = {{kPlaceColumn, "TXT_ORDER", VOALIGN_RIGHT},
                  {kTeamColumn, "TXT_TEAM", VOALIGN_LEFT}};
  for (const auto& [id, title, alignment] : kColumns) {
    GridColumnDefinition column = TableColumn(alignment);
    column.line_height = kLineHeight;
    LAYMAN_AddGridColumn(g_screen, kGrid, id, &column, TEXT_Get(title), DRAFTORD_ColDispFunc);
  }
  LAYMAN_GridLoadColumns(g_screen, kGrid);
  LAYMAN_CreateSlider(g_screen, kScrollBar, 0, TeamCount(), 10, 1, nullptr, nullptr, nullptr);
  LAYMAN_AttachGridSlider(g_screen, kGrid, kScrollBar);
}

void Redraw() { LAYMAN_MarkGridDirty(g_screen, kGrid); }

// The buttons

// The selected team moves by one place, and stays selected.
void DRAFTORD_Swap(int from, int to) {
  if (from < 0 || to < 0 || from >= TeamCount() || to >= TeamCount()) return;
  LAYMAN_SetGridTopRow(g_screen, kGrid, to);
  g_order.changed = true;
  std::swap(g_order.places[from], g_order.places[to]);
  Redraw();
}

void DRAFTORD_OnButtonMSG(int object) {
  const int selected = LAYMAN_GetGridSelection(g_screen, kGrid);
  switch (object) {
    case kShuffleButton:
      g_order.changed = true;
      DRAFTORD_Shuffle(g_order.places);
      return Redraw();
    case kUpButton: return DRAFTORD_Swap(selected, selected - 1);
    case kDownButton: return DRAFTORD_Swap(selected, selected + 1);
    default: return;
  }
}

// Leaving

void DRAFTORD_OnToolBarMSG(int choice) {
  if (choice == kChoiceBack && g_order.changed)
    return g_screen.AskAndLeave("GLOBALTXT_CANCEL_CHANGES1", "GLOBALTXT_CANCEL_CHANGES2",
                                kChoiceBack, kWipeOutToLeft);
  g_screen.Leave(choice, kWipeOutToLeft);
}

void DRAFTORD_OnToolBarTarget(int screen) {
  if (screen == SCREEN_GetCurrent() || g_screen.IsLeaving() || SCREEN_IsAsking()) return;
  g_order.target = screen;
  if (screen == kScreenGameSetup)
    return g_screen.AskAndLeave("GLOBALTXT_EXITTOGAMESETUP1", "GLOBALTXT_EXITTOGAMESETUP2",
                                kChoiceElsewhere, kWipeOutToLeft);
  if (!g_order.changed) return g_screen.Leave(kChoiceElsewhere, kWipeOutToLeft);
  g_screen.AskAndLeave("GLOBALTXT_CANCEL_CHANGES1", "GLOBALTXT_CANCEL_CHANGES2", kChoiceElsewhere,
                       kWipeOutToLeft);
}

// Done writes the order to the pick list; nothing else changes the league.
void DRAFTORD_Commit() {
  for (int place = 0; place < TeamCount(); ++place)
    feglobal.picklist[place] = feglobal.divisionteams[g_order.places[place]];
}

void DRAFTORD_Exit(int choice) {
  const ScopedLock lock(FELOCK);
  if (choice == kChoiceNext) DRAFTORD_Commit();
  if (choice == kChoiceElsewhere && g_order.target == kScreenGameSetup) se_reset_mode_database();
  g_order = {.target = g_order.target};
}

int DRAFTORD_NextScreen(int choice) {
  if (choice == kChoiceNext) return kScreenDraft;
  if (choice == kChoiceElsewhere) return g_order.target;
  if (GAMEMODE_IsPlayoffs()) return kScreenPlayoffSetup;
  return GAMEMODE_IsSeasonOrFranchise() ? kScreenSeasonSettings : kScreenGameSetup;
}

void ReadTeams() {
  const ScopedLock lock(FELOCK);
  const int teams = std::clamp<int>(feglobal.numgmteams, 0, kMaxLeagueTeams);
  for (int index = 0; index < teams; ++index) {
    SETEAM team;
    const DivisionSlot* slot = feglobal.divisionteams[index];
    if (!slot || !league::ReadTeam(slot->team, &team)) {
      g_order.names.emplace_back();
      continue;
    }
    // The name of a city that starts with "L" stands alone.
    g_order.names.push_back(team.CITYNAME[0] == 'L'
                                ? std::string(team.CITYNAME)
                                : std::string(team.CITYNAME) + "\n" + team.TEAMNAME);
  }
  g_order.places.resize(teams);
  std::iota(g_order.places.begin(), g_order.places.end(), 0);
}

}  // namespace

void DRAFTORD_Shuffle(std::span<int> order) {
  const int count = std::ssize(order);
  if (count < 2) return;
  for (int place = 0; place < count; ++place) {
    int other;
    do other = (RAND_Next() & 0xFFFF) % count;
    while (other == place);
    std::swap(order[place], order[other]);
  }
}

void DRAFTORD_Enter() {
  if (g_screen.IsBuilt()) return g_screen.Show(kWipeCut);
  g_order = {};
  ReadTeams();
  DRAFTORD_Shuffle(g_order.places);
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  g_screen.CreateTexts({kNote1, kNote2, kNote3});
  g_screen.CreateButtons({kUpButton, kDownButton, kShuffleButton}, Clicked<DRAFTORD_OnButtonMSG>);
  DRAFTORD_CreateGrid();
  g_screen.AddToolbar(DRAFTORD_OnToolBarMSG, DRAFTORD_OnToolBarTarget);
  g_screen.Show(kWipeInFromRight);
}
