// The glint on the baskets' glass: a box of the glare picture that slides over the board as the
// camera moves, and a flash when the board throws a roof light's reflection into the camera.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/render/arena/basket.h"
#include "game/render/lights.h"
#include "game/render/model/model.h"
#include "game/render/scene/scene_tree.h"
#include "game/state/camera.h"
#include "game/state/details.h"
#include "vaun/geom/vector.h"
#include "vaun/texture/render_state.h"

namespace {

// The roof light that each camera sees in the glass, by camera; the board mirrors it in x too.
constexpr VECTOR3 kLights[] = {{0.899f, 0.239f, 0.365f}, {0.781f, 0.331f, 0.53f},
                               {0.267f, 0.368f, 0.891f}, {0.328f, 0.024f, 0.944f},
                               {0.425f, 0.101f, 0.899f}, {0.563f, 0.032f, 0.825f},
                               {0.604f, 0.261f, 0.753f}};
constexpr VECTOR3 kOtherLight = {0.425f, 0.101f, 0.899f};
// The flash begins within about three degrees of the light's mirror image.
constexpr float kFlashFrom = 0.9983f;
constexpr float kFlashScale = 588.2408f;
constexpr float kFlashAlpha = 2013265920.0f;
constexpr uint32_t kLeastFlash = 0x11000000;
constexpr uint32_t kSoftGlint = 0x40FFFFFF;
constexpr uint32_t kDimGlint = 0xFF404040;

VECTOR3 Normalised(const VECTOR3& v) {
  VECTOR3 out = v;
  if (VECTOR_length3(v) > 0) VECTOR_normalize(v, &out);
  return out;
}

VECTOR3 LightOfCamera(int camera) {
  return Normalised(camera >= 0 && camera < std::ssize(kLights) ? kLights[camera] : kOtherLight);
}

// The piece's four glint corners by the two parts: the glare box and the flash.
bool IsGlare(const MODELPART& part) { return std::strncmp(part.tag, "emap", 4) == 0; }

template <typename Each>
void ForVerticesOf(MODELPIECE& piece, bool glare, Each each) {
  BRAXELVERTEX* vertices = piece.VertexSet(0);
  const int total = piece.VertexTotal();
  for (const MODELPART& part : piece.parts) {
    if (IsGlare(part) != glare) continue;
    for (const std::vector<int32_t>* list : {&part.triangles, &part.quads})
      for (int32_t index : *list)
        if (index >= 0 && index < total) each(vertices[index], index);
  }
}

}  // namespace

float BASKET_GlintFlash(const VECTOR3& toward_eye, int camera) {
  const VECTOR3 light = LightOfCamera(camera);
  const VECTOR3 mirrored = {-light.x, light.y, light.z};
  const float m = std::max(std::fabs(VECTOR_dot3(light, toward_eye)),
                           std::fabs(VECTOR_dot3(mirrored, toward_eye)));
  return m >= kFlashFrom ? (m - kFlashFrom) * kFlashScale : 0;
}

void BASKET_PrepareGlint(MODELPIECE& piece, int end, std::span<const float> base_u,
                         std::span<const float> base_v) {
  if (!DETAILSVARS.blending) return;
  const VECTOR3 eye = RENDER_CameraEye();
  const VECTOR3 centre =
      end == 0 ? piece.centre : VECTOR3{-piece.centre.x, piece.centre.y, -piece.centre.z};
  const VECTOR3 toward_eye = Normalised(eye - centre);
  const float w = BASKET_GlintFlash(toward_eye, g_currentCamera ? g_currentCamera->id : -1);
  uint32_t glare = kSoftGlint;
  if (!g_bSoftDriver) {
    const uint32_t grey = static_cast<uint32_t>(std::min(255.0f, KovLightScale * 64));
    glare = KovLightScale != 1 ? 0xFF000000u | grey << 16 | grey << 8 | grey : kDimGlint;
  }
  // How far along the court the camera stands decides the size of the box of the glare picture
  // that the glass shows; where the camera looks from decides its place.
  const float c = (piece.centre.z - eye.z) / (2 * piece.centre.z);
  const float along = end == 0 ? (c >= 0 && c <= 1 ? 1 - c : 0) : std::clamp(c, 0.0f, 1.0f);
  const float width = 96 * along + 32, height = 76 * along + 24;
  const float side = end == 0 ? toward_eye.x : -toward_eye.x;
  const float left = (256 - width) / 2 * (1 + side);
  const float top = (256 - height) / 2 * (1 + toward_eye.y);
  ForVerticesOf(piece, true, [&](BRAXELVERTEX& vertex, int index) {
    vertex.colour = glare;
    if (size_t(index) < base_u.size()) {
      vertex.u = (left + base_u[size_t(index)] * width) / 256;
      vertex.v = (top + base_v[size_t(index)] * height) / 256;
    }
  });
  if (g_bSoftDriver) return;
  const uint32_t flash = static_cast<uint32_t>(std::lround(w * kFlashAlpha)) + kLeastFlash;
  ForVerticesOf(piece, false, [&](BRAXELVERTEX& vertex, int) {
    vertex.colour = (flash & 0xFF000000u) | 0xFFFFFF;
  });
}
