// The viewport, the projection and the view matrix. Rectangles are given by their edges, and fields
// of view in degrees. Game thread, or under FELOCK.
#pragma once

#include <cstdint>

#include "game/state/camera.h"
#include "vaun/geom/vector.h"

constexpr float kNormalFieldOfView = 45;

// A field of view of 0 follows from the other one.
void View_SetViewport(int left, int top, int right, int bottom, float fovx, float fovy);
void View_SetViewportRect(int left, int top, int right, int bottom, float fov);
void View_SetFullScreen(float fov);

// The resolution setting of the software driver. The lower two draw half of the rows.
enum ResolutionSetting : int { kResolutionInterlaced, kResolutionDoubled, kResolutionFull };

// Sets the last viewport again, for a resolution setting.
void View_Reapply(int resolution);

// A rectangle that is kept for the frames to come.
void View_SetRect(int left, int top, int right, int bottom);
void View_ApplyRect(float fov);
void View_ResetRect();

// The rectangle that is kept: left, top, right and bottom.
void View_KeptRect(int* left, int* top, int* right, int* bottom);

// Clips the driver's drawing to the viewport.
void View_ApplyClip();
// The viewport's edges, as the clip takes them.
void View_ClipRect(int* left, int* top, int* right, int* bottom);

// How large things look against a full screen at the normal field of view; chooses their detail.
float View_DetailScale();

struct VIEW {
  MATRIX3 matrix;
  VECTOR3 translation;
};

// Looks through the current camera, and returns the way from the world to its eye.
const VIEW& View_LookThroughCamera();

// A camera as the renderer takes it: its eye in the renderer's units and axes, the rotation from
// the world to the eye, and its heading and pitch (16.16, 65536.0 a turn).
struct CAMVIEW {
  VECTOR3 eye;
  MATRIX3 matrix;
  int32_t heading, pitch;
};
inline CAMVIEW g_cameraView;

// Copies a camera into g_cameraView and looks through it.
void CAM_ExportView(const CAMREC* camera);

// The view that the last call set up.
const VIEW& View_Current();

// The directions across the court's floor (x and y, of unit length) in which a point at the
// centre of the picture moves right and up the screen, as a camera with that pose shows it.
struct FLOORAXES {
  float right[2];
  float up[2];
};
FLOORAXES View_FloorAxes(const CAMPOSE& pose);
// Looks through a view of the caller's own, until the next camera's.
void View_LookThrough(const VIEW& view);

// Gives that view to the geometry pipeline again.
void RENDER_LoadViewMatrix();

// The size on the screen of a length at a depth.
void RENDER_ScreenDistance(float* x, float* y, float size, float depth);
