#include "game/ingame/flow/in_game_menus.h"

#include <atomic>

#include "game/audio/music.h"
#include "game/base/format.h"
#include "game/base/screen.h"
#include "game/base/text_table.h"
#include "game/frontend/layout/popup.h"
#include "game/league/tables/teams.h"
#include "game/net/session.h"
#include "game/state/felock.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "game/state/team_record.h"
#include "vaun/core/threads/critsect.h"

namespace {

constexpr int kFadeTicks = 50;

std::atomic<int> g_menuTarget = kScreenResumeMatch;
Screen* g_asking;  // the screen whose disconnect question is open

}  // namespace

void INGAME_FormatSide(const SETEAM& team, const TEAMREC& record, InGameSide* side) {
  {
    const ScopedLock lock(FELOCK);
    se_teams_display_names(&team, side->city, side->name);
  }
  TEXT_Format(side->score, "%3d", record.score);
}

void INGAME_CreateExits(const Screen& screen, std::span<const InGameExit> exits,
                        ButtonCallback notify) {
  for (const InGameExit& exit : exits)
    if (SCREEN_GetEntry(exit.screen))
      LAYMAN_CreateButton(screen, exit.object, nullptr, nullptr, notify);
}

int INGAME_ExitScreen(std::span<const InGameExit> exits, int object) {
  for (const InGameExit& exit : exits)
    if (exit.object == object) return exit.screen;
  return kScreenResumeMatch;
}

void INGAME_EndMatch(int next_screen) {
  MATCHSETUP.next_screen = next_screen;
  GAMESETUP.matchend = kMatchEndRequested;
}

int INGAME_Quit() {
  INGAME_EndMatch(1);
  if (GAMESETUP.mode != kModeMultiplayer) return kScreenResumeMatch;
  INGAME_LeaveNetworkGame();
  return kScreenDisconnected;
}

void INGAME_LeaveNetworkGame() {
  if (GAMESETUP.mode != kModeMultiplayer) return;
  MP_ClearDisconnected();
  MP_Shutdown();
}

void INGAME_AskDisconnect(Screen& screen) {
  if (POPUP_IsOpen()) return;
  g_asking = &screen;
  LAYMAN_DisableLayout(screen);
  POPUP_Show(
      kPopupNetworkYesNo, /*fade=*/true,
      [](int answer) {
        if (answer == kPopupYes) return MP_SetDisconnected();
        if (g_asking->IsBuilt()) LAYMAN_EnableLayout(*g_asking);
      },
      2, TEXT_Get("GLOBALTXT_ARE_YOU_SURE_YOU"), TEXT_Get("GLOBALTXT_WANT_TO_DISCONNECT"));
}

void INGAME_SetMenuTarget(int screen) { g_menuTarget = screen; }

int INGAME_MenuTarget() {
  const int target = g_menuTarget;
  if (target == kScreenGameSetup) {
    INGAME_EndMatch(0);
    if (GAMESETUP.mode != kModeMultiplayer) return kScreenResumeMatch;
    INGAME_LeaveNetworkGame();
    return kScreenDisconnected;
  }
  if (target == kScreenResumeMatch) INGAME_EndMatch(1);
  return target;
}

void INGAME_LeaveForMenu(Screen& screen, int target) {
  if (!screen.IsBuilt() || target == SCREEN_GetCurrent()) return;
  INGAME_SetMenuTarget(target);
  screen.Leave(kChoiceMenu, GAMESETUP.fastpause ? kWipeCut : kWipeOutToBottom);
}

bool INGAME_SendReady(Screen& screen) {
  if (GAMESETUP.mode != kModeMultiplayer) return false;
  LAYMAN_DisableLayout(screen);
  MP_SendReady(1);
  return true;
}

void INGAME_ResetReady() {
  if (GAMESETUP.mode == kModeMultiplayer) MP_SetReadyDone(0);
}

void INGAME_AfterReadyPopup(Screen& screen, int result, int continue_choice) {
  if (result == 1) return screen.Leave(continue_choice, kWipeOutToLeft);
  LAYMAN_EnableLayout(screen);
}

void INGAME_FadeMusicOut() {
  Music_Fade(kFadeTicks, /*wait=*/true);
  Music_Stop();
}
