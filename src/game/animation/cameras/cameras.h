// The match's cameras: each kind follows its focus within its descriptor, and the current record
// chases the pose that its kind asks for. The match's own kinds (press to wire) also keep the
// players in this machine's users' hands in the picture, with the labels at their feet: they look
// from the focus towards those players and widen no more than that needs. Game thread, or under
// FELOCK.
#pragma once

#include <cstdint>

#include "game/state/camera.h"

// CAM_Set's flags.
constexpr int kCameraCut = 1;  // take the new pose at once instead of moving to it

// Camera ids above the kinds: 100 + a shot of the highlight camera.
constexpr int kHighlightShotBase = 100;
constexpr int kHighlightShots = 24;

// The descriptor of a camera kind, nullptr for an id out of range.
const CAMDESC* CAM_Descriptor(int id);

// Selects a camera (an id of CameraId, or kHighlightShotBase + a shot) for a record, the current
// one when it is nullptr.
void CAM_Set(int id, int flags, CAMREC* record);

// Both records afresh on the camera option; with keep, each record keeps its camera.
void CAM_ResetAll(int keep);

// Works out every camera's pose afresh and takes a pending cut. Non-zero while a camera still
// moves towards its pose, 0 when all have settled.
int CAM_UpdateAll(int, int);

// Moves the cameras on by half ticks.
void CAM_Advance(int halfticks, int);

// What the current camera looks at: kFocusBall, kFocusTarget or an object id 0-14.
void CAM_SetFocusActor(int id);
// The explicit target point, in court units.
void CAM_SetTarget(int32_t x, int32_t y, int32_t z);

// Flag 0 is the reverse angle. Op 0 clears it, 1 sets it, 2 toggles it.
int CAM_GetFlag(int flag);
void CAM_SetFlag(int flag, int op);

// The key of a camera's name in the global text table.
const char* CAM_GetNameText(int id);

// A direction of the pad (0 up the screen, then clockwise in eighths) as a direction on the
// court (0 towards +y, 2 towards +x, clockwise in eighths) for the current camera.
int CAM_MapPadDirection(int direction, int);

// Which half of the court the play is in, for the cuts of the replay: 1 the +x half.
void CAM_SetTransitionParam(int value);

// A stack of three camera states. Push answers 0 when it is full, Pop when it is empty; Pop with
// kCameraCut takes the pose at once.
int CAM_Push(int flags);
int CAM_Pop(int flags);

// 100 + the highlight camera's running shot.
int CAM_HighlightCurrent();

// In 65536ths of a turn. The manual camera turns round its target at the same distance; the
// others turn their view.
void CAM_ManualYaw(int32_t delta);
void CAM_ManualPitch(int32_t delta);
// 0/1 along x, 2/3 along y, 4/5 in height, one court unit each way.
void CAM_ManualNudge(int direction);
// The manual angles from the camera's place and target, and back into the camera.
void CAM_ManualSyncAngles();
void CAM_ManualLoadAngles();
// The heading and pitch (65536ths of a turn) from the current camera to a point in court units.
void CAM_AnglesToTarget(const int32_t point[3], int32_t* yaw, int32_t* pitch);
// The manual angles, in 65536ths of a turn.
struct CAMMANUALANGLES {
  int32_t yaw, pitch;
};
inline CAMMANUALANGLES g_manualAngles;

// Where a point in court units falls on the current camera's screen: the pan weight from -1.0 at
// the left edge to +1.0 at the right (16.16), and the depth in front of the camera (16.16 court
// units, negative behind it). False when the point is behind the camera.
bool CAM_SoundPosition(const int32_t point[3], int32_t* pan, int32_t* depth);

// The same for the viewport: x and y from -1.0 to +1.0 at its edges (16.16).
bool CAM_Project(const CAMREC& camera, const int32_t point[3], int32_t* x, int32_t* y);

// The match's choice of camera, taken at the next CAM_UpdateAll.
void CAM_RequestCamera(int camera, int mode, int flag);

// The camera after or before the camera option in the list of ten, wrapping; it becomes the
// option and the current camera.
int CAMLIST_Next();
int CAMLIST_Prev();
// The list of ten, in order.
int CAMLIST_At(int position);
constexpr int kCameraListLength = 10;

// A scene's hold on the current record: it stands at `eye` looking at `look` (16.16 court units)
// with the zoom given, and the cameras' own moves leave it alone until it is released, when it
// takes its kind's pose again at once.
void CAM_HoldView(const int32_t eye[3], const int32_t look[3], int32_t zoom);
void CAM_ReleaseView();
bool CAM_ViewHeld();

// How far a camera kind's place and aim may move in a half tick, in 16.16 court units.
int32_t CAM_StepLimit(int id);
