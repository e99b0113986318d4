#include "game/frontend/cursor.h"

#include <array>
#include <atomic>
#include <optional>
#include <utility>

#include "game/base/vpath.h"
#include "game/frontend/drawing/draw_list.h"
#include "game/frontend/drawing/shape_cache.h"
#include "game/state/felock.h"
#include "game/state/game_files.h"
#include "vaun/core/memory/memory.h"
#include "vaun/display/main_window.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/input/cursor.h"
#include "vaun/texture/render_state.h"

namespace {

// A picture that moves with the pointer, and room for the pixels under it.
class Sprite {
 public:
  void Set(SHAPE* shape, POINT offset) {
    FETEX_Forget(shape_);
    MEM_free(std::exchange(under_, nullptr));
    saved_at_.reset();
    shape_ = shape;
    offset_ = offset;
    if (shape) under_ = SHAPE_create(shape->width, shape->height, 0, MEM_defaultflags);
    if (!under_) return;
    under_->hotx = shape->hotx;
    under_->hoty = shape->hoty;
  }

  void SaveUnder(int x, int y) {
    if (!under_) return;
    saved_at_ = POINT{x + offset_.x, y + offset_.y};
    FE_GrabBackground(saved_at_->x, saved_at_->y, under_);
  }

  void Draw(int x, int y) const {
    if (shape_) FE_DrawShapeNow(x + offset_.x, y + offset_.y, shape_, kDrawKeyed);
  }

  void Erase() {
    if (saved_at_) FE_DrawShapeNow(saved_at_->x, saved_at_->y, under_, kDrawOpaque);
    saved_at_.reset();
  }

 private:
  SHAPE* shape_ = nullptr;
  SHAPE* under_ = nullptr;
  POINT offset_ = {};
  std::optional<POINT> saved_at_;
};

SHAPEFILE* g_file;
std::array<SHAPE*, 3> g_cursors;
Sprite g_cursor;
Sprite g_attached;

std::atomic<int> g_index;
std::atomic<bool> g_visible;
std::atomic<int> g_x = -1;
std::atomic<int> g_y = -1;

}  // namespace

void MOUSE_Init() {
  SHAPEFILE* file = VPATH_LoadShape(SHAPE_load, gamefile::kCursor.folder, gamefile::kCursor.name,
                                    MEM_defaultflags);
  ScopedLock lock(FELOCK);
  MOUSE_Free();
  g_file = file;
  g_cursors.fill(file ? SHAPE_findentry(file, "curs") : nullptr);
  MOUSE_SelectCursor(0);
  MOUSE_Show();
}

void MOUSE_Free() {
  ScopedLock lock(FELOCK);
  g_cursor.Set(nullptr, {});
  g_cursors = {};
  MEM_free(std::exchange(g_file, nullptr));
}

void MOUSE_SelectCursor(int index) {
  if (index < 0 || index >= std::ssize(g_cursors)) return;
  ScopedLock lock(FELOCK);
  g_index = index;
  g_cursor.Set(g_cursors[index], {});
}

int MOUSE_GetCursorIndex() { return g_index; }

void MOUSE_Show() { g_visible = true; }
void MOUSE_Hide() { g_visible = false; }

void MOUSE_GetPos(int* x, int* y) {
  const bool visible = g_visible;
  *x = visible ? g_x.load() : 0;
  *y = visible ? g_y.load() : 0;
}

void MOUSE_SetPosValues(int x, int y) {
  if (!g_visible) return;
  g_x = x;
  g_y = y;
}

// The cursor has only its plain state.
int MOUSE_GetState() { return 0; }

void MOUSE_SetPos(int x, int y) { GRAPH_setcursorpos(nullptr, x, y); }

void MOUSE_AttachShape(SHAPE* shape, int dx, int dy) {
  ScopedLock lock(FELOCK);
  g_attached.Set(shape, {dx, dy});
}

void MOUSE_UpdatePos() {
  int x, y;
  CURSOR_getpos(nullptr, &x, &y);
  MOUSE_SetPosValues(x, y);
}

void MOUSE_Draw() {
  if (!g_visible) return;
  const int x = g_x;
  const int y = g_y;
  if (g_bSoftDriver) {
    g_cursor.SaveUnder(x, y);
    g_attached.SaveUnder(x, y);
  }
  g_attached.Draw(x, y);
  g_cursor.Draw(x, y);
}

void MOUSE_Erase() {
  g_attached.Erase();
  g_cursor.Erase();
}
