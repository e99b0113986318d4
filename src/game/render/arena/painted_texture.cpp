#include "game/render/arena/painted_texture.h"

#include "vaun/core/memory/memory.h"
#include "vaun/font/font.h"
#include "vaun/font/game_font.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/prepare.h"
#include "vaun/texture/render_state.h"

namespace {

constexpr int kDepth = 15;
constexpr int kMipLevels = 3;
constexpr int kMipTextureDetail = 2;
constexpr uint16_t kOpaque = 0x8000;

struct Painting {
  DRAWSTATE saved{};
  int fontmode = kFontModeNone;
  bool active = false;
};
Painting g_painting;

bool MipMapped() { return g_TextureLevel >= kMipTextureDetail; }

}  // namespace

PAINTEDTEXTURE PAINTED_Make(int side, const char* name, const SHAPE* picture) {
  PAINTEDTEXTURE painted;
  painted.side = side;
  painted.texture =
      DTEX_create(side, side, TEXTURE_ARGB_1555, PALETTE_NONE, MipMapped() ? kMipLevels : 0, name);
  painted.window = WINDOW_newquiet(side, side, kDepth, MEM_defaultflags);
  if (!painted.texture || !painted.window) {
    PAINTED_Free(painted);
    return {};
  }
  if (PAINTED_Begin(painted)) {
    WINDOW_clear(0);
    if (picture) SHAPE_drawopaque(picture, 0, 0);
    PAINTED_End(painted);
  }
  return painted;
}

void PAINTED_Free(PAINTEDTEXTURE& painted) {
  if (painted.window) WINDOW_destroy(painted.window);
  painted = {};
}

// The texts are painted into the picture, so the fonts blend into the window whatever the driver
// of the screen's fonts; a change of colour makes a font's texture again with the driver chosen
// at that moment.
bool PAINTED_Begin(PAINTEDTEXTURE& painted) {
  if (!painted.window || g_painting.active) return false;
  GRAPH_savestate(&g_painting.saved);
  WINDOW_set(painted.window);
  g_painting.fontmode = FONT_GetRenderMode();
  FONT_setops(&FONT_softops);
  g_painting.active = true;
  return true;
}

void PAINTED_End(PAINTEDTEXTURE& painted) {
  if (!g_painting.active) return;
  FONT_setops(g_painting.fontmode == kFontMode3D ? &FONT_3dops : &FONT_softops);
  GRAPH_restorestate(&g_painting.saved);
  g_painting.active = false;
  if (!painted.texture) return;
  SHAPE* shape = painted.window->shape;
  auto* pixels = reinterpret_cast<uint16_t*>(shape->pixels());
  for (int i = 0; i < painted.side * painted.side; ++i) pixels[i] |= kOpaque;
  if (!MipMapped()) return DTEX_update(painted.texture, pixels, nullptr);
  if (uint16_t* chain = SHAPE_mipmap(shape, painted.side, painted.side, kDepth, kMipLevels, 1)) {
    DTEX_update(painted.texture, chain, nullptr);
    MEM_free(chain);
  }
}

uint16_t PAINTED_Pixel(const PAINTEDTEXTURE& painted, int x, int y) {
  if (!painted.window || x < 0 || y < 0 || x >= painted.side || y >= painted.side) return 0;
  return reinterpret_cast<const uint16_t*>(painted.window->shape->pixels())[y * painted.side + x];
}
