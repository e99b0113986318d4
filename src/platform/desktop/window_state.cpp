// Shown, enabled, active, focused.

#include <utility>

#include "platform/desktop/host.h"
#include "platform/desktop/state.h"

using namespace platform::desktop;

namespace {

bool HasStyle(HWND window, DWORD bit) { return GetWindowLongA(window, GWL_STYLE) & bit; }

// Returns whether that changed anything.
bool SetStyle(HWND handle, DWORD bit, bool on) {
  return ReadWindow(handle, [&](Window& window) {
    if (((window.style & bit) != 0) == on) return false;
    if (bit == WS_VISIBLE) Uncover(window, window.place);
    window.style ^= bit;
    if (bit != WS_DISABLED) Invalidate(window, window.client(), RDW_ALLCHILDREN);
    if (!window.parent) platform::host::Refresh();
    return true;
  });
}

void SetMinimised(HWND window, bool minimised) {
  if (GetParent(window) || !SetStyle(window, WS_MINIMIZE, minimised)) return;
  RECT client = {};
  if (!minimised) GetClientRect(window, &client);
  SendMessageA(window, WM_SIZE, minimised ? SIZE_MINIMIZED : SIZE_RESTORED,
               MAKELPARAM(client.right, client.bottom));
  AnnounceForeground(window, !minimised);
}

void SendActivation(HWND window, bool active) {
  SendMessageA(window, WM_ACTIVATE, MAKEWPARAM(active ? WA_ACTIVE : WA_INACTIVE, IsIconic(window)),
               0);
}

}  // namespace

void platform::desktop::AnnounceForeground(HWND window, bool in_foreground) {
  {
    Locked desktop;
    if (std::exchange(desktop->in_foreground, in_foreground) == in_foreground) return;
    if (!in_foreground) ++desktop->foreground_losses;
  }
  if (!in_foreground) SendActivation(window, false);
  SendMessageA(window, WM_ACTIVATEAPP, in_foreground, 0);
  if (in_foreground) SendActivation(window, true);
}

void platform::desktop::WithdrawInput(HWND window) {
  const auto is_inside = [&](HWND other) { return other == window || IsChild(window, other); };
  if (is_inside(GetFocus())) SetFocus(GetParent(window));

  Locked desktop;
  const Window* lost = desktop->find(window);
  if (lost && lost->contains(desktop->find(desktop->capture))) desktop->capture = nullptr;
}

BOOL ShowWindow(HWND window, int command) {
  const bool was_shown = HasStyle(window, WS_VISIBLE);
  const bool show = command != SW_HIDE;
  if (show != was_shown) {
    SendMessageA(window, WM_SHOWWINDOW, show, 0);
    SetStyle(window, WS_VISIBLE, show);
    if (!show && GetParent(window)) WithdrawInput(window);
  }
  if (command == SW_MINIMIZE || command == SW_RESTORE) SetMinimised(window, command == SW_MINIMIZE);
  return was_shown;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  const bool was_disabled = HasStyle(window, WS_DISABLED);
  if (SetStyle(window, WS_DISABLED, !enable)) {
    if (!enable) WithdrawInput(window);
    SendMessageA(window, WM_ENABLE, enable != FALSE, 0);
  }
  return was_disabled;
}

BOOL IsWindowVisible(HWND handle) {
  return ReadWindow(handle, [](Window& window) { return window.visible(); });
}

BOOL IsWindowEnabled(HWND handle) {
  return ReadWindow(handle, [](Window& window) { return !(window.style & WS_DISABLED); });
}

BOOL IsIconic(HWND window) { return HasStyle(window, WS_MINIMIZE); }

HWND SetFocus(HWND window) {
  HWND previous;
  {
    Locked desktop;
    if (window && !desktop->find(window)) return nullptr;
    previous = std::exchange(desktop->focus, window);
  }
  if (previous == window) return previous;
  SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  if (GetFocus() == window)
    SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  return previous;
}

HWND GetFocus() { return Locked()->focus; }

HWND SetActiveWindow(HWND handle) {
  HWND previous;
  {
    Locked desktop;
    const Window* window = desktop->find(handle);
    if (!window || window->parent || desktop->active == handle) return desktop->active;
    previous = std::exchange(desktop->active, handle);
    desktop->in_foreground = true;
  }
  if (previous)
    SendActivation(previous, false);
  else
    SendMessageA(handle, WM_ACTIVATEAPP, TRUE, 0);
  SendActivation(handle, true);
  return previous;
}

BOOL SetForegroundWindow(HWND window) {
  SetActiveWindow(window);
  return IsWindow(window);
}

HWND GetForegroundWindow() {
  Locked desktop;
  return desktop->in_foreground ? desktop->active : nullptr;
}
