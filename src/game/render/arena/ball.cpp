#include "game/render/arena/ball.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/render/arena/arena.h"
#include "game/render/lights.h"
#include "game/render/model/model_draw.h"
#include "game/render/player/player_pose.h"
#include "game/render/renderer.h"
#include "game/render/scene/pick.h"
#include "game/render/scene/projection.h"
#include "game/render/scene/scene_tree.h"
#include "game/render/scene/state_sort.h"
#include "game/render/startup/resources.h"
#include "game/render/target.h"
#include "game/render/textures/texture_table.h"
#include "game/render/view.h"
#include "game/state/actor.h"
#include "game/state/ball.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "game/state/random.h"
#include "game/state/shootout.h"
#include "game/state/switches.h"
#include "vaun/geom/geom.h"
#include "vaun/texture/dtex.h"
#include "vaun/texture/prepare.h"
#include "vaun/texture/render_state.h"

using namespace braxel;

namespace ball {

Levels LevelsAt(float depth, int texturedetail) {
  Levels levels{3, 0};
  if (depth < 900) {
    levels.model = 0;
  } else if (depth < 3000) {
    levels.model = 1;
  } else if (depth < 5000) {
    levels.model = 2;
  }
  if (texturedetail < 2) {
    levels.texture = depth < 700 ? 0 : depth < 1400 ? 1 : depth < 2800 ? 2 : 3;
  }
  return levels;
}

int ReflectionShade(int height, int reflections) {
  const bool strong = reflections == 2;
  const int cap = strong ? 92 : 137;
  const float factor = strong ? 0.3f : 0.75f;
  const int darker = std::min(cap, static_cast<int>(std::fabs(8.0f * height) * factor));
  if (cap - darker < 2) return -1;
  return (cap - darker) / 2;
}

}  // namespace ball

namespace {

constexpr uint32_t kUnknownCard = 0x80000000;
constexpr float kSpriteSize = 53.0f;
constexpr float kLinesNear = 200, kLinesFar = 1800;
constexpr float kHighlightNear = 105, kHighlightFar = 400;
constexpr float kCloseUp = 250;
constexpr float kShadowHalf = 24;
constexpr float kShadowLift = 1.5f;
constexpr int kShadowLights = 8;
constexpr int kSunLight = 0;
constexpr uint32_t kShadowAlpha = 0x60;
// Two hands nearer than this hold the ball between them.
constexpr float kTwoHands = 3.2f * ball::kRadius;
constexpr float kNearestPoint = 2.0f;

struct BallArt {
  MODEL* balls[ball::kModelLevels];
  MODEL* lines[ball::kModelLevels];
  MODEL* highlight;
  DTEX_Texture* textures[ball::kTextureLevels];
  DTEX_Texture* special[2][ball::kTextureLevels];  // the money ball's two halves
  DTEX_Texture* closeup;
  DTEX_Texture* sprites[4];  // normal near, far; special near, far
  DTEX_Texture* lines_texture;
  DTEX_Texture* light[2];  // "balllite", "monylite"
  DTEX_Texture* bugfix;
};
BallArt g_art;

// Where each ball actor is drawn this frame, and how it has turned.
struct BallPlace {
  VECTOR3 world;
  VECTOR3 last;
  MATRIX3 spin = kIdentityMatrix;
  bool placed = false;
  bool held = false;
};
BallPlace g_places[kBallActors];

// The rack balls' roll: how far, and how many balls the rack had when it last settled.
struct RackRoll {
  float progress = 0;
  int seen = kRackBalls;
};
RackRoll g_rolls[kShootoutRacks];

bool KnownCard() { return static_cast<uint32_t>(g_switches.cardkind) != kUnknownCard; }
bool LitEachFrame() { return !g_bSoftDriver && DETAILSVARS.rtplayerlighting; }

SHAPE* Find(void* file, const char* name) {
  return file ? TEXTURES_FindShape(name, static_cast<SHAPEFILE*>(file), nullptr) : nullptr;
}
DTEX_Texture* Make(void* file, const char* shape, const char* name) {
  SHAPE* found = Find(file, shape);
  if (!found) return nullptr;
  if (DTEX_Texture* known = TexTable_Find(found)) return known;
  return TEXTURES_Create(found, name);
}

MODELPIECE* FirstPiece(MODEL* model) { return model ? model->First() : nullptr; }

int BallIndex(const ACTOR& actor) {
  for (int b = 0; b < kBallActors; ++b)
    if (ACTORTABLE[kBallActorSlot + b] == &actor) return b;
  return -1;
}

const BALLREC* RecordOf(const ACTOR& actor) {
  for (const BALLREC& record : BALLS)
    if (record.actor == &actor) return &record;
  return nullptr;
}

VECTOR3 ToCamera(const VECTOR3& point) {
  const VIEW& view = View_Current();
  return point * view.matrix + view.translation;
}

float Ramp(float depth, float near, float far) {
  if (depth <= near) return 255;
  if (depth >= far) return 0;
  return 255 * (far - depth) / (far - near);
}

// Lights the ball's vertices with the arena's lights, a vertex copy at its primary's place.
void LightBall(MODELPIECE* piece, const MATRIX3& matrix, const VECTOR3& point) {
  if (piece->normals.empty()) return;
  static std::vector<VECTOR3> places;
  places.assign(piece->positions.begin(), piece->positions.end());
  for (int p = 0; p < piece->vertexcount && p < static_cast<int>(piece->duplicates.size()); ++p)
    for (int copy = 0; copy < piece->duplicates[p]; ++copy) places.push_back(piece->positions[p]);
  if (static_cast<int>(places.size()) != piece->VertexTotal()) return;
  KOVLIGHT_TransformToObject(matrix, point);
  static constexpr float kScales[2] = {0.5f, 0.8f};
  KOVLIGHT_LightVerticesScaled(piece->VertexTotal(), piece->vertices.data(), &piece->normals[0].x,
                               &places[0].x, kScales);
}

void PaintVertices(MODELPIECE* piece, uint32_t colour) {
  for (BRAXELVERTEX& vertex : piece->vertices) vertex.colour = colour;
}

// The hand point of a posed figure in the world: the right hand, or between both when they hold
// the ball together. The ball sits in the palm, a radius beyond the hand's joint.
bool HandPoint(int holder, VECTOR3* out) {
  if (holder < 0 || holder >= kPlayersOnCourt) return false;
  const PLAYERSLOT& slot = g_playerSlots[holder];
  if (!slot.actor || !slot.skeleton || slot.actor->state >= kOffCourtState) return false;
  const ACTOR& actor = *slot.actor;
  const int32_t lift = static_cast<int32_t>((int64_t{actor.lift} * actor.liftbase + 0x8000) >> 16);
  const VECTOR3 base = RENDER_PointOfPosition(actor.renderpos, lift);
  const auto joint = [&](int bone) { return slot.skeleton->bones[bone].position; };
  const int left = plrmodel::kHandParts[0], right = plrmodel::kHandParts[1];
  const VECTOR3 lhand = joint(left), rhand = joint(right);
  const VECTOR3 between = rhand - lhand;
  if (VECTOR_length3(between) < kTwoHands) {
    *out = base + (lhand + rhand) * 0.5f;
    return true;
  }
  // Along the hand, from the wrist, into the palm.
  VECTOR3 along = rhand - joint(right - 1);
  const float length = VECTOR_length3(along);
  along = length > 0.001f ? along * (ball::kRadius / length) : VECTOR3{0, -ball::kRadius, 0};
  *out = base + rhand + along;
  return true;
}

// Rolls the ball's turn on by the way it moved since the last frame: about the axis across its
// path, a radian for each radius travelled; in the air a shot spins back as well.
void Spin(BallPlace& place, const BALLREC* record) {
  const VECTOR3 moved = place.world - place.last;
  const VECTOR3 flat{moved.x, 0, moved.z};
  const float distance = VECTOR_length3(flat);
  if (distance < 0.01f || place.held) return;
  VECTOR3 axis;
  VECTOR_cross({0, 1, 0}, flat, &axis);
  float turns = distance / (ball::kRadius * 2 * 3.14159265f);
  if (record && record->state == kBallShot) turns = -1.5f * turns;
  MATRIX3 turn;
  MATRIX_axisangle(axis, turns, &turn);
  MATRIX3 spun;
  MATRIX_transform3(place.spin, turn, &spun);
  place.spin = spun;
}

// The camera-space place of a ball at a world point, with the view's orientation and its spin.
void Project(int b, const VECTOR3& world, const MATRIX3& spin) {
  PROJECTED& out = g_projectedBalls[b];
  out.point = ToCamera(world);
  out.depth = static_cast<int32_t>(std::lround(out.point.z));
  out.mirrored = DETAILSVARS.reflections ? ToCamera({world.x, -world.y, world.z}) : out.point;
  MATRIX_transform3(spin, View_Current().matrix, &out.matrix);
}

struct DrawnBall {
  VECTOR3 point;   // camera space
  MATRIX3 matrix;  // spin and view
  float height;    // court units above the floor
  bool special;    // the money ball
  bool reflected;
};

void DrawModel(MODELPIECE* piece, const MATRIX3& matrix, const VECTOR3& point, bool reflected) {
  GEOM_setrotation(&matrix);
  GEOM_settranslation(&point);
  MODEL_DrawEntry({.piece = piece,
                   .reflection = reflected,
                   .cull = reflected ? kCullAlwaysReversed : kCullAlwaysNormal});
}

bool DrawHalves(MODELPIECE* piece, const DrawnBall& drawn, DTEX_Texture* first,
                DTEX_Texture* second) {
  if (piece->parts.size() >= 1) piece->parts[0].texture = first;
  if (piece->parts.size() >= 2) piece->parts[1].texture = second;
  GEOM_setrotation(&drawn.matrix);
  GEOM_settranslation(&drawn.point);
  return MODEL_DrawEntry({.piece = piece,
                          .reflection = drawn.reflected,
                          .cull = drawn.reflected ? kCullAlwaysReversed : kCullAlwaysNormal});
}

// The shading sprite laid over the ball, at the depth of its front.
void DrawSprite(DTEX_Texture* texture, const VECTOR3& point, float size, uint32_t colour) {
  if (!texture || point.z < kNearestPoint + ball::kRadius) return;
  const float distance = VECTOR_length3(point);
  const VECTOR3 front = point * ((distance - ball::kRadius) / distance);
  float x, y, z, rhw;
  GEOM_projectpoint(point, &x, &y, nullptr, nullptr, nullptr);
  GEOM_projectpoint(front, nullptr, nullptr, &z, &rhw, nullptr);
  float across, down;
  RENDER_ScreenDistance(&across, &down, size / 2, point.z);
  BRAXELVERTEX quad[4];
  const float xs[4] = {x - across, x + across, x + across, x - across};
  const float ys[4] = {y - down, y - down, y + down, y + down};
  for (int corner = 0; corner < 4; ++corner)
    quad[corner] = {xs[corner], ys[corner], z, rhw, colour, 0, 0, 0};
  RENDER_DrawColourQuad(texture, quad, colour);
}

void DrawBallAt(const DrawnBall& drawn) {
  const float depth = drawn.point.z;
  const ball::Levels levels = ball::LevelsAt(depth, DETAILSVARS.texturedetail);
  MODELPIECE* piece = FirstPiece(g_art.balls[std::min(levels.model, 2)]);
  if (!piece) return;
  DTEX_Texture* first =
      g_art.textures[levels.texture] ? g_art.textures[levels.texture] : g_art.textures[0];
  DTEX_Texture* second = first;
  if (drawn.special && GAMESETUP.threepoint) {
    first = g_art.special[0][levels.texture] ? g_art.special[0][levels.texture] : first;
    second = g_art.special[1][levels.texture] ? g_art.special[1][levels.texture] : first;
  }
  // A pick draws the ball in its object's flat colour, and nothing else of it.
  if (const uint32_t pick = g_pickColours[kFirstBallObject]; pick && !drawn.reflected) {
    PaintVertices(piece, pick);
    DrawHalves(piece, drawn, nullptr, nullptr);
    RENDER_LoadViewMatrix();
    return;
  }
  uint32_t colour = 0xFFFFFFFF;
  if (drawn.reflected) {
    const int shade =
        ball::ReflectionShade(static_cast<int>(drawn.height), DETAILSVARS.reflections);
    if (shade < 0) return;
    const uint32_t v = static_cast<uint32_t>(shade);
    colour = g_bSoftDriver ? v << 24 | 0xFFFFFF : 0xFF000000 | v << 16 | v << 8 | v;
  }
  PaintVertices(piece, colour);
  const bool lit = LitEachFrame();
  if (lit) LightBall(piece, drawn.matrix, drawn.point);
  // With the state sort the ball keeps the depth buffer as the sorted scene has it, writing into
  // it but for the added passes; without, it writes no depth.
  const bool sorted = StateSort_IsOn();
  const bool writes = RENDER_CachedState(kDepthWrite) != 0;
  if (sorted) {
    RENDER_SetState(kDepthBuffer, 1);
    RENDER_SetState(kDepthWrite, 1);
    RENDER_SetState(kDepthTest, kDepthLessOrEqual);
    RENDER_SetState(kDepthBias, 0);
  } else {
    RENDER_SetState(kDepthWrite, 0);
  }
  const bool drawn_any = DrawHalves(piece, drawn, first, second);
  if (drawn_any) {
    if (MODELPIECE* lines = FirstPiece(g_art.lines[std::min(levels.model, 2)]);
        lines && depth < kLinesFar) {
      const uint32_t alpha = static_cast<uint32_t>(Ramp(depth, kLinesNear, kLinesFar));
      PaintVertices(lines, alpha << 24 | 0xFFFFFF);
      for (MODELPART& part : lines->parts) part.texture = g_art.lines_texture;
      DrawModel(lines, drawn.matrix, drawn.point, drawn.reflected);
    }
    if (!g_bSoftDriver && !drawn.reflected && depth < kHighlightFar) {
      if (MODELPIECE* highlight = FirstPiece(g_art.highlight)) {
        const uint32_t alpha = static_cast<uint32_t>(Ramp(depth, kHighlightNear, kHighlightFar));
        PaintVertices(highlight, alpha << 24 | 0xFFFFFF);
        DTEX_Texture* light = g_art.light[drawn.special ? 1 : 0];
        if (light)
          for (MODELPART& part : highlight->parts) part.texture = light;
        // The light stays where it is as the ball turns.
        if (sorted) RENDER_SetState(kDepthWrite, 0);
        RENDER_SetAlphaMode();
        DrawModel(highlight, View_Current().matrix, drawn.point, false);
        RENDER_SetState(kAdditive, 0);
        if (sorted) RENDER_SetState(kDepthWrite, 1);
      }
      if (depth < kCloseUp && g_art.closeup) {
        const uint32_t alpha = static_cast<uint32_t>(Ramp(depth, kHighlightNear, kCloseUp));
        PaintVertices(piece, alpha << 24 | 0xFFFFFF);
        for (MODELPART& part : piece->parts) part.tag[0] = 'a';
        DrawHalves(piece, drawn, g_art.closeup, g_art.closeup);
        for (MODELPART& part : piece->parts) part.tag[0] = 'o';
      }
    }
    if (!(lit && !g_bSoftDriver) && (!drawn.reflected || !KnownCard())) {
      const int sprite = (drawn.special && GAMESETUP.threepoint ? 2 : 0) + (levels.texture ? 1 : 0);
      const uint32_t tint = drawn.reflected ? colour : 0xFFFFFFFF;
      DrawSprite(g_art.sprites[sprite] ? g_art.sprites[sprite] : g_art.sprites[sprite & 2],
                 drawn.point, kSpriteSize, tint);
    }
  }
  if (sorted || writes) RENDER_SetState(kDepthWrite, 1);
  RENDER_LoadViewMatrix();
  if (lit) {
    const VIEW& view = View_Current();
    KOVLIGHT_TransformToObject(view.matrix, view.translation);
  }
}

void DrawShadowQuad(const VECTOR3& world, float dx, float dz, uint32_t colour) {
  RENDER_DrawFloorQuad(g_indicatorTextures.ballshadow, {world.x + dx, 0, world.z + dz}, kShadowHalf,
                       colour);
}

bool CastsShadow(const KOVLIGHT& light) {
  return light.active && (light.type == KOVLIGHT_POINT || light.type == KOVLIGHT_SPOTLIGHT ||
                          light.type == KOVLIGHT_OBJECTSPOTLIGHT);
}

VECTOR3 WorldOf(const ACTOR& actor) {
  const int b = BallIndex(actor);
  if (b >= 0 && g_places[b].placed) return g_places[b].world;
  return RENDER_PointOfPosition(actor.pos);
}

}  // namespace

void RENDER_DrawFloorQuad(DTEX_Texture* texture, const VECTOR3& world, float half,
                          uint32_t colour) {
  const float x = world.x, z = world.z;
  const VECTOR3 corners[4] = {{x - half, kShadowLift, z + half},
                              {x + half, kShadowLift, z + half},
                              {x + half, kShadowLift, z - half},
                              {x - half, kShadowLift, z - half}};
  BRAXELVERTEX quad[4];
  for (int corner = 0; corner < 4; ++corner) {
    const VECTOR3 seen = ToCamera(corners[corner]);
    if (seen.z < kNearestPoint) return;
    float sx, sy, sz, rhw;
    GEOM_projectpoint(seen, &sx, &sy, &sz, &rhw, nullptr);
    quad[corner] = {sx, sy, sz, rhw, colour, 0, 0, 0};
  }
  // Seen from below the floor a quad turns over; a shadow is seen from above only.
  const float turn = (quad[1].x - quad[0].x) * (quad[2].y - quad[0].y) -
                     (quad[1].y - quad[0].y) * (quad[2].x - quad[0].x);
  if (turn == 0) return;
  RENDER_DrawColourQuad(texture, quad, colour);
}

// ---- Set-up ----

void ARENA_SetupBallTextures() {
  g_art = {};
  static constexpr ResourceSlot kBalls[] = {kSlotBall, kSlotBall2, kSlotBall3};
  static constexpr ResourceSlot kLines[] = {kSlotDecal, kSlotDecal2, kSlotDecal3};
  for (int level = 0; level < ball::kModelLevels; ++level) {
    g_art.balls[level] = RENDINIT_Model(kBalls[level]);
    g_art.lines[level] = RENDINIT_Model(kLines[level]);
  }
  g_art.highlight = RENDINIT_Model(kSlotBumps);
  if (MODELPIECE* bumps = FirstPiece(g_art.highlight))
    for (; bumps; bumps = bumps->next) bumps->flags |= model::kPerspectiveHint;
  void* shapes = RENDINIT_Block(kSlotBallShapes);
  void* money = RENDINIT_Block(kSlotMoneyBallShapes);
  const bool front_end = RENDER_IsFrontEnd();
  const bool playground = GAMESETUP.courtflag && GAMESETUP.oneononecourt == 2;
  if (shapes && (g_bSoftDriver || front_end || playground)) {
    TEXTURES_HalveShapeFile(static_cast<SHAPEFILE*>(shapes));
    if (GAMESETUP.threepoint && money) TEXTURES_HalveShapeFile(static_cast<SHAPEFILE*>(money));
  }
  const int count =
      DETAILSVARS.texturedetail > 1 || (front_end && !g_bSoftDriver) ? 1 : ball::kTextureLevels;
  for (int level = 0; level < count; ++level) {
    char name[8];
    std::snprintf(name, sizeof name, "obl%d", level);
    g_art.textures[level] = Make(shapes, name, name);
    if (GAMESETUP.threepoint) {
      g_art.special[0][level] = Make(money, name, name);
      name[2] = '2';
      g_art.special[1][level] = Make(money, name, name);
    }
  }
  if (g_switches.cardkind == kCardRagePro)
    g_art.bugfix = DTEX_create(16, 16, TEXTURE_RGB_565, PALETTE_NONE, 0, "bugfix");
  g_art.lines_texture = Make(shapes, "alin", "alin");
  g_art.closeup = Make(shapes, "obcl", "obcl");
  g_art.sprites[0] = Make(shapes, "abnr", "abnr");
  g_art.sprites[1] = Make(shapes, "abfr", "abfr");
  g_art.sprites[2] = Make(money, "amnr", "amnr");
  g_art.sprites[3] = Make(money, "amfr", "amfr");
  const auto* file = static_cast<const SHAPEFILE*>(shapes);
  if (MODEL* first = g_art.lines[0]) {
    TEXTURES_AssignModel(first, file, nullptr);
    DTEX_Texture* texture = first->pieces.empty() || first->pieces[0].parts.empty()
                                ? nullptr
                                : first->pieces[0].parts[0].texture;
    for (MODEL* other : {g_art.lines[1], g_art.lines[2]})
      if (other)
        for (MODELPIECE& piece : other->pieces)
          for (MODELPART& part : piece.parts) part.texture = texture;
  }
  if (g_art.highlight) TEXTURES_AssignModel(g_art.highlight, file, nullptr);
  ARENA_SetBallLightTextures();
  for (BallPlace& place : g_places) place = {};
}

void ARENA_SetBallLightTextures() {
  void* shapes = RENDINIT_Block(kSlotBallShapes);
  void* money = RENDINIT_Block(kSlotMoneyBallShapes);
  const bool fine = DETAILSVARS.texturedetail >= 2;
  g_art.light[0] = Make(shapes, fine ? "bl64" : "blit", "balllite");
  if (!g_art.light[0]) g_art.light[0] = Make(shapes, fine ? "blit" : "bl64", "balllite");
  g_art.light[1] = Make(money, fine ? "mb64" : "mblt", "monylite");
  if (!g_art.light[1]) g_art.light[1] = Make(money, fine ? "mblt" : "mb64", "monylite");
}

void ARENA_FreeBalls() {
  if (g_art.bugfix) DTEX_destroy(g_art.bugfix);
  g_art = {};
  for (BallPlace& place : g_places) place = {};
  for (RackRoll& roll : g_rolls) roll = {};
}

// ---- Each frame ----

void RENDER_PlaceBalls() {
  for (int b = 0; b < kBallActors; ++b) {
    const ACTOR* actor = ACTORTABLE[kBallActorSlot + b];
    if (!actor || actor->kind != kActorBall) continue;
    BallPlace& place = g_places[b];
    const BALLREC* record = RecordOf(*actor);
    VECTOR3 world = RENDER_PointOfPosition(actor->pos);
    place.held = record && record->holder >= 0 && HandPoint(record->holder, &world);
    place.last = place.placed ? place.world : world;
    place.world = world;
    place.placed = true;
    Spin(place, record);
    Project(b, world, place.spin);
    g_itemKeys[kItemFirstBall + b] = g_projectedBalls[b].depth;
    // The holder's draw puts the ball among his batches by this.
    OBJECTVIEW& view = g_objectViews[kFirstBallObject + b];
    view.position = g_projectedBalls[b].point;
    view.mirrored = g_projectedBalls[b].mirrored;
    view.rotation = g_projectedBalls[b].matrix;
  }
}

void RENDER_DrawBall(const ACTOR& actor, int reflected) {
  if (actor.id & ball::kRackBallBit) {
    RENDER_DrawRackBall((actor.id >> 4) & 15, actor.id & 15);
    return;
  }
  const int b = BallIndex(actor);
  if (b < 0) return;
  if (!g_places[b].placed) RENDER_PlaceBalls();
  const PROJECTED& seen = g_projectedBalls[b];
  DrawnBall drawn{.point = reflected ? seen.mirrored : seen.point,
                  .matrix = seen.matrix,
                  .height = g_places[b].world.y / 8.0f,
                  .special = false,
                  .reflected = reflected != 0};
  if (drawn.reflected) {
    MATRIX3 mirrored = View_Current().matrix;
    mirrored.row[1] = mirrored.row[1] * -1.0f;
    MATRIX_transform3(g_places[b].spin, mirrored, &drawn.matrix);
  }
  DrawBallAt(drawn);
}

void RENDER_DrawBallItem(int item, bool reflected) {
  const int b = RENDER_ItemToBallSlot(item);
  if (b < 0) return;
  if (const ACTOR* actor = ACTORTABLE[kBallActorSlot + b]; actor && actor->kind == kActorBall)
    RENDER_DrawBall(*actor, reflected);
}

void RENDER_DrawBallShadows(const ACTOR& actor) {
  if (!g_indicatorTextures.ballshadow) return;
  const VECTOR3 world = WorldOf(actor);
  const uint32_t straight = (KnownCard() ? 0xFFu : kShadowAlpha) << 24 | 0xFFFFFF;
  bool lights = false;
  for (int light = 0; light < std::min(KovNumLights, kShadowLights); ++light)
    lights = lights || CastsShadow(KOVLIGHT_Table[light]);
  const bool playground = GAMESETUP.courtflag != 0;
  RENDER_SetState(kCull, kCullNone);
  if (DETAILSVARS.shadows != 4 && (!playground || DETAILSVARS.shadows < 2 || !lights)) {
    DrawShadowQuad(world, 0, 0, straight);
    RENDER_SetState(kCull, kCullNormal);
    return;
  }
  const float height = world.y;
  for (int index = 0; index < std::min(KovNumLights, kShadowLights); ++index) {
    const KOVLIGHT& light = KOVLIGHT_Table[index];
    if (!CastsShadow(light)) continue;
    VECTOR3 offset;
    if (index == kSunLight) {
      // Along the sun's direction, in proportion to the height.
      const float up = std::max(0.05f, std::fabs(light.direction.y));
      offset = {-light.direction.x / up * height, 0, -light.direction.z / up * height};
    } else {
      const VECTOR3 away = world - light.position;
      const float distance = std::max(1.0f, VECTOR_length3(away));
      const float reach = (height / 32 - 24) / distance;
      offset = {away.x * reach, 0, away.z * reach};
    }
    const float per_height = height > 1 ? VECTOR_length3(offset) / height : 0;
    const int alpha =
        std::max(0, static_cast<int>(kShadowAlpha) - static_cast<int>(32 * per_height));
    const uint32_t colour =
        KnownCard() ? 0xFFFFFFFF : static_cast<uint32_t>(alpha) << 24 | 0xFFFFFF;
    DrawShadowQuad(world, offset.x, offset.z, colour);
  }
  const BALLREC* record = RecordOf(actor);
  if (playground && (!record || record->holder < 0)) DrawShadowQuad(world, 0, 0, straight);
  RENDER_SetState(kCull, kCullNormal);
}

void RENDER_DrawBallFloorImages() {
  for (int b = 0; b < kBallActors; ++b) {
    const ACTOR* actor = ACTORTABLE[kBallActorSlot + b];
    if (!actor || actor->kind != kActorBall || actor->state > kOffCourtState) continue;
    if (DETAILSVARS.reflections) RENDER_DrawBall(*actor, 1);
    if (DETAILSVARS.shadows) RENDER_DrawBallShadows(*actor);
  }
}

void RENDER_DrawFrontEndBall(const ACTOR& actor) {
  const int b = BallIndex(actor);
  if (b < 0) return;
  MODELPIECE* piece = FirstPiece(g_art.balls[0]);
  if (!piece) return;
  RENDER_PlaceBalls();
  const PROJECTED& seen = g_projectedBalls[b];
  const DrawnBall drawn{.point = seen.point,
                        .matrix = seen.matrix,
                        .height = 0,
                        .special = false,
                        .reflected = false};
  const float depth = seen.point.z;
  PaintVertices(piece, 0xFFFFFFFF);
  LightBall(piece, drawn.matrix, drawn.point);
  RENDER_SetState(kDepthWrite, 0);
  RENDER_SetState(kBlend, kBlendAlpha);
  DrawHalves(piece, drawn, g_art.textures[0], g_art.textures[0]);
  if (MODELPIECE* lines = FirstPiece(g_art.lines[0])) {
    PaintVertices(lines, 0xFFFFFFFF);
    DrawModel(lines, drawn.matrix, drawn.point, false);
  }
  if (!g_bSoftDriver) {
    if (MODELPIECE* highlight = FirstPiece(g_art.highlight)) {
      const uint32_t alpha = static_cast<uint32_t>(Ramp(depth, kHighlightNear, kHighlightFar));
      PaintVertices(highlight, alpha << 24 | 0xFFFFFF);
      RENDER_SetAlphaMode();
      DrawModel(highlight, View_Current().matrix, drawn.point, false);
      RENDER_SetState(kAdditive, 0);
    }
    if (g_art.closeup) DrawHalves(piece, drawn, g_art.closeup, g_art.closeup);
  } else {
    DrawSprite(g_art.sprites[0], drawn.point, kSpriteSize, 0xFFFFFFFF);
  }
  RENDER_SetState(kBlend, kBlendOpaque);
  RENDER_SetState(kDepthWrite, 1);
  RENDER_LoadViewMatrix();
  const VIEW& view = View_Current();
  KOVLIGHT_TransformToObject(view.matrix, view.translation);
}

// ---- The shoot-out's racks ----

void ARENA_SetupShootoutRacks() {
  MODEL* cart = RENDINIT_Model(kSlotCart);
  if (cart) {
    TEXTURES_AssignModel(cart, static_cast<const SHAPEFILE*>(RENDINIT_Block(kSlotCartShapes)),
                         nullptr);
    const float first_y = cart->pieces.empty() ? 0 : cart->pieces[0].centre.y;
    for (MODELPIECE& piece : cart->pieces) {
      piece.flags |= model::kDeferred;
      piece.centre.x *= 8;
      piece.centre.y = first_y;
    }
    ARENA_SetFadeHeight();
    ARENA_FadeReflections(cart->First());
  }
  for (int rack = 0; rack < kShootoutRacks; ++rack) {
    for (int b = 0; b < kRackBalls; ++b) {
      ACTOR& one = SHOOTOUTRACKS[rack].ball[b];
      one.id = static_cast<int16_t>(((rack | 0x800) << 4) | b);
      one.kind = kActorBall;
      one.slot = 10;
      one.state = 0;
      one.angle[0] = static_cast<int16_t>(static_cast<uint16_t>(RAND_Next()) % 1024);
      one.angle[1] = static_cast<int16_t>(static_cast<uint16_t>(RAND_Next()) % 1024);
      static constexpr int kFixed[kShootoutRacks] = {-1, 896, -1, 640, -1, -1, 128, -1, 384, -1};
      if (kFixed[rack] >= 0) {
        one.rotationorder = 2;
        one.angle[2] = static_cast<int16_t>(kFixed[rack]);
      } else {
        one.rotationorder = one.angle[0] < one.angle[1] ? 1 : 0;
        one.angle[2] = static_cast<int16_t>(static_cast<uint16_t>(RAND_Next()) % 1024);
      }
      one.statsflag = b == kRackBalls - 1 ? 1 : 0;  // the special ball
    }
    g_rolls[rack] = {};
  }
}

namespace {

// A rack ball's world place: the rack's place, then its slot along the rail.
using ball::kRackSpacing;

VECTOR3 RackAlong(int rack) {
  const float turn = static_cast<float>(SHOOTOUTRACKS[rack].angle & 1023) / 1024;
  return {std::cos(turn * 2 * 3.14159265f) * kRackSpacing, 0,
          std::sin(turn * 2 * 3.14159265f) * kRackSpacing};
}

VECTOR3 RackBallWorld(int rack, int index) {
  const SHOOTOUTRACK& source = SHOOTOUTRACKS[rack];
  const VECTOR3 base = RENDER_PointOfPosition(source.pos);
  const VECTOR3 along = RackAlong(rack);
  const float roll = g_rolls[rack].progress / kRackSpacing;
  return base + along * (static_cast<float>(index) - roll) + VECTOR3{0, 3 * ball::kRadius, 0};
}

int RackBallsLeft(int rack) {
  int left = 0;
  for (const ACTOR& one : SHOOTOUTRACKS[rack].ball) left += one.state < kOffCourtState ? 1 : 0;
  return left;
}

MATRIX3 RackBallSpin(const ACTOR& one) {
  MATRIX3 m = kIdentityMatrix;
  MATRIX_setrotatex(&m, static_cast<float>(one.angle[0] & 1023) / 1024);
  MATRIX_rotatez(m, static_cast<float>(one.angle[1] & 1023) / 1024, &m);
  return m;
}

}  // namespace

void RENDER_DrawRackBall(int rack, int index) {
  if (rack < 0 || rack >= kShootoutRacks || index < 0 || index >= kRackBalls) return;
  const ACTOR& one = SHOOTOUTRACKS[rack].ball[index];
  if (one.state >= kOffCourtState) return;
  const int slot = kRackBalls - RackBallsLeft(rack);
  const VECTOR3 world = RackBallWorld(rack, index - slot);
  DrawnBall drawn{.point = ToCamera(world),
                  .matrix = {},
                  .height = world.y / 8,
                  .special = one.statsflag != 0,
                  .reflected = false};
  MATRIX_transform3(RackBallSpin(one), View_Current().matrix, &drawn.matrix);
  DrawBallAt(drawn);
}

int RENDER_RollRackBalls(int rack, const VECTOR3& direction) {
  if (rack < 0 || rack >= kShootoutRacks) return 0;
  RackRoll& roll = g_rolls[rack];
  const int left = RackBallsLeft(rack);
  if (left == kRackBalls) {
    roll = {};
    return 0;
  }
  if (left == roll.seen) return 0;
  roll.progress += 128.0f / 8;
  const float step = VECTOR_length3(direction);
  const float spun = roll.progress * 256 / 11;
  for (ACTOR& one : SHOOTOUTRACKS[rack].ball) {
    if (one.state >= kOffCourtState) continue;
    const int angle = rack == 2 || rack == 7 ? 1 : 0;
    const int sign = rack == 3 || rack == 8 ? -1 : 1;
    one.angle[angle] =
        static_cast<int16_t>((one.angle[angle] + sign * static_cast<int>(spun)) & 1023);
  }
  if (roll.progress >= step) {
    roll.seen = left;
    roll.progress = 0;
    return 0;
  }
  return 1;
}

void RENDER_DrawBallRack(int rack, int side) {
  if (rack < 0 || rack >= kShootoutRacks) return;
  MODEL* cart = RENDINIT_Model(kSlotCart);
  const PROJECTED& seen = g_projectedRacks[rack];
  MATRIX3 matrix = seen.matrix;
  if (side == 1) matrix.row[0] = matrix.row[0] * -1.0f;
  RENDER_RollRackBalls(rack, RackAlong(rack));
  if (cart) {
    // Far to near by their depth, and each drawn with the rack's turn.
    MODELPIECE* pieces[3] = {};
    int count = 0;
    for (MODELPIECE& piece : cart->pieces)
      if (count < 3) pieces[count++] = &piece;
    const auto depth = [&](const MODELPIECE* piece) {
      return (piece->centre * matrix + seen.point).z;
    };
    for (int pass = 0; pass < 3; ++pass)
      for (int i = 0; i + 1 < count; ++i)
        if (depth(pieces[i]) < depth(pieces[i + 1])) std::swap(pieces[i], pieces[i + 1]);
    for (int i = 0; i < count; ++i) {
      GEOM_setrotation(&matrix);
      GEOM_settranslation(&seen.point);
      MODEL_DrawEntry({.piece = pieces[i], .cull = side ? kCullAlwaysReversed : kCullAlwaysNormal});
      if (std::strncmp(pieces[i]->name, "zznaball", 8) == 0)
        for (int b = 0; b < kRackBalls; ++b) RENDER_DrawRackBall(rack, b);
    }
    DEFER_Flush();
  } else {
    for (int b = 0; b < kRackBalls; ++b) RENDER_DrawRackBall(rack, b);
  }
  RENDER_LoadViewMatrix();
}
