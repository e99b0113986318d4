// Where windows are: moving, stacking, coordinates and hit testing.

#include <algorithm>
#include <atomic>

#include "platform/desktop/host.h"
#include "platform/desktop/state.h"
#include "platform/display.h"

using namespace platform::desktop;

namespace {

constexpr int kDragThreshold = 4;

std::atomic<BOOL> screen_saver_active = TRUE;
std::atomic<BOOL> power_off_active = TRUE;

// Returns whether the order changed.
bool Restack(std::vector<Window*>& siblings, Window* window, const Window* beneath) {
  if (beneath == window || (beneath && beneath->parent != window->parent)) return false;
  const std::vector<Window*> before = siblings;
  std::erase(siblings, window);
  siblings.insert(beneath ? std::ranges::find(siblings, beneath) + 1 : siblings.begin(), window);
  return siblings != before;
}

// Carries out the request and rewrites it as the report of what happened; false when nothing did.
bool Place(WINDOWPOS& request, HWND beneath) {
  constexpr UINT kUnchanged = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
  Locked desktop;
  Window* window = desktop->find(request.hwnd);
  if (!window) return false;

  const RECT old = window->place;
  const POINT corner =
      request.flags & SWP_NOMOVE ? POINT{old.left, old.top} : POINT{request.x, request.y};
  const int width = request.flags & SWP_NOSIZE ? old.width() : std::max(request.cx, 0);
  const int height = request.flags & SWP_NOSIZE ? old.height() : std::max(request.cy, 0);
  window->place = {corner.x, corner.y, corner.x + width, corner.y + height};

  UINT flags = request.flags;
  if (corner == POINT{old.left, old.top}) flags |= SWP_NOMOVE;
  if (width == old.width() && height == old.height()) flags |= SWP_NOSIZE;
  if (!(flags & SWP_NOZORDER) &&
      !(window->parent && Restack(window->parent->children, window, desktop->find(beneath))))
    flags |= SWP_NOZORDER;
  if ((flags & kUnchanged) == kUnchanged) return false;

  if (!(flags & SWP_NOREDRAW)) {
    if (window->place != old) Uncover(*window, old);
    Invalidate(*window, window->client(), RDW_ALLCHILDREN);
  }
  if (!window->parent) platform::host::Refresh();
  request = {request.hwnd, corner.x, corner.y, width, height, flags};
  return true;
}

void CollectWindowsAt(const std::vector<Window*>& siblings, POINT point, std::vector<HWND>& found) {
  for (const Window* window : siblings) {
    if ((window->style & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE) continue;
    if (!PtInRect(&window->place, point)) continue;
    CollectWindowsAt(window->children, {point.x - window->place.left, point.y - window->place.top},
                     found);
    found.push_back(window->handle);
  }
}

POINT OriginOf(HWND handle) {
  return ReadWindow(handle, [](Window& window) { return window.origin(); });
}

RECT Screen() {
  const platform::DisplayMode mode = platform::DesktopMode();
  Locked desktop;
  const Window* window = desktop->main_window();
  if (window && window->fills_screen() && desktop->display_mode) return *desktop->display_mode;
  return {0, 0, mode.width, mode.height};
}

}  // namespace

std::vector<HWND> platform::desktop::WindowsAt(POINT point) {
  std::vector<HWND> found;
  CollectWindowsAt(Locked()->top_levels, point, found);
  return found;
}

BOOL SetWindowPos(HWND window, HWND beneath, int x, int y, int width, int height, UINT flags) {
  if (!IsWindow(window)) return FALSE;
  WINDOWPOS place = {window, x, y, width, height, flags};
  if (Place(place, beneath))
    SendMessageA(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&place));
  if (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))
    ShowWindow(window, flags & SWP_SHOWWINDOW ? SW_SHOW : SW_HIDE);
  return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(window, nullptr, x, y, width, height,
                      SWP_NOZORDER | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND window) {
  return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetClientRect(HWND handle, RECT* rect) {
  *rect = ReadWindow(handle, [](Window& window) { return window.client(); });
  return IsWindow(handle);
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  const BOOL exists = GetClientRect(window, rect);
  MapWindowRect(window, nullptr, rect);
  return exists;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  MapWindowPoints(window, nullptr, point, 1);
  return IsWindow(window);
}

BOOL ScreenToClient(HWND window, POINT* point) {
  MapWindowPoints(nullptr, window, point, 1);
  return IsWindow(window);
}

void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  const POINT source = OriginOf(from);
  const POINT target = OriginOf(to);
  for (UINT i = 0; i < count; ++i)
    points[i] = {points[i].x + source.x - target.x, points[i].y + source.y - target.y};
}

void MapWindowRect(HWND from, HWND to, RECT* rect) {
  POINT offset = {};
  MapWindowPoints(from, to, &offset, 1);
  OffsetRect(rect, offset.x, offset.y);
}

HWND WindowFromPoint(POINT point) {
  for (HWND window : WindowsAt(point)) {
    // Another thread's window is not asked: that thread may be waiting for the caller.
    const bool own = [&] {
      Locked desktop;
      const Window* found = desktop->find(window);
      return found && found->queue == &OwnQueue(*desktop);
    }();
    if (!own || SendMessageA(window, WM_NCHITTEST, 0, PackPoint(point)) == HTCLIENT) return window;
  }
  return nullptr;
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return Screen().width();
    case SM_CYSCREEN: return Screen().height();
    case SM_CMOUSEBUTTONS: return 3;
    case SM_CXDRAG:
    case SM_CYDRAG: return kDragThreshold;
    default: return 0;
  }
}

BOOL SystemParametersInfoA(UINT action, UINT value, void* result, UINT) {
  switch (action) {
    case SPI_GETWORKAREA: *static_cast<RECT*>(result) = Screen(); break;
    case SPI_GETSCREENSAVEACTIVE: *static_cast<BOOL*>(result) = screen_saver_active; break;
    case SPI_GETPOWEROFFACTIVE: *static_cast<BOOL*>(result) = power_off_active; break;
    case SPI_SETSCREENSAVEACTIVE: screen_saver_active = value != 0; break;
    case SPI_SETPOWEROFFACTIVE: power_off_active = value != 0; break;
    default: return FALSE;
  }
  return TRUE;
}
