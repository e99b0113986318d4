#include "vaun/geom/camera.h"

#include <algorithm>
#include <cmath>

#include "vaun/geom/clip.h"
#include "vaun/geom/maths.h"

PROJECTION g_projection;

namespace {

constexpr float kNarrowestHalfAngle = 1.0f / 360;
constexpr float kWidestHalfAngle = 89.0f / 360;

struct Axis {
  float scale, centre, sin, cos;
};

Axis ProjectAxis(int start, int size, float half_angle) {
  if (size == 0) size = 1;
  half_angle = std::clamp(half_angle, kNarrowestHalfAngle, kWidestHalfAngle);
  const float sin = MATH_sinf(half_angle);
  const float cos = MATH_cosf(half_angle);
  return {(size - 1) * cos / (2 * sin), start + (size >> 1) - 0.5f, sin, cos};
}

// Whether a sphere is beyond either of the two side planes of one axis.
bool BeyondSides(float across, float depth, float radius, float sin, float cos) {
  return std::abs(across) * cos - depth * sin > radius;
}

}  // namespace

void CAMERA_set(int x, int y, int width, int height, float znear, float zfar, float halfanglex,
                float halfangley) {
  CLIP_setviewport(x, y, width, height, 1 / znear, 1 / zfar);
  const Axis across = ProjectAxis(x, width, halfanglex);
  const Axis down = ProjectAxis(y, height, halfangley);
  g_projection = {
      .scalex = across.scale,
      .scaley = down.scale,
      .centrex = across.centre,
      .centrey = down.centre,
      .tanx = across.sin / across.cos,
      .tany = down.sin / down.cos,
      .sinx = across.sin,
      .cosx = across.cos,
      .siny = down.sin,
      .cosy = down.cos,
      .znear = znear,
      .zfar = zfar,
      .zscale = 1 / (zfar - znear),
  };
}

void CAMERA_setfov(int x, int y, int width, int height, float znear, float zfar, float halfanglex) {
  const float halfangley =
      MATH_atan2f(height * MATH_sinf(halfanglex), width * MATH_cosf(halfanglex));
  CAMERA_set(x, y, width, height, znear, zfar, halfanglex, halfangley);
}

int SPHERE_visible(const VECTOR3& centre, float radius) {
  const PROJECTION& view = g_projection;
  radius = std::abs(radius);
  if (centre.z + radius < view.znear || centre.z - radius > view.zfar) return 0;
  return !BeyondSides(centre.x, centre.z, radius, view.sinx, view.cosx) &&
         !BeyondSides(centre.y, centre.z, radius, view.siny, view.cosy);
}
