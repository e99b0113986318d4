#include "platform/mouse.h"

#include <algorithm>
#include <utility>

#include "platform/desktop/host.h"
#include "platform/desktop/state.h"
#include "platform/keyboard.h"
#include "platform/player_input.h"

using namespace platform::desktop;

namespace {

// Callers hide the arrow at every message and never count back up.
constexpr int kArrowCountLimit = 1'000'000;

struct Button {
  int virtual_key;
  UINT press;
  UINT release;
};

// In the order of MouseButton.
constexpr Button kButtons[] = {{VK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP},
                               {VK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP},
                               {VK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP}};

// Where the player's pointer last was. Motion counts from here, whatever SetCursorPos has done.
POINT player_pointer = {};

void ChangeButton(platform::MouseButton which, bool down) {
  const Button& button = kButtons[static_cast<int>(which)];
  Locked desktop;
  if (std::exchange(desktop->virtual_keys_down[button.virtual_key], down) != down)
    QueueInput(*desktop, {down ? button.press : button.release});
}

}  // namespace

BOOL GetCursorPos(POINT* point) {
  *point = Locked()->cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  Locked desktop;
  desktop->cursor = {x, y};
  QueueInput(*desktop, {WM_MOUSEMOVE});

  const Window* window = desktop->main_window();
  if (window && window->fills_screen() && desktop->in_foreground) {
    desktop->pending_warp = {x - window->place.left, y - window->place.top};
    platform::host::Refresh();
  }
  return TRUE;
}

int ShowCursor(BOOL show) {
  Locked desktop;
  int& count = desktop->arrow_count;
  count = std::clamp(count + (show ? 1 : -1), -kArrowCountLimit, kArrowCountLimit);
  if (count == (show ? 0 : -1)) platform::host::Refresh();
  return count;
}

void SetCursor(std::nullptr_t) {
  if (std::exchange(Locked()->arrow_set, false)) platform::host::Refresh();
}

HWND SetCapture(HWND window) {
  Locked desktop;
  return desktop->find(window) ? std::exchange(desktop->capture, window) : nullptr;
}

BOOL ReleaseCapture() {
  Locked()->capture = nullptr;
  return TRUE;
}

HWND GetCapture() { return Locked()->capture; }

namespace platform {

void MoveMouse(int x, int y) {
  Locked desktop;
  const Window* window = desktop->main_window();
  if (!window) return;
  desktop->total_motion.x += x - std::exchange(player_pointer.x, x);
  desktop->total_motion.y += y - std::exchange(player_pointer.y, y);
  desktop->cursor = {window->place.left + x, window->place.top + y};
  QueueInput(*desktop, {WM_MOUSEMOVE});
}

void PressMouseButton(MouseButton button) { ChangeButton(button, true); }
void ReleaseMouseButton(MouseButton button) { ChangeButton(button, false); }

void ClickMouse(int x, int y, MouseButton button) {
  MoveMouse(x, y);
  PressMouseButton(button);
  ReleaseMouseButton(button);
}

void TurnMouseWheel(int notches) {
  Locked desktop;
  desktop->total_wheel += notches * WHEEL_DELTA;
  QueueInput(*desktop, {WM_MOUSEWHEEL, 0, notches * WHEEL_DELTA});
}

}  // namespace platform
