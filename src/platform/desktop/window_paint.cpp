// Which windows need WM_PAINT, and in what order.

#include <ranges>
#include <utility>

#include "platform/desktop/state.h"

using namespace platform::desktop;

namespace {

// A parent comes before its children, and those from the top down. See-through ones come last, from
// the bottom up.
void CollectInvalid(Window& window, std::vector<Window*>& found) {
  if (!(window.style & WS_VISIBLE)) return;
  if (!IsRectEmpty(&window.invalid)) found.push_back(&window);
  for (Window* child : window.children)
    if (!(child->ex_style & WS_EX_TRANSPARENT)) CollectInvalid(*child, found);
  for (Window* child : window.children | std::views::reverse)
    if (child->ex_style & WS_EX_TRANSPARENT) CollectInvalid(*child, found);
}

void PaintNow(HWND root, bool with_children) {
  const std::vector<HWND> due = ReadWindow(root, [&](Window& window) {
    std::vector<Window*> invalid;
    if (window.visible()) CollectInvalid(window, invalid);
    std::vector<HWND> handles;
    for (const Window* each : invalid)
      if (with_children || each == &window) handles.push_back(each->handle);
    return handles;
  });
  // One window's painting may see to another's.
  for (HWND handle : due)
    if (ReadWindow(handle, [](Window& window) { return !IsRectEmpty(&window.invalid); }))
      SendMessageA(handle, WM_PAINT, 0, 0);
}

}  // namespace

void platform::desktop::Invalidate(Window& window, RECT area, UINT flags) {
  const RECT client = window.client();
  if (!window.visible() || !IntersectRect(&area, &area, &client)) return;
  UnionRect(&window.invalid, &window.invalid, &area);
  window.queue->wake.notify_all();

  if (flags & RDW_NOCHILDREN) return;
  if ((window.style & WS_CLIPCHILDREN) && !(flags & RDW_ALLCHILDREN)) return;
  for (Window* child : window.children) {
    RECT part = area;
    OffsetRect(&part, -child->place.left, -child->place.top);
    Invalidate(*child, part, flags);
  }
}

void platform::desktop::Uncover(const Window& window, RECT place) {
  if (window.parent && window.visible()) Invalidate(*window.parent, place, RDW_ALLCHILDREN);
}

Window* platform::desktop::NextToPaint(Window& root) {
  std::vector<Window*> invalid;
  CollectInvalid(root, invalid);
  return invalid.empty() ? nullptr : invalid.front();
}

BOOL RedrawWindow(HWND handle, const RECT* rect, std::nullptr_t, UINT flags) {
  const bool exists = ReadWindow(handle, [&](Window& window) {
    if (flags & RDW_INVALIDATE) Invalidate(window, rect ? *rect : window.client(), flags);
    return true;
  });
  if (flags & RDW_UPDATENOW) PaintNow(handle, !(flags & RDW_NOCHILDREN));
  return exists;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL) {
  return RedrawWindow(window, rect, nullptr, RDW_INVALIDATE);
}

BOOL InvalidateRgn(HWND window, std::nullptr_t, BOOL erase) {
  return InvalidateRect(window, nullptr, erase);
}

BOOL UpdateWindow(HWND window) { return RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW); }

void BeginPaint(HWND handle, PAINTSTRUCT* paint) {
  paint->rcPaint = ReadWindow(handle, [](Window& window) {
    // The window may have shrunk since it was invalidated.
    RECT area = std::exchange(window.invalid, {});
    const RECT client = window.client();
    IntersectRect(&area, &area, &client);
    return area;
  });
}

// BeginPaint holds nothing that would need giving back.
void EndPaint(HWND, const PAINTSTRUCT*) {}
