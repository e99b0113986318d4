#include "game/ingame/flow/pause_menu.h"

#include "game/frontend/screen_switch.h"
#include "game/match/loop/match_loop.h"
#include "game/state/game_setup.h"

// A lost network connection would show its own screen here; the network game has none yet.
void GAME_PauseMenu() {
  SCREEN_Set(kScreenResumeMatch);
  g_bPauseMenu = true;
  GAME_RunFrontEndScreen(kScreenPause);
  g_bPauseMenu = false;
}
