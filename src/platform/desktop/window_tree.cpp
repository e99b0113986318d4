// Classes, and the birth, attributes, kinship and death of windows.

#include <algorithm>
#include <utility>

#include "platform/desktop/host.h"
#include "platform/desktop/state.h"
#include "platform/desktop/wheel_driver.h"
#include "platform/error.h"
#include "platform/text.h"

using namespace platform::desktop;

namespace {

uintptr_t last_handle = 0x10000;  // handles are never used twice

bool SameName(std::string_view name, const char* other) {
  return other && platform::EqualNoCase(name, other);
}

WindowClass* FindClass(Desktop& desktop, const char* name) {
  for (WindowClass& window_class : desktop.classes)
    if (SameName(window_class.name, name)) return &window_class;
  return nullptr;
}

int CopyText(const std::string& text, char* buffer, int capacity) {
  if (!buffer || capacity <= 0) return 0;
  return static_cast<int>(platform::CopyText(std::span(buffer, capacity), text));
}

// A thread's windows end with it, and whoever is still sending to them gets 0.
struct WindowOwner {
  ~WindowOwner() {
    Locked desktop;
    Queue& queue = OwnQueue(*desktop);
    std::vector<HWND> owned;
    for (const auto& [handle, window] : desktop->windows)
      if (window.queue == &queue) owned.push_back(handle);
    for (HWND handle : owned)
      if (Window* window = desktop->find(handle)) Forget(*desktop, *window);
    for (const auto& sent : std::exchange(queue.sent, {})) {
      sent->done = true;
      if (sent->sender) sent->sender->wake.notify_all();
    }
  }
};

// Adds the window to the tree, still hidden.
HWND Insert(const char* class_name, DWORD ex_style, const CREATESTRUCTA& order) {
  thread_local WindowOwner owner;
  Locked desktop;
  const WindowClass* window_class = FindClass(*desktop, class_name);
  Window* parent = order.style & WS_CHILD ? desktop->find(order.hwndParent) : nullptr;
  if (!window_class || ((order.style & WS_CHILD) && (!parent || parent->dying))) return nullptr;

  const HWND handle = reinterpret_cast<HWND>(++last_handle);
  Window& window = desktop->windows[handle] = {
      .handle = handle,
      .window_class = window_class,
      .queue = &OwnQueue(*desktop),
      .procedure = window_class->procedure,
      .instance = order.hInstance,
      .id = reinterpret_cast<intptr_t>(order.hMenu),
      .style = order.style & ~WS_VISIBLE,
      .ex_style = ex_style,
      .title = order.lpszName ? order.lpszName : "",
      .place = {order.x, order.y, order.x + std::max(order.cx, 0), order.y + std::max(order.cy, 0)},
      .parent = parent};
  std::vector<Window*>& siblings = desktop->siblings(window);
  siblings.insert(parent ? siblings.end() : siblings.begin(), &window);
  return handle;
}

std::vector<HWND> ChildrenOf(HWND handle) {
  return ReadWindow(handle, [](const Window& window) {
    std::vector<HWND> children;
    for (const Window* child : window.children) children.push_back(child->handle);
    return children;
  });
}

void CollectDescendants(HWND window, std::vector<HWND>& found) {
  for (HWND child : ChildrenOf(window)) {
    found.push_back(child);
    CollectDescendants(child, found);
  }
}

// False when the window is gone, or its destruction is already under way further up the stack.
bool MarkDying(HWND handle) {
  return ReadWindow(handle, [](Window& window) { return !std::exchange(window.dying, true); });
}

void Erase(HWND handle) {
  Locked desktop;
  if (Window* window = desktop->find(handle)) Forget(*desktop, *window);
}

// All windows of the family stay valid until the last has had its WM_DESTROY.
void AnnounceDestruction(HWND window) {
  SendMessageA(window, WM_DESTROY, 0, 0);
  for (HWND child : ChildrenOf(window))
    if (MarkDying(child)) AnnounceDestruction(child);
}

// Reads an attribute and, when given a value, replaces it.
intptr_t AccessAttribute(Window& window, int index, std::optional<intptr_t> value) {
  const auto access = [&]<typename Field>(Field& field) {
    const Field old = field;
    if constexpr (std::is_pointer_v<Field>) {
      if (value) field = reinterpret_cast<Field>(*value);
      return reinterpret_cast<intptr_t>(old);
    } else {
      if (value) field = static_cast<Field>(*value);
      return static_cast<intptr_t>(old);
    }
  };
  switch (index) {
    case GWL_WNDPROC: return access(window.procedure);
    case GWL_HINSTANCE: return access(window.instance);
    case GWL_ID: return access(window.id);
    case GWL_STYLE: return access(window.style);
    case GWL_EXSTYLE: return access(window.ex_style);
    case GWL_USERDATA: return access(window.user_data);
    default: return 0;
  }
}

}  // namespace

void platform::desktop::Forget(Desktop& desktop, Window& window) {
  while (!window.children.empty()) Forget(desktop, *window.children.back());

  const HWND handle = window.handle;
  for (HWND* role : {&desktop.active, &desktop.focus, &desktop.capture})
    if (*role == handle) *role = nullptr;
  std::erase_if(window.queue->timers, [&](const Timer& timer) { return timer.window == handle; });
  std::erase_if(window.queue->posted, [&](const MSG& posted) { return posted.hwnd == handle; });
  std::erase(desktop.siblings(window), &window);
  if (!window.parent) {
    host::Refresh();
    desktop.queue_sleeps.notify_all();
  }
  desktop.windows.erase(handle);
}

BOOL RegisterClassA(const WNDCLASSA* window_class) {
  Locked desktop;
  const char* name = window_class->lpszClassName;
  if (!name || !window_class->lpfnWndProc || FindClass(*desktop, name)) {
    SetLastError(name ? ERROR_ALREADY_EXISTS : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  desktop->classes.push_back({name, window_class->style, window_class->lpfnWndProc});
  return TRUE;
}

BOOL UnregisterClassA(const char* name, HINSTANCE) {
  Locked desktop;
  const WindowClass* doomed = FindClass(*desktop, name);
  for (const auto& [handle, window] : desktop->windows)
    if (window.window_class == doomed) return FALSE;
  return desktop->classes.remove_if([&](const WindowClass& each) { return &each == doomed; }) != 0;
}

HWND CreateWindowExA(DWORD ex_style, const char* class_name, const char* title, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU id, HINSTANCE instance,
                     void* parameter) {
  platform::host::Start();
  CREATESTRUCTA order = {parameter, instance, id, parent, height, width, y, x, style, title};
  const HWND window = Insert(class_name, ex_style, order);
  if (!window) return nullptr;
  if (SendMessageA(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&order)) == -1) {
    Erase(window);
    return nullptr;
  }

  // The procedure may have moved its window meanwhile.
  const RECT place = ReadWindow(window, [](const Window& made) { return made.place; });
  SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(place.width(), place.height()));
  SendMessageA(window, WM_MOVE, 0, MAKELPARAM(place.left, place.top));
  if (style & WS_VISIBLE) {
    ShowWindow(window, SW_SHOW);
    SetActiveWindow(window);
  }
  return IsWindow(window) ? window : nullptr;
}

BOOL DestroyWindow(HWND handle) {
  {
    Locked desktop;
    Window* window = desktop->find(handle);
    if (!window || window->queue != &OwnQueue(*desktop)) return FALSE;
    if (std::exchange(window->dying, true)) return TRUE;
    Uncover(*window, window->place);
    window->style &= ~WS_VISIBLE;
  }
  WithdrawInput(handle);
  AnnounceDestruction(handle);
  Erase(handle);
  return TRUE;
}

BOOL IsWindow(HWND window) { return Locked()->find(window) != nullptr; }

intptr_t GetWindowLongA(HWND handle, int index) {
  return ReadWindow(handle, [&](Window& window) { return AccessAttribute(window, index, {}); });
}

intptr_t SetWindowLongA(HWND handle, int index, intptr_t value) {
  return ReadWindow(handle, [&](Window& window) { return AccessAttribute(window, index, value); });
}

int GetClassNameA(HWND handle, char* name, int capacity) {
  return CopyText(ReadWindow(handle, [](Window& window) { return window.window_class->name; }),
                  name, capacity);
}

BOOL SetWindowTextA(HWND window, const char* text) {
  return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int GetWindowTextA(HWND window, char* text, int capacity) {
  if (capacity <= 0) return 0;
  text[0] = '\0';
  return static_cast<int>(
      SendMessageA(window, WM_GETTEXT, capacity, reinterpret_cast<LPARAM>(text)));
}

DWORD GetWindowThreadProcessId(HWND handle, std::nullptr_t) {
  return ReadWindow(handle, [](Window& window) { return window.queue->thread_id; });
}

HWND GetParent(HWND handle) {
  return ReadWindow(handle,
                    [](Window& window) { return window.parent ? window.parent->handle : nullptr; });
}

HWND GetWindow(HWND handle, UINT relation) {
  Locked desktop;
  const Window* window = desktop->find(handle);
  if (!window) return nullptr;
  if (relation == GW_CHILD) return window->children.empty() ? nullptr : window->children[0]->handle;

  const std::vector<Window*>& siblings = desktop->siblings(*window);
  const auto next = std::ranges::find(siblings, window) + 1;
  return relation == GW_HWNDNEXT && next != siblings.end() ? (*next)->handle : nullptr;
}

HWND SetParent(HWND handle, HWND parent_handle) {
  Locked desktop;
  Window* window = desktop->find(handle);
  Window* parent = desktop->find(parent_handle);
  if (!window || !window->parent || !parent || parent->dying || window->contains(parent))
    return nullptr;

  Uncover(*window, window->place);
  std::erase(window->parent->children, window);
  parent->children.insert(parent->children.begin(), window);
  const HWND old_parent = std::exchange(window->parent, parent)->handle;
  Invalidate(*window, window->client(), RDW_ALLCHILDREN);
  return old_parent;
}

BOOL IsChild(HWND ancestor, HWND window) {
  Locked desktop;
  const Window* elder = desktop->find(ancestor);
  return elder && ancestor != window && elder->contains(desktop->find(window));
}

BOOL EnumChildWindows(HWND parent, BOOL (*visit)(HWND, LPARAM), LPARAM data) {
  std::vector<HWND> descendants;
  CollectDescendants(parent, descendants);
  for (HWND window : descendants)
    if (IsWindow(window) && !visit(window, data)) return FALSE;
  return !descendants.empty();
}

HWND FindWindowA(const char* class_name, const char* title) {
  if (SameName(kWheelDriverClass, class_name)) return kWheelDriver;
  Locked desktop;
  for (const Window* window : desktop->top_levels) {
    if ((!class_name || SameName(window->window_class->name, class_name)) &&
        (!title || SameName(window->title, title)))
      return window->handle;
  }
  return nullptr;
}

namespace {

void RunSystemCommand(HWND window, WPARAM command) {
  if (command == SC_CLOSE) SendMessageA(window, WM_CLOSE, 0, 0);
  if (command == SC_MINIMIZE) ShowWindow(window, SW_MINIMIZE);
  if (command == SC_RESTORE) ShowWindow(window, SW_RESTORE);
}

void ReportPlace(HWND window, const WINDOWPOS& place) {
  if (!(place.flags & SWP_NOMOVE)) SendMessageA(window, WM_MOVE, 0, MAKELPARAM(place.x, place.y));
  if (!(place.flags & SWP_NOSIZE))
    SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(place.cx, place.cy));
}

bool SetTitle(HWND handle, const char* title) {
  return ReadWindow(handle, [&](Window& window) {
    window.title = title ? title : "";
    if (!window.parent) platform::host::Refresh();
    return true;
  });
}

void RestoreArrow() {
  if (!std::exchange(Locked()->arrow_set, true)) platform::host::Refresh();
}

}  // namespace

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_NCHITTEST: return HTCLIENT;
    case WM_SETTEXT: return SetTitle(window, reinterpret_cast<const char*>(lparam));
    case WM_GETTEXT:
      return CopyText(ReadWindow(window, [](Window& asked) { return asked.title; }),
                      reinterpret_cast<char*>(lparam), static_cast<int>(wparam));
    case WM_MOUSEWHEEL: return SendMessageA(GetParent(window), message, wparam, lparam);
    case WM_SETCURSOR:
      if (const HWND parent = GetParent(window))
        return SendMessageA(parent, message, wparam, lparam);
      RestoreArrow();
      break;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      break;
    }
    case WM_ACTIVATE:
      // A control that had the focus keeps it across a visit to another program.
      if (LOWORD(wparam) != WA_INACTIVE && !IsChild(window, GetFocus())) SetFocus(window);
      break;
    case WM_CLOSE: DestroyWindow(window); break;
    case WM_SYSCOMMAND: RunSystemCommand(window, wparam & 0xFFF0); break;
    case WM_WINDOWPOSCHANGED: ReportPlace(window, *reinterpret_cast<WINDOWPOS*>(lparam)); break;
  }
  return 0;
}
