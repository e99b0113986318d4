#include "vaun/display/main_window.h"

#include <mutex>

#include "platform/clock.h"
#include "platform/error.h"
#include "platform/library.h"
#include "platform/message_queue.h"
#include "platform/mouse.h"
#include "platform/thread.h"
#include "platform/window.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/diagnostics/exit.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/threads/event.h"
#include "vaun/core/threads/thread.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/display/application.h"
#include "vaun/display/direct_draw.h"
#include "vaun/display/message_table.h"
#include "vaun/display/window_layer.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/input/key_events.h"
#include "vaun/input/key_hook.h"
#include "vaun/input/keyboard.h"

using namespace window_layer;

namespace {

constexpr int kOffScreen = -8192;  // where a first window waits to be centred
constexpr int kExitDelayTicks = 10;

// A fatal error closes the window from anywhere, even under a lock that the window thread is
// waiting for. The error must still be shown.
constexpr DWORD kClosePatienceMilliseconds = 10'000;

std::atomic<DWORD> base_style = WS_VISIBLE;
std::atomic<void (*)()> quit_callback = nullptr;
std::atomic<void (*)()> redraw_callback = nullptr;
std::atomic<bool> display_lock_held = false;

int class_uses = 0;
bool class_registered = false;
THREADREC window_thread;

// A new window thread makes its window, and waits while the earlier one is closed.
struct Handover {
  HANDLE created = EVENT_create();
  HANDLE may_take_over = EVENT_create();
  HANDLE taken_over = EVENT_create();
};

const Handover& TheHandover() {
  static const Handover handover;
  return handover;
}

LRESULT WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  const WINMSGHANDLER handler = WINMSG_gethandler(message);
  if (handler && handler(DDRAW_display(), window, message, wparam, lparam, &result)) return result;
  return DefWindowProcA(window, message, wparam, lparam);
}

bool UseClass() {
  const WNDCLASSA window_class = {CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, WindowProcedure,
                                  GetModuleHandleA(nullptr), SYS_applicationname()};
  if (!class_registered && !RegisterClassA(&window_class)) {
    ERROR_report("GRAPH_init - FAILED WINDOWS CALL REGISTERCLASS (%d)",
                 static_cast<int>(GetLastError()));
    return false;
  }
  class_registered = true;
  ++class_uses;
  return true;
}

void ReleaseClass() {
  if (class_uses > 0 && --class_uses == 0)
    class_registered = !UnregisterClassA(SYS_applicationname(), GetModuleHandleA(nullptr));
}

HWND CreateMainWindow(const DISPLAY& display) {
  DWORD style = base_style;
  DWORD ex_style = WS_EX_TOPMOST;
  POINT corner = {};
  POINT size = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (display.full_screen) {
    style |= WS_POPUP;
  } else {
    const bool resizable = DISPLAYINFO.flags & kDisplayResizable;
    style |= WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    if (resizable) style |= WS_THICKFRAME | WS_MAXIMIZEBOX;
    ex_style = WS_EX_APPWINDOW | (resizable ? 0 : WS_EX_WINDOWEDGE);
    corner =
        display.window ? POINT{display.origin_x, display.origin_y} : POINT{kOffScreen, kOffScreen};
    size = {display.width, display.height};
  }
  const char* name = SYS_applicationname();
  const HWND window = CreateWindowExA(ex_style, name, name, style, corner.x, corner.y, size.x,
                                      size.y, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  SetCursor(nullptr);
  if (display.full_screen) ShowCursor(FALSE);
  KEY_clearcaps();
  for (int lock : {LOCKKEY_CAPS, LOCKKEY_NUM, LOCKKEY_SCROLL}) LOCKKEY_set(lock, false);
  return window;
}

void DestroyMainWindow(DISPLAY& display) {
  if (display.modes) DDRAW_close(&display);
  DestroyWindow(display.window);
  display.window = nullptr;
}

int ExitTask(intptr_t, int) {
  WINDOW_release();
  SYNCTASK_remove(ExitTask);
  SYS_exit();
}

void Quit() {
  if (const auto callback = quit_callback.load())
    callback();
  else
    SYNCTASK_add(ExitTask, 1, kExitDelayTicks);
}

void Dispatch(const MSG& message) {
  WINMSG_lock();
  if (!KEY_extendedcode(message.message, message.wParam)) TranslateMessage(&message);
  DispatchMessageA(&message);
  WINMSG_unlock();
}

void KeepTheScreen(HWND window) {
  if (GRAPH_isactive()) {
    if (!GRAPH_displaylockheld()) ShowCursor(FALSE);
  } else if (!IsIconic(window)) {
    SetForegroundWindow(window);
  }
}

void TakeOver(DISPLAY& display, HWND window) {
  destroy_requested = false;
  display.window = window;
  if (display.full_screen) SetForegroundWindow(window);
  RecordOrigin();
  SetActiveWindow(window);
  active = true;
  KEY_suspendhook(false);
}

void RunWindowThread() {
  DISPLAY& display = *DDRAW_display();
  const HWND window = CreateMainWindow(display);
  EVENT_set(TheHandover().created);
  EVENT_wait(TheHandover().may_take_over);
  TakeOver(display, window);
  EVENT_set(TheHandover().taken_over);

  while (window && display.window == window) {
    MSG message;
    if (GetMessageA(&message))
      Dispatch(message);
    else
      Quit();

    if (display.window != window) break;
    if (destroy_requested.exchange(false) || !IsWindow(window))
      DestroyMainWindow(display);
    else if (display.full_screen)
      KeepTheScreen(window);
  }
}

void PollUntil(HANDLE event) {
  while (!EVENT_waitmany(1, &event, 1)) SYNCTASK_poll(0);
}

void EndWindowThread() {
  if (GetCurrentThreadId() == GRAPH_windowthreadid()) return DestroyMainWindow(*DDRAW_display());

  WINMSG_post(kDestroyMessage, 0, 0, false);
  const DWORD start = GetTickCount();
  while (!THREAD_wait(&window_thread, 1) && GetTickCount() - start < kClosePatienceMilliseconds)
    SYNCTASK_poll(0);
}

}  // namespace

HWND GRAPH_initwindow(int width, int height, bool full_screen) {
  if (!UseClass()) return nullptr;
  static std::once_flag first_time;
  std::call_once(first_time, InstallDefaultHandlers);

  DISPLAY& display = *DDRAW_display();
  if (display.window && full_screen != display.full_screen) {
    GRAPH_centrewindow(width, height);
    return display.window;
  }
  active = true;
  display.width = width;
  display.height = height;
  display.full_screen = full_screen;

  const Handover& handover = TheHandover();
  THREADREC thread;
  if (!THREAD_create(RunWindowThread, 0, kPriorityAboveNormal, &thread)) {
    ReleaseClass();
    return nullptr;
  }
  PollUntil(handover.created);
  if (display.window) EndWindowThread();
  window_thread = thread;
  EVENT_set(handover.may_take_over);
  PollUntil(handover.taken_over);

  if (full_screen) {
    SuspendScreenSaver();
  } else {
    SetForegroundWindow(display.window);
    GRAPH_centrewindow(width, height);
  }
  return display.window;
}

void GRAPH_closewindow() {
  if (GRAPH_gethwnd()) {
    ResumeScreenSaver();
    EndWindowThread();
  }
  ReleaseClass();
}

HWND GRAPH_gethwnd() { return DDRAW_display()->window; }
bool GRAPH_isactive() { return active && GRAPH_gethwnd(); }
DWORD GRAPH_windowthreadid() { return GetWindowThreadProcessId(GRAPH_gethwnd(), nullptr); }

void GRAPH_addwindowstyle(DWORD style) { base_style |= style; }
void GRAPH_setquitcallback(void (*callback)()) { quit_callback = callback; }
void GRAPH_setredrawcallback(void (*callback)()) { redraw_callback = callback; }

void GRAPH_requestredraw() {
  if (const auto callback = redraw_callback.load()) callback();
}

bool GRAPH_displaylockheld() { return display_lock_held; }
void GRAPH_setdisplaylockheld(bool held) { display_lock_held = held; }
