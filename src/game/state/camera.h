// The cameras that the match and the front end look through: a record for each viewport and the
// descriptors of the camera kinds.
#pragma once

#include <cstdint>

enum CameraId : int {
  kCameraPress,
  kCameraClassic,
  kCameraFollow,
  kCameraSideline,
  kCameraOverhead,
  kCameraBehind,
  kCameraWire,
  kCameraHighlight,
  kCameraManual,
  kCameraFree,
  kCameraPause,
  kCameraKinds
};

// CAMREC::focus besides an object id.
constexpr int kFocusBall = -1;    // the ball, or its holder
constexpr int kFocusTarget = 10;  // MATCHGLOBALS::targetpoint

// Every field is 16.16.
struct CAMPOSE {
  int32_t x, y, height;    // court units
  int32_t heading, pitch;  // 65536.0 is a turn
  int32_t zoom;            // 1.0 is a 45-degree field of view

  bool operator==(const CAMPOSE&) const = default;
};

struct CAMDESC;

struct CAMREC {
  int id;  // CameraId
  CAMPOSE pose;
  int left, top, width, height;  // of the viewport
  int centrex, centrey;
  bool update;                           // the pose is to be worked out afresh
  bool hide;                             // drawn by nobody this frame
  bool replay;                           // marked for the replay's use
  bool reverse;                          // seen from the other side of the court
  int focus;                             // object id, kFocusBall or kFocusTarget
  int32_t zoomsmooth[2];                 // the zoom's chase value and speed
  int32_t target[3];                     // 16.16 court units
  int32_t targetcentrex, targetcentrey;  // where the target falls in the viewport
  int32_t fov;                           // field of view in 45/65536 degree
  int32_t cut;                           // the cut-transition value
  const CAMDESC* desc;
};

// The range in which a camera kind may move, and the step that moves it.
struct CAMDESC {
  int32_t lowest, highest;         // height, whole court units
  int32_t closest, widest;         // zoom, 16.16
  void (*update)(CAMREC* camera);  // the mode's handler
};

// One for each viewport. Game thread, or under FELOCK.
inline CAMREC g_cameras[2];
inline CAMREC* g_currentCamera = &g_cameras[0];
