#include "game/ingame/ingame_screens.h"

#include "game/base/screen.h"
#include "game/state/game_setup.h"

void INGAMESCREEN_QuitMatch() {
  GAMESETUP.matchend = kMatchEndRequested;
  SCREEN_SetPendingNext(kScreenGameSetup);
  SCREEN_SetRunning(false);
}
