// Finds the window that an input event is for, on that window's thread.

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/desktop/host.h"
#include "platform/desktop/keys.h"
#include "platform/desktop/state.h"
#include "platform/desktop/wheel_driver.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/player_input.h"

namespace platform::desktop {
namespace {

constexpr Nanoseconds kDoubleClickTime = 500 * kMillisecond;
constexpr int kDoubleClickReach = 2;

struct Click {
  HWND window;
  UINT message;
  POINT point;
  Nanoseconds time;
};

thread_local Click last_click = {};

HWND MainWindow() {
  Locked desktop;
  return desktop->main_window() ? desktop->main_window()->handle : nullptr;
}

// With nothing focused, keys go to the main window.
HWND KeyTarget() {
  const HWND focus = GetFocus();
  return ReadWindow(focus, [](Window& window) { return window.takes_input(); }) ? focus
                                                                                : MainWindow();
}

WPARAM HeldButtons(const KeyStates& keys) {
  return (keys[VK_LBUTTON] ? MK_LBUTTON : 0) | (keys[VK_RBUTTON] ? MK_RBUTTON : 0) |
         (keys[VK_MBUTTON] ? MK_MBUTTON : 0) | (keys[VK_SHIFT] ? MK_SHIFT : 0) |
         (keys[VK_CONTROL] ? MK_CONTROL : 0);
}

// The second of two quick presses becomes a double click, for a class that wants those.
UINT CountClicks(HWND target, const InputEvent& event) {
  if (event.message != WM_LBUTTONDOWN && event.message != WM_RBUTTONDOWN &&
      event.message != WM_MBUTTONDOWN)
    return event.message;

  const Click first = std::exchange(last_click, {target, event.message, event.cursor, event.time});
  const bool is_second =
      first.window == target && first.message == event.message &&
      event.time - first.time <= kDoubleClickTime &&
      std::abs(event.cursor.x - first.point.x) <= kDoubleClickReach &&
      std::abs(event.cursor.y - first.point.y) <= kDoubleClickReach &&
      ReadWindow(target, [](Window& window) { return window.window_class->style & CS_DBLCLKS; });
  if (!is_second) return event.message;
  last_click = {};
  return event.message + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
}

bool MouseHookSwallows(HWND target, UINT message, POINT cursor) {
  MOUSEHOOKSTRUCT details = {cursor, target};
  return RunHooks(WH_MOUSE, message, reinterpret_cast<LPARAM>(&details)) != 0;
}

bool RouteMouse(const InputEvent& event, MSG* message) {
  const HWND captor = GetCapture();
  const HWND target = captor ? captor : WindowFromPoint(event.cursor);
  if (!target) return false;
  const UINT id = CountClicks(target, event);
  if (MouseHookSwallows(target, id, event.cursor)) return false;
  if (!captor)
    SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(HTCLIENT, id));

  POINT point = event.cursor;
  const bool still_exists = ScreenToClient(target, &point);
  *message = {target, id, HeldButtons(event.keys), PackPoint(point)};
  return still_exists;
}

bool RouteWheel(const InputEvent& event, MSG* message) {
  const HWND target = KeyTarget();
  if (MouseHookSwallows(target, WM_MOUSEWHEEL, event.cursor)) return false;

  const int distance = static_cast<int>(event.lparam);
  if (std::ranges::count(Locked()->registered_messages, kWheelMessageName))
    PostMessageA(MainWindow(), RegisterWindowMessageA(kWheelMessageName), distance,
                 PackPoint(event.cursor));
  *message = {target, WM_MOUSEWHEEL, HeldButtons(event.keys) | MAKEWPARAM(0, distance),
              PackPoint(event.cursor)};
  return true;
}

void QueueForMainWindow(UINT message, WPARAM wparam) { QueueInput(*Locked(), {message, wparam}); }

}  // namespace

bool RouteInput(const InputEvent& event, MSG* message) {
  switch (event.message) {
    case WM_ACTIVATEAPP: AnnounceForeground(MainWindow(), event.wparam); return false;
    case WM_SYSCOMMAND: *message = {MainWindow(), WM_SYSCOMMAND, event.wparam, 0}; return true;
    case WM_MOUSEWHEEL: return RouteWheel(event, message);
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      if (RunHooks(WH_KEYBOARD, event.wparam, event.lparam)) return false;
      [[fallthrough]];
    case WM_CHAR: *message = {KeyTarget(), event.message, event.wparam, event.lparam}; return true;
    default: return RouteMouse(event, message);
  }
}

}  // namespace platform::desktop

void platform::CloseMainWindow() { desktop::QueueForMainWindow(WM_SYSCOMMAND, SC_CLOSE); }

void platform::MinimiseMainWindow(bool minimised) {
  if (minimised) desktop::ReleaseEverything();
  desktop::QueueForMainWindow(WM_SYSCOMMAND, minimised ? SC_MINIMIZE : SC_RESTORE);
}

void platform::FocusMainWindow(bool focused) {
  if (!focused) desktop::ReleaseEverything();
  desktop::QueueForMainWindow(WM_ACTIVATEAPP, focused);
}

void platform::RaiseMainWindow() {
  MinimiseMainWindow(false);
  desktop::Locked()->pending_raise = true;
  host::Refresh();
}
