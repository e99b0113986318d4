#include "game/frontend/screen_switch.h"

#include <atomic>

#include "game/frontend/frame.h"
#include "game/render/renderer.h"

namespace {
std::atomic<void (*)(int)> g_screenSetHook = nullptr;
}  // namespace

void FE_SetScreenSetHook(void (*hook)(int left)) { g_screenSetHook = hook; }

void SCREEN_Set(int id) {
  if (SCREEN_IsOverlay(id)) FE_FreezeScreen();
  const int left = SCREEN_GetCurrent();
  RENDER_ShowFrontEndPlayer(SCREEN_ShowsPlayer(SCREEN_Record(id)));
  if (void (*hook)(int) = g_screenSetHook) hook(left);
}
