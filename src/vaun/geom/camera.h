// The projection from eye space (x right, y up, z ahead) onto the viewport.
#pragma once

#include "vaun/geom/vector.h"

struct PROJECTION {
  float scalex, scaley;    // pixels for each unit of x / z and of y / z
  float centrex, centrey;  // the renderer shifts these for a view that is cut by the screen's edge
  float tanx, tany;        // of the half-angles of view
  float sinx, cosx;
  float siny, cosy;
  float znear, zfar;
  float zscale;  // 1 / (zfar - znear)
};
extern PROJECTION g_projection;

// Sets the projection and the clip volume. The half-angles of view are in turns, and are kept
// between 1 and 89 degrees.
void CAMERA_set(int x, int y, int width, int height, float znear, float zfar, float halfanglex,
                float halfangley);

// The same, with the vertical angle that keeps pixels square.
void CAMERA_setfov(int x, int y, int width, int height, float znear, float zfar, float halfanglex);

// 0 when a sphere in eye space lies wholly outside the view, else 1.
int SPHERE_visible(const VECTOR3& centre, float radius);
