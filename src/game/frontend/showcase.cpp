// The screen between the last menu and the match's introduction: the background alone, fading out.
#include "game/frontend/background.h"
#include "game/frontend/controls/framework.h"
#include "game/frontend/screen_switch.h"
#include "game/frontend/transition.h"
#include "game/state/screen_id.h"
#include "platform/message_queue.h"
#include "vaun/display/main_window.h"
#include "vaun/texture/render_state.h"

namespace {

constexpr uintptr_t kFadeTimer = 32;
constexpr UINT kFadeTimerMilliseconds = 300;
constexpr intptr_t kGoOn = -1;

void Leave(intptr_t way) {
  VOCT_SetGlobalMsgCallback(nullptr);
  if (way == kGoOn) SCREEN_Set(kScreenGameIntro);
}

void OnMessage(HWND /*window*/, UINT message, WPARAM wparam, LPARAM /*lparam*/) {
  if (message != WM_TIMER || wparam != kFadeTimer) return;
  if (!g_bSoftDriver && FEBG_GetFade() < 1) return;
  KillTimer(GRAPH_gethwnd(), kFadeTimer);
  FE_StartTransitionOut(Leave, kGoOn, kWipeCut, 0);
}

}  // namespace

void FEBG_ShowcaseEnter() {
  VOCT_SetGlobalMsgCallback(OnMessage);
  SetTimer(GRAPH_gethwnd(), kFadeTimer, kFadeTimerMilliseconds, nullptr);
  FE_StartTransitionIn(nullptr, 0, kWipeCut, 0);
}
