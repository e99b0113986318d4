#include "game/render/effects/eye_space.h"

#include <algorithm>
#include <array>

#include "braxd/driver.h"
#include "game/render/view.h"
#include "vaun/geom/clip.h"
#include "vaun/geom/geom.h"
#include "vaun/texture/render_state.h"

namespace {
constexpr size_t kMostPoints = 32;
}  // namespace

void EYE_BeginAdded() {
  RENDER_BindTexture(nullptr);
  RENDER_SetState(braxel::kCull, braxel::kCullNone);
  RENDER_SetAlphaMode();
}

void EYE_EndAdded() {
  RENDER_SetState(braxel::kAdditive, 0);
  RENDER_SetState(braxel::kCull, braxel::kCullNormal);
}

void EYE_DrawTriangles(std::span<const VECTOR3> points, uint32_t colour,
                       std::span<const int> indices) {
  std::array<uint32_t, kMostPoints> colours;
  colours.fill(colour);
  EYE_DrawTriangles(points, std::span(colours).first(std::min(points.size(), kMostPoints)),
                    indices);
}

void EYE_DrawTriangles(std::span<const VECTOR3> points, std::span<const uint32_t> colours,
                       std::span<const int> indices) {
  const size_t count = std::min({points.size(), colours.size(), kMostPoints});
  std::array<BRAXELVERTEX, kMostPoints> vertices{};
  std::array<uint8_t, kMostPoints> codes{};
  const VECTOR3 none{};
  GEOM_setrotation(&kIdentityMatrix);
  GEOM_settranslation(&none);
  // A few points take the pipeline's shared codes, and those are the ones to cut by.
  const uint8_t* used = RENDER_SelectClipBuffer(static_cast<int>(count), codes.data());
  GEOM_setstride(sizeof(BRAXELVERTEX));
  GEOM_draw(geom::kProject | geom::kOutcodes, static_cast<int>(count), points.data(),
            vertices.data());
  for (size_t i = 0; i < count; ++i) {
    vertices[i].colour = colours[i];
    vertices[i].specular = 0;
  }
  CLIP_drawtrianglelist(static_cast<int>(indices.size() / 3), vertices.data(), indices.data(),
                        used);
  RENDER_LoadViewMatrix();
}
