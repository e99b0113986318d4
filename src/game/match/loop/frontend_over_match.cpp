#include "game/animation/cameras/cameras.h"
#include "game/base/text_table.h"
#include "game/frontend/frame.h"
#include "game/frontend/screen_switch.h"
#include "game/match/loop/loop_calls.h"
#include "game/match/loop/match_loop.h"
#include "game/render/frame/game_frame.h"
#include "game/render/player/player_figures.h"
#include "game/render/player/player_marks.h"
#include "game/render/target.h"
#include "game/state/felock.h"
#include "vaun/font/game_font.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/input/key_events.h"
#include "vaun/texture/render_state.h"

namespace {
MatchLoopCalls g_calls;

int UpdateCameras() { return CAM_UpdateAll(0, 0); }

// The match stands still, so a picture of it changes only when something asks for a new one.
int DrawPausedFrame(bool full) {
  if (!full) return 1;
  RENDER_SetZ(1);
  RENDER_ClearScreen();
  // The players' labels are the match's captions, which stay away while a screen is up.
  PLRMARK_HoldLabels(true);
  Draw_Viewports();
  PLRMARK_HoldLabels(false);
  if (g_bSoftDriver) WINDOW_flush();
  return 0;
}

constexpr FEMATCHCALLS kBelowTheScreens = {UpdateCameras, DrawPausedFrame};
}  // namespace

MatchLoopCalls& GAME_LoopCalls() { return g_calls; }

void GAME_RunFrontEndScreen(int screen) {
  KEY_clearlastscancode();
  TEXT_PushLocal();
  WINDOW_release();
  GAME_ApplyDetail();
  FE_SetMatchCalls(&kBelowTheScreens);
  SCREEN_Set(screen);
  FONT_UseSoft();
  if (g_calls.frontend_loop) g_calls.frontend_loop();
  {
    const ScopedLock lock(FELOCK);
    PLRMODEL_EndOverMatch();
  }
  FONT_Use3D();
  FE_SetMatchCalls(nullptr);
  GAME_ReloadDetail();
  TEXT_PopLocal();
}
