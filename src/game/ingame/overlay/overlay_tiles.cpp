#include "game/ingame/overlay/overlay_tiles.h"

#include "game/ingame/overlay/overlay.h"
#include "game/ingame/overlay/overlay_draw.h"
#include "game/render/startup/overlay_textures.h"
#include "vaun/core/memory/memory.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/dtex.h"

namespace {

constexpr int kSmallTile = 64;  // where a texture may change within a frame
constexpr int kLargeTile = 128;

struct Tiles {
  int next;       // of the ring, from 0 each frame
  int alternate;  // which of the two small textures is next
};
Tiles g_tiles;

// The part of the window at (left, top) of it into the texture, the rest of the texture clear.
void Upload(DTEX_Texture* texture, const SHAPE* window, int left, int top) {
  DTEX_LockInfo info;
  if (!DTEX_lock(texture, &info)) return;
  DRAWSTATE state;
  GRAPH_savestate(&state);
  if (WINDOW* target = WINDOW_fromshape(info.shape, MEM_defaultflags)) {
    WINDOW_set(target);
    WINDOW_clear(0);
    SHAPE_draw(window, -left, -top);
    GRAPH_restorestate(&state);
    WINDOW_destroy(target);
  } else {
    GRAPH_restorestate(&state);
  }
  DTEX_unlock(texture);
}

template <typename EachTile>
void ForEachTile(const WINDOW& window, int side, EachTile each) {
  for (int top = 0; top < window.height; top += side)
    for (int left = 0; left < window.width; left += side) each(left, top);
}

}  // namespace

void OVERLAY_RestartTiles() { g_tiles.next = 0; }

void OVERLAY_BlitTiles(Overlay* m) {
  WINDOW* window = m->window;
  if (!window || !window->shape) return;
  SHAPE* shape = window->shape;
  shape->set_position(m->x, m->y);
  const OVERLAYTEXTURES& textures = RENDINIT_OverlayTextures();
  const auto draw = [&](DTEX_Texture* texture, int left, int top, int side) {
    OVERLAY_DrawTexture(texture, m->x + left, m->y + top, side);
  };
  if (!textures.slots[0]) {
    // Each tile goes through the texture that the one before it did not use.
    ForEachTile(*window, kSmallTile, [&](int left, int top) {
      DTEX_Texture* texture = textures.tiles[g_tiles.alternate];
      g_tiles.alternate ^= 1;
      if (!texture) return;
      Upload(texture, shape, left, top);
      draw(texture, left, top, kSmallTile);
    });
  } else {
    // A texture that is drawn may not change until the frame is shown: all of them first.
    const int first = g_tiles.next;
    ForEachTile(*window, kLargeTile, [&](int left, int top) {
      Upload(textures.slots[g_tiles.next], shape, left, top);
      g_tiles.next = (g_tiles.next + 1) % kOverlaySlotTextures;
    });
    int slot = first;
    ForEachTile(*window, kLargeTile, [&](int left, int top) {
      draw(textures.slots[slot], left, top, kLargeTile);
      slot = (slot + 1) % kOverlaySlotTextures;
    });
  }
  shape->set_position(0, 0);
}
