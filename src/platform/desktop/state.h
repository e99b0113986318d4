// What the parts of the window manager share. One lock guards it all, and is never held while a
// window procedure or a hook runs; so no Window* outlives a Locked.
#pragma once

#include <array>
#include <condition_variable>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/clock.h"
#include "platform/message_queue.h"
#include "platform/window.h"

namespace platform::desktop {

using KeyStates = std::array<bool, 256>;

// Something the player did. Which window it is for is decided when its turn comes.
struct InputEvent {
  UINT message;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
  BYTE character = 0;  // what a key press types
  POINT cursor = {};
  Nanoseconds time = {};
  KeyStates keys = {};  // by virtual key
};

struct Queue;

struct SentMessage {
  MSG message;
  Queue* sender;  // null when nobody waits
  bool done = false;
  LRESULT result = 0;
};

struct Timer {
  HWND window;
  uintptr_t id;
  Nanoseconds period;
  Nanoseconds due;
  TIMERPROC procedure;
};

struct Queue {
  DWORD thread_id;
  std::condition_variable wake;
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::deque<MSG> posted;
  std::optional<int> quit_code;
  std::deque<InputEvent> input;
  std::optional<InputEvent> last_input;
  std::vector<Timer> timers;
  bool sleeping = false;
  uint64_t lulls = 0;        // times that the thread had only timers left
  Nanoseconds lull_end = 0;  // when the first of them was due, the last time
};

struct WindowClass {
  std::string name;
  UINT style;
  WNDPROC procedure;
};

struct Window {
  HWND handle;
  const WindowClass* window_class;
  Queue* queue;
  WNDPROC procedure;
  HINSTANCE instance;
  intptr_t id;
  DWORD style;
  DWORD ex_style;
  std::string title;
  RECT place;  // in the parent
  Window* parent = nullptr;
  std::vector<Window*> children;  // topmost first
  intptr_t user_data = 0;
  RECT invalid = {};
  bool dying = false;

  RECT client() const { return {0, 0, place.width(), place.height()}; }
  bool fills_screen() const { return (style & WS_POPUP) && !(style & WS_CAPTION); }
  bool visible() const { return (style & WS_VISIBLE) && (!parent || parent->visible()); }
  bool takes_input() const { return !(style & WS_DISABLED) && (!parent || parent->takes_input()); }
  bool contains(const Window* other) const {
    return other && (other == this || contains(other->parent));
  }
  POINT origin() const;  // on the screen
};

struct Desktop {
  std::mutex mutex;
  std::list<WindowClass> classes;
  std::unordered_map<HWND, Window> windows;
  std::vector<Window*> top_levels;  // newest first
  std::list<Queue> queues;
  std::condition_variable queue_sleeps;
  std::vector<std::string> registered_messages;

  HWND active = nullptr;
  HWND focus = nullptr;
  HWND capture = nullptr;
  bool in_foreground = true;
  unsigned foreground_losses = 0;
  std::optional<RECT> display_mode;

  KeyStates keys_down = {};          // by key
  KeyStates virtual_keys_down = {};  // mouse buttons included
  KeyStates toggled = {};
  POINT cursor = {};
  POINT total_motion = {};
  LONG total_wheel = 0;
  int arrow_count = 0;
  bool arrow_set = true;
  POINT pointer_area = {};            // its width and height; zeros for the whole picture
  std::optional<POINT> pending_warp;  // for the real pointer, in client coordinates
  bool pending_raise = false;         // for the real window

  Window* find(HWND handle);
  Window* main_window() { return top_levels.empty() ? nullptr : top_levels.front(); }
  std::vector<Window*>& siblings(const Window& window) {
    return window.parent ? window.parent->children : top_levels;
  }
};

// The desktop, locked for as long as this lives. As a temporary it serves one statement.
class Locked {
 public:
  Locked();
  Desktop* operator->() const { return &desktop_; }
  Desktop& operator*() const { return desktop_; }
  std::unique_lock<std::mutex>& lock() { return lock_; }

 private:
  Desktop& desktop_;
  std::unique_lock<std::mutex> lock_;
};

// Reads something of a window; a stale handle gives zero.
template <typename Reader>
auto ReadWindow(HWND handle, Reader read) {
  Locked desktop;
  Window* window = desktop->find(handle);
  return window ? read(*window) : decltype(read(*window)){};
}

// With the lock held:

Queue& OwnQueue(Desktop& desktop);
// Takes a window and all inside it off the desktop, without a word to them.
void Forget(Desktop& desktop, Window& window);
// `area` is in the window's client coordinates; the flags are RDW_*.
void Invalidate(Window& window, RECT area, UINT flags);
// Invalidates all that lies under a child's place.
void Uncover(const Window& window, RECT place);
Window* NextToPaint(Window& root);
// Queues an event for the main window's thread, stamped with the present state of things.
void QueueInput(Desktop& desktop, InputEvent event);

// Without the lock:

// The windows that could take the pointer at a screen point, topmost first.
std::vector<HWND> WindowsAt(POINT point);
// Turns an event into a message, unless it makes none or a hook swallows it.
bool RouteInput(const InputEvent& event, MSG* message);
LRESULT RunHooks(int kind, WPARAM wparam, LPARAM lparam);
// Tells the windows that the player has left the program, or come back.
void AnnounceForeground(HWND window, bool in_foreground);
// Moves the focus and the capture out of a window that can no longer have them.
void WithdrawInput(HWND window);

}  // namespace platform::desktop
