#include "game/ingame/ingame_calls.h"

#include "game/ingame/flow/pause_menu.h"
#include "game/ingame/overlay/overlay.h"
#include "game/ingame/replay/replay_viewer.h"
#include "game/match/loop/loop_calls.h"

void INGAME_FillLoopCalls() {
  MatchLoopCalls& calls = GAME_LoopCalls();
  calls.overlay_init = OVERLAY_Init;
  calls.overlay_shutdown = OVERLAY_Shutdown;
  calls.instant_replay = PCREPLAY_Run;
  calls.pause_menu = GAME_PauseMenu;
}
