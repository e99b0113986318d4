// Private to the toolbar: what its five menus hold.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "game/state/screen_id.h"

struct MenuEntry {
  const char* key;
  int screen;
};

struct TOOLBARMENU {
  std::span<const MenuEntry> entries;
  uint32_t disabled = 0;  // a bit for each entry
};

struct ToolbarMenus {
  TOOLBARMENU main, team, stats, save, league;
  uint32_t disabled_buttons = 0;  // kToolbar...Bit

  // A screen counts only in the first menu that has it.
  void Enable(bool enable, std::initializer_list<int> screens);
};

// The menus for this screen, the game mode and the state of the league.
ToolbarMenus ChooseToolbarMenus(int current_screen);
