// The toolbar at the foot of every screen: two buttons that are the screen's own, and five menus
// that lead to other screens.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "game/frontend/layout/create.h"
#include "layouts/toolbar.h"

// The buttons of toolbar.lay.
enum ToolbarObject : int {
  kToolbarBack = layouts::toolbar::kBackButton,
  kToolbarNext = layouts::toolbar::kNextButton,
  kToolbarSave = layouts::toolbar::kSaveButton,
  kToolbarLeague = layouts::toolbar::kLeagueButton,
  kToolbarTeam = layouts::toolbar::kTeamButton,    // statistics, during a match
  kToolbarMain = layouts::toolbar::kMainButton,    // quit, during a match
  kToolbarStats = layouts::toolbar::kStatsButton,  // strategy, during a match
};

// What a command acts on.
enum : uint32_t {
  kToolbarBackBit = 0x01,
  kToolbarNextBit = 0x02,
  kToolbarMainBit = 0x04,
  kToolbarTeamBit = 0x08,
  kToolbarStatsBit = 0x10,
  kToolbarSaveBit = 0x20,
  kToolbarLeagueBit = 0x40,
  kToolbarMenuBits = 0x7C,
  kToolbarButtonBits = 0x7F,
  kToolbarWindowBit = 0x80,  // the whole bar, in place of any button; disabling it greys them all
};

enum ToolbarCommand : int {
  kToolbarShow,
  kToolbarHide,
  kToolbarEnable,
  kToolbarDisable,
  kToolbarGrey,
  kToolbarClearGrey,
};

// Runs on the window thread, with the screen that the player chose.
using ToolbarMenuCallback = void (*)(int screen);

// Every screen that shows the toolbar loads it, sets it up, and frees it as it leaves.
void TOOLBAR_Load();
// `notify` and `hover` serve the back and next buttons. Any of the three may be null.
void TOOLBAR_Setup(ButtonCallback notify, ButtonCallback hover, ToolbarMenuCallback on_menu);
void TOOLBAR_Free();

// Both are null while no toolbar is loaded.
lminst* TOOLBAR_GetLayout();
HWND TOOLBAR_GetWindow();

void TOOLBAR_Command(ToolbarCommand command, uint32_t mask);

// Enables or disables the menu entries that lead to these screens, where there are any.
void TOOLBAR_EnableEntries(bool enable, std::initializer_list<int> screens);

// Fills the menus afresh, for the game mode and the state of the league.
void TOOLBAR_BuildMenus();
void TOOLBAR_Rebuild();

// False while the menu callback runs for a chosen entry, and true afterwards.
bool TOOLBAR_MenuChosen();
