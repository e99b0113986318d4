#include "game/render/effects/flares.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "braxd/driver.h"
#include "game/render/lights.h"
#include "game/render/scene/state_sort.h"
#include "game/render/view.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "vaun/geom/clip.h"
#include "vaun/geom/geom.h"
#include "vaun/texture/render_state.h"

namespace {

using namespace braxel;

// The roof's lights: eighteen rows of sixteen, each row 145 apart along -z from its start.
constexpr float kRowX[6] = {5152, 3936, 2728, -5152, -3936, -2728};
constexpr float kRowHeight[3] = {7228, 7564, 7756};  // for |x| 5152, 3936, 2728
constexpr float kRowZ[3] = {-3110, 1066, 5220};
constexpr float kLightStep = 145;
constexpr int kRows = 18;
constexpr int kFlaredPlace = 7;

struct Rgb {
  int r, g, b;
};
struct Element {
  float radius, position;
  Rgb rim, centre;
};
constexpr Element kElements[] = {
    {52, -1.2f, {0, 22, 40}, {0, 0, 22}},    {36, -1.0f, {0, 40, 32}, {0, 22, 6}},
    {22, -0.4f, {40, 40, 40}, {40, 40, 40}}, {8, -0.1f, {40, 32, 36}, {22, 22, 22}},
    {12, 0.3f, {40, 36, 36}, {40, 40, 40}},  {24, 0.35f, {40, 36, 36}, {22, 0, 22}},
    {34, 0.85f, {22, 22, 22}, {40, 40, 40}}, {38, 1.0f, {0, 0, 0}, {0, 0, 0}},
};
constexpr int kRingPoints = 12;
constexpr float kFlareDepth = 10.0f / 11.0f;
constexpr float kDimReach = 0.9f;
constexpr int kMostDim = 64;

constexpr float kGlowHalf = 200;
constexpr float kSoftGlowOuter = 120, kSoftGlowInner = 15;
constexpr uint32_t kSoftGlowColour = 0xC0FFFFFF;
constexpr float kSortedGlowDrop = 100;

uint32_t Argb(const Rgb& c, int dim) {
  const auto channel = [dim](int v) { return static_cast<uint32_t>(std::max(0, v - dim)); };
  return 0xFF000000u | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

BRAXELVERTEX ScreenPoint(float x, float y, uint32_t colour) {
  BRAXELVERTEX v{};
  v.x = x;
  v.y = y;
  v.z = kFlareDepth;
  v.rhw = 1;
  v.colour = colour;
  return v;
}

// Into the camera's space and onto the screen; false behind the camera.
bool Project(const VECTOR3& world, BRAXELVERTEX* out) {
  const VIEW& view = View_Current();
  const VECTOR3 eye = world * view.matrix + view.translation;
  if (eye.z <= 0) return false;
  const VECTOR3 none{};
  GEOM_setrotation(&kIdentityMatrix);
  GEOM_settranslation(&none);
  GEOM_setstride(sizeof(BRAXELVERTEX));
  GEOM_draw(geom::kProject, 1, &eye, out);
  RENDER_LoadViewMatrix();
  return true;
}

void DrawElement(const Element& e, float cx, float cy, float scale, int dim) {
  std::array<BRAXELVERTEX, kRingPoints> ring;
  for (int i = 0; i < kRingPoints; ++i) {
    const float angle = 2 * std::numbers::pi_v<float> * i / kRingPoints;
    ring[i] = ScreenPoint(cx + e.radius * scale * std::cos(angle),
                          cy + e.radius * scale * std::sin(angle), Argb(e.rim, dim));
  }
  const BRAXELVERTEX centre = ScreenPoint(cx, cy, Argb(e.centre, 0));
  for (int i = 0; i < kRingPoints; i += 2) {
    const BRAXELVERTEX& a = ring[i];
    const BRAXELVERTEX& b = ring[i + 1];
    const BRAXELVERTEX& c = ring[(i + 2) % kRingPoints];
    CLIP_drawquadptrs(&a, &b, &c, &centre);
  }
}

void BeginAdded(bool sorted) {
  RENDER_BindTexture(nullptr);
  RENDER_SetState(kDepthTest, kDepthAlways);
  if (sorted) {
    RENDER_SetState(kDepthBuffer, 1);
    RENDER_SetState(kDepthWrite, 0);
  }
  RENDER_SetState(kCull, kCullNone);
  RENDER_SetAlphaMode();
}

void EndAdded(bool sorted) {
  RENDER_SetState(kAdditive, 0);
  RENDER_SetState(kDepthTest, kDepthLessOrEqual);
  RENDER_SetState(kCull, kCullNormal);
  if (sorted) {
    RENDER_SetState(kDepthBuffer, 0);
    RENDER_SetState(kDepthWrite, 1);
  }
}

}  // namespace

VECTOR3 RENDER_RoofLight(int row, int place) {
  const int column = row % 6, band = row / 6;
  const float x = kRowX[column];
  const int heightband = std::fabs(x) == 5152 ? 0 : std::fabs(x) == 3936 ? 1 : 2;
  return {x, kRowHeight[heightband], kRowZ[band] - kLightStep * place};
}

FLAREAXIS RENDER_FlareAxis(float x, float y, float width, float height) {
  // Beyond the reach the flare is as dim as it gets.
  FLAREAXIS axis{x - width / 2, y - height / 2, kMostDim};
  if (axis.x == 0 && axis.y == 0) axis.x = 1;
  const float length = std::hypot(axis.x, axis.y);
  if (length < kDimReach * height)
    axis.dim = static_cast<int>(std::lround(length / (kDimReach * height) * kMostDim));
  return axis;
}

void RENDER_DrawFlare(const VECTOR3& light, float scale) {
  if (g_bSoftDriver || !DETAILSVARS.crowddetail || DETAILSVARS.rooflights != 2) return;
  BRAXELVERTEX point;
  if (!Project(light, &point)) return;
  int l = 0, t = 0, r = 0, b = 0;
  View_ClipRect(&l, &t, &r, &b);
  const float left = static_cast<float>(l), top = static_cast<float>(t);
  const float width = static_cast<float>(r - l), height = static_cast<float>(b - t);
  if (width <= 0 || height <= 0) return;
  if (point.x < left || point.y < top || point.x >= left + width || point.y >= top + height) return;
  const FLAREAXIS axis = RENDER_FlareAxis(point.x - left, point.y - top, width, height);
  const float cx = left + width / 2, cy = top + height / 2;
  for (const Element& e : kElements)
    DrawElement(e, cx + axis.x * e.position, cy + axis.y * e.position, scale, axis.dim);
}

void RENDER_DrawRoofFlares() {
  if (GAMESETUP.playground || GAMESETUP.courtflag || !DETAILSVARS.additiveblending) return;
  const bool sorted = StateSort_IsOn();
  BeginAdded(sorted);
  for (int row = 1; row < kRows; row += 3) RENDER_DrawFlare(RENDER_RoofLight(row, kFlaredPlace), 1);
  EndAdded(sorted);
}

void RENDER_DrawLightGlow(const VECTOR3& light) {
  const bool sorted = StateSort_IsOn();
  VECTOR3 at = light;
  if (sorted && !GAMESETUP.playground) at.y -= kSortedGlowDrop;
  const VIEW& view = View_Current();
  const VECTOR3 eye = at * view.matrix + view.translation;
  if (eye.z <= 0) return;
  std::array<VECTOR3, 9> points;
  int count = 0;
  uint32_t colour = kSoftGlowColour;
  if (!g_bSoftDriver) {
    const float h = kGlowHalf;
    points = {eye, eye + VECTOR3{-h, -h, 0}, eye + VECTOR3{h, -h, 0}, eye + VECTOR3{h, h, 0},
              eye + VECTOR3{-h, h, 0}};
    count = 5;
    const int grey = std::clamp(static_cast<int>(KovLightScale * 255), 0, 255);
    colour = 0xFF000000u | static_cast<uint32_t>(grey) * 0x010101u;
  } else {
    // Eight points round the centre, alternately far out and close in.
    points[0] = eye;
    for (int i = 0; i < 8; ++i) {
      const float angle = std::numbers::pi_v<float> * i / 4;
      const float reach = i % 2 ? kSoftGlowInner : kSoftGlowOuter;
      points[i + 1] = eye + VECTOR3{reach * std::cos(angle), reach * std::sin(angle), 0};
    }
    count = 9;
  }
  std::array<BRAXELVERTEX, 9> vertices{};
  std::array<uint8_t, 9> codes{};
  const VECTOR3 none{};
  GEOM_setrotation(&kIdentityMatrix);
  GEOM_settranslation(&none);
  GEOM_setstride(sizeof(BRAXELVERTEX));
  GEOM_draw(geom::kProject | geom::kOutcodes, count, points.data(), vertices.data());
  for (int i = 0; i < count; ++i) {
    CLIP_outcode(&vertices[i], &codes[i]);
    vertices[i].colour = i == 0 || g_bSoftDriver ? colour : colour & 0x00FFFFFF;
  }
  std::array<int, 24> fan{};
  const int triangles = count - 1;
  for (int i = 0; i < triangles; ++i) {
    fan[3 * i] = 0;
    fan[3 * i + 1] = 1 + i;
    fan[3 * i + 2] = 1 + (i + 1) % triangles;
  }
  CLIP_drawtrianglelist(triangles, vertices.data(), fan.data(), codes.data());
  RENDER_LoadViewMatrix();
}
