// The prepared game situations of the numbered slot folders in "scen": each a title, a
// description, the teams, the settings to play with and a saved match to resume. Playing one
// reads its settings, the league of the save slot with its number when its mode asks for one, and
// its match, and goes on to the controllers.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "game/base/format.h"
#include "game/base/screen.h"
#include "game/base/settings_file.h"
#include "game/base/text_table.h"
#include "game/base/vpath.h"
#include "game/frontend/screen/selector.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen/table_look.h"
#include "game/league/saves/saves.h"
#include "game/match/saved/saved_match.h"
#include "game/screens/after/after_entries.h"
#include "game/screens/after/scenario_slots.h"
#include "game/settings/game_options.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "layouts/scenario.h"

namespace {

using namespace layouts::scenario;

enum Column { kDescriptionColumn = 0, kTitleColumn = 1, kStatusColumn = 2 };

constexpr const char* kSkillKeys[] = {"TXT_ROOKIE", "TXT_STARTER", "TXT_ALL_STAR", "TXT_SUPERSTAR"};
constexpr int kDescriptionRows = 10;
constexpr int kLineHeight = 15;

std::vector<ScenarioSlot> g_slots;
ScenarioOrder g_order;
char g_cell[256];

// A scenario left unplayed leaves no moment for the next match to start at.
void SCENARIO_Exit(int choice) {
  const ScopedLock lock(FELOCK);
  g_slots.clear();
  if (choice != kChoiceNext) MATCH_ResumeMoment() = {};
}

// Once a scenario has set the scenario mode, the screen after a game is this one: going back then
// leads to game set-up.
int SCENARIO_NextScreen(int choice) {
  if (choice == kChoiceNext) return kScreenControllerSetup;
  const int after = SCREEN_AfterGame();
  return after == kScreenScenario ? kScreenGameSetup : after;
}

Screen g_screen({.name = "scenario", .on_exit = SCENARIO_Exit, .next_screen = SCENARIO_NextScreen});

int Selected() {
  const int row = LAYMAN_GetGridSelection(g_screen, kSlotList);
  return row >= 0 && row < std::ssize(g_slots) ? row : -1;
}

const char* SCENARIO_CellText(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row) {
  g_cell[0] = '\0';
  if (column->id == kDescriptionColumn) {
    const int selected = Selected();
    if (selected < 0 || row < 0 || row >= kScenarioLines) return g_cell;
    return TEXT_Format(g_cell, "%s", g_slots[selected].lines[row]);
  }
  if (row < 0 || row >= std::ssize(g_slots)) return g_cell;
  if (column->id == kTitleColumn) return TEXT_Format(g_cell, "%s", g_slots[row].title);
  return g_slots[row].status ? "Y" : "N";
}

LRESULT SCENARIO_OnListClick(KOVDGRIDDATA*, VODGRIDCOLUMN* column, int row, UINT message) {
  if (message != WM_LBUTTONDOWN) return 0;
  if (row == -1 && column && column->id != kDescriptionColumn) {
    {
      const ScopedLock lock(FELOCK);
      SCENARIO_ChooseSort(g_order, column->id);
      SCENARIO_Sort(g_slots, g_order);
    }
    LAYMAN_MarkGridDirty(g_screen, kSlotList);
  }
  LAYMAN_MarkGridDirty(g_screen, kDescription);
  g_screen.SetEnabled({kPlayButton}, !g_slots.empty());
  return 0;
}

Selector Skill() {
  return {kSkill, kSkillList, kSkillKeys, GAMESETUP.skill,
          [](int skill) { GAMEOPT_Field(kOptionSkill)->Set(skill); }};
}

void SCENARIO_OnSkill(KOVMLTIBUTDATA* button, int code) {
  if (button->id == kSkill) Skill().Handle(g_screen, code);
}

// A scenario that cannot be played leaves the screen as it is.
void SCENARIO_OnButton(int button) {
  if (button != kPlayButton) return;
  const int selected = Selected();
  if (selected < 0) return;
  bool loaded;
  {
    const ScopedLock lock(FELOCK);
    loaded = SCENARIO_Load(g_slots[selected].slot);
  }
  if (loaded) g_screen.Leave(kChoiceNext, kWipeOutZoom);
}

void SCENARIO_OnToolbar(int choice) { g_screen.Leave(choice, kWipeOutZoom); }

void CreateGrids() {
  static_cast<lminst*>(g_screen)->objects[kSlotList].style |=
      VOGRIDSTYLE_SELECTIONINVIEW | VOGRIDSTYLE_HIGHLIGHT;
  LAYMAN_CreateDataGrid(g_screen, kSlotList, static_cast<int>(g_slots.size()), /*header_rows=*/1, 0,
                        0, 0, nullptr, nullptr, SCENARIO_OnListClick, "scenario.gcd");
  for (const auto& [id, key] :
       {std::pair{kTitleColumn, "TXT_TITLE"}, std::pair{kStatusColumn, "TXT_STATUS"}}) {
    GridColumnDefinition column = TableColumn(id == kTitleColumn ? VOALIGN_LEFT : VOALIGN_CENTRE);
    column.line_height = kLineHeight;
    LAYMAN_AddGridColumn(g_screen, kSlotList, id, &column, TEXT_Get(key), SCENARIO_CellText);
  }
  LAYMAN_GridLoadColumns(g_screen, kSlotList);
  LAYMAN_CreateSlider(g_screen, kSlotScrollBar, 0, 100, 10, 1, nullptr, nullptr, nullptr);
  LAYMAN_AttachGridSlider(g_screen, kSlotList, kSlotScrollBar);

  static_cast<lminst*>(g_screen)->objects[kDescription].style |= VOGRIDSTYLE_BANDS;
  LAYMAN_CreateDataGrid(g_screen, kDescription, kDescriptionRows, /*header_rows=*/0, 0, 0, 0,
                        nullptr, nullptr, nullptr, "scenario2.gcd");
  GridColumnDefinition column = TableColumn(VOALIGN_LEFT);
  column.line_height = kLineHeight;
  // The description is read, never chosen: its first line has no current row's colour.
  column.current_text_colour = column.text_colour;
  LAYMAN_AddGridColumn(g_screen, kDescription, kDescriptionColumn, &column, nullptr,
                       SCENARIO_CellText);
  LAYMAN_GridLoadColumns(g_screen, kDescription);
  LAYMAN_CreateSlider(g_screen, kDescriptionScrollBar, 0, 100, 10, 1, nullptr, nullptr, nullptr);
  LAYMAN_AttachGridSlider(g_screen, kDescription, kDescriptionScrollBar);
}

}  // namespace

void SCENARIO_Enter() {
  if (g_screen.IsBuilt()) return;
  {
    const ScopedLock lock(FELOCK);
    g_order = {};
    char folder[kFolderSize];
    g_slots = SCENARIO_ListSlots(VPATH_Resolve(folder, "scen"));
    SCENARIO_Sort(g_slots, g_order);
    GAMESETUP.scenariogame = 1;
  }
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  g_screen.CreateButtons({kBackButton, kPlayButton}, Clicked<SCENARIO_OnButton>);
  Skill().Create(g_screen, SCENARIO_OnSkill);
  LAYMAN_CreateMultiButton(g_screen, kUser, nullptr, nullptr, nullptr);
  CreateGrids();
  g_screen.AddToolbar(SCENARIO_OnToolbar);
  TOOLBAR_Command(kToolbarHide, kToolbarNextBit);
  if (g_bInMatch) TOOLBAR_Command(kToolbarHide, kToolbarMenuBits);
  g_screen.SetEnabled({kPlayButton}, !g_slots.empty());
  g_screen.Show(kWipeInZoom);
}
