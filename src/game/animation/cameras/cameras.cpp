#include "game/animation/cameras/cameras.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "game/render/effects/shake.h"
#include "game/render/player/player_marks.h"
#include "game/state/ball.h"
#include "game/state/court.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"

namespace {

constexpr double kTurn = 65536.0;  // the angles of the interface, a turn
constexpr double kPi = 3.14159265358979323846;
constexpr double kFixed = 65536.0;
constexpr double kAspect = 4.0 / 3;
constexpr double kSettled = 0.25;  // court units, and hundredths of the zoom

struct Point {
  double x, y, z;
};

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point operator*(Point a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double Dot(Point a, Point b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(Point a) { return std::sqrt(Dot(a, a)); }

// How each kind moves: the share of the way to its pose that it makes in a half tick, and the
// most that it may move then.
struct Motion {
  double chase;   // of the place
  double limit;   // court units a half tick, of the place
  double follow;  // of the aim towards the focus
  double aimlimit;
};

// Heights in whole court units, zooms 16.16 (1.0 a 45-degree field of view).
void UpdateMode(CAMREC* camera);

constexpr int32_t Zoom(double value) { return static_cast<int32_t>(value * 65536); }

const CAMDESC kDescriptors[kCameraKinds] = {
    {200, 260, Zoom(0.55), Zoom(1.10), UpdateMode},  // press: high in the stands at centre court
    {120, 180, Zoom(0.60), Zoom(1.20), UpdateMode},  // classic: the broadcast's main camera
    {80, 130, Zoom(0.60), Zoom(1.25), UpdateMode},   // follow: lower and tighter, beside the ball
    {36, 56, Zoom(0.70), Zoom(1.40), UpdateMode},    // sideline: on the floor at courtside
    {380, 480, Zoom(0.70), Zoom(1.30), UpdateMode},  // overhead: above the play, looking down
    {120, 170, Zoom(0.70), Zoom(1.40), UpdateMode},  // behind: beyond the baseline attacked
    // wire: on cables above and behind the play, and under the hanging scoreboard, whose lowest
    // edge is 21.5 feet up in the old hall and 25 feet in the others: the cables cross centre
    // court, so a wire higher than that would fly through the board.
    {136, 164, Zoom(0.70), Zoom(1.30), UpdateMode},
    {24, 260, Zoom(0.50), Zoom(1.40), UpdateMode},  // highlight: the replay's shots
    {16, 600, Zoom(0.30), Zoom(1.80), UpdateMode},  // manual: turns round its target
    {8, 800, Zoom(0.30), Zoom(1.80), UpdateMode},   // free: moved and turned by hand
    {60, 160, Zoom(0.70), Zoom(1.20), UpdateMode},  // pause: circles the paused play
};

constexpr Motion kMotions[kCameraKinds] = {
    {0.04, 3, 0.18, 8},  {0.05, 4, 0.20, 8},  {0.08, 6, 0.22, 8}, {0.06, 5, 0.22, 8},
    {0.08, 6, 0.20, 8},  {0.05, 6, 0.20, 8},  {0.06, 5, 0.20, 8}, {0.10, 8, 0.22, 8},
    {1.00, 64, 1.0, 64}, {1.00, 64, 1.0, 64}, {0.05, 3, 0.10, 4},
};

constexpr const char* kNames[kCameraKinds] = {
    "GLOBALTXT_CAM_PRESS",    "GLOBALTXT_CAM_CLASSIC",   "GLOBALTXT_CAM_FOLLOW",
    "GLOBALTXT_CAM_SIDELINE", "GLOBALTXT_CAM_OVERHEAD",  "GLOBALTXT_CAM_BEHIND",
    "GLOBALTXT_CAM_WIRE",     "GLOBALTXT_CAM_HIGHLIGHT", "GLOBALTXT_CAM_MANUAL",
    "GLOBALTXT_CAM_FREE",     "GLOBALTXT_CAM_PAUSE",
};

constexpr std::array<int, kCameraListLength> kCameraList = {
    kCameraPress,    kCameraWire,   kCameraClassic,   kCameraFollow, kCameraSideline,
    kCameraOverhead, kCameraBehind, kCameraHighlight, kCameraManual, kCameraFree};

constexpr int32_t kPitchLowest = -16200;  // nearly straight down
constexpr int32_t kPitchHighest = 5461;   // thirty degrees up

// What a record chases besides its pose.
struct Chase {
  Point goal{};       // the place that its kind asks for
  Point aim{};        // the point it looks at, following its focus
  Point wanted{};     // what the aim follows: the focus, or towards the users' players
  double widen = 0;   // the zoom that frames them too, 0 for none
  double zoom = 1;    // what the zoom moves to
  int shot = 0;       // of the highlight camera
  int end = 1;        // the basket attacked, -1 or 1, for the cameras at the ends
  int32_t orbit = 0;  // the pause camera's way round, 65536ths of a turn
};

struct Saved {
  int id;
  bool reverse;
  int focus;
  int32_t zoom;
  int32_t zoomsmooth[2];
  int shot;
};

struct Request {
  bool pending;
  int camera, mode, flag;
};

Chase g_chase[2];
Saved g_stack[3];
int g_stackDepth;
double g_targetHeight;
int g_half = 1;
Request g_request;
CAMREC* g_held;  // the record that a scene holds

Chase& ChaseOf(const CAMREC* camera) { return g_chase[camera == &g_cameras[1] ? 1 : 0]; }

double Unit(int32_t fixed) { return fixed / kFixed; }
int32_t Fixed(double value) {
  return static_cast<int32_t>(std::lround(std::clamp(value, -32767.0, 32767.0) * kFixed));
}
int32_t Angle(double turns) {
  return static_cast<int32_t>(static_cast<uint32_t>(std::llround(turns * kTurn * kFixed)));
}
double Turns(int32_t angle) { return static_cast<uint32_t>(angle) / (kTurn * kFixed); }

Point PoseAt(const CAMPOSE& pose) { return {Unit(pose.x), Unit(pose.y), Unit(pose.height)}; }
void PutPlace(CAMPOSE* pose, Point at) {
  pose->x = Fixed(at.x);
  pose->y = Fixed(at.y);
  pose->height = Fixed(at.z);
}

Point ActorAt(const ACTOR* actor) {
  const double one = kPositionOne;
  return {actor->pos[0] / one, actor->pos[1] / one, actor->pos[2] / one};
}

// The point that a focus asks for, in court units.
Point FocusPoint(int focus) {
  if (focus == kFocusTarget) {
    return {static_cast<double>(MATCHGLOBALS.targetpoint[0]),
            static_cast<double>(MATCHGLOBALS.targetpoint[1]), g_targetHeight};
  }
  if (focus == kFocusBall) {
    const BALLREC& ball = *CURRENTBALL;
    if (ball.holder >= 0 && ball.holder < kPlayersOnCourt && ACTOR_Object(ball.holder)) {
      return ActorAt(ACTOR_Object(ball.holder)) + Point{0, 0, CourtFeet(4)};
    }
    if (ball.actor) return ActorAt(ball.actor);
    if (ACTOR_Object(kFirstBallObject)) return ActorAt(ACTOR_Object(kFirstBallObject));
    return {0, 0, 0};
  }
  if (focus >= 0 && focus <= kRefereeObject && ACTOR_Object(focus)) {
    return ActorAt(ACTOR_Object(focus)) + Point{0, 0, CourtFeet(4)};
  }
  return {0, 0, 0};
}

// The direction that heading and pitch look along: heading 0 looks towards +y, a quarter turn
// towards +x; a negative pitch looks down.
Point Forward(double heading, double pitch) {
  const double h = heading * 2 * kPi, p = pitch * 2 * kPi;
  return {std::sin(h) * std::cos(p), std::cos(h) * std::cos(p), std::sin(p)};
}

void AnglesTo(Point from, Point to, double* heading, double* pitch) {
  const Point d = to - from;
  const double across = std::hypot(d.x, d.y);
  *heading = across > 0 ? std::atan2(d.x, d.y) / (2 * kPi) : 0;
  *pitch = std::atan2(d.z, across) / (2 * kPi);
}

// The zoom that the option asks for between a kind's closest and widest: 0 the widest.
double OptionZoom(int id, Point aim) {
  const CAMDESC& desc = kDescriptors[id];
  double setting = 127;
  if (id < kCameraCount) setting = GAMESETUP.camzoom[id];
  const double closest = Unit(desc.closest), widest = Unit(desc.widest);
  double zoom = widest + (closest - widest) * setting / 255;
  const bool in_key = std::abs(aim.x) > kFreeThrowX && std::abs(aim.y) < kKeyHalfWidth;
  if (GAMESETUP.zoomintokey && in_key && id < kCameraCount) zoom *= 0.8;
  return std::clamp(zoom, closest, widest);
}

// The replay's shots: eight round the basket on each of three rings, the nearest (the replay's
// own) over the players' heads and above the rim, looking down on the play at the basket.
Point HighlightPlace(int shot) {
  constexpr double kRadius[3] = {180, 300, 420};
  constexpr double kHeight[3] = {CourtFeet(13), CourtFeet(15), CourtFeet(27, 6)};
  const int ring = shot / 8 % 3, step = shot % 8;
  const double a = (step / 8.0 + 0.0625) * 2 * kPi;
  const double basket = g_half * kRimX;
  const double x = basket - g_half * kRadius[ring] * std::abs(std::cos(a));
  const double y = kRadius[ring] * std::sin(a);
  return {std::clamp(x, -kCourtHalfLength - 120.0, kCourtHalfLength + 120.0),
          std::clamp(y, -kCourtHalfWidth - 120.0, kCourtHalfWidth + 120.0), kHeight[ring]};
}

// The place that a kind asks for, looking at its aim.
Point GoalFor(CAMREC* camera, Chase& chase) {
  const Point aim = chase.aim;
  const double side = camera->reverse ? 1 : -1;  // the cameras stand on the -y side
  if (aim.x > CourtFeet(8)) chase.end = 1;
  if (aim.x < -CourtFeet(8)) chase.end = -1;
  const double end = chase.end;
  switch (camera->id) {
    case kCameraPress: return {aim.x * 0.25, side * 560, 230};
    case kCameraClassic: return {aim.x * 0.7, side * 420, 150};
    case kCameraFollow: return {aim.x, side * 300 + aim.y * 0.3, 100};
    case kCameraSideline: return {aim.x * 0.9, side * (kCourtHalfWidth + 24), 44};
    case kCameraOverhead: return {aim.x, aim.y + side * 60, 420};
    case kCameraBehind: return {end * (kCourtHalfLength + 80), aim.y * 0.3 - side * 0, 140};
    case kCameraWire: return {aim.x - end * 200, aim.y * 0.5 + side * 40, 160};
    case kCameraHighlight: return HighlightPlace(chase.shot);
    case kCameraPause: {
      const double a = Turns(chase.orbit << 16) * 2 * kPi;
      return {aim.x + 240 * std::sin(a), aim.y + side * 240 * std::cos(a), 100};
    }
    default:  // the manual and free cameras are placed by hand
      return PoseAt(camera->pose);
  }
}

void Aim(CAMREC* camera, Point aim) {
  double heading, pitch;
  AnglesTo(PoseAt(camera->pose), aim, &heading, &pitch);
  camera->pose.heading = Angle(heading);
  camera->pose.pitch = Angle(pitch);
}

void ClampHeight(CAMREC* camera) {
  const CAMDESC& desc = *camera->desc;
  camera->pose.height = std::clamp(camera->pose.height, desc.lowest << 16, desc.highest << 16);
}

// How high a camera at `place` must be to stay out of the bodies round it: over the head of each
// man and the referee who comes within five feet of it.
double HeightClearOfBodies(Point place) {
  constexpr double kNear = CourtFeet(5), kOverHead = CourtFeet(1);
  double lowest = 0;
  for (int id = 0; id <= kRefereeObject; ++id) {
    const ACTOR* actor = ACTOR_Object(id);
    if (!actor || actor->kind == kActorBall || actor->state >= kOffCourtState) continue;
    const Point at = ActorAt(actor);
    if (std::hypot(at.x - place.x, at.y - place.y) >= kNear) continue;
    const double inches = actor->player ? actor->player->HEIGHT : 78;
    lowest = std::max(lowest, at.z + inches * kCourtUnitsPerFoot / 12 + kOverHead);
  }
  return lowest;
}

// The place that a kind asks for, within its heights and out of the players.
Point PlaceFor(CAMREC* camera, Chase& chase) {
  Point goal = GoalFor(camera, chase);
  if (camera->id != kCameraManual && camera->id != kCameraFree)
    goal.z = std::max(goal.z, HeightClearOfBodies(goal));
  goal.z = std::clamp(goal.z, static_cast<double>(camera->desc->lowest),
                      static_cast<double>(camera->desc->highest));
  return goal;
}

// A point that the picture keeps, and how near each edge it may come: the share of the half
// picture across, above and below the middle.
struct Kept {
  Point at;
  double across, above, below;
};
constexpr double kUnframed = 1e9;

// The zoom at which a camera at `place` that looks at `aim` has each point within its margins;
// kUnframed when a point is not in front of it.
double ZoomToFrame(Point place, Point aim, const Kept* points, int count) {
  double heading, pitch;
  AnglesTo(place, aim, &heading, &pitch);
  const double h = heading * 2 * kPi, p = pitch * 2 * kPi;
  const Point forward = Forward(heading, pitch);
  // As the picture's axes are projected (CAM_Project).
  const Point right = {-std::cos(h), std::sin(h), 0};
  const Point up = {-std::sin(h) * std::sin(p), -std::cos(h) * std::sin(p), std::cos(p)};
  double across = 0;
  for (int i = 0; i < count; ++i) {
    const Point d = points[i].at - place;
    const double depth = Dot(d, forward);
    if (depth < 1) return kUnframed;
    const double x = Dot(d, right) / depth, y = Dot(d, up) * kAspect / depth;
    across = std::max({across, std::abs(x) / points[i].across,
                       y > 0 ? y / points[i].above : -y / points[i].below});
  }
  return std::atan(across) * 8 / kPi;
}

// The match's own cameras keep the players in this machine's users' hands in the picture; the
// replay's shots and the cameras moved by hand do not.
bool KeepsUsers(int id) { return id >= kCameraPress && id <= kCameraWire; }

// Where a camera looks and how wide, to show its focus and the players in this machine's users'
// hands with their labels at their feet: the aim moves from the focus towards those players no
// further than it must, and the zoom widens no more than it must; where the focus cannot be
// framed with them, the players come first. `at_goal` judges from the place that the kind asks
// for, otherwise from where the camera stands.
void Frame(CAMREC* camera, Chase& chase, bool at_goal) {
  const Point focus = FocusPoint(camera->focus);
  chase.wanted = focus;
  chase.widen = 0;
  if (!KeepsUsers(camera->id)) return;
  // Feet and head of each, the feet high enough above the bottom for the label under them.
  Kept points[5];
  int count = 0;
  Point middle{};
  for (int side = 0; side < 2; ++side) {
    const int id = PLRMARK_UserPlayer(side);
    const ACTOR* actor = id >= 0 ? ACTOR_Object(id) : nullptr;
    if (!actor || actor->user <= 0 || !PLRMARK_IsLocalUser(actor->user - 1) ||
        actor->state >= kOffCourtState)
      continue;
    const Point feet = ActorAt(actor);
    const int inches = actor->player && actor->player->HEIGHT > 0 ? actor->player->HEIGHT : 80;
    const Point head = feet + Point{0, 0, inches * kCourtUnitsPerFoot / 12.0};
    points[count++] = {feet, 0.8, 0.9, 0.75};
    points[count++] = {head, 0.8, 0.85, 0.9};
    middle = middle + (feet + head) * 0.5;
  }
  if (count == 0) return;
  middle = middle * (2.0 / count);
  points[count] = {focus, 0.85, 0.85, 0.85};
  const double widest = Unit(camera->desc->widest);
  for (const int with_focus : {1, 0}) {
    for (int step = 0; step <= 8; ++step) {
      Chase trial = chase;
      trial.aim = focus + (middle - focus) * (step / 8.0);
      const Point place = at_goal ? PlaceFor(camera, trial) : PoseAt(camera->pose);
      const double zoom = ZoomToFrame(place, trial.aim, points, count + with_focus);
      if (zoom <= widest) {
        chase.wanted = trial.aim;
        chase.widen = zoom;
        return;
      }
    }
  }
  chase.wanted = middle;
  chase.widen = widest;
}

// The mode handler: the goal afresh, the height within the descriptor and out of the players,
// and the view on the aim.
void UpdateMode(CAMREC* camera) {
  Chase& chase = ChaseOf(camera);
  chase.goal = PlaceFor(camera, chase);
  chase.zoom = std::max(OptionZoom(camera->id, chase.aim), chase.widen);
  ClampHeight(camera);
  if (camera->id == kCameraFree) {
    camera->pose.heading = g_manualAngles.yaw << 16;
    camera->pose.pitch = g_manualAngles.pitch << 16;
  } else {
    Aim(camera, chase.aim);
  }
  camera->target[0] = Fixed(chase.aim.x);
  camera->target[1] = Fixed(chase.aim.y);
  camera->target[2] = Fixed(chase.aim.z);
  camera->fov = camera->pose.zoom;
}

Point MoveTowards(Point from, Point to, double share, double limit) {
  const Point step = (to - from) * share;
  const double length = Length(step);
  return length > limit ? from + step * (limit / length) : from + step;
}

bool Live(const CAMREC& camera) { return camera.desc && !camera.hide; }

// Takes the pose at once.
void Cut(CAMREC* camera) {
  Chase& chase = ChaseOf(camera);
  Frame(camera, chase, true);
  chase.aim = chase.wanted;
  UpdateMode(camera);
  if (camera->id != kCameraManual && camera->id != kCameraFree) PutPlace(&camera->pose, chase.goal);
  camera->pose.zoom = Zoom(chase.zoom);
  camera->zoomsmooth[0] = camera->pose.zoom;
  camera->zoomsmooth[1] = 0;
  UpdateMode(camera);
  camera->update = false;
}

void Step(CAMREC* camera) {
  Chase& chase = ChaseOf(camera);
  const Motion& motion = kMotions[camera->id];
  if (camera->id == kCameraPause) chase.orbit = (chase.orbit + 12) & 0xFFFF;
  Frame(camera, chase, false);
  chase.aim = MoveTowards(chase.aim, chase.wanted, motion.follow, motion.aimlimit);
  UpdateMode(camera);
  if (camera->id != kCameraManual && camera->id != kCameraFree) {
    PutPlace(&camera->pose,
             MoveTowards(PoseAt(camera->pose), chase.goal, motion.chase, motion.limit));
  }
  camera->zoomsmooth[0] = Zoom(chase.zoom);
  const int32_t gap = camera->zoomsmooth[0] - camera->pose.zoom;
  camera->zoomsmooth[1] = gap / 16 + (gap > 0) - (gap < 0);
  camera->pose.zoom += camera->zoomsmooth[1];
  ClampHeight(camera);
  UpdateMode(camera);
}

bool Moving(const CAMREC& camera) {
  const Chase& chase = g_chase[&camera == &g_cameras[1] ? 1 : 0];
  const bool placed = camera.id == kCameraManual || camera.id == kCameraFree ||
                      Length(PoseAt(camera.pose) - chase.goal) < kSettled;
  const bool aimed = Length(chase.aim - chase.wanted) < kSettled;
  const bool zoomed = std::abs(Unit(camera.pose.zoom) - chase.zoom) < kSettled / 100;
  return !(placed && aimed && zoomed);
}

void Select(CAMREC* camera, int id, int flags) {
  Chase& chase = ChaseOf(camera);
  if (id >= kHighlightShotBase && id < kHighlightShotBase + kHighlightShots) {
    chase.shot = id - kHighlightShotBase;
    id = kCameraHighlight;
  }
  if (id < 0 || id >= kCameraKinds) return;
  const bool first = camera->desc == nullptr;
  camera->id = id;
  camera->desc = &kDescriptors[id];
  if (first || (flags & kCameraCut)) {
    Cut(camera);
  } else {
    UpdateMode(camera);
  }
}

int ListPosition(int camera) {
  const auto found = std::ranges::find(kCameraList, camera);
  return found == kCameraList.end() ? 0 : static_cast<int>(found - kCameraList.begin());
}

int SelectListed(int step) {
  const int position =
      (ListPosition(GAMESETUP.currentcamera) + step + kCameraListLength) % kCameraListLength;
  const int id = kCameraList[position];
  GAMESETUP.currentcamera = static_cast<uint8_t>(id);
  CAM_Set(id, 0, nullptr);
  return id;
}

}  // namespace

const CAMDESC* CAM_Descriptor(int id) {
  return id >= 0 && id < kCameraKinds ? &kDescriptors[id] : nullptr;
}

int32_t CAM_StepLimit(int id) {
  return id >= 0 && id < kCameraKinds ? Fixed(kMotions[id].limit) : 0;
}

void CAM_Set(int id, int flags, CAMREC* record) {
  Select(record ? record : g_currentCamera, id, flags);
}

void CAM_ResetAll(int keep) {
  for (CAMREC& camera : g_cameras) {
    const int id =
        keep && camera.desc ? camera.id : std::min<int>(GAMESETUP.currentcamera, kCameraKinds - 1);
    if (!keep) {
      camera.reverse = GAMESETUP.reverseangle != 0;
      camera.focus = kFocusBall;
      camera.cut = 0;
      camera.replay = false;
    }
    camera.desc = nullptr;
    Select(&camera, id, kCameraCut);
  }
  g_stackDepth = 0;
  g_request = {};
  g_held = nullptr;
}

int CAM_UpdateAll(int, int) {
  if (g_request.pending) {
    g_request.pending = false;
    CAM_Set(g_request.camera, g_request.flag ? kCameraCut : 0, nullptr);
  }
  int moving = 0;
  for (CAMREC& camera : g_cameras) {
    if (!Live(camera) || &camera == g_held) continue;
    if (camera.desc != &kDescriptors[camera.id]) camera.desc = &kDescriptors[camera.id];
    if (camera.update) {
      Cut(&camera);
    } else {
      Frame(&camera, ChaseOf(&camera), false);
      UpdateMode(&camera);
    }
    moving += Moving(camera);
  }
  return moving;
}

void CAM_Advance(int halfticks, int) {
  Shake_Step();
  for (int i = 0; i < halfticks; ++i) {
    for (CAMREC& camera : g_cameras) {
      if (!Live(camera) || &camera == g_held) continue;
      if (camera.update) Cut(&camera);
      Step(&camera);
    }
  }
}

void CAM_HoldView(const int32_t eye[3], const int32_t look[3], int32_t zoom) {
  CAMREC* camera = g_currentCamera;
  g_held = camera;
  const Point at{Unit(eye[0]), Unit(eye[1]), Unit(eye[2])};
  PutPlace(&camera->pose, at);
  Aim(camera, {Unit(look[0]), Unit(look[1]), Unit(look[2])});
  std::copy(look, look + 3, camera->target);
  camera->pose.zoom = camera->zoomsmooth[0] = camera->fov = zoom;
  camera->zoomsmooth[1] = 0;
}

void CAM_ReleaseView() {
  if (!g_held) return;
  g_held->update = true;
  g_held = nullptr;
}

bool CAM_ViewHeld() { return g_held != nullptr; }

void CAM_SetFocusActor(int id) { g_currentCamera->focus = id; }

void CAM_SetTarget(int32_t x, int32_t y, int32_t z) {
  MATCHGLOBALS.targetpoint[0] = x;
  MATCHGLOBALS.targetpoint[1] = y;
  g_targetHeight = z;
}

int CAM_GetFlag(int flag) { return flag == 0 && g_currentCamera->reverse; }

void CAM_SetFlag(int flag, int op) {
  if (flag != 0) return;
  bool& reverse = g_currentCamera->reverse;
  reverse = op == 2 ? !reverse : op == 1;
}

const char* CAM_GetNameText(int id) {
  static char highlight[32];
  if (id >= kHighlightShotBase && id < kHighlightShotBase + kHighlightShots) {
    std::snprintf(highlight, sizeof highlight, "GLOBALTXT_CAM_HIGHLIGHT%d",
                  id - kHighlightShotBase + 1);
    return highlight;
  }
  return id >= 0 && id < kCameraKinds ? kNames[id] : "";
}

int CAM_MapPadDirection(int direction, int) {
  // The court's eighths go clockwise seen from above, the picture's right a quarter anticlockwise
  // of the heading: the pad's directions count the other way round.
  const int eighth = static_cast<int>(std::lround(Turns(g_currentCamera->pose.heading) * 8)) & 7;
  return (eighth - direction) & 7;
}

void CAM_SetTransitionParam(int value) { g_half = value ? 1 : -1; }

int CAM_Push(int) {
  if (g_stackDepth == static_cast<int>(std::size(g_stack))) return 0;
  const CAMREC& camera = *g_currentCamera;
  g_stack[g_stackDepth++] = {camera.id,
                             camera.reverse,
                             camera.focus,
                             camera.pose.zoom,
                             {camera.zoomsmooth[0], camera.zoomsmooth[1]},
                             ChaseOf(&camera).shot};
  return 1;
}

int CAM_Pop(int flags) {
  if (g_stackDepth == 0) return 0;
  const Saved& saved = g_stack[--g_stackDepth];
  CAMREC& camera = *g_currentCamera;
  camera.reverse = saved.reverse;
  camera.focus = saved.focus;
  ChaseOf(&camera).shot = saved.shot;
  CAM_Set(saved.id, flags, &camera);
  camera.pose.zoom = saved.zoom;
  camera.zoomsmooth[0] = saved.zoomsmooth[0];
  camera.zoomsmooth[1] = saved.zoomsmooth[1];
  return 1;
}

int CAM_HighlightCurrent() { return kHighlightShotBase + ChaseOf(g_currentCamera).shot; }

void CAM_AnglesToTarget(const int32_t point[3], int32_t* yaw, int32_t* pitch) {
  double heading, up;
  AnglesTo(PoseAt(g_currentCamera->pose), {Unit(point[0]), Unit(point[1]), Unit(point[2])},
           &heading, &up);
  *yaw = static_cast<int32_t>(std::lround(heading * kTurn)) & 0xFFFF;
  *pitch = static_cast<int32_t>(std::lround(up * kTurn));
}

void CAM_ManualSyncAngles() {
  CAM_AnglesToTarget(g_currentCamera->target, &g_manualAngles.yaw, &g_manualAngles.pitch);
}

void CAM_ManualLoadAngles() {
  g_currentCamera->pose.heading = g_manualAngles.yaw << 16;
  g_currentCamera->pose.pitch = g_manualAngles.pitch << 16;
}

namespace {

// Puts the manual camera at its distance from the target along the manual angles.
void Orbit() {
  CAMREC& camera = *g_currentCamera;
  const Point aim = ChaseOf(&camera).aim;
  const double distance = Length(PoseAt(camera.pose) - aim);
  const Point back = Forward(g_manualAngles.yaw / kTurn, g_manualAngles.pitch / kTurn) * distance;
  PutPlace(&camera.pose, aim - back);
  ClampHeight(&camera);
  UpdateMode(&camera);
}

}  // namespace

void CAM_ManualYaw(int32_t delta) {
  g_manualAngles.yaw = (g_manualAngles.yaw + delta) & 0xFFFF;
  if (g_currentCamera->id == kCameraManual) {
    Orbit();
  } else {
    g_currentCamera->pose.heading += delta << 16;
  }
}

void CAM_ManualPitch(int32_t delta) {
  g_manualAngles.pitch = std::clamp(g_manualAngles.pitch + delta, kPitchLowest, kPitchHighest);
  if (g_currentCamera->id == kCameraManual) {
    Orbit();
  } else {
    g_currentCamera->pose.pitch = g_manualAngles.pitch << 16;
  }
}

void CAM_ManualNudge(int direction) {
  CAMREC& camera = *g_currentCamera;
  int32_t* const axes[3] = {&camera.pose.x, &camera.pose.y, &camera.pose.height};
  if (direction < 0 || direction > 5) return;
  *axes[direction / 2] += direction % 2 ? -(1 << 16) : 1 << 16;
  if (camera.desc) ClampHeight(&camera);
  if (camera.id == kCameraManual && camera.desc) camera.desc->update(&camera);
}

bool CAM_Project(const CAMREC& camera, const int32_t point[3], int32_t* x, int32_t* y) {
  const double heading = Turns(camera.pose.heading), pitch = Turns(camera.pose.pitch);
  const double h = heading * 2 * kPi, p = pitch * 2 * kPi;
  const Point forward = Forward(heading, pitch);
  // The picture's right, as the renderer draws it: the heading's forward turned a quarter
  // anticlockwise seen from above.
  const Point right = {-std::cos(h), std::sin(h), 0};
  const Point up = {-std::sin(h) * std::sin(p), -std::cos(h) * std::sin(p), std::cos(p)};
  const Point d = Point{Unit(point[0]), Unit(point[1]), Unit(point[2])} - PoseAt(camera.pose);
  const double depth = Dot(d, forward);
  const double across = std::tan(std::max(Unit(camera.pose.zoom), 0.01) * kPi / 8);
  if (depth <= 0) {
    *x = Dot(d, right) < 0 ? -Fixed(1) : Fixed(1);
    *y = 0;
    return false;
  }
  *x = Fixed(Dot(d, right) / (depth * across));
  *y = Fixed(Dot(d, up) / (depth * across / kAspect));
  return true;
}

bool CAM_SoundPosition(const int32_t point[3], int32_t* pan, int32_t* depth) {
  int32_t y;
  const bool in_front = CAM_Project(*g_currentCamera, point, pan, &y);
  *pan = std::clamp(*pan, -Fixed(1), Fixed(1));
  const CAMPOSE& pose = g_currentCamera->pose;
  const Point d = Point{Unit(point[0]), Unit(point[1]), Unit(point[2])} - PoseAt(pose);
  *depth = Fixed(Dot(d, Forward(Turns(pose.heading), Turns(pose.pitch))));
  return in_front;
}

void CAM_RequestCamera(int camera, int mode, int flag) { g_request = {true, camera, mode, flag}; }

int CAMLIST_Next() { return SelectListed(1); }
int CAMLIST_Prev() { return SelectListed(-1); }
int CAMLIST_At(int position) { return kCameraList[position % kCameraListLength]; }
