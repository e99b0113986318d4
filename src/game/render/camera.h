// The cameras that the renderer looks through. Game thread, or under FELOCK.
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
};

// Every field is 16.16.
struct CAMPOSE {
  int32_t x, y, height;    // court units
  int32_t heading, pitch;  // 65536.0 is a turn
  int32_t zoom;            // 1.0 is the normal field of view

  bool operator==(const CAMPOSE&) const = default;
};

struct CAMREC {
  int id;
  CAMPOSE pose;
  int left, top, width, height;  // of the viewport
  int centrex, centrey;
  bool update;  // the pose is to be worked out afresh
};

// One for each viewport.
extern CAMREC g_cameras[2];
extern CAMREC* g_currentCamera;

// In degrees.
constexpr float CAM_FieldOfView(const CAMPOSE& pose) { return pose.zoom * (45.0f / 65536); }

// The camera options of the game set-up, from and to the settings file. False when writing fails.
void CAM_LoadSettings();
bool CAM_SaveSettings();

// The camera hold takes the current camera away from the game and gives it to the keypad. The
// switch is for any thread.
void RENDER_ToggleCameraHold();
bool RENDER_CameraIsHeld();

// While it is held, moves the camera by the keys that are down.
void RENDER_ApplyCameraHold();

// Moves a pose by the keys that are down, and says whether it changed.
bool RENDER_CameraKeys(CAMPOSE* pose);
