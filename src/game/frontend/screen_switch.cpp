#include "game/frontend/screen_switch.h"

#include "game/frontend/frame.h"
#include "game/render/renderer.h"

void SCREEN_Set(int id) {
  if (SCREEN_IsOverlay(id)) FE_FreezeScreen();
  RENDER_ShowFrontEndPlayer(SCREEN_ShowsPlayer(SCREEN_Record(id)));
}
