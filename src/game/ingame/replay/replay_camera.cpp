#include "game/ingame/replay/replay_camera.h"

#include <algorithm>
#include <cstdlib>

#include "game/animation/cameras/cameras.h"
#include "game/animation/replay/replay.h"
#include "game/frontend/cursor.h"
#include "game/ingame/replay/replay_viewer.h"
#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/camera.h"
#include "game/state/fmath.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/messages.h"
#include "game/state/replay.h"
#include "platform/window_messages.h"
#include "vaun/core/timing/timer.h"
#include "vaun/geom/maths.h"
#include "vaun/input/mouse.h"

namespace {

// The highlight camera's shots that the chooser offers, by row.
constexpr int kOfferedShots[kReplayHighlightShots] = {0,  1,  2, 3, 10, 11, 12, 7,  8,  13,
                                                      14, 15, 4, 5, 20, 21, 22, 16, 17, 18};
constexpr const char* kHighlightNames[kReplayHighlightShots] = {
    "GLOBALTXT_CAM_HIGHLIGHT1",  "GLOBALTXT_CAM_HIGHLIGHT2",  "GLOBALTXT_CAM_HIGHLIGHT3",
    "GLOBALTXT_CAM_HIGHLIGHT4",  "GLOBALTXT_CAM_HIGHLIGHT11", "GLOBALTXT_CAM_HIGHLIGHT12",
    "GLOBALTXT_CAM_HIGHLIGHT13", "GLOBALTXT_CAM_HIGHLIGHT8",  "GLOBALTXT_CAM_HIGHLIGHT9",
    "GLOBALTXT_CAM_HIGHLIGHT14", "GLOBALTXT_CAM_HIGHLIGHT15", "GLOBALTXT_CAM_HIGHLIGHT16",
    "GLOBALTXT_CAM_HIGHLIGHT6",  "GLOBALTXT_CAM_HIGHLIGHT7",  "GLOBALTXT_CAM_HIGHLIGHT21",
    "GLOBALTXT_CAM_HIGHLIGHT22", "GLOBALTXT_CAM_HIGHLIGHT23", "GLOBALTXT_CAM_HIGHLIGHT17",
    "GLOBALTXT_CAM_HIGHLIGHT18", "GLOBALTXT_CAM_HIGHLIGHT19"};

// The target pad's steps in court units, by the court direction that the pad's maps to.
constexpr int kNudge[8][2] = {{0, 2}, {2, 2}, {2, 0}, {2, -2}, {0, -2}, {-2, -2}, {-2, 0}, {-2, 2}};
constexpr int kTargetLimitX = 416, kTargetLimitY = 240;
constexpr int kSnapDistance = 12 * 12;
constexpr int kHighestRole = 10;
constexpr int kFlashes = 5;

constexpr int32_t kTurnStep = 160;
constexpr int kClosestManual = 40;  // court units, across the floor

constexpr uint32_t kRepeatAfter = 60;  // ticks a button is held before it repeats
constexpr uint32_t kRepeatEvery = 7;
constexpr int kSlowShift = 3;  // in the first 60 ticks
constexpr int kManualShift = 8, kBroadcastShift = 6;
constexpr int32_t kOverTheTop = -0x438E0000;  // about 95 degrees down
constexpr int64_t kHalfTurn = int64_t{1} << 31;

PCREPLAYSTATE& V() { return g_replayViewer; }
CAMREC& Camera() { return *g_currentCamera; }

bool IsHandHeld(int id) { return id == kCameraManual || id == kCameraFree; }

void RunModeHandler() {
  if (Camera().desc && Camera().desc->update) Camera().desc->update(&Camera());
}

void ShowCamera() {
  V().redraw = true;
  if (V().showcamera) V().showcamera();
}

void Flash(int index) {
  if (V().flash) OBJECTHIGHLIGHT[V().flash - 1] = 0;
  V().flashcount = kFlashes;
  V().flash = index + 1;
}

// The position of an actor, in court units.
void CourtPoint(const ACTOR& actor, int32_t point[3]) {
  for (int axis = 0; axis < 3; ++axis) point[axis] = actor.pos[axis] >> 8;
}

ACTOR* FirstBall() { return ACTOR_Object(kTargetBall); }

// The height and zoom buttons, once per pass while held.
void ChangeHeightOrZoom(int mode, uint32_t held, uint32_t dt) {
  if (dt == 0 || !Camera().desc) return;
  const CAMDESC& desc = *Camera().desc;
  const int shift = (IsHandHeld(GAMESETUP.currentcamera) ? kManualShift : kBroadcastShift) +
                    (held < kRepeatAfter ? kSlowShift : 0);
  const int64_t height_step =
      ((static_cast<int64_t>(desc.highest - desc.lowest) * 65536) >> shift) * dt;
  const int64_t zoom_step = (static_cast<int64_t>(desc.widest - desc.closest) >> shift) * dt;
  CAMPOSE& pose = Camera().pose;
  int64_t highest = static_cast<int64_t>(desc.highest) * 65536;
  if (GAMESETUP.playground) highest /= 2;
  switch (mode) {
    case kHoldHeightUp:
      pose.height = static_cast<int32_t>(std::min(pose.height + height_step, highest));
      break;
    case kHoldHeightDown:
      pose.height = static_cast<int32_t>(
          std::max<int64_t>(pose.height - height_step, static_cast<int64_t>(desc.lowest) * 65536));
      break;
    case kHoldZoomIn:
      pose.zoom = static_cast<int32_t>(std::max<int64_t>(pose.zoom - zoom_step, desc.closest));
      break;
    case kHoldZoomOut:
      pose.zoom = static_cast<int32_t>(std::min<int64_t>(pose.zoom + zoom_step, desc.widest));
      break;
  }
  Camera().zoomsmooth[0] = Camera().zoomsmooth[1] = pose.zoom;
  if (Camera().id == kCameraManual) {
    const int32_t before = pose.pitch;
    int32_t yaw, pitch;
    CAM_AnglesToTarget(Camera().target, &yaw, &pitch);
    int64_t heading = static_cast<int64_t>(yaw) << 16, up = static_cast<int64_t>(pitch) << 16;
    // Over the top the camera looks back the way it came.
    if (before < kOverTheTop) {
      heading -= kHalfTurn;
      up = kHalfTurn - up;
    }
    pose.heading = static_cast<int32_t>(static_cast<uint32_t>(heading));
    pose.pitch = static_cast<int32_t>(static_cast<uint32_t>(up));
    g_manualAngles = {pose.heading >> 16, pose.pitch >> 16};
  }
  V().lasttick = TIMER_ticks();
  V().redraw = true;
}

void RepeatStep(int mode, uint32_t held, uint32_t dt) {
  const int step = mode == kHoldStepForward ? kTransportStepForward : kTransportStepBack;
  if (!V().repeatstarted.exchange(true)) {
    PCREPLAY_Command(kTransportStop);
    PCREPLAY_Command(step);
    return;
  }
  if (held < kRepeatAfter || dt < kRepeatEvery) return;
  PCREPLAY_Command(step);
  V().lasttick = TIMER_ticks();
  V().redraw = true;
}

// The mouse goes to the game alone, and reports motion, while a pad is dragged.
void CaptureMouse(bool captured) {
  if (captured) {
    MOUSE_Hide();
    MOUSE_setstate(MOUSE_INPUTMODE, MOUSE_EXCLUSIVE);
    MOUSE_setstate(MOUSE_MOTIONMODE, MOUSE_RELATIVE);
  } else {
    MOUSE_setstate(MOUSE_INPUTMODE, MOUSE_CURSOR);
    MOUSE_setstate(MOUSE_MOTIONMODE, MOUSE_ABSOLUTE);
  }
}

void DragTarget(int dx, int dy) {
  for (int i = 0; i < std::abs(dx); ++i) PCREPLAY_NudgeTarget(dx > 0 ? 4 : 3);
  for (int i = 0; i < std::abs(dy); ++i) PCREPLAY_NudgeTarget(dy > 0 ? 2 : 1);
}

void DragOrbit(int dx, int dy) {
  if (GAMESETUP.currentcamera == kCameraFree) {
    dx >>= 1;
    dy = -(dy >> 1);
  }
  for (int i = 0; i < std::abs(dx); ++i) PCREPLAY_TurnCamera(dx > 0 ? 7 : 8);
  for (int i = 0; i < std::abs(dy); ++i) PCREPLAY_TurnCamera(dy > 0 ? 5 : 6);
  RunModeHandler();
}

int32_t FixedMul(int32_t a, int32_t b) {
  return static_cast<int32_t>((static_cast<int64_t>(a) * b + 0x8000) >> 16);
}

// Moves the camera across the floor in the direction that it faces.
void DragMove(int dx, int dy) {
  int32_t a = -dx, b = -dy;
  CAMREC& camera = Camera();
  if (GAMESETUP.currentcamera == kCameraManual) {
    const int32_t across = (camera.pose.x >> 16) - (camera.target[0] >> 16);
    const int32_t along = (camera.pose.y >> 16) - (camera.target[1] >> 16);
    if (FMATH_Dist(across, along) < kClosestManual && b > 0) b = 0;
  }
  int sine, cosine;
  MATH_sincos((camera.pose.heading >> 16) / 64, &sine, &cosine);
  const int32_t u = FixedMul(cosine, a << 16) + FixedMul(sine, b << 16);
  const int32_t v = FixedMul(cosine, b << 16) - FixedMul(sine, a << 16);
  const int32_t ux = u >> 16, vy = v >> 16;
  for (int i = 0; i < std::abs(ux); ++i) CAM_ManualNudge(ux > 0 ? 0 : 1);
  for (int i = 0; i < std::abs(vy); ++i) CAM_ManualNudge(vy > 0 ? 2 : 3);
  V().redraw = true;
  RunModeHandler();
}

}  // namespace

void PCREPLAY_TellCourtHalf() {
  const ACTOR* ball = CURRENTBALL->actor;
  CAM_SetTransitionParam(ball && ball->pos[0] > 0 ? 1 : 0);
}

int PCREPLAY_CameraAt(int position) { return CAMLIST_At(position); }
int PCREPLAY_HighlightShotAt(int row) {
  return kHighlightShotBase + kOfferedShots[std::clamp(row, 0, kReplayHighlightShots - 1)];
}
const char* PCREPLAY_HighlightShotName(int row) {
  return kHighlightNames[std::clamp(row, 0, kReplayHighlightShots - 1)];
}

int PCREPLAY_CameraPosition(int id) {
  for (int position = 0; position < kReplayCameraCount; ++position)
    if (CAMLIST_At(position) == id) return position;
  return 0;
}

int PCREPLAY_HighlightPosition() {
  const int shot = CAM_HighlightCurrent() - kHighlightShotBase;
  for (int row = 0; row < kReplayHighlightShots; ++row)
    if (kOfferedShots[row] == shot) return row;
  return 0;
}

bool PCREPLAY_ReverseAllowed() {
  return GAMESETUP.currentcamera != kCameraManual && GAMESETUP.currentcamera != kCameraHighlight;
}

void PCREPLAY_SelectCamera(int id) {
  if (Camera().id != id) {
    if (id < kHighlightShotBase) {
      GAMESETUP.currentcamera = static_cast<uint8_t>(id);
      if (IsHandHeld(id)) CAM_ManualLoadAngles();
    }
    CAM_Set(id, 0, nullptr);
    ShowCamera();
  }
  PCREPLAY_TellCourtHalf();
}

void PCREPLAY_EnsureManual() {
  if (!IsHandHeld(GAMESETUP.currentcamera)) PCREPLAY_SelectCamera(kCameraManual);
  ShowCamera();
}

void PCREPLAY_BeginOrbit() {
  PCREPLAY_EnsureManual();
  if (GAMESETUP.currentcamera != kCameraManual) return;
  CAM_ManualSyncAngles();
  PCREPLAY_TurnCamera(0);
}

void PCREPLAY_TurnCamera(int turn) {
  switch (turn) {
    case 5: CAM_ManualPitch(kTurnStep); break;
    case 6: CAM_ManualPitch(-kTurnStep); break;
    case 7: CAM_ManualYaw(kTurnStep); break;
    case 8: CAM_ManualYaw(-kTurnStep); break;
  }
  V().redraw = true;
}

void PCREPLAY_TargetBall() {
  V().target = kTargetBall;
  if (const ACTOR* ball = CURRENTBALL->actor) CourtPoint(*ball, V().point);
  CAM_SetFocusActor(kFocusBall);
  CAM_SetTarget(V().point[0], V().point[1], 0);
  REPLAY_FlagCamera();
}

void PCREPLAY_ApplyTarget(bool store) {
  const int index = V().target;
  if (index < 0) {
    CAM_SetFocusActor(kFocusTarget);
    CAM_SetTarget(V().point[0], V().point[1], 0);
    CURRENTBALL->possession = -1;
    return;
  }
  const ACTOR* actor = index == kTargetBall ? FirstBall() : ACTOR_Object(index);
  if (index == kTargetBall) {
    CAM_SetFocusActor(kFocusBall);
  } else {
    CAM_SetFocusActor(actor ? actor->id : index);
    CURRENTBALL->possession = -1;
  }
  if (!actor) return;
  int32_t point[3];
  CourtPoint(*actor, point);
  CAM_SetTarget(point[0], point[1], point[2]);
  if (store) std::copy(point, point + 3, V().point);
}

void PCREPLAY_SelectTarget(int index) {
  V().target = index;
  Flash(index);
  PCREPLAY_ApplyTarget(true);
  CAM_Set(GAMESETUP.currentcamera, 0, nullptr);
  V().redraw = true;
  REPLAY_FlagCamera();
}

void PCREPLAY_PickNearestTarget() {
  int nearest = -1;
  int64_t best = kSnapDistance;
  for (int index = 0; index <= kTargetBall; ++index) {
    const ACTOR* actor = ACTOR_Object(index);
    if (!actor || actor->slot > kHighestRole) continue;
    int32_t point[3];
    CourtPoint(*actor, point);
    const int64_t dx = point[0] - V().point[0], dy = point[1] - V().point[1];
    const int64_t distance = dx * dx + dy * dy;
    // On a tie the later actor wins.
    if (distance <= best) {
      best = distance;
      nearest = index;
    }
  }
  if (nearest != V().target && nearest >= 0) Flash(nearest);
  V().target = nearest;
}

void PCREPLAY_NudgeTarget(int direction) {
  constexpr int kPadDirections[] = {0, 4, 0, 6, 2};
  const int pad = direction >= 1 && direction <= 4 ? kPadDirections[direction] : 0;
  const int court = CAM_MapPadDirection(pad, 0) & 7;
  V().point[0] = std::clamp(V().point[0] + kNudge[court][0], -kTargetLimitX, kTargetLimitX);
  V().point[1] = std::clamp(V().point[1] + kNudge[court][1], -kTargetLimitY, kTargetLimitY);
  PCREPLAY_PickNearestTarget();
  PCREPLAY_ApplyTarget(false);
  V().redraw = true;
}

void PCREPLAY_Grab(int drag, int x, int y) {
  if (drag <= kDragNone || drag >= kDragKinds) return;
  V().pressx = x;
  V().pressy = y;
  V().grab[drag] = true;
}

void PCREPLAY_Hold(int mode, int message) {
  const uint32_t now = TIMER_ticks();
  switch (message) {
    case WM_LBUTTONDOWN:
      V().lasttick = now - 1;
      V().presstick = now;
      if (mode == kHoldStepForward || mode == kHoldStepBack) {
        V().repeatstarted = false;
        V().hold = mode;
      }
      break;
    case kMsgPressedLookOn:
      V().lasttick = now - 1;
      V().hold = mode;
      break;
    case kMsgPressedLookOff: V().hold = kHoldNone; break;
  }
}

void PCREPLAY_UpdateButtons() {
  bool grabbed = false;
  if (V().grab[kDragTarget].exchange(false)) {
    V().drag = kDragTarget;
    PCREPLAY_ApplyTarget(true);
    PCREPLAY_Command(kTransportStop);
    REPLAYDATA.transport |= kReplaySteerTarget;
    V().redraw = true;
    grabbed = true;
  } else if (V().grab[kDragMove].exchange(false)) {
    PCREPLAY_EnsureManual();
    V().drag = kDragMove;
    grabbed = true;
  } else if (V().grab[kDragOrbit].exchange(false)) {
    V().drag = kDragOrbit;
    PCREPLAY_BeginOrbit();
    V().redraw = true;
    grabbed = true;
  }
  if (grabbed) CaptureMouse(true);

  const int mode = V().hold;
  if (mode == kHoldNone) return;
  const uint32_t now = TIMER_ticks();
  const uint32_t held = now - V().presstick, dt = now - V().lasttick;
  if (mode == kHoldStepForward || mode == kHoldStepBack) return RepeatStep(mode, held, dt);
  ChangeHeightOrZoom(mode, held, dt);
}

void PCREPLAY_UpdateDrag() {
  if (V().drag == kDragNone) return;
  const auto* mouse = reinterpret_cast<const MOUSESTATE*>(MOUSE_getstate(MOUSE_STATE));
  if (!mouse || !mouse->buttons[0]) return PCREPLAY_EndDrag();
  const int dx = mouse->x, dy = mouse->y;
  if (V().drag == kDragTarget) return DragTarget(dx, dy);
  if (dx == 0 && dy == 0) return;
  if (V().drag == kDragOrbit) return DragOrbit(dx, dy);
  DragMove(dx, dy);
}

void PCREPLAY_EndDrag() {
  const int drag = V().drag;
  if (drag == kDragNone) return;
  CaptureMouse(false);
  if (g_replayDragEnded) g_replayDragEnded(drag, V().pressx, V().pressy);
  if (drag == kDragTarget) REPLAYDATA.transport &= ~kReplaySteerTarget;
  g_manualAngles = {Camera().pose.heading >> 16, Camera().pose.pitch >> 16};
  V().drag = kDragNone;
  MOUSE_Show();
}
