#include "game/screens/setup/controllers/controller_config.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <optional>
#include <span>
#include <utility>

#include "game/audio/sound_manager.h"
#include "game/base/format.h"
#include "game/base/text_table.h"
#include "game/frontend/colours.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/screen/selector.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen_switch.h"
#include "game/screens/setup/controllers/local_controllers.h"
#include "game/settings/game_options.h"
#include "layouts/contcfg.h"
#include "vaun/core/diagnostics/print.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/display/main_window.h"
#include "vaun/input/scan_codes.h"

namespace {

using namespace layouts::contcfg;

// The buttons that choose a controller: its icon, and the radio button before it.
struct ControllerButtons {
  Object icon, radio;
};

constexpr ControllerButtons kControllerButtons[kLocalControllers] = {
    {kController1Icon, kController1Radio},
    {kController2Icon, kController2Radio},
    {kController3Icon, kController3Radio},
    {kController4Icon, kController4Radio}};

// The labels' texts are the layout's.
struct Row {
  Object label;
  Object value;
};

// By InputAction.
constexpr Row kActionRows[kActionCount] = {
    // general
    {kUpLabel, kUp},
    {kDownLabel, kDown},
    {kLeftLabel, kLeft},
    {kRightLabel, kRight},
    {kTurboLabel, kTurbo},
    {kPlayCallingLabel, kPlayCalling},
    {kDirectPassLabel, kDirectPass},
    {kPauseLabel, kPause},
    // offence
    {kShootLabel, kShoot},
    {kPassLabel, kPass},
    {kPivotLabel, kPivot},
    {kDunkLabel, kDunk},
    {kDriveLabel, kDrive},
    {kCrossoverLabel, kCrossover},
    // defence
    {kStealLabel, kSteal},
    {kJumpLabel, kJump},
    {kSwitchLabel, kSwitch},
    {kHandCheckLabel, kHandCheck},
    {kLastManBackLabel, kLastManBack},
    {kFaceUpLabel, kFaceUp}};

constexpr const char* kShotControlNames[] = {"TXT_CPU", "TXT_USER"};
constexpr const char* kMovementNames[] = {"GLOBALTXT_ABSOLUTE_ABBR",
                                          "GLOBALTXT_SCREEN_RELATIVE_ABBR"};
constexpr const char* kSkillNames[] = {"GLOBALTXT_ROOKIE", "GLOBALTXT_STARTER", "GLOBALTXT_ALLSTAR",
                                       "GLOBALTXT_SUPERSTAR"};
constexpr const char* kSwitchNames[] = {"GLOBALTXT_OFFSTR", "GLOBALTXT_ONSTR"};

// By court position, from -1.
constexpr const char* kPositionNames[] = {
    "GLOBALTXT_OFF",           "GLOBALTXT_CENTER",         "GLOBALTXT_POWER_FORWARD",
    "GLOBALTXT_SMALL_FORWARD", "GLOBALTXT_SHOOTING_GUARD", "GLOBALTXT_POINT_GUARD"};

struct OptionRow : Row {
  USERINPUTOPTION option;
  std::span<const char* const> names;
  const uint8_t* game_setting = nullptr;  // where the player may leave the choice to the game
};

constexpr OptionRow kOptionRows[] = {
    {{kShotControlLabel, kShotControl},
     kInputShotControl,
     kShotControlNames,
     &GAMESETUP.shotcontrol},
    {{kMovementLabel, kMovement}, kInputMovement, kMovementNames},
    {{kSkillLabel, kSkill}, kInputSkillLevel, kSkillNames, &GAMESETUP.skill},
    {{kAnalogModeLabel, kAnalogMode}, kInputAnalogMode, kSwitchNames}};

constexpr int kValueLength = 50;
constexpr int kButtonPitch = 72;

constexpr uint32_t kWaitingColour = 0xFF00AA00;
constexpr uint32_t kPressedColour = 0xFFAA0000;
constexpr uint32_t kUnusedColour = 0xFF505050;
constexpr uint32_t kUnusedLabelColour = 0xFFAAAAAA;

// Posted, since the screen sees a key's message before the input service has noted the key.
constexpr UINT kMsgShowPressed = 1622;

std::atomic<int> g_controller;
std::optional<int> g_waiting;  // the action that the next key or button is for
std::atomic<bool> g_changed;
std::atomic<int> g_origin;
int g_savedPositions[kLocalControllers];
uint32_t g_heldButtons[kLocalControllers];

void CONTCFG_OnGlobalMsg(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
void CONTCFG_Exit(int choice);

Screen g_screen({.name = "contcfg",
                 .texts = "contset",
                 .on_message = CONTCFG_OnGlobalMsg,
                 .on_exit = CONTCFG_Exit,
                 .next_screen = [](int) { return g_origin.load(); }});

bool IsShootout() { return GAMESETUP.mode == kModeThreePoint; }

bool PlaysFiveOnFive() {
  if (GAMESETUP.mode == kModeMultiplayer) return !GAMESETUP.mpgamemodekey;
  return !IsShootout() && GAMESETUP.mode != kModePractice && GAMESETUP.mode != kModeOneOnOne;
}

bool HasJoystick(int controller) {
  return CONTROLLER_DeviceClass(controller) == DeviceClass::kJoystick;
}

// The court position

int PositionOf(int controller) {
  return GAMEOPT_Get(kOptionControllerPosition, CONTROLLER_SlotIndex(controller));
}

void SetPosition(int controller, int position) {
  GAMEOPT_Set(kOptionControllerPosition, position, CONTROLLER_SlotIndex(controller));
}

void ChoosePosition(int entry) {
  SetPosition(g_controller, entry - 1);
  g_changed = true;
}

uint32_t PositionsOfTeamMates() {
  const ControllerSide side = CONTROLLER_Side(g_controller);
  if (side == kSideNone) return 0;
  uint32_t entries = 0;
  for (int entry = 1; entry < std::ssize(kPositionNames); ++entry)
    if (GAMEOPT_PositionTakenByOther(entry - 1, side == kSideHome,
                                     CONTROLLER_SlotIndex(g_controller)))
      entries |= 1u << entry;
  return entries;
}

Selector Position() {
  return {kPosition,      kPositionList,         kPositionNames, PositionOf(g_controller) + 1,
          ChoosePosition, PositionsOfTeamMates()};
}

// Showing the controller

// A settings file may hold any number.
int NameIndex(const OptionRow& row, int value) {
  return value >= 0 && value < std::ssize(row.names) ? value
                                                     : static_cast<int>(row.names.size()) - 1;
}

bool FollowsGame(const OptionRow& row, int value) { return row.game_setting && value < 0; }

void ShowOption(const OptionRow& row) {
  const int value = USERINPUT_GetOption(g_controller, row.option);
  const bool follows_game = FollowsGame(row, value);
  const char* name = TEXT_Get(row.names[NameIndex(row, follows_game ? *row.game_setting : value)]);
  char text[kValueLength];
  if (follows_game) name = TEXT_Format(text, "%s (%s)", TEXT_Get("TXT_DEFAULT"), name);
  LAYMAN_SetText(g_screen, row.value, name);

  const bool fits_game = !IsShootout() || row.option == kInputSkillLevel;
  const bool fits_device = row.option != kInputAnalogMode || HasJoystick(g_controller);
  g_screen.SetVisible({row.label, row.value}, fits_game && fits_device);
}

void CONTCFG_Refresh() {
  const int controller = g_controller;
  for (const int button :
       {kControllerButtons[controller].icon, kControllerButtons[controller].radio})
    LAYMAN_SetButtonState(g_screen, button, true);
  LAYMAN_SetText(g_screen, kUser, CONTROLLER_UserName(controller));
  g_screen.SetEnabled({kLogInButton},
                      PlaysFiveOnFive() && CONTROLLER_Side(controller) != kSideNone);
  Position().Show(g_screen);
  for (const OptionRow& row : kOptionRows) ShowOption(row);
  for (int action = 0; action < kActionCount; ++action)
    LAYMAN_SetText(g_screen, kActionRows[action].value, USERINPUT_BindingName(controller, action));
}

bool IsUnused(int action) {
  return IsShootout() && action != kActionShoot && action != kActionPass;
}

uint32_t RestingColour(int action) {
  return IsUnused(action) ? kUnusedColour : COLOURCACHE.blue2000;
}

void ColourValue(int action, uint32_t colour) {
  LAYMAN_SetColour(g_screen, kActionRows[action].value, kTextInk, colour);
}

void CONTCFG_ShowPressed() {
  if (g_waiting || POPUP_IsOpen()) return;
  const uint32_t pressed = USERINPUT_GetUserActions(g_controller);
  for (int action = 0; action < kActionCount; ++action)
    ColourValue(action, pressed >> action & 1 ? kPressedColour : RestingColour(action));
}

// Binding an action

void StartWaiting(int action) {
  const bool bound_to_stick = action <= kActionRight && HasJoystick(g_controller);
  if (g_waiting || bound_to_stick) return;
  g_waiting = action;
  ColourValue(action, kWaitingColour);
  TOOLBAR_Command(kToolbarDisable, kToolbarWindowBit);
}

void StopWaiting() {
  if (!g_waiting) return;
  ColourValue(*g_waiting, RestingColour(*g_waiting));
  g_waiting.reset();
  TOOLBAR_Command(kToolbarEnable, kToolbarWindowBit);
}

void Bind(int device_kind, uint32_t code) {
  USERINPUT_SetBinding(g_controller, *g_waiting, MakeBinding(device_kind, code));
  g_changed = true;
  StopWaiting();
  CONTCFG_Refresh();
  Sound_PlayFrontEndEffect(Sound::kClick);
}

bool IsReserved(int key) {
  return key <= kScanEscape || (key >= kScanF1 && key <= kScanF10) || key == kScanF11 ||
         key == kScanF12 || key == kScanLeftWindows || key == kScanRightWindows;
}

void OnKeyUp(int key) {
  if (!g_waiting) return;
  if (IsReserved(key)) return StopWaiting();
  Bind(kDeviceKeyboard, key);
}

uint32_t ButtonsOf(const INPUTDEVICE& joystick) {
  const ScopedLock lock(USERINPUT_Lock());
  return joystick.buttons;
}

// The polling thread has long overwritten the record's own previous buttons.
void OnJoystick(int controller, const INPUTDEVICE& joystick) {
  const uint32_t buttons = ButtonsOf(joystick);
  const bool was_at_rest = std::exchange(g_heldButtons[controller], buttons) == 0;
  if (!g_waiting || !was_at_rest || !buttons) return;
  const uint32_t first_button = 1u << std::countr_zero(buttons);
  if (controller == g_controller && HasJoystick(controller) && first_button < kStickUp)
    Bind(kDeviceJoystick + controller, first_button);
}

void CONTCFG_OnGlobalMsg(HWND, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kMsgOptionChanged: return CONTCFG_Refresh();
    case kMsgShowPressed: return CONTCFG_ShowPressed();
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: break;
    case WM_KEYUP:
    case WM_SYSKEYUP: OnKeyUp(KeyScanCode(lparam)); break;
    case kMsgInputChanged:
      if (HIWORD(wparam) != kInputKeyboard)
        OnJoystick(LOWORD(wparam), *reinterpret_cast<const INPUTDEVICE*>(lparam));
      break;
    default: return;
  }
  PostMessageA(GRAPH_gethwnd(), kMsgShowPressed, 0, 0);
}

// Clicks

void StepOption(const OptionRow& row) {
  const int value = USERINPUT_GetOption(g_controller, row.option);
  int next = FollowsGame(row, value) ? 0 : NameIndex(row, value) + 1;
  if (next == std::ssize(row.names)) next = row.game_setting ? kAsGameSetting : 0;
  USERINPUT_SetOption(g_controller, row.option, next);
  g_changed = true;
  ShowOption(row);
}

void CONTCFG_OnValueMSG(KOVTEXTCONTROL* value, int code) {
  if (code != WM_LBUTTONUP) return;
  for (const OptionRow& row : kOptionRows)
    if (row.value == value->id) StepOption(row);
  for (int action = 0; action < kActionCount; ++action)
    if (kActionRows[action].value == value->id) StartWaiting(action);
}

void CONTCFG_OnPositionMSG(KOVMLTIBUTDATA*, int code) {
  if (code == kMsgMiddleClicked) StopWaiting();
  Position().Handle(g_screen, code);
}

void SelectController(int button) {
  StopWaiting();
  const auto chooses = [button](const ControllerButtons& buttons) {
    return buttons.icon == button || buttons.radio == button;
  };
  g_controller = static_cast<int>(std::ranges::find_if(kControllerButtons, chooses) -
                                  std::begin(kControllerButtons));
  CONTCFG_Refresh();
}

void RestoreDefaults(int) {
  StopWaiting();
  USERINPUT_LoadDeviceConfig(g_controller, /*defaults=*/true);
  g_changed = true;
  CONTCFG_Refresh();
}

void OpenLogIn(int) {
  if (SCREEN_IsChanging()) return;  // the last detour is still in the history
  StopWaiting();
  VOCT_SetGlobalMsgCallback(nullptr);
  SCREEN_PushHistory();
  SCREEN_Set(kScreenUserLogin);
}

// Leaving

void CONTCFG_OnToolBarMSG(int choice) {
  if (choice == kChoiceNext || !g_changed) return g_screen.Leave(choice, kWipeOutToTop);
  g_screen.AskAndLeave("GLOBALTXT_CANCEL_CHANGES1", "GLOBALTXT_CANCEL_CHANGES2", choice,
                       kWipeOutToTop);
}

// All are given up first, or a team-mate's new position could block an old one.
void RestorePositions() {
  for (int controller = 0; controller < kLocalControllers; ++controller)
    GAMEOPT_SetControllers(kControllerToNoPosition, CONTROLLER_SlotIndex(controller));
  for (int controller = 0; controller < kLocalControllers; ++controller)
    SetPosition(controller, g_savedPositions[controller]);
}

void CONTCFG_Exit(int choice) {
  if (choice == kChoiceBack) {
    USERINPUT_LoadDeviceConfig(kAllUsers, /*defaults=*/false);
    RestorePositions();
  } else if (!USERINPUT_SaveDeviceConfig(kAllUsers)) {
    DEBUG_printf("Could not save the controller configuration!\n");
  }
}

// Entering

// The first that is on a side, or else the first that is there.
int FirstController() {
  for (const bool must_play : {true, false})
    for (int controller = 0; controller < kLocalControllers; ++controller)
      if (CONTROLLER_IsUsable(controller) &&
          (!must_play || CONTROLLER_Side(controller) != kSideNone))
        return controller;
  return 0;
}

// Those that are there close ranks to the left.
void CreateControllerButtons() {
  const std::span<laymanobj> objects = static_cast<lminst*>(g_screen)->objects;
  int gap = 0;
  for (int controller = 0; controller < kLocalControllers; ++controller) {
    if (!CONTROLLER_IsUsable(controller)) {
      gap += kButtonPitch;
      continue;
    }
    const ControllerButtons& buttons = kControllerButtons[controller];
    auto& art = objects[buttons.icon].attributes_as<ButtonAttributes>();
    art.up.first_frame = CONTROLLER_IconShape(controller);
    art.down.first_frame = art.highlight.first_frame =
        CONTROLLER_IconShape(controller, /*highlighted=*/true);
    for (const int button : {buttons.icon, buttons.radio}) {
      objects[button].x -= gap;
      g_screen.CreateButtons({button}, Clicked<SelectController>);
    }
  }
}

void CreateRow(const Row& row) {
  g_screen.CreateTexts({row.label});
  LAYMAN_CreateText(g_screen, row.value, "", kValueLength, nullptr, CONTCFG_OnValueMSG);
}

void CreateRows() {
  for (const Row& row : kOptionRows) CreateRow(row);
  for (int action = 0; action < kActionCount; ++action) {
    CreateRow(kActionRows[action]);
    if (!IsUnused(action)) continue;
    LAYMAN_SetColour(g_screen, kActionRows[action].label, kTextInk, kUnusedLabelColour);
    ColourValue(action, kUnusedColour);
  }
  if (IsShootout())
    LAYMAN_SetText(g_screen, kActionRows[kActionPass].label, TEXT_Get("TXT_GRABBALL"));
}

void Build() {
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  CreateControllerButtons();
  CreateRows();
  g_screen.CreateTexts(
      {kOptionsHeading, kGeneralHeading, kOffenceHeading, kDefenceHeading, kUserLabel, kHint});
  LAYMAN_CreateText(g_screen, kUser, "", sizeof SEUSER::USERNAME);
  if (PlaysFiveOnFive()) {
    g_screen.CreateTexts({kPositionLabel});
    Position().Create(g_screen, CONTCFG_OnPositionMSG);
  }
  g_screen.CreateButtons({kDefaultsButton}, Clicked<RestoreDefaults>);
  g_screen.CreateButtons({kLogInButton}, Clicked<OpenLogIn>);
  g_screen.AddToolbar(CONTCFG_OnToolBarMSG);
  TOOLBAR_Command(kToolbarDisable, kToolbarMenuBits);
}

}  // namespace

void CONTCFG_Enter() {
  if (SCREEN_GetPrevious() == kScreenUserLogin) SCREEN_PopHistory();
  g_origin = SCREEN_GetPrevious();
  g_changed = false;
  if (g_screen.IsBuilt()) {
    CONTCFG_Refresh();
    return g_screen.Resume();
  }

  g_waiting.reset();
  g_controller = FirstController();
  for (int controller = 0; controller < kLocalControllers; ++controller) {
    g_savedPositions[controller] = PositionOf(controller);
    g_heldButtons[controller] = 0;
  }
  Build();
  CONTCFG_Refresh();
  g_screen.Show(kWipeInFromTop);
}

int CONTCFG_SelectedController() { return g_controller; }
