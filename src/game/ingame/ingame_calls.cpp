#include "game/ingame/ingame_calls.h"

#include "game/audio/hooks/match_hooks.h"
#include "game/base/network_game.h"
#include "game/ingame/flow/pause_menu.h"
#include "game/ingame/overlay/overlay.h"
#include "game/ingame/overlay/overlay_aim.h"
#include "game/ingame/overlay/overlay_graphics.h"
#include "game/ingame/overlay/overlay_measure.h"
#include "game/ingame/replay/replay_viewer.h"
#include "game/ingame/strategy/play_diagram.h"
#include "game/match/loop/loop_calls.h"
#include "game/render/startup/overlay_textures.h"
#include "game/render/startup/resources.h"
#include "game/state/felock.h"
#include "vaun/core/threads/critsect.h"

namespace {

// Once the renderer runs for the match: its way of drawing the overlay, the overlay's pictures in
// it and in the renderer's common shapes, then the captions.
void StartOverlay() {
  const ScopedLock lock(FELOCK);
  OVERLAY_SetDrawMode(RENDER_OverlayDrawMode());
  OVERLAY_LoadGraphics();
  OVERLAY_FindAimShapes(static_cast<const SHAPEFILE*>(RENDINIT_Block(kSlotCommonShapes)));
  OVERLAY_Init();
}

// The common shapes go with the renderer, which stops after the overlay.
void StopOverlay() {
  OVERLAY_Shutdown();
  OVERLAY_FindAimShapes(nullptr);
}

}  // namespace

void INGAME_FillLoopCalls() {
  MatchLoopCalls& calls = GAME_LoopCalls();
  calls.overlay_init = StartOverlay;
  calls.overlay_shutdown = StopOverlay;
  calls.instant_replay = PCREPLAY_Run;
  calls.pause_menu = GAME_PauseMenu;
  calls.overlay_value = OVERLAY_SetValue;
  HOOKS_Views().end_celebration = PCREPLAY_EndCelebration;
  MP_NetworkCalls().side_taken = STRATEGY_SetDefaults;
}
