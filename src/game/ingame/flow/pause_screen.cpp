// The pause menu over a suspended match: back to the match, the menus that play and set-up offer
// while it stands still, and the ways out of it.
#include <vector>

#include "game/animation/replay/replay.h"
#include "game/audio/music.h"
#include "game/base/format.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/screen/skeleton.h"
#include "game/frontend/screen_switch.h"
#include "game/ingame/flow/in_game_menus.h"
#include "game/ingame/flow/ready_popup.h"
#include "game/ingame/ingame_screens.h"
#include "game/ingame/overlay/overlay_percents.h"
#include "game/match/simulation.h"
#include "game/net/session.h"
#include "game/net/window_messages.h"
#include "game/settings/game_options.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/match_setup.h"
#include "game/state/messages.h"
#include "game/state/replay.h"
#include "game/state/team_record.h"
#include "layouts/pause.h"
#include "layouts/pause1o1.h"
#include "layouts/pause3pt.h"
#include "layouts/pauseptc.h"
#include "vaun/core/diagnostics/error.h"

namespace {

using namespace layouts::pause;
namespace shootout = layouts::pause3pt;

// The one-on-one and practice menus share the buttons of the match's.
static_assert(+layouts::pause1o1::kTitle == +kTitle &&
              +layouts::pause1o1::kPlayHeading == +kPlayHeading &&
              +layouts::pause1o1::kSetupHeading == +kSetupHeading &&
              +layouts::pause1o1::kReplayButton == +kReplayButton &&
              +layouts::pause1o1::kCameraButton == +kCameraButton &&
              +layouts::pause1o1::kControllersButton == +kControllersButton &&
              +layouts::pause1o1::kOptionsButton == +kOptionsButton &&
              +layouts::pause1o1::kRulesButton == +kRulesButton &&
              +layouts::pause1o1::kDetailsButton == +kDetailsButton);
static_assert(+layouts::pauseptc::kTitle == +kTitle &&
              +layouts::pauseptc::kPlayHeading == +kPlayHeading &&
              +layouts::pauseptc::kSetupHeading == +kSetupHeading &&
              +layouts::pauseptc::kReplayButton == +kReplayButton &&
              +layouts::pauseptc::kCameraButton == +kCameraButton &&
              +layouts::pauseptc::kControllersButton == +kControllersButton &&
              +layouts::pauseptc::kOptionsButton == +kOptionsButton &&
              +layouts::pauseptc::kDetailsButton == +kDetailsButton);

enum PauseKind { kPauseMatch, kPauseShootout, kPauseOneOnOne, kPausePractice };
constexpr const char* kLayouts[] = {"pause", "pause3pt", "pause1o1", "pauseptc"};

// The ways out that are no button's: a screen of the toolbar's menus, in g_target, and back to the
// match.
constexpr int kChoiceMenu = 1000;
constexpr int kChoiceContinue = 1001;

constexpr int kTimeoutTextSize = 80;

// The buttons that leave the menu for a screen of their own, made once that screen is there.
constexpr InGameExit kExits[] = {{kControllersButton, kScreenControllerSetup},
                                 {kCameraButton, kScreenCameraControl},
                                 {kReplayButton, kScreenReplay},
                                 {kSubstitutionsButton, kScreenSubstitutions}};

PauseKind g_kind = kPauseMatch;
std::atomic<int> g_target = 0;
char g_timeoutTexts[2][kTimeoutTextSize];

// The layouts make no other buttons, and the toolbar lets no other through.
void FellThrough() { ERROR_abort("switch statement fell through\n"); }

PauseKind ChooseKind() {
  if (GAMESETUP.practice) return kPausePractice;
  if (GAMESETUP.threepoint) return kPauseShootout;
  if (GAMESETUP.oneonone) return kPauseOneOnOne;
  return kPauseMatch;
}

WipeType LeavingWipe() { return GAMESETUP.fastpause ? kWipeCut : kWipeOutToBottom; }

int NextScreen(int choice);
void OnMessage(HWND, UINT message, WPARAM, LPARAM lparam);

Screen g_screen({.name = "pause", .on_message = OnMessage, .next_screen = NextScreen});

// Each side's time-outs left, and who may call one now: the match's substitution window is open,
// to both sides (an owner code above 5 is a player's) or to one of them (0 home, 5 away), and a
// controller on that side is this machine's. The substitutions wait for the same window.
void UpdateTimeoutButtons() {
  if (g_kind != kPauseMatch) return;
  for (int side = 0; side < 2; ++side) {
    const int object = side ? kAwayTimeoutButton : kHomeTimeoutButton;
    TEXT_Format(g_timeoutTexts[side],
                TEXT_Get(side ? "TXT_BUT_AWAYTIMEOUT" : "TXT_BUT_HOMETIMEOUT"),
                TEAMRECS[side].timeouts);
    LAYMAN_SetText(g_screen, object, g_timeoutTexts[side]);
  }
  const int owner = SUBS_OpenWindow();
  if (SCREEN_GetEntry(kScreenSubstitutions))
    g_screen.SetEnabled({kSubstitutionsButton}, owner != -1);
  g_screen.SetEnabled({kAwayTimeoutButton},
                      owner > 0 && CONTSET_CountSide(/*home=*/false, /*all_slots=*/false) > 0);
  g_screen.SetEnabled({kHomeTimeoutButton}, owner >= 0 && owner != 5 &&
                                                CONTSET_CountSide(/*home=*/true,
                                                                  /*all_slots=*/false) > 0);
}

void OpenOverlay(int screen) {
  if (SCREEN_GetCurrent() == kScreenPause) SCREEN_Set(screen);
}

void OnButton(int object) {
  switch (g_kind) {
    case kPauseShootout:
      switch (object) {
        case shootout::kConfigButton: return g_screen.Leave(object, kWipeOutToLeft);
        case shootout::kDetailsButton: return OpenOverlay(kScreenDetails);
        case shootout::kOptionsButton: return OpenOverlay(kScreenOptions);
        default: return FellThrough();
      }
    default:
      switch (object) {
        case kDetailsButton: return OpenOverlay(kScreenDetails);
        case kOptionsButton: return OpenOverlay(kScreenOptions);
        case kRulesButton: return OpenOverlay(kScreenRules);
        case kCameraButton:
        case kControllersButton:
        case kReplayButton:
        case kSubstitutionsButton: return g_screen.Leave(object, kWipeOutToLeft);
        case kAwayTimeoutButton: return MP_CallTimeout(1);
        case kHomeTimeoutButton: return MP_CallTimeout(0);
        default: return FellThrough();
      }
  }
}

// Continue: the match goes on, in a network game once both machines are ready.
void OnToolbar(int button) {
  if (button != kToolbarNext) return FellThrough();
  if (!INGAME_SendReady(g_screen)) g_screen.Leave(kChoiceContinue, LeavingWipe());
}

void OnMenu(int screen) {
  if (MP_IsDisconnected() || !g_screen.IsBuilt() || screen == SCREEN_GetCurrent()) return;
  if (screen == kScreenGameSetup && GAMESETUP.mode == kModeMultiplayer)
    return INGAME_AskDisconnect(g_screen);
  g_target = screen;
  g_screen.Leave(kChoiceMenu, LeavingWipe());
}

void OnPopupClosed(int result) {
  if (result == 1) return g_screen.Leave(kChoiceContinue, kWipeCut);
  LAYMAN_EnableLayout(g_screen);
}

void OnMessage(HWND, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kMsgTimeoutCalled) return UpdateTimeoutButtons();
  if (message == kMsgConnectionLost) {
    if (READYPOPUP_IsOpen()) READYPOPUP_Close(0);
    if (SCREEN_IsAsking() || g_kind == kPausePractice) return;
    g_target = kScreenGameSetup;
    return g_screen.Leave(kChoiceMenu, LeavingWipe());
  }
  READYPOPUP_OnMessage(message, wparam, lparam);
}

// Out of the match, to a screen after it.
int EndMatch(int next_value, int screen) {
  INGAME_EndMatch(next_value);
  if (screen != kScreenGameSetup) SCREEN_SetPendingNext(screen);
  return kScreenResumeMatch;
}

int ToGameSetup() {
  if (GAMESETUP.attractstate) return kScreenResumeMatch;
  if (GAMESETUP.mode == kModeMultiplayer) {
    INGAME_EndMatch(0);
    INGAME_LeaveNetworkGame();
    return kScreenDisconnected;
  }
  return EndMatch(0, kScreenGameSetup);
}

int MenuTarget(int target) {
  switch (g_kind) {
    case kPauseMatch:
      if (target == kScreenGameSetup) return ToGameSetup();
      if (target != kScreenResumeMatch) return target;
      if (!GAMESETUP.attractstate) INGAME_EndMatch(1);
      return kScreenResumeMatch;
    case kPauseShootout:
      if (target == kScreenGameSetup)
        return GAMESETUP.attractstate ? kScreenResumeMatch : EndMatch(0, kScreenGameSetup);
      if (target == kScreenThreePointSetup) return EndMatch(0, kScreenThreePointSetup);
      if (target == kScreenThreePointRound)
        return GAMESETUP.attractstate ? kScreenResumeMatch : EndMatch(1, kScreenGameIntro);
      return target;
    case kPauseOneOnOne:
      if (target == kScreenGameSetup) return ToGameSetup();
      if (target == kScreenResumeMatch) {
        GAMESETUP.quit = -1;
        INGAME_EndMatch(1);
        return kScreenResumeMatch;
      }
      if (target == kScreenOneOnOneSetup) return EndMatch(0, kScreenOneOnOneSetup);
      return target;
    case kPausePractice:
      if (target == kScreenGameSetup) return EndMatch(0, kScreenGameSetup);
      if (target == kScreenPracticeSetup) return EndMatch(0, kScreenPracticeSetup);
      return target;
  }
  FellThrough();
  return kScreenResumeMatch;
}

int NextScreen(int choice) {
  if (choice == kChoiceContinue) {
    OVERLAY_CachePercents();
    return kScreenResumeMatch;
  }
  if (choice == kChoiceMenu) return MenuTarget(g_target);
  if (g_kind == kPauseShootout) return kScreenControllerConfig;
  if (choice == kReplayButton) INGAME_FadeMusicOut();
  return INGAME_ExitScreen(kExits, choice);
}

void CreateControls() {
  if (g_kind == kPauseShootout) {
    LAYMAN_CreateBanner(g_screen, shootout::kTitle);
    g_screen.CreateButtons({shootout::kDetailsButton, shootout::kOptionsButton}, Clicked<OnButton>);
    LAYMAN_CreateButton(g_screen, shootout::kConfigButton, TEXT_Get("TXT_CONFIG"), nullptr,
                        Clicked<OnButton>);
    if (CONTSET_CountSide(/*home=*/true, /*all_slots=*/false) == 0 &&
        CONTSET_CountSide(/*home=*/false, /*all_slots=*/true) == 0)
      g_screen.SetEnabled({shootout::kConfigButton}, false);
    return;
  }
  LAYMAN_CreateBanner(g_screen, kTitle);
  g_screen.CreateTexts({kPlayHeading, kSetupHeading});
  g_screen.CreateButtons({kOptionsButton, kDetailsButton}, Clicked<OnButton>);
  if (g_kind != kPausePractice) g_screen.CreateButtons({kRulesButton}, Clicked<OnButton>);
  // One-on-one over the network has no controllers' screen, and only the match substitutions.
  std::vector<InGameExit> exits;
  for (const InGameExit& exit : kExits) {
    const bool left_out = (exit.object == kControllersButton && g_kind == kPauseOneOnOne &&
                           GAMESETUP.mode == kModeMultiplayer) ||
                          (exit.object == kSubstitutionsButton && g_kind != kPauseMatch);
    if (!left_out) exits.push_back(exit);
  }
  INGAME_CreateExits(g_screen, exits, Clicked<OnButton>);
  // The replay needs a recording to show. Asking enters its playback, which the match must not
  // keep when the player goes back to it: the recording is left as it was, and the viewer starts
  // its own playback.
  if (SCREEN_GetEntry(kScreenReplay)) {
    const ReplayData kept = REPLAYDATA;
    const bool recorded = REPLAY_Enter() != 0;
    REPLAYDATA = kept;
    if (!recorded) g_screen.SetEnabled({kReplayButton}, false);
  }
  if (g_kind != kPauseMatch) return;
  // The match's camera is not to be changed under a free throw or a jump ball.
  if (MATCHGLOBALS.situation != 0) g_screen.SetEnabled({kCameraButton}, false);
  for (const int object : {kAwayTimeoutButton, kHomeTimeoutButton})
    LAYMAN_CreateButton(g_screen, object, "", nullptr, Clicked<OnButton>);
  UpdateTimeoutButtons();
}

void SetUpToolbar() {
  g_screen.AddToolbar(OnToolbar, OnMenu);
  if (g_kind != kPauseMatch) {
    TOOLBAR_Command(kToolbarDisable,
                    kToolbarBackBit | kToolbarTeamBit | kToolbarStatsBit | kToolbarSaveBit);
    TOOLBAR_EnableEntries(false, {kScreenResumeMatch, kScreenOneOnOneSetup});
  } else {
    TOOLBAR_Command(kToolbarDisable, kToolbarBackBit | kToolbarSaveBit);
    TOOLBAR_EnableEntries(false, {kScreenResumeMatch});
  }
  if (MATCHGLOBALS.gameclock == 0) TOOLBAR_Command(kToolbarDisable, kToolbarMainBit);
  if (GAMESETUP.mode != kModeMultiplayer) return;
  if (g_kind == kPauseMatch)
    TOOLBAR_Command(kToolbarEnable, kToolbarMainBit | kToolbarTeamBit | kToolbarStatsBit);
  if (g_kind == kPauseOneOnOne) TOOLBAR_Command(kToolbarEnable, kToolbarMainBit);
}

}  // namespace

void PAUSE_Enter() {
  if (SCREEN_GetPrevious() == kScreenReplay) Music_PlaySong(nullptr);
  if (g_screen.IsBuilt()) return g_screen.Resume();
  g_kind = ChooseKind();
  g_screen.Load(kLayouts[g_kind]);
  CreateControls();
  SetUpToolbar();
  READYPOPUP_SetClosed(OnPopupClosed);
  INGAME_ResetReady();
  const bool from_match = SCREEN_GetPrevious() == kScreenResumeMatch;
  g_screen.Show(from_match ? (GAMESETUP.fastpause ? kWipeCut : kWipeInFromBottom)
                           : kWipeInFromRight);
}
