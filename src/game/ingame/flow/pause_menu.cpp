#include "game/ingame/flow/pause_menu.h"

#include "game/frontend/screen_switch.h"
#include "game/ingame/flow/in_game_menus.h"
#include "game/match/loop/match_loop.h"
#include "game/net/session.h"
#include "game/state/game_setup.h"

// A network game that was lost on the way here shows only the notice, which ends the match; it is
// left first, so that the match does not show the notice again.
void GAME_PauseMenu() {
  SCREEN_Set(kScreenResumeMatch);
  if (MP_IsDisconnected()) {
    INGAME_LeaveNetworkGame();
    GAME_RunFrontEndScreen(kScreenDisconnected);
    return;
  }
  g_bPauseMenu = true;
  GAME_RunFrontEndScreen(kScreenPause);
  g_bPauseMenu = false;
}
