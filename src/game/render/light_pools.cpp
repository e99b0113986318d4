// The pools of light that the point and spot lights leave on the floor, and their textures.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <strings.h>

#include "game/base/vpath.h"
#include "game/render/effects/shape_texels.h"
#include "game/render/lights.h"
#include "game/render/view.h"
#include "game/state/details.h"
#include "game/state/feglobal.h"
#include "game/state/felock.h"
#include "game/state/game_files.h"
#include "game/state/game_setup.h"
#include "game/state/match_setup.h"
#include "vaun/core/memory/memory.h"
#include "vaun/core/threads/critsect.h"
#include "vaun/geom/clip.h"
#include "vaun/geom/geom.h"
#include "vaun/gfx/shapes/shape_file.h"
#include "vaun/texture/render_state.h"

namespace {

constexpr int kSpotTextures = 4;
enum SpotTexture : int { kNoSpot, kLogoSpot, kPlainSpot, kBrandSpot };
std::array<DTEX_Texture*, kSpotTextures> g_spots{};

constexpr uint32_t kPoolAlpha = 0x60;
constexpr float kRadians = 0.017453292f;
constexpr float kWidestCone = 89.5f;  // beyond it the beam never meets the floor

float Dot(const VECTOR3& a, const VECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
VECTOR3 Cross(const VECTOR3& a, const VECTOR3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
VECTOR3 Unit(const VECTOR3& v) {
  const float length = std::sqrt(Dot(v, v));
  return length > 0 ? v * (1 / length) : v;
}

uint32_t Packed(const KOVLIGHT& light, uint32_t alpha) {
  const auto byte = [](float c) { return static_cast<uint32_t>(std::clamp(c, 0.0f, 255.0f)); };
  return alpha << 24 | byte(light.colour.x) << 16 | byte(light.colour.y) << 8 |
         byte(light.colour.z);
}

// The software driver blends by alpha: the pool's strength goes there.
uint32_t SoftColour(uint32_t colour, bool keep_colour) {
  const uint32_t mean = (((colour >> 16) & 0xFF) + ((colour >> 8) & 0xFF) + (colour & 0xFF)) / 3;
  return (mean / 2) << 24 | (keep_colour ? colour & 0xFFFFFF : 0xFFFFFF);
}

void DrawQuad(const std::array<VECTOR3, 4>& corners, uint32_t colour, DTEX_Texture* texture,
              bool spot) {
  static constexpr float kU[] = {0, 1, 1, 0}, kV[] = {1, 1, 0, 0};
  const intptr_t additive = RENDER_CachedState(braxel::kAdditive);
  if (spot) {
    RENDER_SetAlphaMode();
  } else {
    RENDER_SetState(braxel::kAdditive, 1);
  }
  RENDER_SetZ(0);
  RENDER_BindTexture(texture);
  RENDER_SetState(braxel::kCull, braxel::kCullNone);
  RENDER_LoadViewMatrix();
  BRAXELVERTEX vertices[4] = {};
  uint8_t own[4];
  const uint8_t* codes = RENDER_SelectClipBuffer(4, own);
  GEOM_setstride(sizeof(BRAXELVERTEX));
  GEOM_draw(geom::kProject | geom::kOutcodes, 4, corners.data(), vertices);
  for (int i = 0; i < 4; ++i) {
    vertices[i].colour = colour;
    vertices[i].u = kU[i];
    vertices[i].v = kV[i];
  }
  CLIP_drawquad(&vertices[0], &vertices[1], &vertices[2], &vertices[3], codes[0], codes[1],
                codes[2], codes[3]);
  RENDER_SetState(braxel::kAdditive, additive > 0 ? additive : 0);
  RENDER_SetState(braxel::kCull, braxel::kCullNormal);
  RENDER_SetZ(1);
}

// The beam's four edge rays, cut by the floor.
void SpotPool(const KOVLIGHT& light, DTEX_Texture* texture) {
  if (light.position.y <= 0) return;
  VECTOR3 beam = light.direction * -1.0f;
  VECTOR3 u = Cross(beam, {0, 1, 0});
  if (Dot(u, u) == 0) {
    beam.x += 0.001f;
    u = Cross(beam, {0, 1, 0});
  }
  u = Unit(u);
  VECTOR3 v = Unit(Cross(u, beam));
  const float half = std::acos(std::clamp(light.outercosine, -1.0f, 1.0f)) / kRadians;
  const float spread = std::tan(std::min(half, kWidestCone) * kRadians);
  u = u * spread;
  v = v * spread;
  std::array<VECTOR3, 4> corners;
  const VECTOR3 rays[4] = {beam - u - v, beam + u - v, beam + u + v, beam - u + v};
  for (int i = 0; i < 4; ++i) {
    const VECTOR3 ray = Unit(rays[i]);
    if (ray.y >= 0) return;  // this edge never comes down to the floor
    corners[i] = light.position + ray * (-light.position.y / ray.y);
  }
  const uint32_t colour = Packed(light, kPoolAlpha);
  DrawQuad(corners, g_bSoftDriver ? SoftColour(colour, true) : colour, texture, true);
}

float AttenuationAt(const KOVLIGHT& light, float f) {
  const float d = f * 0.01f;
  const float sum = light.attenuation[0] + light.attenuation[1] * d + light.attenuation[2] * d * d;
  return sum > 0 ? std::min(1.0f, 1 / sum) : 1.0f;
}

// A square on the floor as wide as the light reaches before it fades.
void PointPool(const KOVLIGHT& light, DTEX_Texture* texture) {
  if (light.position.y < 0) return;
  float previous = 300, current = 256, f = 10;
  while ((static_cast<int>(previous) == 256 || previous - current > 0.7f) && f < 2500) {
    previous = current;
    f += 10;
    current = 256 * AttenuationAt(light, f);
  }
  const float h = f - light.position.y;
  if (h < 0) return;
  const VECTOR3& p = light.position;
  const std::array<VECTOR3, 4> corners = {VECTOR3{p.x - h, 0, p.z - h},
                                          {p.x + h, 0, p.z - h},
                                          {p.x + h, 0, p.z + h},
                                          {p.x - h, 0, p.z + h}};
  const float strength = AttenuationAt(light, p.y);
  KOVLIGHT scaled = light;
  scaled.colour = light.colour * strength;
  const uint32_t colour = Packed(scaled, kPoolAlpha);
  DrawQuad(corners, g_bSoftDriver ? SoftColour(colour, false) : colour, texture, false);
}

// The all-star team plays in an arena of its own, under its own logo.
bool AllStarHome() { return strncasecmp(MATCHSETUP.arena_code, "x1", 2) == 0; }

SHAPE* FirstShape(const SHAPEFILE* file) { return file ? SHAPE_entry(file, 0) : nullptr; }

SHAPEFILE* LoadMisc(const char* name) {
  char path[kPathSize];
  return SHAPE_loadquiet(VPATH_MakePath(path, "miscgame", name), MEM_defaultflags);
}

}  // namespace

DTEX_Texture* KOVLIGHT_SpotTexture(int number) {
  return number >= 0 && number < kSpotTextures ? g_spots[number] : nullptr;
}

void KOVLIGHT_BuildSpotTextures() {
  ScopedLock lock(FELOCK);
  g_spots.fill(nullptr);
  if (GAMESETUP.courtflag) return;
  const int side = DETAILSVARS.texturedetail == 0 ? 128 : 256;
  const int levels = DETAILSVARS.texturedetail >= 2 ? 3 : 0;
  SHAPEFILE* plain = LoadMisc("spotlight.fsh");
  g_spots[kPlainSpot] = SHAPE_ToTexture(FirstShape(plain), 128, false, levels, "colourspotlight");
  MEM_free(plain);
  SHAPEFILE* brand = LoadMisc("vobrand.fsh");
  g_spots[kBrandSpot] = SHAPE_ToTexture(FirstShape(brand), side, false, levels, "vospotlight");
  MEM_free(brand);
  // The home side's logo; the all-star arena's own; or, for the special team, the brand's.
  SHAPEFILE* logo = nullptr;
  if (!GAMESETUP.threepoint && !AllStarHome()) {
    char archive[kPathSize];
    VPATH_MakePath(archive, gamefile::kLogoArchive.folder, gamefile::kLogoArchive.name);
    const std::string name =
        std::string(archive) + "|2" + std::string(MATCHSETUP.arena_code, 2) + "logo.fsh";
    logo = SHAPE_loadquiet(name.c_str(), MEM_defaultflags);
  } else if (!feglobal.specialteam) {
    logo = LoadMisc("allstar2k.fsh");
  } else {
    g_spots[kLogoSpot] = g_spots[kBrandSpot];
  }
  if (logo)
    g_spots[kLogoSpot] = SHAPE_ToTexture(FirstShape(logo), side, true, levels, "logospotlight");
  MEM_free(logo);
  if (!logo && !AllStarHome()) g_spots[kLogoSpot] = g_spots[kPlainSpot];
}

void KOVLIGHT_DrawPools() {
  for (int i = 0; i < KovNumLights && i < MAX_KOVLIGHTS; ++i) {
    const KOVLIGHT& light = KOVLIGHT_Table[i];
    if (!light.active) continue;
    DTEX_Texture* texture = KOVLIGHT_SpotTexture(light.spottexture);
    if (!texture) continue;
    if (light.type == KOVLIGHT_POINT || light.type == KOVLIGHT_POINTDIRECTIONAL) {
      PointPool(light, texture);
    } else if (light.type == KOVLIGHT_SPOTLIGHT || light.type == KOVLIGHT_OBJECTSPOTLIGHT) {
      SpotPool(light, texture);
    }
  }
}
