#include "game/render/effects/sphere_texture.h"

#include <array>
#include <cmath>

#include "braxd/driver.h"
#include "vaun/texture/dtex.h"

namespace {

constexpr int kSide = 32;
constexpr int kCentre = 16;
constexpr int kRadiusSquared = 196;

}  // namespace

uint16_t RENDER_SphereTexel(int x, int y) {
  const int dx = x - kCentre, dy = y - kCentre;
  const int height = std::max(0, kRadiusSquared - dx * dx - dy * dy);
  const int i = static_cast<int>(std::floor(std::sqrt(static_cast<double>(height)))) * 31 / 14;
  return static_cast<uint16_t>(i << 11 | (2 * i) << 5 | i);
}

DTEX_Texture* RENDER_MakeSphereTexture() {
  std::array<uint16_t, kSide * kSide> texels;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) texels[y * kSide + x] = RENDER_SphereTexel(x, y);
  DTEX_Texture* texture = DTEX_create(kSide, kSide, TEXTURE_RGB_565, PALETTE_NONE, 0, "sphere");
  if (texture) DTEX_update(texture, texels.data(), nullptr);
  return texture;
}
