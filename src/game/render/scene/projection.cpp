#include "game/render/scene/projection.h"

#include <algorithm>
#include <cmath>

#include "game/render/scene/scene_tree.h"
#include "game/render/target.h"
#include "game/render/view.h"
#include "game/state/actor.h"
#include "game/state/court.h"
#include "game/state/details.h"
#include "game/state/shootout.h"
#include "vaun/geom/clip.h"
#include "vaun/geom/geom.h"
#include "vaun/texture/render_state.h"

namespace {

constexpr float kTurn = 1.0f / kFullTurn;
constexpr float kNearestSprite = 2.0f;
constexpr int kRefereeSlot = 10;

float Turns(int16_t angle) { return static_cast<float>(angle & kAngleMask) * kTurn; }

// The angles are the facing about the vertical and two tilts; the order code says which comes
// first.
MATRIX3 Orientation(const ACTOR& actor) {
  MATRIX3 m = kIdentityMatrix;
  const float facing = Turns(actor.angle[0]), tilt = Turns(actor.angle[1]),
              roll = Turns(actor.angle[2]);
  switch (actor.rotationorder) {
    case 2:
      MATRIX_setrotatez(&m, roll);
      MATRIX_rotatex(m, tilt, &m);
      MATRIX_rotatey(m, facing, &m);
      break;
    case 1:
      MATRIX_setrotatex(&m, tilt);
      MATRIX_rotatez(m, roll, &m);
      MATRIX_rotatey(m, facing, &m);
      break;
    default:
      MATRIX_setrotatey(&m, facing);
      MATRIX_rotatex(m, tilt, &m);
      MATRIX_rotatez(m, roll, &m);
  }
  return m;
}

VECTOR3 ToCamera(const VECTOR3& point) {
  const VIEW& view = View_Current();
  return point * view.matrix + view.translation;
}

void Project(const VECTOR3& world, const MATRIX3& orientation, int bias, PROJECTED* out) {
  out->point = ToCamera(world);
  out->depth = static_cast<int32_t>(std::lround(out->point.z)) + bias;
  out->mirrored = DETAILSVARS.reflections ? ToCamera({world.x, -world.y, world.z}) : out->point;
  MATRIX_transform3(orientation, View_Current().matrix, &out->matrix);
}

}  // namespace

bool RENDER_ProjectActor(const ACTOR& actor, PROJECTED* out) {
  *out = {};
  if (actor.kind != kActorBall) return false;
  Project(RENDER_PointOfPosition(actor.pos), Orientation(actor), 0, out);
  return true;
}

void RENDER_ProjectBalls() {
  for (int ball = 0; ball < kBallActors; ++ball) {
    const ACTOR* actor = ACTORTABLE[kBallActorSlot + ball];
    if (!actor || !RENDER_ProjectActor(*actor, &g_projectedBalls[ball])) continue;
    g_itemKeys[kItemFirstBall + ball] = g_projectedBalls[ball].depth;
  }
}

void RENDER_ProjectRacks() {
  for (int rack = 0; rack < kShootoutRacks; ++rack) {
    const SHOOTOUTRACK& source = SHOOTOUTRACKS[rack];
    MATRIX3 turn;
    MATRIX_setrotatey(&turn, static_cast<float>(256 - source.angle) / kFullTurn);
    Project(RENDER_PointOfPosition(source.pos), turn, kRackDepthBias, &g_projectedRacks[rack]);
    g_itemKeys[kItemFirstRack + rack] = g_projectedRacks[rack].depth;
  }
}

void RENDER_DrawFloorSprite(DTEX_Texture* texture, float size, const VECTOR3& position,
                            uint32_t fade, float height) {
  const VECTOR3 point = ToCamera(position);
  if (point.z < kNearestSprite) return;
  float x, y;
  GEOM_projectpoint(point, &x, &y, nullptr, nullptr, nullptr);
  float across, down;
  RENDER_ScreenDistance(&across, &down, size, point.z);
  uint32_t colour = 0xFFFFFFFF;
  bool added = false;
  if (!texture) {
    colour = fade;
  } else if (fade) {
    const bool reflecting = DETAILSVARS.reflections == 2;
    const float factor = reflecting ? 0.3f : 0.75f;
    const int most = reflecting ? 185 : 137;
    const int darker = std::min(static_cast<int>(std::fabs(height * 8) * factor), most);
    const uint32_t alpha = static_cast<uint32_t>(most - darker);
    if (g_bSoftDriver) {
      colour = alpha << 24 | 0xFFFFFF;
    } else {
      const uint32_t grey = alpha / 2;
      if (grey == 0) return;
      colour = 0xFF000000 | grey << 16 | grey << 8 | grey;
      added = true;
    }
  }
  CLIP_setmode(clip::kFlat);
  if (added) RENDER_SetAlphaMode();
  RENDER_DrawSprite(texture, x - across, y - down, 2 * across, 2 * down, colour);
  CLIP_setmode(clip::kGrey);
  RENDER_SetState(braxel::kAdditive, 0);
}

int RENDER_ItemToBallSlot(int item) {
  return item >= kItemFirstBall && item < kItemFirstBall + kBallActors ? item - kItemFirstBall : -1;
}

int RENDER_ObjectSlot(int id) {
  if (id >= 0 && id < kPlayersOnCourt) return id;
  return id == kRefereeObject ? kRefereeSlot : -1;
}
