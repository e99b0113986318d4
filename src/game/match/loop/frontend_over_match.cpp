#include "game/base/text_table.h"
#include "game/frontend/screen_switch.h"
#include "game/match/loop/loop_calls.h"
#include "game/match/loop/match_loop.h"
#include "vaun/font/game_font.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/input/key_events.h"

namespace {
MatchLoopCalls g_calls;
}  // namespace

MatchLoopCalls& GAME_LoopCalls() { return g_calls; }

void GAME_RunFrontEndScreen(int screen) {
  KEY_clearlastscancode();
  TEXT_PushLocal();
  WINDOW_release();
  GAME_ApplyDetail();
  SCREEN_Set(screen);
  FONT_UseSoft();
  if (g_calls.frontend_loop) g_calls.frontend_loop();
  FONT_Use3D();
  GAME_ReloadDetail();
  TEXT_PopLocal();
}
