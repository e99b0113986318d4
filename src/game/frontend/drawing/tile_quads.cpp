// Cached pieces as quads of the 3D driver.
#include <algorithm>
#include <cmath>

#include "game/frontend/display_mode.h"
#include "game/frontend/drawing/draw_list.h"
#include "game/frontend/drawing/shape_cache.h"
#include "game/frontend/transition.h"
#include "game/render/target.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/geom/clip.h"
#include "vaun/geom/geom.h"
#include "vaun/gfx/pixels/colour.h"
#include "vaun/texture/render_state.h"

namespace {

// Keeps a filtered piece from taking in its neighbours on the page.
constexpr float kHalfTexel = 0.5f / kPagePixels;

constexpr uint32_t kBevelLight = 0xFFAAAAAA;
constexpr uint32_t kBevelShade = 0xFF505050;
constexpr float kTitleBandHeight = 11;
constexpr uint32_t kTitleTop = 0xFF433C5B;
constexpr uint32_t kTitleMiddle = 0xFF817C93;
constexpr uint32_t kTitleBottom = 0xFF494163;

struct Edges {
  float left, top, right, bottom;
};

using Quad = std::array<BRAXELVERTEX, 4>;  // clockwise from the top left

Quad MakeQuad(const Edges& screen, const std::array<uint32_t, 4>& colours,
              const Edges& texture = {}) {
  return {RENDER_FlatVertex(screen.left, screen.top, colours[0], texture.left, texture.top),
          RENDER_FlatVertex(screen.right, screen.top, colours[1], texture.right, texture.top),
          RENDER_FlatVertex(screen.right, screen.bottom, colours[2], texture.right, texture.bottom),
          RENDER_FlatVertex(screen.left, screen.bottom, colours[3], texture.left, texture.bottom)};
}

void DrawQuad(const Quad& quad) { CLIP_drawquadptrs(&quad[3], &quad[2], &quad[1], &quad[0]); }

// Each edge is rounded on its own, so that neighbouring pieces meet.
Edges ScreenEdges(float x, float y, const FETEXSLOT& piece, float scale) {
  return {std::rint(FE_ScaleX() * (x + scale * piece.x)),
          std::rint(FE_ScaleY() * (y + scale * piece.y)),
          std::rint(FE_ScaleX() * (x + scale * (piece.x + piece.width))),
          std::rint(FE_ScaleY() * (y + scale * (piece.y + piece.height)))};
}

Edges TextureEdges(const CellRect& cells, float inset) {
  constexpr float kCell = 1.0f / kPageCells;
  return {cells.x * kCell + inset, cells.y * kCell + inset, (cells.x + cells.width) * kCell - inset,
          (cells.y + cells.height) * kCell - inset};
}

void TurnInSpace(BRAXELVERTEX* corner, const TRANSITION3D& wipe) {
  const VECTOR3 point = {corner->x + wipe.offsetx, corner->y + wipe.offsety, wipe.depth};
  GEOM_projectpoint(point * wipe.rotation + wipe.translation, &corner->x, &corner->y, &corner->z,
                    &corner->rhw, nullptr);
  const uint32_t alpha = std::min(corner->colour & kOpaqueAlpha, wipe.alphalimit & kOpaqueAlpha);
  corner->colour = alpha | (corner->colour & ~kOpaqueAlpha);
}

// The outermost pixels of a panel that are on the screen.
Edges VisibleOutline(const Edges& panel) {
  const float last_column = DISPLAYINFO.screen_width - 1;
  const float last_row = DISPLAYINFO.screen_height - 1;
  return {std::max(panel.left, 0.0f), std::max(panel.top, 0.0f),
          std::min(panel.right - 1, last_column), std::min(panel.bottom - 1, last_row)};
}

void DrawTitleBand(const Edges& outline, float top, float height, uint32_t from, uint32_t to) {
  DrawQuad(
      MakeQuad({outline.left + 1, top, outline.right - 1, top + height}, {from, from, to, to}));
}

void DrawTrim(const Edges& panel, int type, float scale) {
  const Edges outline = VisibleOutline(panel);
  const auto [left, top, right, bottom] = outline;
  if (left > right || top > bottom) return;
  RENDER_DrawLine(left, top, left, bottom, kBevelLight);
  RENDER_DrawLine(left, top, right, top, kBevelLight);
  RENDER_DrawLine(left, bottom, right, bottom, kBevelShade);
  RENDER_DrawLine(right, top, right, bottom, kBevelShade);
  if (type != kDrawTitledGradient) return;
  const float band = kTitleBandHeight * FE_ScaleY() * scale;
  DrawTitleBand(outline, panel.top, band, kTitleTop, kTitleMiddle);
  DrawTitleBand(outline, panel.top + band, band, kTitleMiddle, kTitleBottom);
}

}  // namespace

void FETEX_DrawPiece(float x, float y, const FETEXSLOT* slot, float scale) {
  const TRANSITION3D* wipe = FE_Transition3D(slot->flags);
  if (wipe && wipe->alphalimit == 0) return;
  const bool filtered = wipe || FE_IsScaled();
  const Edges screen = ScreenEdges(x, y, *slot, scale);
  Quad quad = MakeQuad(screen, slot->colours, TextureEdges(slot->cells, filtered ? kHalfTexel : 0));
  if (wipe) {
    for (BRAXELVERTEX& corner : quad) TurnInSpace(&corner, *wipe);
  }
  RENDER_SetState(braxel::kFilter, filtered);
  RENDER_BindTexture(slot->page ? slot->page->texture : nullptr);
  DrawQuad(quad);
  RENDER_BindTexture(nullptr);
  if (!wipe && slot->type >= kDrawBevelledGradient) DrawTrim(screen, slot->type, scale);
}

void FETEX_DrawPieces(const FETEXSLOT* chain, float x, float y, float scale) {
  for (const FETEXSLOT* piece = chain; piece; piece = piece->nextpiece)
    FETEX_DrawPiece(x, y, piece, scale);
}
