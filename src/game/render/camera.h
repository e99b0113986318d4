// The cameras that the renderer looks through. Game thread, or under FELOCK.
#pragma once

#include <cstdint>

#include "game/state/camera.h"

// In degrees.
constexpr float CAM_FieldOfView(const CAMPOSE& pose) { return pose.zoom * (45.0f / 65536); }

// The camera options of the game set-up, from and to the settings file. False when writing fails.
void CAM_LoadSettings();
bool CAM_SaveSettings();

// The camera hold takes the current camera away from the game and gives it to the keypad. The
// switch is for any thread.
void RENDER_ToggleCameraHold();
bool RENDER_CameraIsHeld();

// How the zoom keys change a held camera's field of view.
struct CAMERAHOLDZOOM {
  int narrowest;     // the least zoom they leave
  bool finesteps;    // Ctrl makes the steps small
  bool setviewport;  // the full-screen viewport follows at once
};
constexpr CAMERAHOLDZOOM kFrontEndHoldZoom = {1, true, true};
constexpr CAMERAHOLDZOOM kMatchHoldZoom = {2000, false, false};

// While it is held, moves the camera by the keys that are down.
void RENDER_ApplyCameraHold(const CAMERAHOLDZOOM& zoom = kFrontEndHoldZoom);

// The timer ticks since the last call, at most 20, and the move along the floor that the keypad
// asks for with a shift key down: forward and back, and sideways, of a camera facing `heading`.
int RENDER_CameraMoveKeys(int32_t heading, int32_t offset[2]);
// Moves a pose by the keys that are down, and says whether it changed.
bool RENDER_CameraKeys(CAMPOSE* pose);
