#include "game/ingame/flow/pause_menu.h"

#include "game/base/screen.h"
#include "game/frontend/screen_switch.h"
#include "game/match/loop/match_loop.h"
#include "game/state/game_setup.h"

void GAME_PauseMenu() {
  SCREEN_Set(kScreenResumeMatch);
  GAMESETUP.paused = 1;
  SCREEN_SetInGameScreen(kScreenPause);
  GAME_RunFrontEndScreen(kScreenPause);
  GAMESETUP.paused = 0;
}
