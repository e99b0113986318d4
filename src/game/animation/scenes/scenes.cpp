#include "game/animation/scenes/scenes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "game/animation/animation.h"
#include "game/animation/cameras/cameras.h"
#include "game/animation/file_bytes.h"
#include "game/audio/commentary/play_by_play.h"
#include "game/audio/crowd/crowd_sound.h"
#include "game/audio/hooks/match_hooks.h"
#include "game/input/input_service.h"
#include "game/render/lights.h"
#include "game/render/player/player_slots.h"
#include "game/render/scene/scene_draw.h"
#include "game/state/actor.h"
#include "game/state/court.h"

namespace {

constexpr char kSceneFolder[] = "anims";
constexpr double kFixed = 65536.0;
constexpr int kSidePlayers = 5;
// The actors that a scene may move: the players on court and the referee.
constexpr std::array<int, kPlayersOnCourt + 1> kSceneActors = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, kRefereeObject};

struct Point {
  double x = 0, y = 0, z = 0;  // court units: along the court, across, up
};

// Where a scene is measured from: a place on the floor and the way that is ahead.
struct Frame {
  double x = 0, y = 0;
  double facing = 0;  // turns, 0 along +x

  Point At(double ahead, double left, double up) const {
    const double a = facing * 2 * std::numbers::pi;
    const double c = std::cos(a), s = std::sin(a);
    return {x + ahead * c - left * s, y + ahead * s + left * c, up};
  }
};

struct SavedLights {
  std::array<KOVLIGHT, MAX_KOVLIGHTS> table;
  int count;
  float scale;
};

struct Running {
  bool on = false;
  SCENE scene;
  int frame = 0;
  size_t next = 0;  // the first event not yet played
  Frame anchor;
  std::array<int, kSceneRoles> roles{};
  // What the scene borrows from the match and gives back at its end.
  std::array<std::optional<ACTOR>, kSceneActors.size()> actors;
  SavedLights lights{};
};

Running g_scene;
std::string g_error;

double Feet(int32_t fixed) { return fixed / kFixed * kCourtUnitsPerFoot; }

bool IsPlayer(int id) { return id >= 0 && id < kPlayersOnCourt; }

ACTOR* Present(int id) {
  ACTOR* actor = id >= 0 && id <= kRefereeObject ? ACTOR_Object(id) : nullptr;
  return actor && actor->state < kOffCourtState ? actor : nullptr;
}

Frame FrameOf(const ACTOR& actor) {
  return {static_cast<double>(actor.pos[0]) / kPositionOne,
          static_cast<double>(actor.pos[1]) / kPositionOne, FacingTurns(actor.angle[0])};
}

// The roles as object ids: his mates and rivals in object order from his place in his side.
std::array<int, kSceneRoles> CastRoles(int lead) {
  std::array<int, kSceneRoles> roles;
  roles.fill(-1);
  const int side = IsPlayer(lead) ? lead / kSidePlayers : 0;
  const int place = IsPlayer(lead) ? lead % kSidePlayers : 0;
  const auto cast = [](int id) { return Present(id) ? id : -1; };
  roles[kRoleLead] = IsPlayer(lead) ? cast(lead) : -1;
  for (int k = 1; k < kSidePlayers; ++k)
    roles[kRoleMate1 + k - 1] = cast(side * kSidePlayers + (place + k) % kSidePlayers);
  for (int k = 0; k < kSidePlayers; ++k) {
    roles[kRoleRival0 + k] = cast((1 - side) * kSidePlayers + (place + k) % kSidePlayers);
    roles[kRoleHome0 + k] = cast(k);
    roles[kRoleAway0 + k] = cast(kSidePlayers + k);
  }
  roles[kRoleReferee] = cast(kRefereeObject);
  return roles;
}

ACTOR* Cast(int role) {
  return role >= 0 && role < kSceneRoles ? Present(g_scene.roles[role]) : nullptr;
}

// A point of an event: from the role's place and way when it names one, else from the anchor.
std::optional<Point> PointOf(const SCENEEVENT& e) {
  Frame from = g_scene.anchor;
  if (e.role != kRoleNone) {
    const ACTOR* actor = Cast(e.role);
    if (!actor) return std::nullopt;
    from = FrameOf(*actor);
  }
  return from.At(Feet(e.arg[0]), Feet(e.arg[1]), Feet(e.arg[2]));
}

double Glide(double t) { return t * t * (3 - 2 * t); }

// The camera keys of one op about the frame: the last one reached, and the next unless a cut.
struct Keys {
  const SCENEEVENT* last = nullptr;
  const SCENEEVENT* next = nullptr;
};

Keys KeysAt(uint8_t op, int frame) {
  Keys keys;
  for (const SCENEEVENT& e : g_scene.scene.events) {
    if (e.track != kTrackCamera || e.op != op) continue;
    if (e.frame <= frame) {
      keys.last = &e;
    } else {
      if (keys.last && e.index != kSceneCut) keys.next = &e;
      break;
    }
  }
  return keys;
}

double Share(const Keys& keys, int frame) {
  if (!keys.next) return 0;
  return Glide(static_cast<double>(frame - keys.last->frame) /
               (keys.next->frame - keys.last->frame));
}

std::optional<Point> CameraPoint(uint8_t op, int frame) {
  const Keys keys = KeysAt(op, frame);
  if (!keys.last) return std::nullopt;
  const std::optional<Point> a = PointOf(*keys.last);
  const std::optional<Point> b = keys.next ? PointOf(*keys.next) : a;
  if (!a || !b) return a ? a : b;
  const double t = Share(keys, frame);
  return Point{a->x + (b->x - a->x) * t, a->y + (b->y - a->y) * t, a->z + (b->z - a->z) * t};
}

double CameraZoom(int frame) {
  const Keys keys = KeysAt(kCameraZoom, frame);
  if (!keys.last) return 1.0;
  const double a = keys.last->arg[0] / kFixed;
  const double b = keys.next ? keys.next->arg[0] / kFixed : a;
  return a + (b - a) * Share(keys, frame);
}

int32_t Fixed(double value) { return static_cast<int32_t>(std::lround(value * kFixed)); }

void MoveCamera() {
  const std::optional<Point> eye = CameraPoint(kCameraEye, g_scene.frame);
  if (!eye) return;
  const Point look = CameraPoint(kCameraLook, g_scene.frame).value_or(Point{0, 0, 0});
  const int32_t at[3] = {Fixed(eye->x), Fixed(eye->y), Fixed(eye->z)};
  const int32_t towards[3] = {Fixed(look.x), Fixed(look.y), Fixed(look.z)};
  CAM_HoldView(at, towards, Fixed(CameraZoom(g_scene.frame)));
}

void PlayActorEvent(const SCENEEVENT& e) {
  ACTOR* actor = Cast(e.role);
  if (!actor) return;
  const auto body_rate_from_clip = [actor] {
    actor->channel[kChannelLower].rate = actor->channel[kChannelUpper].rate = 0;
  };
  switch (e.op) {
    case kActorPlace: {
      const Point p = g_scene.anchor.At(Feet(e.arg[0]), Feet(e.arg[1]), 0);
      actor->pos[0] = static_cast<int32_t>(std::lround(p.x * kPositionOne));
      actor->pos[1] = static_cast<int32_t>(std::lround(p.y * kPositionOne));
      actor->vel[0] = actor->vel[1] = 0;
      const double facing = g_scene.anchor.facing + e.arg[2] / kFixed;
      actor->angle[0] =
          static_cast<int16_t>((std::lround(facing * 1024) + kFacingAlongCourt) & 1023);
      break;
    }
    case kActorClip:
      body_rate_from_clip();
      ANIM_SetBody(actor, e.arg[0], 1);
      break;
    case kActorQueue: ANIM_QueueBody(actor, e.arg[0], 0); break;
    case kActorBlend:
      body_rate_from_clip();
      ANIM_BlendBody(actor, kChannelLower, e.arg[0], e.arg[1]);
      ANIM_BlendBody(actor, kChannelUpper, e.arg[0], e.arg[1]);
      break;
    case kActorFace: ANIM_SetFace(actor, e.arg[0], 0); break;
  }
}

// The renderer's world: across the court made negative, up, and along it, 8 units a court unit.
COORD3 World(const Point& p) {
  constexpr double kUnits = 8;
  return {static_cast<float>(-p.y * kUnits), static_cast<float>(p.z * kUnits),
          static_cast<float>(p.x * kUnits)};
}

float Unit(int32_t fixed) { return static_cast<float>(fixed / kFixed); }

void PlayLightEvent(const SCENEEVENT& e) {
  const int light = e.index;
  switch (e.op) {
    case kLightSwitch: KOVLIGHT_Seti(light, KOVLP_ACTIVESTATE, e.arg[0] != 0); break;
    case kLightColour:
      KOVLIGHT_Setv(light, KOVLP_COLOUR, Unit(e.arg[0]), Unit(e.arg[1]), Unit(e.arg[2]));
      break;
    case kLightIntensity: KOVLIGHT_Setf(light, KOVLP_INTENSITY, Unit(e.arg[0])); break;
    case kLightPlace:
      if (const std::optional<Point> p = PointOf(e)) {
        const COORD3 at = World(*p);
        KOVLIGHT_Set(light, KOVLP_POSITION, &at);
      }
      break;
    case kLightAim:
      if (const ACTOR* actor = Cast(e.role)) {
        const Frame at = FrameOf(*actor);
        KOVLIGHT_AimAt(light, World({at.x, at.y, CourtFeet(3)}));
      }
      break;
    case kLightCone:
      KOVLIGHT_Setf(light, KOVLP_INNERCONE, Unit(e.arg[0]));
      KOVLIGHT_Setf(light, KOVLP_OUTERCONE, Unit(e.arg[1]));
      break;
    case kLightScale: KovLightScale = std::max(Unit(e.arg[0]), 0.0f); break;
  }
}

void PlaySpeechEvent(const SCENEEVENT& e) {
  switch (e.op) {
    case kSpeechMatchup: PBP_OnSceneMatchup(); break;
    case kSpeechStarter:
      if (IsPlayer(g_scene.roles[e.role])) PBP_OnSceneStarter(g_scene.roles[e.role]);
      break;
    case kSpeechTeamNote: PBP_OnSceneTeamNote(); break;
  }
}

void PlayEvent(const SCENEEVENT& e) {
  switch (e.track) {
    case kTrackActor: PlayActorEvent(e); break;
    case kTrackLight: PlayLightEvent(e); break;
    case kTrackCrowd: CROWDSND_SceneReact(e.arg[0]); break;
    case kTrackSpeech: PlaySpeechEvent(e); break;
    default: break;  // the camera's keys are read as the frames pass
  }
}

// Every actor on court plays his clips on, where the scene leaves him or puts him.
void PoseActors() {
  for (int id : kSceneActors) {
    ACTOR* actor = Present(id);
    if (!actor) continue;
    ANIM_UpdateIdle(actor);
    ANIM_BuildPose(actor);
    PLAYER_Integrate(actor);
  }
}

void SaveLights() {
  std::copy(std::begin(KOVLIGHT_Table), std::end(KOVLIGHT_Table), g_scene.lights.table.begin());
  g_scene.lights.count = KovNumLights;
  g_scene.lights.scale = KovLightScale;
}

void RestoreLights() {
  std::copy(g_scene.lights.table.begin(), g_scene.lights.table.end(), std::begin(KOVLIGHT_Table));
  KovNumLights = g_scene.lights.count;
  KovLightScale = g_scene.lights.scale;
}

void Finish() {
  for (size_t i = 0; i < kSceneActors.size(); ++i)
    if (ACTOR* actor = Present(kSceneActors[i]); actor && g_scene.actors[i])
      *actor = *g_scene.actors[i];
  RestoreLights();
  CAM_ReleaseView();
  g_scene.on = false;
  g_scene.scene = {};
}

bool LoadScene(const char* name, SCENE& scene) {
  return FILEBYTES_Use(
      kSceneFolder, name, g_error,
      [](std::span<const uint8_t> bytes, const char* file, void* user) {
        std::string error;
        if (SCENE_Parse(bytes, *static_cast<SCENE*>(user), error)) return true;
        g_error = std::string(file) + ": " + error;
        return false;
      },
      &scene);
}

}  // namespace

int SEQ_Start(int anchor, const char* name, int actor) {
  if (g_scene.on) {
    g_error = std::string(name ? name : "") + ": another scene plays";
    return 0;
  }
  SCENE scene;
  if (!name || !LoadScene(name, scene)) return 0;
  return SEQ_StartScene(anchor, scene, actor);
}

int SEQ_StartScene(int anchor, const SCENE& scene, int actor) {
  if (g_scene.on) {
    g_error = "another scene plays";
    return 0;
  }
  g_scene.scene = scene;
  g_scene.frame = 0;
  g_scene.next = 0;
  const ACTOR* from = Present(anchor);
  g_scene.anchor = from ? FrameOf(*from) : Frame{};
  g_scene.roles = CastRoles(actor);
  for (size_t i = 0; i < kSceneActors.size(); ++i) {
    const ACTOR* a = Present(kSceneActors[i]);
    g_scene.actors[i] = a ? std::optional<ACTOR>(*a) : std::nullopt;
  }
  g_cameraKeysSceneRunning = SEQ_IsRunning;
  g_sceneRunning = SEQ_IsRunning;
  SaveLights();
  RENDER_SetupFrontEndLights();
  g_scene.on = true;
  return 1;
}

const std::string& SEQ_LastError() { return g_error; }

int SEQ_IsRunning() { return g_scene.on ? 1 : 0; }

void SEQ_PlayFrame() {
  if (!g_scene.on) return;
  if (g_scene.frame == 0)
    if (MatchHookViews& views = HOOKS_Views(); views.overlay_purge) views.overlay_purge();
  const std::vector<SCENEEVENT>& events = g_scene.scene.events;
  while (g_scene.next < events.size() && events[g_scene.next].frame <= g_scene.frame)
    PlayEvent(events[g_scene.next++]);
  MoveCamera();
  PoseActors();
  CROWDSND_Update();
  Event_SceneAudioTick();
  if (++g_scene.frame >= g_scene.scene.length) Finish();
}

void SEQ_Stop() {
  if (g_scene.on) Finish();
}

int SEQ_Frame() { return g_scene.frame; }

int SEQ_RoleObject(int role) { return role >= 0 && role < kSceneRoles ? g_scene.roles[role] : -1; }
