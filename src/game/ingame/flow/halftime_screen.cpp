// Half time over a suspended match: the menus of the break, the way back to the second half and
// the way out of the match.
#include "game/audio/music.h"
#include "game/base/screen.h"
#include "game/frontend/layout/popup.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen_switch.h"
#include "game/ingame/flow/in_game_menus.h"
#include "game/ingame/flow/ready_popup.h"
#include "game/ingame/ingame_screens.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "game/state/messages.h"
#include "layouts/halftime.h"

namespace {

using namespace layouts::halftime;

// The ways out that are not a button's of the layout.
constexpr int kChoiceKeyPlayers = 0;  // the toolbar's back
constexpr int kChoiceContinue = 1;
constexpr int kChoiceQuit = 8;

// A screen that the break offered once, and that has no way back to the match.
constexpr int kLockerRoomScreen = 44;

// The buttons that lead to a screen of their own, which shows them only once that screen is there.
constexpr InGameExit kExits[] = {
    {kKeyPlayersButton, kScreenKeyPlayers},
    {kReplayButton, kScreenReplay},
    {kSaveButton, kScreenSave},
    {kControllersButton, kScreenControllerSetup},
    {kSubstitutionsButton, kScreenSubstitutions},
    {kCameraButton, kScreenCameraControl},
};

int NextScreen(int choice);
void OnMessage(HWND, UINT message, WPARAM, LPARAM lparam);

Screen g_screen({.name = "halftime", .on_message = OnMessage, .next_screen = NextScreen});

void OnButton(int object) {
  switch (object) {
    case kOptionsButton: return SCREEN_Set(kScreenOptions);
    case kRulesButton: return SCREEN_Set(kScreenRules);
    case kQuitButton:
      // A network game is left through its lost state, which both machines then see.
      if (GAMESETUP.mode == kModeMultiplayer) return INGAME_AskDisconnect(g_screen);
      return g_screen.AskAndLeave("TXT_ARE_YOU_SURE_YOU", "TXT_WANT_TO_QUIT?", kChoiceQuit,
                                  kWipeOutToBottom);
    default: return g_screen.Leave(object, kWipeOutToLeft);
  }
}

void OnToolbar(int button) {
  if (button == kToolbarNext) {
    if (!INGAME_SendReady(g_screen)) g_screen.Leave(kChoiceContinue, kWipeOutToLeft);
    return;
  }
  g_screen.Leave(kChoiceKeyPlayers, kWipeOutToBottom);
}

void OnMenu(int screen) { INGAME_LeaveForMenu(g_screen, screen); }

void OnPopupClosed(int result) { INGAME_AfterReadyPopup(g_screen, result, kChoiceContinue); }

// The lost game's notice comes again every half second while it stays lost: an open pop-up goes
// first.
void OnMessage(HWND, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kMsgConnectionLost) {
    if (READYPOPUP_IsOpen()) return READYPOPUP_Close(0);
    if (!SCREEN_IsAsking()) g_screen.Leave(kChoiceQuit, kWipeOutToLeft);
    return;
  }
  READYPOPUP_OnMessage(message, wparam, lparam);
}

int NextScreen(int choice) {
  if (choice == kChoiceKeyPlayers) return kScreenKeyPlayers;
  switch (choice) {
    case kChoiceContinue: return kScreenResumeMatch;
    case kChoiceQuit: return INGAME_Quit();
    case kReplayButton: INGAME_FadeMusicOut(); return kScreenReplay;
    case kChoiceMenu: return INGAME_MenuTarget();
    default: return INGAME_ExitScreen(kExits, choice);
  }
}

}  // namespace

void HALFTIME_Enter() {
  if (SCREEN_GetPrevious() == kLockerRoomScreen) SCREEN_PopHistory();
  if (SCREEN_GetPrevious() == kScreenReplay) Music_PlaySong(nullptr);
  if (g_screen.IsBuilt()) return g_screen.Resume();
  g_screen.Load();
  LAYMAN_CreateBanner(g_screen, kTitle);
  g_screen.CreateTexts({kPlayHeading, kSetupHeading});
  INGAME_CreateExits(g_screen, kExits, Clicked<OnButton>);
  g_screen.CreateButtons({kLockerRoomButton, kOptionsButton, kRulesButton, kQuitButton},
                         Clicked<OnButton>);
  // The locker room is a screen that the match has no way back from.
  g_screen.SetEnabled({kLockerRoomButton}, false);
  LAYMAN_CreateLogo(g_screen, kHomeLogo, nullptr, &MATCHSETUP.home_team, nullptr);
  LAYMAN_CreateLogo(g_screen, kAwayLogo, nullptr, &MATCHSETUP.away_team, nullptr);
  g_screen.AddToolbar(OnToolbar, OnMenu);
  if (!SCREEN_GetEntry(kScreenKeyPlayers)) TOOLBAR_Command(kToolbarDisable, kToolbarBackBit);
  if (GAMESETUP.mode == kModeMultiplayer) g_screen.SetEnabled({kSaveButton}, false);
  READYPOPUP_SetClosed(OnPopupClosed);
  INGAME_ResetReady();
  g_screen.Show(kWipeInFromRight);
}
