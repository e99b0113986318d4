#include "game/frontend/drawing/draw_list.h"

#include <algorithm>
#include <vector>

#include "game/frontend/background.h"
#include "game/frontend/display_mode.h"
#include "game/frontend/drawing/dirty_rects.h"
#include "game/frontend/drawing/shape_cache.h"
#include "game/frontend/frame.h"
#include "game/frontend/layout/loading_screen.h"
#include "game/frontend/portraits.h"
#include "game/frontend/transition.h"
#include "game/render/view.h"
#include "game/state/felock.h"
#include "platform/window.h"
#include "vaun/core/memory/memory.h"
#include "vaun/display/main_window.h"
#include "vaun/geom/clip.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/pixels/pixel_format.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/render_state.h"

namespace {

constexpr size_t kMostEntries = 500;
constexpr int kSceneLayer = 3;

struct FEDRAWENTRY {
  SHAPE* shape;  // the frozen list owns its shapes; null for the background
  int x, y;
  RECT clip;
  int layer;
  int type;
  uint32_t flags;
  HWND owner;
};

std::vector<FEDRAWENTRY> g_current;
std::vector<FEDRAWENTRY> g_frozen;
void (*g_firstSceneHook)();
void (*g_secondSceneHook)();

bool IsBackground(int type) { return FEDRAW_Unclipped(type) == kDrawBackground; }

RECT RectUnder(const SHAPE& shape, int x, int y) {
  x -= shape.hotx;
  y -= shape.hoty;
  return {x, y, x + shape.width, y + shape.height};
}

void Add(FEDRAWENTRY entry) {
  if (IsBackground(entry.type)) {
    entry.shape = nullptr;  // its two pages change places, so it is looked up when it is drawn
  } else if (!entry.shape) {
    return;
  }
  if (!GRAPH_gethwnd()) return;
  ScopedLock lock(FERENDERLOCK);
  const auto earlier = std::ranges::find_if(g_current, [&](const FEDRAWENTRY& other) {
    return entry.owner && other.owner == entry.owner && other.clip == entry.clip;
  });
  if (earlier != g_current.end()) {
    *earlier = entry;
  } else if (g_current.size() == kMostEntries) {
    g_current.back() = entry;
  } else {
    g_current.push_back(entry);
  }
}

void RestoreBackground(const RECT& rect, uint32_t flags) {
  if (g_bSoftDriver) FEDRAW_AddClipped(0, 0, 0, nullptr, kDrawBackground, flags, rect, nullptr);
}

void Blit(const SHAPE* shape, int x, int y, int type) {
  switch (FEDRAW_Unclipped(type)) {
    case kDrawBackground:
    case kDrawOpaque: return SHAPE_drawopaquehot(shape, x, y);
    case kDrawRemapped: return SHAPE_drawremappedhot(shape, x, y);
    case kDrawBlended: return SHAPE_drawblendhot(shape, x, y);
    default: return SHAPE_drawhot(shape, x, y);
  }
}

// A ground of 32 bits is seen through, so it is laid over the background afresh each time and
// never over itself.
bool IsSeeThroughGround(const FEDRAWENTRY& entry) {
  return entry.type >= kDrawGradient && entry.type <= kDrawTitledGradient && entry.shape &&
         entry.shape->type == kShape32Bit;
}

void DrawAsQuads(const SHAPE* shape, int x, int y, int type, uint32_t flags) {
  const FETEXSLOT* chain = FETEX_Find(shape, type, flags, /*create=*/true);
  FETEX_DrawPieces(chain, x - shape->hotx, y - shape->hoty, 1);
}

// Clip rectangles do not count here: a control always hands over the whole of itself.
void DrawEntryIn3D(const FEDRAWENTRY& entry) {
  if (IsBackground(entry.type) || FEDRAW_Unclipped(entry.type) == kDrawRemapped) return;
  DrawAsQuads(entry.shape, entry.x, entry.y, entry.type, entry.flags);
}

void DrawEntryIn2D(const FEDRAWENTRY& entry) {
  const WINDOW* background = FE_BackgroundWindow();
  const SHAPE* shape = entry.shape || !background ? entry.shape : background->shape;
  if (!shape) return;
  RECT area = RectUnder(*shape, entry.x, entry.y);
  if (entry.type >= kDrawClippedBackground && !IntersectRect(&area, &area, &entry.clip)) return;
  GRAPH_setclip(area.left, area.top, area.right, area.bottom);
  if (entry.type == kDrawClippedBackground && FEBG_IsLoadingScreen()) {
    LOADSCRN_DrawBackground();
  } else if (IsSeeThroughGround(entry)) {
    if (background) SHAPE_drawopaquehot(background->shape, 0, 0);
    SHAPE_drawblendhot(shape, entry.x, entry.y);
  } else {
    Blit(shape, entry.x, entry.y, entry.type);
  }
  GRAPH_resetclip();
  FE_AddDirtyArea(area.left, area.top, area.right, area.bottom);
}

bool OwnerIsGone(HWND owner) {
  return owner && owner != kFirstFreeOwner && owner != kSecondFreeOwner && !IsWindow(owner);
}

void DrawLayer(int layer) {
  const bool interactive = FE_IsInteractive();
  for (FEDRAWENTRY entry : interactive ? g_current : g_frozen) {
    if (entry.layer != layer || entry.type == kDrawRemoved) continue;
    if (interactive && OwnerIsGone(entry.owner)) continue;
    FE_TransitionOffset(&entry.x, &entry.y, &entry.clip, entry.flags);
    FE_DrawsIn3D() ? DrawEntryIn3D(entry) : DrawEntryIn2D(entry);
  }
}

void RunSceneHooks() {
  if (g_firstSceneHook) g_firstSceneHook();
  if (g_secondSceneHook && (g_bSoftDriver || FE_DrawsIn3D())) g_secondSceneHook();
}

// The copy outlives the control, and in 3D shares the cells that the control's shape has.
SHAPE* FrozenCopy(const SHAPE* shape) {
  SHAPE* copy = FETEX_CopyShape(shape);
  if (!copy || !FE_DrawsIn3D()) return copy;
  FETEX_Forget(copy);
  if (FETEXSLOT* cached = FETEX_Find(shape, 0, 0, /*create=*/false)) FETEX_CopyChain(cached, copy);
  return copy;
}

}  // namespace

void FE_DrawShape(int x, int y, SHAPE* shape, int type, int layer, int left, int top, int right,
                  int bottom, uint32_t flags, HWND owner) {
  FEDRAW_AddClipped(layer, x, y, shape, type, flags, {left, top, right, bottom}, owner);
}

void FE_DrawShapeUnclipped(int x, int y, SHAPE* shape, int type, int layer, uint32_t flags,
                           HWND owner) {
  FEDRAW_Add(layer, x, y, shape, type, flags, owner);
}

void FE_RemoveOwner(HWND owner) { FEDRAW_RemoveOwner(owner); }
void FE_ClearDrawList() { FEDRAW_ClearList(); }

void FE_RestoreBackgroundRect(int left, int top, int right, int bottom) {
  RestoreBackground({left, top, right, bottom}, 0);
}

void FE_RestoreBackground(int x, int y, const SHAPE* shape, uint32_t flags) {
  RestoreBackground(RectUnder(*shape, x, y), flags);
}

void FE_DrawShapeNow(int x, int y, SHAPE* shape, int type) {
  ScopedLock lock(FELOCK);
  if (FE_DrawsIn3D()) return DrawAsQuads(shape, x, y, type, 0);
  Blit(shape, x, y, type);
  FE_MarkShapeDirty(x, y, shape);
}

void FE_GrabBackground(int x, int y, SHAPE* shape) {
  ScopedLock lock(FELOCK);
  DRAWSTATE before;
  GRAPH_savestate(&before);
  WINDOW_set(FE_CompositionWindow());
  SHAPE_grabhot(shape, x, y);
  GRAPH_restorestate(&before);
}

void FEDRAW_Start() {
  FEDRAW_ClearList();
  FEDRAW_FreeFrozen();
  FE_ClearPortraits(kCurrentPortraits);
  FE_ClearPortraits(kFrozenPortraits);
}

void FEDRAW_Stop() { FEDRAW_Start(); }

void FEDRAW_ClearList() {
  ScopedLock lock(FERENDERLOCK);
  g_current.clear();
}

void FEDRAW_Add(int layer, int x, int y, SHAPE* shape, int type, uint32_t flags, HWND owner) {
  Add({shape, x, y, RECT{}, layer, type, flags, owner});
}

void FEDRAW_AddClipped(int layer, int x, int y, SHAPE* shape, int type, uint32_t flags,
                       const RECT& clip, HWND owner) {
  if (type < kDrawClippedBackground) type += kDrawClippedBackground;
  Add({shape, x, y, clip, layer, type, flags, owner});
}

int FEDRAW_RemoveOwner(HWND owner) {
  ScopedLock lock(FERENDERLOCK);
  for (FEDRAWENTRY& entry : g_current) {
    if (entry.owner != owner) continue;
    entry.type = kDrawRemoved;
    if (FE_DrawsIn3D()) FETEX_Forget(entry.shape);
  }
  return g_current.size();
}

void FEDRAW_Freeze(uint32_t mask) {
  ScopedLock lock(FELOCK);
  ScopedLock list_lock(FERENDERLOCK);
  FEDRAW_FreeFrozen();
  for (FEDRAWENTRY entry : g_current) {
    if (entry.type == kDrawRemoved || OwnerIsGone(entry.owner)) continue;
    if (entry.layer != 0 && (entry.flags & mask)) continue;
    if (entry.shape) entry.shape = FrozenCopy(entry.shape);
    if (entry.shape || IsBackground(entry.type)) g_frozen.push_back(entry);
  }
  FE_FreezePortraits();
}

void FEDRAW_FreeFrozen() {
  ScopedLock lock(FERENDERLOCK);
  for (const FEDRAWENTRY& entry : g_frozen) {
    FETEX_Forget(entry.shape);
    MEM_free(entry.shape);
  }
  g_frozen.clear();
}

void FEDRAW_DrawFrame() {
  if (!GRAPH_gethwnd()) return;
  ScopedLock lock(FELOCK);
  ScopedLock list_lock(FERENDERLOCK);
  ScopedLock cache_lock(FETEXLOCK);
  if (FE_DrawsIn3D()) {
    View_SetFullScreen(kNormalFieldOfView);
    CLIP_setmode(clip::kFlat);
    FE_DrawTransition3D();
    RENDER_BindTexture(nullptr);
  }
  for (int layer = 0; layer < kDrawLayers; ++layer) {
    if (layer == kSceneLayer) RunSceneHooks();
    DrawLayer(layer);
  }
  FETEX_Age();
}

void FEDRAW_SetSceneHooks(void (*first)(), void (*second)()) {
  ScopedLock lock(FERENDERLOCK);
  g_firstSceneHook = first;
  g_secondSceneHook = second;
}
