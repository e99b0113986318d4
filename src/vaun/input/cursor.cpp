#include "vaun/input/cursor.h"

#include <atomic>
#include <mutex>

#include "platform/rect.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/display/main_window.h"
#include "vaun/input/outputs.h"

namespace {

std::atomic<bool> enabled = false;
std::atomic<int> show_count = 0;
std::atomic<void (*)(int)> move_callback = nullptr;

// Not the message table's lock: frames read the cursor under locks that message handlers take.
std::mutex cursor_mutex;
POINT position;
int held_buttons;
POINT minimum;
POINT maximum;

// Stores the nearest point within the limits, and returns it.
POINT StoreClamped(int x, int y) {
  const std::scoped_lock lock(cursor_mutex);
  position = {HoldWithin(x, minimum.x, maximum.x), HoldWithin(y, minimum.y, maximum.y)};
  return position;
}

void Follow(int x, int y) {
  const POINT clamped = StoreClamped(x, y);
  if (clamped != POINT{x, y}) GRAPH_setcursorpos(nullptr, clamped.x, clamped.y);
}

}  // namespace

void CURSOR_init() {
  CURSOR_setlimits(0, 0, DISPLAYINFO.screen_width, DISPLAYINFO.screen_height);
  enabled = true;
}

void CURSOR_setlimits(int min_x, int min_y, int max_x, int max_y) {
  std::unique_lock lock(cursor_mutex);
  minimum = {min_x, min_y};
  maximum = {max_x, max_y};
  const POINT point = position;
  lock.unlock();
  Follow(point.x, point.y);
}

void CURSOR_getlimits(int* min_x, int* min_y, int* max_x, int* max_y) {
  const std::scoped_lock lock(cursor_mutex);
  SetOutputs<int>({{min_x, minimum.x}, {min_y, minimum.y}, {max_x, maximum.x}, {max_y, maximum.y}});
}

void CURSOR_getpos(int* buttons, int* x, int* y) {
  const std::scoped_lock lock(cursor_mutex);
  SetOutputs<int>({{buttons, held_buttons}, {x, position.x}, {y, position.y}});
}

void CURSOR_read(int* buttons, int* x, int* y) {
  if (enabled)
    CURSOR_getpos(buttons, x, y);
  else
    SetOutputs<int>({{buttons, 0}, {x, 0}, {y, 0}});
}

void CURSOR_setpos(int x, int y) {
  const POINT clamped = StoreClamped(x, y);
  GRAPH_setcursorpos(nullptr, clamped.x, clamped.y);
}

void CURSOR_move(int x, int y, int buttons, bool notify) {
  if (!enabled) return;
  Follow(x, y);
  {
    const std::scoped_lock lock(cursor_mutex);
    held_buttons = buttons;
  }
  const auto callback = move_callback.load();
  if (notify && callback) callback(buttons);
}

void CURSOR_setmovecallback(void (*callback)(int buttons)) { move_callback = callback; }

void CURSOR_storepos(int x, int y) {
  const std::scoped_lock lock(cursor_mutex);
  position = {x, y};
}

void CURSOR_storebutton(CURSORBUTTONS button, bool down) {
  const std::scoped_lock lock(cursor_mutex);
  held_buttons = down ? held_buttons | button : held_buttons & ~button;
}

int CURSOR_show() { return ++show_count; }
int CURSOR_hide() { return --show_count; }
