// The idle time-out, and the attract mode that follows it. The timers do nothing themselves:
// screens see them through the global message callback.

#include <atomic>

#include "game/base/screen.h"
#include "game/frontend/controls/framework.h"
#include "game/frontend/controls/messages.h"
#include "game/frontend/controls/start_up.h"
#include "game/state/game_setup.h"
#include "platform/clock.h"
#include "platform/message_queue.h"
#include "vaun/display/main_window.h"
#include "vaun/display/message_table.h"

namespace {

constexpr uintptr_t kIdleTimer = 13;
constexpr uintptr_t kAttractTimer = 14;
constexpr UINT kIdleMilliseconds = 5 * 60 * 1000;
constexpr UINT kAttractMilliseconds = 10'000;
constexpr UINT kLeavingMilliseconds = 100;

std::atomic<DWORD> g_playerSeenAt;

void Arm(uintptr_t timer, UINT milliseconds) {
  SetTimer(GRAPH_gethwnd(), timer, milliseconds, [](HWND, UINT, uintptr_t, DWORD) {});
}

void AnnounceChange(UINT attract_milliseconds) {
  Arm(kAttractTimer, attract_milliseconds);
  PostMessageA(GRAPH_gethwnd(), kMsgAttractChanged, 0, 0);
}

bool OnIdleMessage(DISPLAY*, HWND window, UINT message, WPARAM, LPARAM, LRESULT*) {
  if (message == kMsgIdleTimeout && GAMESETUP.attractstate == kAttractOff) {
    KillTimer(window, kIdleTimer);
    GAMESETUP.attractstate = kAttractRunning;
    AnnounceChange(kAttractMilliseconds);
  }
  return true;
}

}  // namespace

void voct::StartIdleTimers() {
  WINMSG_sethandler(kMsgIdleTimeout, OnIdleMessage);
  WINMSG_sethandler(kMsgAttractChanged, OnIdleMessage);
  Arm(kIdleTimer, kIdleMilliseconds);
}

void voct::StopIdleTimers() {
  WINMSG_sethandler(kMsgIdleTimeout, nullptr);
  WINMSG_sethandler(kMsgAttractChanged, nullptr);
  KillTimer(GRAPH_gethwnd(), kIdleTimer);
  KillTimer(GRAPH_gethwnd(), kAttractTimer);
}

DWORD VOCT_IdleMilliseconds() {
  const DWORD seen_at = g_playerSeenAt;  // read first, so that it cannot lie in the future
  return GetTickCount() - seen_at;
}

void VOCT_ResetIdleTimer() {
  g_playerSeenAt = GetTickCount();
  if (GAMESETUP.attractstate == kAttractOff) Arm(kIdleTimer, kIdleMilliseconds);
}

bool VOCT_EndAttractMode() {
  if (GAMESETUP.attractstate != kAttractRunning) return false;
  if (SCREEN_GetCurrent() == kScreenGameSetup) {
    KillTimer(GRAPH_gethwnd(), kAttractTimer);
    GAMESETUP.attractstate = kAttractOff;
    VOCT_ResetIdleTimer();
  } else {
    GAMESETUP.attractstate = kAttractEnding;
    if (!g_bInMatch) AnnounceChange(kLeavingMilliseconds);
  }
  return true;
}
