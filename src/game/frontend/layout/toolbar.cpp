#include "game/frontend/layout/toolbar.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "game/base/network_game.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/layout/checked_object.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/layout/objects.h"
#include "game/frontend/layout/toolbar_menus.h"
#include "game/state/game_setup.h"
#include "game/state/messages.h"
#include "platform/window.h"

namespace {

// In the order of their bits in a command's mask.
constexpr ToolbarObject kButtons[] = {kToolbarBack,  kToolbarNext, kToolbarMain,  kToolbarTeam,
                                      kToolbarStats, kToolbarSave, kToolbarLeague};

// During a match there are four menus, centred, under other names.
constexpr struct {
  ToolbarObject button;
  int x;
  const char* caption;
} kMatchButtons[] = {{kToolbarMain, 110, "GLOBALTXT_QUIT"},
                     {kToolbarTeam, 215, "GLOBALTXT_STATS"},
                     {kToolbarStats, 320, "GLOBALTXT_STRATEGY"},
                     {kToolbarSave, 425, "GLOBALTXT_SAVE"}};

std::atomic<lminst*> g_toolbar;
std::atomic<HWND> g_window;
std::atomic<ToolbarMenuCallback> g_on_menu;
std::atomic<bool> g_menu_chosen;
ToolbarMenus g_menus;  // filled while the screen is built, before any click can reach it

// A menu's button, and the anchor of its list.
struct MenuPlace {
  ToolbarObject button;
  layouts::toolbar::Object list;
  TOOLBARMENU ToolbarMenus::*menu;
};

constexpr MenuPlace kMenuPlaces[] = {
    {kToolbarMain, layouts::toolbar::kMainList, &ToolbarMenus::main},
    {kToolbarTeam, layouts::toolbar::kTeamList, &ToolbarMenus::team},
    {kToolbarStats, layouts::toolbar::kStatsList, &ToolbarMenus::stats},
    {kToolbarSave, layouts::toolbar::kSaveList, &ToolbarMenus::save},
    {kToolbarLeague, layouts::toolbar::kLeagueList, &ToolbarMenus::league}};

template <typename Field>
const MenuPlace* PlaceOf(int object, Field MenuPlace::*as) {
  const MenuPlace* place = std::ranges::find(kMenuPlaces, object, as);
  return place == std::end(kMenuPlaces) ? nullptr : place;
}

int AnchorOf(int button) { return PlaceOf(button, &MenuPlace::button)->list; }

const TOOLBARMENU* MenuOf(const MenuPlace* place) {
  if (place) return &(g_menus.*place->menu);
  ERROR_report("Unknown Toolbar Control!\n");
  return nullptr;
}

const TOOLBARMENU* MenuOf(int button) { return MenuOf(PlaceOf(button, &MenuPlace::button)); }

void GoTo(int screen) {
  if (const ToolbarMenuCallback on_menu = g_on_menu) on_menu(screen);
}

void OnEntryChosen(int anchor, int entry) {
  const TOOLBARMENU* menu = MenuOf(PlaceOf(anchor, &MenuPlace::list));
  if (!menu || entry >= std::ssize(menu->entries)) return;
  g_menu_chosen = false;
  GoTo(menu->entries[entry].screen);
  g_menu_chosen = true;
}

// A list abandoned as the toolbar goes closes after the toolbar has been forgotten.
void KeepLit(int button, bool lit) {
  if (lminst* toolbar = g_toolbar) layman::Send(layman::Object(toolbar, button), kMsgKeepLit, lit);
}

void OnMenuClosed(int anchor) {
  if (const MenuPlace* place = PlaceOf(anchor, &MenuPlace::list)) KeepLit(place->button, false);
}

void OpenMenu(int button, const TOOLBARMENU& menu) {
  std::vector<const char*> keys;
  for (const MenuEntry& entry : menu.entries) keys.push_back(entry.key);
  LAYMAN_DropDown({.layout = g_toolbar,
                   .object = AnchorOf(button),
                   .count = static_cast<int>(keys.size()),
                   .entries = keys.data(),
                   .row_mask = menu.disabled,
                   .on_select = OnEntryChosen,
                   .on_close = OnMenuClosed});
  if (LAYMAN_IsPopupOpen()) KeepLit(button, true);
}

void OnMenuButton(KOVBUTTONDATA* button, int code) {
  if (code != BM_CLICK) return;
  const TOOLBARMENU* menu = MenuOf(button->id);
  if (!menu) return;

  if (!menu->entries.empty())
    OpenMenu(button->id, *menu);
  else if (button->id == kToolbarMain)
    GoTo(kScreenGameSetup);
  else if (button->id == kToolbarSave)
    GoTo(kScreenSave);
}

void CreateMenuButtons(lminst* toolbar) {
  if (!g_bInMatch) {
    for (const int button :
         {kToolbarMain, kToolbarTeam, kToolbarStats, kToolbarSave, kToolbarLeague})
      LAYMAN_CreateButton(toolbar, button, nullptr, nullptr, OnMenuButton);
    return;
  }
  for (const auto& [button, x, caption] : kMatchButtons) {
    for (const int index : {int{button}, AnchorOf(button)})
      if (laymanobj* object = layman::Object(toolbar, index)) object->x = x;
    LAYMAN_CreateButton(toolbar, button, TEXT_Get(caption), nullptr, OnMenuButton);
  }
}

void CommandWindow(ToolbarCommand command) {
  if (command == kToolbarShow || command == kToolbarHide) {
    ShowWindow(g_window, command == kToolbarShow ? SW_SHOW : SW_HIDE);
  } else if (command == kToolbarEnable) {
    EnableWindow(g_window, TRUE);
    TOOLBAR_Command(kToolbarClearGrey, kToolbarButtonBits);
  } else {
    TOOLBAR_Command(kToolbarGrey, kToolbarButtonBits);
    EnableWindow(g_window, FALSE);
  }
}

}  // namespace

void TOOLBAR_Load() {
  lminst* toolbar = LAYMAN_Load("toolbar.lay", kLayoutToolbar);
  g_window = toolbar ? toolbar->frame : nullptr;
  g_toolbar = toolbar;
}

void TOOLBAR_Setup(ButtonCallback notify, ButtonCallback hover, ToolbarMenuCallback on_menu) {
  lminst* toolbar = g_toolbar;
  if (!LAYMAN_CHECK(toolbar)) return;
  for (const int button : {kToolbarBack, kToolbarNext})
    LAYMAN_CreateButton(toolbar, button, nullptr, nullptr, notify, hover);
  CreateMenuButtons(toolbar);
  LAYMAN_CreateAllLines(toolbar);
  if (MP_IsActive()) TOOLBAR_Command(kToolbarDisable, kToolbarMenuBits);
  g_on_menu = on_menu;
  TOOLBAR_BuildMenus();
}

void TOOLBAR_Free() {
  g_window = nullptr;
  g_on_menu = nullptr;
  LAYMAN_Free(g_toolbar.exchange(nullptr));
}

lminst* TOOLBAR_GetLayout() { return g_toolbar; }
HWND TOOLBAR_GetWindow() { return g_window; }

void TOOLBAR_Command(ToolbarCommand command, uint32_t mask) {
  constexpr void (*kOperations[])(lminst*, int) = {
      LAYMAN_Show, LAYMAN_Hide, LAYMAN_Enable, LAYMAN_Disable, LAYMAN_SetGrey, LAYMAN_ClearGrey};
  lminst* toolbar = g_toolbar;
  if (!LAYMAN_CHECK(toolbar) || command < kToolbarShow || command > kToolbarClearGrey) return;
  if ((mask & kToolbarWindowBit) && command <= kToolbarDisable) return CommandWindow(command);

  for (const ToolbarObject button : kButtons) {
    if (mask & 1) kOperations[command](toolbar, button);
    mask >>= 1;
  }
}

void TOOLBAR_EnableEntries(bool enable, std::initializer_list<int> screens) {
  g_menus.Enable(enable, screens);
}

void TOOLBAR_BuildMenus() {
  g_menus = ChooseToolbarMenus(SCREEN_GetCurrent());
  if (g_menus.disabled_buttons) TOOLBAR_Command(kToolbarDisable, g_menus.disabled_buttons);
}

void TOOLBAR_Rebuild() { TOOLBAR_BuildMenus(); }

bool TOOLBAR_MenuChosen() { return g_menu_chosen; }
