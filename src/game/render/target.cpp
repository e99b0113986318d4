#include "game/render/target.h"

#include "game/render/scene/state_sort.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/base/screenshot.h"
#include "game/render/scene/state_sort.h"
#include "game/render/view.h"
#include "game/state/details.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/timing/sync_task.h"
#include "vaun/geom/braxel.h"
#include "vaun/geom/clip.h"
#include "vaun/gfx/drawing/draw_shape.h"
#include "vaun/gfx/pixels/pixel_format.h"
#include "vaun/gfx/shapes/shape.h"
#include "vaun/gfx/windows/window.h"
#include "vaun/texture/render_state.h"

using namespace braxel;

namespace {

WINDOW* g_target;
int g_appliedResolution = kResolutionFull;

void ApplyResolution() {
  const int setting = DETAILSVARS.resolution;
  if (!g_bSoftDriver || std::exchange(g_appliedResolution, setting) == setting) return;
  RENDER_SetState(kSoftResolution, setting == kResolutionInterlaced ? kInterlacedRows
                                   : setting == kResolutionDoubled  ? kDoubledRows
                                                                    : kFullResolution);
  View_Reapply(setting);
}

// The corners run clockwise; drawn the other way round they survive the scene's culling.
void DrawQuad(const BRAXELVERTEX corners[4]) {
  CLIP_drawquadptrs(&corners[3], &corners[2], &corners[1], &corners[0]);
}

// The texture coordinates at the two ends of a side, each in the middle of a texel.
std::pair<float, float> TextureSpan(float length) {
  const float inset = 0.5f / std::abs(length);
  return length < 0 ? std::pair(1 - inset, inset) : std::pair(inset, 1 - inset);
}

}  // namespace

void RENDER_SelectWindow(int page) {
  if (page == kBackPage) ApplyResolution();
  g_braxel.window(page);
}

void RENDER_SetTarget(WINDOW* window) {
  ApplyResolution();
  g_target = window;
  BRAXELLOCK pixels = {};
  if (window) {
    const int format = window->depth == 15 ? TEXTURE_RGB_555 : TEXTURE_RGB_565;
    pixels = {window->pixels, window->pitch, format, window->width, window->height};
  }
  // Past the state cache, which would see the same address each time.
  g_braxel.setstate(kTarget, window ? reinterpret_cast<intptr_t>(&pixels) : 0);
}

WINDOW* RENDER_Target() { return g_target; }

// The software driver's stands cover the whole screen, but its depth is kept from frame to frame
// as a card's is not, and only a clear empties it: it clears as well, or what the frame before drew
// nearer hides the players.
void RENDER_ClearScreen() {
  if (StateSort_IsOn()) {
    // The state sort owns the depth buffer, and leaves it off between its passes.
    RENDER_SetState(braxel::kDepthBuffer, 1);
    g_braxel.clearwindow();
    RENDER_SetState(braxel::kDepthBuffer, 0);
    return;
  }
  const int z = RENDER_GetZ();
  RENDER_SetZ(true);
  g_braxel.clearwindow();
  RENDER_SetZ(z);
}

void Draw_Flip() {
  WINDOW_release();
  WINDOW_flush();
  WINDOW_flip();
  SCREENSHOT_TakeIfRequested();
  SYNCTASK_poll(0);
}

void RENDER_DrawShapeMasked(const SHAPE* shape, int x, int y) {
  if (!shape) return;
  SHAPE_draw(shape, x, y);
  WINDOW* mask = WINDOW_current();
  constexpr uint16_t kOpaque = 0x8000;
  if (!mask || !mask->pixels || mask->depth != 15 || DETAILSVARS.format565 ||
      (shape->type & ~kShapePacked) != kShape565)
    return;
  SHAPE* plain = SHAPE_unpack(shape);
  if (!plain) return;
  const auto* from = reinterpret_cast<const uint16_t*>(plain->pixels());
  const int left = std::max(x, mask->clipx0), right = std::min(x + plain->width, mask->clipx1);
  const int top = std::max(y, mask->clipy0), bottom = std::min(y + plain->height, mask->clipy1);
  for (int row = top; row < bottom; ++row) {
    auto* to = reinterpret_cast<uint16_t*>(mask->pixels + mask->offset(0, row));
    for (int column = left; column < right; ++column)
      if (from[(row - y) * plain->width + (column - x)] != 0) to[column] |= kOpaque;
  }
  if (plain != shape) MEM_free(plain);
}

void RENDER_DrawLine(float x0, float y0, float x1, float y1, uint32_t colour) {
  constexpr float kLineZ = 0.00001f;
  constexpr float kLineRhw = 0.99f;
  const BRAXELVERTEX from = {x0, y0, kLineZ, kLineRhw, colour};
  const BRAXELVERTEX to = {x1, y1, kLineZ, kLineRhw, colour};
  RENDER_BindTexture(nullptr);
  g_braxel.drawline(&from, &to);
}

void RENDER_DrawRect(float x, float y, float width, float height, uint32_t colour) {
  const int z = RENDER_GetZ();
  const intptr_t blend = g_braxel.getstate ? g_braxel.getstate(kBlend) : intptr_t{kBlendOpaque};
  CLIP_setmode(clip::kFlat);
  RENDER_SetZ(false);
  RENDER_SetState(kAdditive, false);
  RENDER_SetState(kBlend, kBlendAlpha);
  RENDER_DrawSprite(nullptr, x, y, width, height, colour);
  CLIP_setmode(clip::kColour);
  RENDER_SetState(kBlend, blend);
  RENDER_SetZ(z);
}

void RENDER_DrawColourQuad(DTEX_Texture* texture, BRAXELVERTEX vertices[4], uint32_t colour) {
  for (int corner = 0; corner < 4; ++corner) {
    vertices[corner].colour = colour;
    vertices[corner].u = corner == 1 || corner == 2;
    vertices[corner].v = corner >= 2;
  }
  RENDER_SetState(kBlend, kBlendAlpha);
  RENDER_BindTexture(texture);
  DrawQuad(vertices);
  RENDER_SetState(kBlend, kBlendOpaque);
}

void RENDER_DrawSprite(DTEX_Texture* texture, float x, float y, float width, float height,
                       uint32_t colour) {
  if (width == 0 || height == 0) return;
  const auto [u0, u1] = TextureSpan(width);
  const auto [v0, v1] = TextureSpan(height);
  const float right = x + std::abs(width);
  const float bottom = y + std::abs(height);
  const BRAXELVERTEX corners[] = {RENDER_FlatVertex(x, y, colour, u0, v0),
                                  RENDER_FlatVertex(right, y, colour, u1, v0),
                                  RENDER_FlatVertex(right, bottom, colour, u1, v1),
                                  RENDER_FlatVertex(x, bottom, colour, u0, v1)};
  RENDER_BindTexture(texture);
  DrawQuad(corners);
}
