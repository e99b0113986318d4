#include "game/frontend/drawing/dirty_rects.h"

#include <array>
#include <span>

#include "game/frontend/frame.h"
#include "platform/rect.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/windows/window.h"

namespace {

constexpr RECT kWholeScreen = {0, 0, kFrontEndWidth, kFrontEndHeight};

std::array<RECT, 100> g_rects;
size_t g_count;
bool g_wholeScreen;

bool Contains(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

std::span<const RECT> DirtyRects() {
  if (g_wholeScreen) return {&kWholeScreen, 1};
  return {g_rects.data(), g_count};
}

}  // namespace

void FE_AddDirtyRect(int left, int top, int right, int bottom) {
  const RECT added = {left, top, right, bottom};
  if (g_count == g_rects.size() || added == kWholeScreen) {
    g_wholeScreen = true;
    return;
  }
  for (RECT& stored : std::span(g_rects).first(g_count)) {
    if (Contains(added, stored)) stored = added;
    if (Contains(stored, added)) return;
  }
  g_rects[g_count++] = added;
}

void FE_AddDirtyArea(int left, int top, int right, int bottom) {
  if (!g_wholeScreen) FE_AddDirtyRect(left, top, right, bottom);
}

void FE_AddShapeDirty(const SHAPE* shape, int x, int y) {
  x -= shape->hotx;
  y -= shape->hoty;
  FE_AddDirtyArea(x, y, x + shape->width, y + shape->height);
}

void FE_MarkShapeDirty(int x, int y, const SHAPE* shape) { FE_AddShapeDirty(shape, x, y); }

void FE_ClearDirty() {
  g_count = 0;
  g_wholeScreen = false;
}

void FE_PresentDirty() {
  ScopedLock window_lock(SYSLOCK());
  WINDOW_setscreen();
  for (const RECT& rect : DirtyRects()) {
    GRAPH_setclip(rect.left, rect.top, rect.right, rect.bottom);
    SHAPE_drawopaque(FE_CompositionWindow()->shape, 0, 0);
  }
  WINDOW_release();
  FE_ClearDirty();
}
