// Binding Controls.dll, taking over the main window's messages, and undoing both.

#include "game/frontend/controls/framework.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "game/base/vpath.h"
#include "game/frontend/controls/control.h"
#include "game/frontend/controls/start_up.h"
#include "game/frontend/display_mode.h"
#include "game/frontend/layout/lists.h"
#include "game/frontend/transition.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_files.h"
#include "platform/text.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/diagnostics/exit.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/display/main_window.h"
#include "vaun/display/message_table.h"
#include "vaun/texture/render_state.h"

namespace {

HMODULE library;
CONTROLSEXPORTS exports;
std::atomic<void (*)()> quit_hook = nullptr;

// The library

CONTROLSSETTINGS Settings() {
  CONTROLSSETTINGS settings = {};
  VPATH_Resolve(settings.logo_folder, "logos");
  VPATH_Resolve(settings.player_folder, "plrdata");
  VPATH_Resolve(settings.updated_player_folder, "updateplrdata");
  VPATH_Resolve(settings.user_logo_folder, "userlogos");
  VPATH_Resolve(settings.updated_bitmap_folder, "updateplrdata");
  platform::CopyText(settings.default_logo, gamefile::kDefaultLogo);
  settings.depth = DISPLAYINFO.depth;
  settings.software = g_bSoftDriver;
  settings.language = feglobal.language;
  return settings;
}

bool StartLibrary() {
  library = LoadLibraryA("Controls.dll");
  if (!library) {
    ERROR_abort("Could not load CTRLS.DLL\n");
    return false;
  }
  const CONTROLSSETTINGS settings = Settings();
  const bool started = [&] {
    const ScopedLock lock(FELOCK);
    if (exports.Bind(library) || !exports.InitControls(&settings)) return false;
    exports.SetUnattenuatedMode(FE_DrawsIn3D());
    return true;
  }();
  if (!started) {
    FreeLibrary(std::exchange(library, nullptr));
    ERROR_abort("VOCT_InitControls Failed\n");
  }
  return started;
}

void StopLibrary() {
  const ScopedLock lock(FELOCK);
  exports.ReleaseControls();
  exports = {};
  FreeLibrary(std::exchange(library, nullptr));
}

// The main window's messages

bool ForMainWindowOnly(DISPLAY* display, HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                       LRESULT* result);

// The front end draws its own cursor.
bool OnSetCursor(DISPLAY*, HWND, UINT, WPARAM, LPARAM, LRESULT*) { return true; }

bool OnEraseBackground(DISPLAY*, HWND, UINT, WPARAM, LPARAM, LRESULT* result) {
  *result = 1;
  return true;
}

bool OnTransitionDone(DISPLAY*, HWND, UINT, WPARAM, LPARAM, LRESULT*) {
  FE_RunCompletion();
  return true;
}

struct Takeover {
  UINT message;
  WINMSGHANDLER handler;
  std::atomic<WINMSGHANDLER> previous = nullptr;
};

Takeover takeovers[] = {
    {WM_PAINT, ForMainWindowOnly}, {WM_SYSCOMMAND, ForMainWindowOnly},
    {WM_CHAR, ForMainWindowOnly},  {WM_ERASEBKGND, OnEraseBackground},
    {WM_SETCURSOR, OnSetCursor},   {kMsgTransitionDone, OnTransitionDone},
};

bool ForMainWindowOnly(DISPLAY* display, HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                       LRESULT* result) {
  if (message == WM_SYSCOMMAND && wparam == SC_KEYMENU) return true;
  const WINMSGHANDLER previous =
      std::ranges::find(takeovers, message, &Takeover::message)->previous;
  return previous && window == GRAPH_gethwnd() &&
         previous(display, window, message, wparam, lparam, result);
}

// Quitting

void DestroyPanels() {
  LAYMAN_AbandonPopup();  // or its choice would reach a screen that has lost its controls
  for (HWND child : voct::ChildrenOf(GRAPH_gethwnd())) VOCT_DestroyControl(child);
}

int ExitTask(intptr_t, int) {
  if (GetCurrentThreadId() == GRAPH_windowthreadid()) return 0;
  SYNCTASK_remove(ExitTask);
  if (const auto close = quit_hook.load()) close();
  SYS_exit();
}

void OnQuit() {
  DestroyPanels();
  SYNCTASK_add(ExitTask, 1, 0);
}

}  // namespace

void VOCT_InitControls() {
  if (!StartLibrary()) return;
  GRAPH_setquitcallback(OnQuit);
  VOCT_InitMouseWheel();
  for (Takeover& takeover : takeovers) {
    takeover.previous = WINMSG_gethandler(takeover.message);
    WINMSG_sethandler(takeover.message, takeover.handler);
  }
  voct::StartResubmitting();
  voct::RegisterKinds();
  VOCT_InstallHooks();
  voct::StartIdleTimers();
}

void VOCT_ReleaseControls() {
  if (!library) return;
  GRAPH_setquitcallback(nullptr);
  // A control that was left behind would call into the library after it has gone.
  DestroyPanels();
  voct::RemoveHooks();

  WINMSG_lock();
  voct::StopIdleTimers();
  voct::UnregisterKinds();
  voct::StopResubmitting();
  voct::ReleaseMouseWheel();
  for (const Takeover& takeover : takeovers) WINMSG_sethandler(takeover.message, takeover.previous);
  WINMSG_unlock();

  StopLibrary();
}

const CONTROLSEXPORTS& VOCT_Controls() { return exports; }

void VOCT_SetQuitHook(void (*close)()) { quit_hook = close; }

bool VOCT_IsAppActive() { return GRAPH_isactive() && GRAPH_gethwnd(); }

DWORD VOCT_StartThread(LPTHREAD_START_ROUTINE routine, void* parameter) {
  DWORD id = 0;
  if (const HANDLE thread = CreateThread(nullptr, 0, routine, parameter, 0, &id))
    CloseHandle(thread);
  return id;
}
