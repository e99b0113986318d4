// The window thread's two hooks, which turn the pointer's moves into hovering and dragging and
// show every message to the screen, and the wheel.

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <utility>

#include "game/frontend/controls/kinds/panel.h"
#include "game/frontend/controls/start_up.h"
#include "game/frontend/cursor.h"
#include "game/frontend/layout/lists.h"
#include "game/state/felock.h"
#include "platform/keyboard.h"
#include "vaun/display/main_window.h"
#include "vaun/display/message_table.h"
#include "vaun/input/cursor.h"

namespace {

constexpr POINT kFarthestCursor = {636, 476};
constexpr int kRestingReach = 5;  // smaller moves do not show that the player is there
constexpr int kDefaultScrollLines = 3;

std::atomic<HHOOK> mouse_hook = nullptr;
std::atomic<HHOOK> message_hook = nullptr;
std::atomic<GLOBALMSGCALLBACK> global_callback = nullptr;
std::atomic<HWND> drag_source = nullptr;
std::atomic<UINT> wheel_message = 0;
std::atomic<int> scroll_lines = kDefaultScrollLines;

// The window thread's own.
HWND hover_window;
RECT drag_start;  // on the screen; leaving it with the button down starts a drag
POINT last_activity;

LPARAM PointIn(HWND window, POINT on_screen) {
  ScreenToClient(window, &on_screen);
  return PackPoint(on_screen);
}

void PostDragMessage(UINT message, HWND window, LPARAM point) {
  PostMessageA(GRAPH_gethwnd(), message, reinterpret_cast<WPARAM>(window), point);
}

// Closes the open list, unless the click was on it. A click beside it goes on to the control that
// it was on, so the list gives the screen back at once rather than when it has closed. Answers
// whether it closed the list.
bool DismissListUnless(std::optional<POINT> clicked) {
  {
    const ScopedLock lock(FELOCK);
    const voct::Panel* list = voct::Find<voct::Panel>(LAYMAN_GetPopupWindow());
    RECT area;
    if (!list || !GetWindowRect(list->self, &area)) return false;
    if (clicked && PtInRect(&area, *clicked)) return false;
    voct::Play(list->ListSound());
    if (clicked) list->GiveScreenBack();
  }
  LAYMAN_ClosePopup();
  return true;
}

// The list kept the rest of the screen disabled, so a press beside it was aimed past the control
// beneath it. Answers whether the press goes to that control anew instead.
bool PressAgain(const MOUSEHOOKSTRUCT& mouse) {
  const HWND beneath = WindowFromPoint(mouse.pt);
  if (!beneath || beneath == mouse.hwnd) return false;
  PostMessageA(beneath, WM_LBUTTONDOWN, MK_LBUTTON, PointIn(beneath, mouse.pt));
  return true;
}

// These three answer whether the message is swallowed.

bool OnPress(const MOUSEHOOKSTRUCT& mouse) {
  if (VOCT_EndAttractMode()) return true;
  CURSOR_storebutton(CURSOR_LEFT, true);
  drag_start = {0, 0, GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG)};
  OffsetRect(&drag_start, mouse.pt.x - drag_start.right / 2, mouse.pt.y - drag_start.bottom / 2);
  VOCT_ResetIdleTimer();
  return DismissListUnless(mouse.pt) && PressAgain(mouse);
}

bool OnRelease(const MOUSEHOOKSTRUCT& mouse) {
  if (VOCT_EndAttractMode()) return true;
  CURSOR_storebutton(CURSOR_LEFT, false);
  if (drag_source) {
    {
      const ScopedLock lock(FELOCK);
      MOUSE_AttachShape(nullptr, 0, 0);
    }
    PostDragMessage(kMsgDragEnded, WindowFromPoint(mouse.pt), PointIn(mouse.hwnd, mouse.pt));
  }
  drag_source = nullptr;
  drag_start = {};
  DismissListUnless(mouse.pt);
  VOCT_ResetIdleTimer();
  return false;
}

bool OnMove(const MOUSEHOOKSTRUCT& mouse) {
  POINT point = UnpackPoint(PointIn(GRAPH_gethwnd(), mouse.pt));
  if (std::abs(point.x - last_activity.x) > kRestingReach ||
      std::abs(point.y - last_activity.y) > kRestingReach) {
    VOCT_EndAttractMode();
    VOCT_ResetIdleTimer();
    last_activity = point;
  }
  if (point.x > kFarthestCursor.x || point.y > kFarthestCursor.y) {
    point = {std::clamp(point.x, 0, kFarthestCursor.x), std::clamp(point.y, 0, kFarthestCursor.y)};
    ClientToScreen(GRAPH_gethwnd(), &point);
    SetCursorPos(point.x, point.y);
    return true;
  }
  if (!drag_source && !IsRectEmpty(&drag_start) && !PtInRect(&drag_start, mouse.pt)) {
    drag_source = mouse.hwnd;
    PostDragMessage(kMsgDragStarted, mouse.hwnd, PointIn(mouse.hwnd, mouse.pt));
  }
  if (const HWND left = std::exchange(hover_window, mouse.hwnd); left != mouse.hwnd) {
    if (left) PostMessageA(left, kMsgPointerLeft, 0, PointIn(left, mouse.pt));
    PostMessageA(mouse.hwnd, kMsgPointerEntered, 0, PackPoint(mouse.pt));
  }
  return false;
}

bool OnWheel(DISPLAY*, HWND, UINT message, WPARAM wparam, LPARAM lparam, LRESULT*) {
  const HWND target = WindowFromPoint(UnpackPoint(lparam));
  if (target && target != GRAPH_gethwnd()) PostMessageA(target, message, wparam, lparam);
  return false;
}

}  // namespace

KOV_EXPORT LRESULT VOCT_MouseHookProc(int code, WPARAM message, LPARAM details) {
  SetCursor(nullptr);
  ShowCursor(FALSE);
  const auto& mouse = *reinterpret_cast<const MOUSEHOOKSTRUCT*>(details);
  const bool swallowed = (message == WM_LBUTTONDOWN && OnPress(mouse)) ||
                         (message == WM_LBUTTONUP && OnRelease(mouse)) ||
                         (message == WM_MOUSEMOVE && OnMove(mouse));
  return swallowed ? 1 : CallNextHookEx(mouse_hook, code, message, details);
}

KOV_EXPORT LRESULT GlobalMsgHandler(int code, WPARAM removal, LPARAM details) {
  if (removal == PM_REMOVE) {
    const auto& [window, message, wparam, lparam] = *reinterpret_cast<const MSG*>(details);
    if (message == WM_MOUSEMOVE) VOCT_TrackCursor(window, wparam, lparam);
    if (message == WM_KEYDOWN && wparam == VK_ESCAPE) DismissListUnless(std::nullopt);
    if (const auto callback = global_callback.load()) callback(window, message, wparam, lparam);
  }
  return CallNextHookEx(message_hook, code, removal, details);
}

void VOCT_InstallHooks() {
  const HMODULE program = GetModuleHandleA(nullptr);
  mouse_hook = SetWindowsHookExA(WH_MOUSE, VOCT_MouseHookProc, program, GRAPH_windowthreadid());
  message_hook =
      SetWindowsHookExA(WH_GETMESSAGE, GlobalMsgHandler, program, GRAPH_windowthreadid());
}

void voct::RemoveHooks() {
  UnhookWindowsHookEx(mouse_hook);
  UnhookWindowsHookEx(message_hook);
}

GLOBALMSGCALLBACK VOCT_SetGlobalMsgCallback(GLOBALMSGCALLBACK callback) {
  return global_callback = callback;
}

GLOBALMSGCALLBACK VOCT_GetGlobalMsgCallback() { return global_callback; }

HWND VOCT_GetDragWindow() { return drag_source; }

void VOCT_TrackCursor(HWND window, WPARAM, LPARAM lparam) {
  POINT point = UnpackPoint(lparam);
  MapWindowPoints(window, GRAPH_gethwnd(), &point, 1);
  CURSOR_storepos(point.x, point.y);
}

void VOCT_InitMouseWheel() {
  wheel_message = RegisterWindowMessageA("MSWHEEL_ROLLMSG");
  const UINT ask_support = RegisterWindowMessageA("MSH_WHEELSUPPORT_MSG");
  const UINT ask_lines = RegisterWindowMessageA("MSH_SCROLL_LINES_MSG");
  const HWND driver = FindWindowA("MouseZ", "Magellan MSWHEEL");
  if (ask_support && ask_lines && SendMessageA(driver, ask_support, 0, 0))
    scroll_lines = static_cast<int>(SendMessageA(driver, ask_lines, 0, 0));
  WINMSG_sethandler(wheel_message, OnWheel);
}

void voct::ReleaseMouseWheel() { WINMSG_sethandler(wheel_message, nullptr); }
UINT voct::WheelMessage() { return wheel_message; }
int voct::WheelScrollLines() { return scroll_lines; }
