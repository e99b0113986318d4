#include "game/render/startup/overlay_textures.h"

#include <cstring>

#include "game/state/details.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/core/memory/memory.h"
#include "vaun/gfx/drawing/draw.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/pixels/pixel_format.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/prepare.h"
#include "vaun/texture/render_state.h"

namespace {

constexpr int kTileSide = 64;
constexpr int kSlotSide = 128;
constexpr int kArrowSide = 32;
constexpr int kArrowMipLevels = 3;
constexpr int kMipMappedDetail = 2;
constexpr int kTwoDWidth = 640, kTwoDHeight = 480;

// The arrows' pictures in the common texture, and where each goes in the atlas; the fourth
// quarter stays clear.
struct ArrowCell {
  const char* name;
  int x, y;
};
constexpr ArrowCell kArrowCells[] = {{"adn2", 1, 1}, {"adl2", 17, 1}, {"alt2", 1, 17}};
// The outline's colour takes the place of the shadow's, and the outline goes clear.
constexpr int kShadowEntry = 249, kOutlineEntry = 15, kClearEntry = 0;

OVERLAYTEXTURES g_textures;
int g_drawMode = 1;

int EntryBytes(int clut_type) {
  switch (clut_type) {
    case kClutVga:
    case kClutRgb: return 3;
    case kClutArgb:
    case kClut565Alpha:
    case kClut1555Alpha: return 4;
    default: return 2;
  }
}

// For good: every later use of the shape sees the arrow in the atlas's colours.
void RecolourArrow(SHAPE* shape) {
  SHAPE* clut = SHAPE_clut(shape);
  if (!clut || clut->width <= kShadowEntry) return;
  const int bytes = EntryBytes(clut->type);
  uint8_t* entries = clut->pixels();
  std::memcpy(entries + kShadowEntry * bytes, entries + kOutlineEntry * bytes, bytes);
  std::memcpy(entries + kOutlineEntry * bytes, entries + kClearEntry * bytes, bytes);
}

DTEX_Texture* MakeArrows(const SHAPEFILE* common) {
  WINDOW* atlas = WINDOW_new(kArrowSide, kArrowSide, 15, MEM_defaultflags);
  if (!atlas) return nullptr;
  WINDOW_set(atlas);
  WINDOW_clear(0);
  for (const ArrowCell& cell : kArrowCells) {
    SHAPE* arrow = common ? SHAPE_findentry(common, cell.name) : nullptr;
    if (!arrow) continue;
    RecolourArrow(arrow);
    SHAPE_draw(arrow, cell.x, cell.y);
  }
  WINDOW_release();
  DTEX_Texture* texture = nullptr;
  if (DETAILSVARS.texturedetail < kMipMappedDetail) {
    texture = DTEX_create(kArrowSide, kArrowSide, TEXTURE_ARGB_1555, PALETTE_NONE, 0, "arrw");
    if (texture) DTEX_update(texture, atlas->pixels, nullptr);
  } else {
    texture = DownloadMipMap(atlas->shape, kArrowSide, kArrowMipLevels, TEXTURE_ARGB_1555, "arrw");
  }
  WINDOW_destroy(atlas);
  return texture;
}

}  // namespace

const OVERLAYTEXTURES& RENDINIT_OverlayTextures() { return g_textures; }

void RENDINIT_MakeOverlayTextures(const SHAPEFILE* common) {
  g_textures = {};
  for (DTEX_Texture*& tile : g_textures.tiles)
    tile = DTEX_create(kTileSide, kTileSide, TEXTURE_ARGB_1555, PALETTE_NONE, 0, "tovl");
  if (!DETAILSVARS.textureupdate) {
    for (DTEX_Texture*& slot : g_textures.slots)
      slot = DTEX_create(kSlotSide, kSlotSide, TEXTURE_ARGB_1555, PALETTE_NONE, 0, "bovl");
  }
  g_textures.arrows = MakeArrows(common);
}

// The textures themselves go with the reset of all of them.
void RENDINIT_ForgetOverlayTextures() { g_textures = {}; }

int RENDER_OverlayDrawMode() { return g_drawMode; }

// A card that cannot change a texture within a frame draws the overlay in two dimensions at the
// one size for which its windows are made.
void RENDINIT_ChooseOverlayDrawMode() {
  const bool two_d_screen =
      DISPLAYINFO.screen_width == kTwoDWidth && DISPLAYINFO.screen_height == kTwoDHeight;
  g_drawMode = g_bSoftDriver || (!DETAILSVARS.textureupdate && two_d_screen) ? 1 : 0;
}
