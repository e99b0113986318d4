#include "game/render/view.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/render/camera.h"
#include "game/state/details.h"
#include "platform/rect.h"
#include "vaun/core/machine/display_info.h"
#include "vaun/geom/braxel.h"
#include "vaun/geom/camera.h"
#include "vaun/geom/clip.h"
#include "vaun/geom/geom.h"
#include "vaun/geom/maths.h"
#include "vaun/texture/render_state.h"

namespace {

constexpr float kNearPlane = 1;
constexpr float kFarPlane = 40000;
constexpr float kNarrowestFieldOfView = 2.678f;

// Whatever the mode, the screen is taken to have this shape.
constexpr float kScreenAspect = 4.0f / 3;

struct Viewport {
  RECT edges;
  float fovx, fovy;
};

Viewport g_viewport = {{0, 0, 640, 480}, kNormalFieldOfView, 0};
RECT g_keptRect;
RECT g_clip;
float g_detailScale = 1;
VIEW g_view = {kIdentityMatrix};

// Cuts one axis of a view to the screen, and returns how far its centre is to be moved for that.
float CutToScreen(LONG* start, LONG* end, int size) {
  const int excess = *end > size ? *end - size : std::min(*start, 0);
  *start = std::max(*start, 0);
  *end = std::min(*end, size);
  return excess / 2.0f;
}

// In turns.
float HalfAngle(float fov) { return std::max(fov, kNarrowestFieldOfView) / 720; }

float OtherHalfAngle(float known, float ratio) { return MATH_atan2f(MATH_tanf(known) * ratio, 1); }

RECT FullScreen() { return {0, 0, DISPLAYINFO.screen_width, DISPLAYINFO.screen_height}; }

void TellCamera(int left, int top, int width, int height) {
  CAMREC& camera = *g_currentCamera;
  camera.left = left;
  camera.top = top;
  camera.width = width;
  camera.height = height;
  camera.centrex = left + width / 2;
  camera.centrey = top + height / 2;
}

}  // namespace

void View_Reapply(int resolution) {
  const RECT screen = FullScreen();
  const int row_height = g_bSoftDriver && resolution != kResolutionFull ? 2 : 1;
  auto [edges, fovx, fovy] = g_viewport;
  edges.top /= row_height;
  edges.bottom /= row_height;
  const float shift_x = CutToScreen(&edges.left, &edges.right, screen.right);
  const float shift_y = CutToScreen(&edges.top, &edges.bottom, screen.bottom / row_height);
  const int width = std::max(edges.width(), 1);
  const int height = std::max(edges.height(), 1);

  const float aspect = kScreenAspect * width / screen.right * screen.bottom / (height * row_height);
  const float across =
      fovx == 0 && fovy != 0 ? OtherHalfAngle(fovy / 720, aspect) : HalfAngle(fovx);
  const float down = fovy == 0 ? OtherHalfAngle(across, 1 / aspect) : HalfAngle(fovy);
  CAMERA_set(edges.left, edges.top, width, height, kNearPlane, kFarPlane, across, down);
  g_projection.centrex += shift_x;
  g_projection.centrey += shift_y;
  g_detailScale = width / 640.0f * MATH_tanf(HalfAngle(kNormalFieldOfView)) / g_projection.tanx;

  CLIP_setflags(clip::kDepthFromRhw | (g_bSoftDriver ? clip::kAffine : 0u));
  g_clip = edges;
  View_ApplyClip();
  TellCamera(edges.left, edges.top, width, height * row_height);
}

void View_SetViewport(int left, int top, int right, int bottom, float fovx, float fovy) {
  g_viewport = {{left, top, right, bottom}, fovx, fovy};
  View_Reapply(DETAILSVARS.resolution);
}

void View_SetViewportRect(int left, int top, int right, int bottom, float fov) {
  View_SetViewport(left, top, right, bottom, fov, 0);
}

void View_SetFullScreen(float fov) {
  View_SetViewportRect(0, 0, DISPLAYINFO.screen_width, DISPLAYINFO.screen_height, fov);
}

void View_SetRect(int left, int top, int right, int bottom) {
  g_keptRect = {left, top, right, bottom};
}

void View_ApplyRect(float fov) {
  View_SetViewportRect(g_keptRect.left, g_keptRect.top, g_keptRect.right, g_keptRect.bottom, fov);
}

void View_ResetRect() {
  g_keptRect = FullScreen();
  View_ApplyRect(CAM_FieldOfView(g_currentCamera->pose));
}

void View_KeptRect(int* left, int* top, int* right, int* bottom) {
  *left = g_keptRect.left;
  *top = g_keptRect.top;
  *right = g_keptRect.right;
  *bottom = g_keptRect.bottom;
}

void View_ApplyClip() { g_braxel.clip(g_clip.left, g_clip.top, g_clip.right, g_clip.bottom); }

void View_ClipRect(int* left, int* top, int* right, int* bottom) {
  *left = g_clip.left;
  *top = g_clip.top;
  *right = g_clip.right;
  *bottom = g_clip.bottom;
}

float View_DetailScale() { return g_detailScale; }

namespace {

// A 16.16 length of the court in the renderer's units.
float Length(int32_t fixed) { return static_cast<float>(fixed >> 13); }

// The renderer's unit is an eighth of the court's, and its axes are the court's y, height and x.
VIEW ViewOf(const CAMPOSE& pose) {
  const auto turns = [](int32_t fixed) { return (fixed >> 16) / 65536.0f; };
  MATRIX3 rotation;
  MATRIX_setrotatex(&rotation, turns(pose.pitch));
  MATRIX_rotatey(rotation, turns(pose.heading) - 0.25f, &rotation);
  VIEW view;
  MATRIX_scale(rotation, {-1, 1, 1}, &view.matrix);
  view.translation = VECTOR3{Length(pose.y), -Length(pose.height), -Length(pose.x)} * view.matrix;
  return view;
}

}  // namespace

FLOORAXES View_FloorAxes(const CAMPOSE& pose) {
  // A step (dx, dy) across the floor is (-dy, 0, dx) in the renderer's axes, scaled; the rows of
  // the matrix take it to the eye, whose x is to the right and y up, and whose z looks ahead.
  const MATRIX3 m = ViewOf(pose).matrix;
  const auto unit = [](float x, float y) {
    const float length = std::hypot(x, y);
    return length > 1e-4f ? std::array{x / length, y / length} : std::array{0.0f, 0.0f};
  };
  const auto right = unit(m.row[2].x, -m.row[0].x);
  // Ahead along the floor is up the screen; a camera that looks straight down has its up there.
  auto up = unit(m.row[2].z, -m.row[0].z);
  if (up[0] == 0 && up[1] == 0) up = unit(m.row[2].y, -m.row[0].y);
  return {{right[0], right[1]}, {up[0], up[1]}};
}

const VIEW& View_LookThroughCamera() {
  g_view = ViewOf(g_currentCamera->pose);
  RENDER_LoadViewMatrix();
  return g_view;
}

void CAM_ExportView(const CAMREC* camera) {
  const CAMPOSE& pose = camera->pose;
  g_view = ViewOf(pose);
  g_cameraView = {{-Length(pose.y), Length(pose.height), Length(pose.x)},
                  g_view.matrix,
                  pose.heading,
                  pose.pitch};
  RENDER_LoadViewMatrix();
}

const VIEW& View_Current() { return g_view; }

void View_LookThrough(const VIEW& view) {
  g_view = view;
  RENDER_LoadViewMatrix();
}

void RENDER_LoadViewMatrix() {
  GEOM_setrotation(&g_view.matrix);
  GEOM_settranslation(&g_view.translation);
}

void RENDER_ScreenDistance(float* x, float* y, float size, float depth) {
  GEOM_projectpoint({size, size, depth}, x, y, nullptr, nullptr, nullptr);
  *x = std::abs(*x - g_projection.centrex);
  *y = std::abs(*y - g_projection.centrey);
}
