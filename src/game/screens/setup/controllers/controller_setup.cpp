#include "game/screens/entries.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "game/audio/sound_manager.h"
#include "game/base/game_mode.h"
#include "game/base/network_game.h"
#include "game/base/screen.h"
#include "game/frontend/cursor.h"
#include "game/frontend/screen/skeleton.h"
#include "game/input/controller_slots.h"
#include "game/league/match/match_teams.h"
#include "game/league/tables/players.h"
#include "game/league/tables/teams.h"
#include "game/screens/setup/controllers/local_controllers.h"
#include "game/settings/game_options.h"
#include "game/state/felock.h"
#include "layouts/contset.h"
#include "platform/mouse.h"
#include "platform/window.h"
#include "vaun/display/main_window.h"

namespace {

using namespace layouts::contset;

struct Column {
  ControllerSide side;
  std::array<Object, kLocalControllers> icons;  // one for each controller
};

// From left to right.
constexpr Column kColumns[] = {
    {kSideAway,
     {kController1AwayIcon, kController2AwayIcon, kController3AwayIcon, kController4AwayIcon}},
    {kSideNone, {kController1Icon, kController2Icon, kController3Icon, kController4Icon}},
    {kSideHome,
     {kController1HomeIcon, kController2HomeIcon, kController3HomeIcon, kController4HomeIcon}}};

// The texts of each controller's row: its number, its player and that it is missing.
struct Captions {
  Object number, user, missing;
};

constexpr Captions kCaptions[kLocalControllers] = {
    {kController1Number, kController1User, kController1Missing},
    {kController2Number, kController2User, kController2Missing},
    {kController3Number, kController3User, kController3Missing},
    {kController4Number, kController4User, kController4Missing}};
constexpr int kMiddleColumnLeft = 238;
constexpr int kMiddleColumnRight = 406;

constexpr uint32_t kLeft = 1 << kActionLeft;
constexpr uint32_t kRight = 1 << kActionRight;

struct Controller {
  ControllerSide announced_side;
  ControllerSide saved_side;  // what going back restores
  uint32_t held_direction;    // it must be let go before the next step
};

Controller g_controllers[kLocalControllers];
std::optional<int> g_dragged;
int g_origin;  // the screen before this one, detours aside

void CONTSET_EnterDone();
void CONTSET_OnGlobalMsg(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
void CONTSET_OnOption(int option);
void CONTSET_Exit(int choice);
int CONTSET_NextScreen(int choice);

Screen g_screen({.name = "contset",
                 .on_shown = CONTSET_EnterDone,
                 .on_message = CONTSET_OnGlobalMsg,
                 .on_option = CONTSET_OnOption,
                 .on_exit = CONTSET_Exit,
                 .next_screen = CONTSET_NextScreen});

bool IsPractice() { return GAMESETUP.mode == kModePractice; }
bool InAttractMode() { return GAMESETUP.attractstate != kAttractOff; }

// The options have rules of their own: they may refuse, or make another controller give way.
void RequestSide(int controller, ControllerSide side) {
  GAMEOPT_Set(kOptionControllerSide, side, CONTROLLER_SlotIndex(controller));
}

// Showing the controllers

void ShowController(int controller) {
  const bool usable = CONTROLLER_IsUsable(controller);
  const ControllerSide side = CONTROLLER_Side(controller);
  for (const Column& column : kColumns) {
    const int icon = column.icons[controller];
    LAYMAN_SetGenericArt(g_screen, icon, nullptr, nullptr, CONTROLLER_IconShape(controller));
    g_screen.SetVisible({icon}, usable && column.side == side && g_dragged != controller);
  }
  const Captions& captions = kCaptions[controller];
  LAYMAN_SetText(g_screen, captions.user, CONTROLLER_UserName(controller));
  g_screen.SetVisible({captions.user}, usable && side != kSideNone);
  g_screen.SetVisible({captions.missing}, !usable);
}

// Any other game may be left to the computer on both sides.
bool MayGoOn() {
  const int at_home = CONTSET_CountSide(/*home=*/true, /*all_slots=*/false);
  const int away = CONTSET_CountSide(/*home=*/false, /*all_slots=*/false);
  if (IsPractice()) return at_home > 0;
  return GAMESETUP.mode != kModeMultiplayer || at_home + away > 0;
}

void CONTSET_ShowSlots() {
  for (int controller = 0; controller < kLocalControllers; ++controller) ShowController(controller);
  TOOLBAR_Command(MayGoOn() ? kToolbarEnable : kToolbarDisable, kToolbarNextBit);
}

void CONTSET_OnOption(int option) {
  if (option != kOptionControllerSide) return;
  bool moved = false;
  for (int controller = 0; controller < kLocalControllers; ++controller) {
    const ControllerSide side = CONTROLLER_Side(controller);
    moved |= std::exchange(g_controllers[controller].announced_side, side) != side;
  }
  CONTSET_ShowSlots();
  if (moved) Sound_PlayFrontEndEffect(Sound::kClick);
}

// Moving them with the mouse

std::optional<int> ControllerOfIcon(int object) {
  for (const Column& column : kColumns)
    if (const auto icon = std::ranges::find(column.icons, object); icon != column.icons.end())
      return static_cast<int>(icon - column.icons.begin());
  return {};
}

void Highlight(HWND window, bool highlighted) {
  if (GetParent(window) != LAYMAN_GetParentFrame()) return;
  const int object = static_cast<int>(GetWindowLongA(window, GWL_ID));
  if (const std::optional<int> controller = ControllerOfIcon(object))
    LAYMAN_SetGenericArt(g_screen, object, nullptr, nullptr,
                         CONTROLLER_IconShape(*controller, highlighted));
}

void OnIcon(KOVGENARTDATA* icon, UINT message, int x, int y) {
  if (message != WM_LBUTTONDOWN || g_dragged) return;
  g_dragged = ControllerOfIcon(icon->id);
  MOUSE_AttachShape(LAYMAN_GetShape(g_screen, icon->id), -x, -y);
  LAYMAN_Hide(g_screen, icon->id);
}

void EndDrag() {
  MOUSE_AttachShape(nullptr, 0, 0);
  g_dragged.reset();
}

ControllerSide SideAt(int x) {
  if (x < kMiddleColumnLeft) return kSideAway;
  return x > kMiddleColumnRight ? kSideHome : kSideNone;
}

void Drop(HWND window, POINT point) {
  if (!g_dragged) return;
  MapWindowPoints(window, GRAPH_gethwnd(), &point, 1);
  if (CONTROLLER_IsUsable(*g_dragged)) RequestSide(*g_dragged, SideAt(point.x));
  EndDrag();
  CONTSET_ShowSlots();
}

// Moving them with their own left and right

void Step(int controller, int columns) {
  const Column* from = std::ranges::find(kColumns, CONTROLLER_Side(controller), &Column::side);
  const ptrdiff_t to = from - kColumns + columns;
  if (to >= 0 && to < std::ssize(kColumns)) RequestSide(controller, kColumns[to].side);
}

void OnActions(int controller) {
  const uint32_t actions = USERINPUT_GetUserActions(controller);
  uint32_t& held = g_controllers[controller].held_direction;
  if (actions & held) return;
  held = actions & kLeft ? kLeft : actions & kRight;

  const bool busy = InAttractMode() || g_dragged || FE_InTransition() || GetCapture();
  if (held && !busy && CONTROLLER_IsUsable(controller)) Step(controller, held == kLeft ? -1 : 1);
}

void OnInput(int controller, int change) {
  if (change != kInputConnected && change != kInputDisconnected) return OnActions(controller);
  RequestSide(controller, kSideNone);
  CONTSET_ShowSlots();
}

void CONTSET_OnGlobalMsg(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kMsgPointerEntered:
    case kMsgPointerLeft: return Highlight(window, message == kMsgPointerEntered);
    // Not kMsgDragEnded, which never comes for an icon that is let go where it was taken.
    case WM_LBUTTONUP: return Drop(window, UnpackPoint(lparam));
    case kMsgInputChanged: return OnInput(LOWORD(wparam), HIWORD(wparam));
    case kMsgAttractChanged: return g_screen.Leave(kChoiceNext);
  }
}

// Leaving

void Leave(int choice) {
  if (!g_dragged) g_screen.Leave(choice);
}

void CONTSET_Exit(int choice) {
  EndDrag();
  if (choice == kChoiceNext) CONTROLLER_RefreshSlots();
  if (choice == kConfigureButton) SCREEN_PushHistory();
  if (choice != kChoiceBack) return;
  for (int controller = 0; controller < kLocalControllers; ++controller)
    RequestSide(controller,
                CONTROLLER_IsUsable(controller) ? g_controllers[controller].saved_side : kSideNone);
}

int ScreenBehind() {
  if (g_bInMatch) return SCREEN_AfterGame();
  if (GAMESETUP.mode == kModeMultiplayer) return kScreenDisconnected;
  if (GAMESETUP.oneonone) return kScreenOneOnOneSetup;
  return GAMESETUP.practice ? kScreenPracticeSetup : SCREEN_AfterGame();
}

int ScreenAhead() {
  switch (g_origin) {
    case kScreenHalftime:
    case kScreenPause: return g_origin;
    case kScreenPracticeSetup:
    case kScreenOneOnOneSetup: return kScreenShowcase;
    default: return kScreenStarters;
  }
}

int CONTSET_NextScreen(int choice) {
  if (choice == kConfigureButton) return kScreenControllerConfig;
  return choice == kChoiceBack ? ScreenBehind() : ScreenAhead();
}

// Entering

bool IsDetour(int screen) {
  return screen == kScreenControllerConfig || screen == kScreenUserLogin ||
         screen == kScreenStarters;
}

// Other games keep the sides of the one before.
bool GameStartsAfresh() {
  const int origin = SCREEN_AfterGame();
  return origin == kScreenGameSetup || origin == kScreenPlayoffTree || origin == kScreenSchedule ||
         origin == kScreenPracticeSetup;
}

void PrepareSlots(bool fresh, bool save_sides) {
  if (fresh) GAMEOPT_SetControllers(kControllerToNoSide, kAllControllers);
  if (fresh || GAMESETUP.mode == kModeOneOnOne)
    GAMEOPT_SetControllers(kControllerToNoPosition, kAllControllers);

  for (int controller = 0; controller < kLocalControllers; ++controller) {
    if (fresh) USERINPUT_SetOption(controller, kInputSkillLevel, kAsGameSetting);
    if (!CONTROLLER_IsUsable(controller)) RequestSide(controller, kSideNone);
    if (save_sides) g_controllers[controller].saved_side = CONTROLLER_Side(controller);
    g_controllers[controller].held_direction = 0;
  }
}

void LoadMatchTeams() {
  if (g_bInMatch || MP_IsActive()) return;
  const ScopedLock lock(FELOCK);
  se_load_match_teams(MATCHSETUP.exhibhome, MATCHSETUP.exhibaway);
}

void PlaceFirstController(const SETEAM& home, const SETEAM& away) {
  const bool league = GAMEMODE_IsLeague();
  if (!league && InAttractMode()) return;
  const ControllerSide side = league && away.ISHUMAN && !home.ISHUMAN ? kSideAway : kSideHome;
  for (int controller = 0; controller < kLocalControllers; ++controller)
    if (CONTROLLER_IsUsable(controller)) return RequestSide(controller, side);
}

SETEAM ReadTeam(int16_t number) {
  const ScopedLock lock(FELOCK);
  SETEAM team{};
  se_teams_seek(number);
  se_teams_relate_location();
  se_teams_read(&team, 1);
  return team;
}

void CreatePortrait(Object object, const SETEAM& team, int player_id) {
  SEPLAYER player{};
  {
    const ScopedLock lock(FELOCK);
    se_playr_seek(player_id);
    se_playr_read(&player, 1);
  }
  LAYMAN_CreatePortrait(g_screen, object, nullptr, &team, &player, nullptr);
}

void CreateOpponents(const SETEAM& home, const SETEAM& away) {
  if (IsPractice()) return CreatePortrait(kHomePortrait, home, MATCHSETUP.practiceplayer);
  if (GAMESETUP.mode == kModeOneOnOne) {
    CreatePortrait(kHomePortrait, home, GAMESETUP.oneononeplr2);
    CreatePortrait(kAwayPortrait, away, GAMESETUP.oneononeplr1);
  } else {
    LAYMAN_CreateLogo(g_screen, kAwayLogo, nullptr, &away, nullptr);
    LAYMAN_CreateLogo(g_screen, kHomeLogo, nullptr, &home, nullptr);
  }
  LAYMAN_CreateGenericArt(g_screen, kVersus, 0, nullptr);
}

void CreateRow(int controller) {
  for (const Column& column : kColumns)
    if (column.side != kSideAway || !IsPractice())
      LAYMAN_CreateGenericArt(g_screen, column.icons[controller], 0, OnIcon);
  const Captions& captions = kCaptions[controller];
  if (!IsPractice()) LAYMAN_CreateText(g_screen, captions.user, "", sizeof SEUSER::USERNAME);
  g_screen.CreateTexts({captions.number, captions.missing});
}

void Build(const SETEAM& home, const SETEAM& away) {
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  CreateOpponents(home, away);
  LAYMAN_CreateText(g_screen, kAwayHeading, IsPractice() ? "" : nullptr);
  g_screen.CreateTexts({kMiddleHeading, kHomeHeading, kHint});
  g_screen.CreateButtons({kConfigureButton}, Clicked<Leave>);
  for (int controller = 0; controller < kLocalControllers; ++controller) CreateRow(controller);
  g_screen.AddToolbar(Leave);
  TOOLBAR_Command(kToolbarDisable, kToolbarMenuBits);
}

void CONTSET_EnterDone() {
  for (int controller = 0; controller < kLocalControllers; ++controller)
    g_controllers[controller].announced_side = CONTROLLER_Side(controller);
  CONTSET_ShowSlots();  // a gamepad may have come or gone on the way in
  if (InAttractMode()) LAYMAN_DisableParentFrame();
}

}  // namespace

void CONTSET_Enter() {
  const bool returning = IsDetour(SCREEN_GetPrevious());
  if (returning)
    SCREEN_PopHistory();
  else
    USERINPUT_LoadDeviceConfig(kAllUsers, /*defaults=*/false);
  g_origin = SCREEN_GetPrevious();
  if (g_screen.IsBuilt()) {
    CONTSET_ShowSlots();
    return g_screen.Resume();
  }

  const bool fresh = !returning && GameStartsAfresh();
  const SETEAM home = ReadTeam(MATCHSETUP.exhibhome);
  const SETEAM away = ReadTeam(MATCHSETUP.exhibaway);
  PrepareSlots(fresh, /*save_sides=*/!returning || g_origin == kScreenStarters);
  if (fresh) PlaceFirstController(home, away);
  if (fresh || (!returning && GAMESETUP.mode == kModeOneOnOne)) LoadMatchTeams();

  Build(home, away);
  CONTSET_ShowSlots();
  g_screen.Show();
}
