#include "game/render/arena/net.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "game/render/arena/arena.h"
#include "game/render/arena/basket.h"
#include "game/render/effects/shake.h"
#include "game/render/lights.h"
#include "game/render/model/model_draw.h"
#include "game/render/renderer.h"
#include "game/render/scene/arena_models.h"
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
#include "vaun/core/diagnostics/error.h"
#include "vaun/core/memory/memory.h"
#include "vaun/geom/geom.h"
#include "vaun/texture/render_state.h"

using namespace braxel;

namespace {

constexpr float kNetX = 334 * 8;  // renderer z of the ring at end 0
constexpr float kNetHeight = 80 * 8;
constexpr float kSwayDrop = 48;
constexpr int kNetItems[net::kEnds] = {kItemFirstNet, kItemFirstNet + 1};

// Each set's resource slot, sets 1-7.
constexpr ResourceSlot kSetSlots[net::kSets] = {kSlotPlunkNet,     kSlotSwishNet, kSlotSideDunkNet,
                                                kSlotFrontDunkNet, kSlotCheckNet, kSlotBendNet,
                                                kSlotRimBendNet};
constexpr int kFirstFrame[net::kSets + 1] = {0, 0, 0, 0, 0, 0, 0, 6};

struct NetView {
  MATRIX3 matrix;
  VECTOR3 translation, reflected;
};

struct Nets {
  MODELPIECE* piece = nullptr;  // the net model's first piece
  net::FRAMETABLE sets[net::kSets + 1];
  NetView views[net::kEnds];
};
Nets g_netModel;

uint32_t Word(std::span<const uint8_t> bytes, size_t at) {
  uint32_t word;
  std::memcpy(&word, bytes.data() + at, sizeof word);
  return word;
}

VECTOR3 ToCamera(const VECTOR3& point) {
  const VIEW& view = View_Current();
  return point * view.matrix + view.translation;
}

// The rim fix-up: the hooks at the ring that hang below their average height are pulled down
// twice as far again, in the rest positions and in every frame, so that the cord meets the ring.
void FixRim(MODELPIECE* piece) {
  const MODELPART* rim = nullptr;
  for (const MODELPART& part : piece->parts)
    if (std::strncmp(part.tag, "orim", 4) == 0) rim = &part;
  if (!rim) return;
  std::vector<int> used;
  for (int32_t index : rim->quads) used.push_back(index);
  for (int32_t index : rim->triangles) used.push_back(index);
  std::vector<int> primaries;
  for (int index : used) {
    int primary = index;
    if (primary >= piece->vertexcount) {
      // A copy: find the primary that owns it.
      int next = piece->vertexcount;
      for (int p = 0; p < piece->vertexcount; ++p) {
        const int copies =
            p < static_cast<int>(piece->duplicates.size()) ? piece->duplicates[p] : 0;
        if (index < next + copies) {
          primary = p;
          break;
        }
        next += copies;
      }
    }
    if (primary < piece->vertexcount) primaries.push_back(primary);
  }
  std::sort(primaries.begin(), primaries.end());
  primaries.erase(std::unique(primaries.begin(), primaries.end()), primaries.end());
  if (primaries.empty()) return;
  float average = 0;
  for (int p : primaries) average += piece->positions[p].y;
  average /= static_cast<float>(primaries.size());
  for (int p : primaries) {
    const float below = average - piece->positions[p].y;
    if (below <= 0) continue;
    const float drop = std::trunc(2 * below);
    piece->positions[p].y -= drop;
    for (int set = 1; set <= net::kSets; ++set) {
      net::FRAMETABLE& table = g_netModel.sets[set];
      if (p >= table.positions) continue;
      for (int frame = 0; frame < table.frames; ++frame)
        const_cast<VECTOR3*>(table.Frame(frame))[p].y -= drop;
    }
  }
}

bool BallIsLoose(const ACTOR& actor) {
  for (const BALLREC& record : BALLS)
    if (record.actor == &actor) return record.holder < 0;
  return true;
}

}  // namespace

namespace net {

bool ReadFrameTable(std::span<const uint8_t> bytes, int positions, const char* name,
                    FRAMETABLE* out) {
  *out = {};
  if (bytes.size() < 8) {
    ERROR_report("NET_Setup - BAD NET FILE %s (cut)\n", name);
    return false;
  }
  const uint32_t count = Word(bytes, 0), frames = Word(bytes, 4);
  const uint64_t floats = uint64_t{count} * frames * 3;
  if (count != static_cast<uint32_t>(positions) || frames == 0 || frames > 4096 ||
      8 + floats * 4 != bytes.size()) {
    ERROR_report("NET_Setup - BAD NET FILE %s (counts)\n", name);
    return false;
  }
  out->positions = static_cast<int>(count);
  out->frames = static_cast<int>(frames);
  out->data = {reinterpret_cast<const float*>(bytes.data() + 8), static_cast<size_t>(floats)};
  return true;
}

int FrameCount(int set) { return set >= 1 && set <= kSets ? g_netModel.sets[set].frames : 0; }

}  // namespace net

void NET_Setup() {
  g_netModel = {};
  for (net::NETANIM& anim : g_nets) anim = {};
  MODEL* model = RENDINIT_Model(kSlotHoop);
  if (!model || model->pieces.empty()) return;
  for (MODELPIECE& piece : model->pieces) piece.flags |= model::kDeferred | model::kNoDepthTest;
  TEXTURES_AssignModel(model, static_cast<const SHAPEFILE*>(RENDINIT_Block(kSlotCommonShapes)),
                       nullptr);
  g_netModel.piece = model->First();
  for (int set = 1; set <= net::kSets; ++set) {
    void* block = RENDINIT_Block(kSetSlots[set - 1]);
    if (!block) continue;
    const auto* bytes = static_cast<const uint8_t*>(block);
    const SlotNames names = RENDINIT_SlotNames();
    net::ReadFrameTable({bytes, static_cast<size_t>(MEM_blocksize(block))},
                        g_netModel.piece->vertexcount, names[kSetSlots[set - 1]].c_str(),
                        &g_netModel.sets[set]);
  }
  for (MODELPIECE& piece : model->pieces) {
    bool has_rim = false;
    for (const MODELPART& part : piece.parts)
      has_rim = has_rim || !std::strncmp(part.tag, "orim", 4);
    if (has_rim) {
      FixRim(&piece);
      break;
    }
  }
  ARENA_SetFadeHeight(DETAILSVARS.refboard);
  ARENA_FadeReflections(g_netModel.piece);
  ARENA_SetFadeHeight();
}

void NET_Free() {
  g_netModel = {};
  for (net::NETANIM& anim : g_nets) anim = {};
}

void NET_UpdateMatrices() {
  const VIEW& view = View_Current();
  for (int end = 0; end < net::kEnds; ++end) {
    const net::NETANIM& anim = g_nets[end];
    NetView& out = g_netModel.views[end];
    MATRIX3 base = kIdentityMatrix;
    if (end == 1) MATRIX_setrotatey(&base, 0.5f);
    VECTOR3 place{0, kNetHeight, end == 0 ? kNetX : -kNetX};
    if (anim.sway) {
      float turn = static_cast<float>(16 - anim.sway) / 360;
      if (end == 0) turn = -turn;
      MATRIX3 sway;
      MATRIX_setrotatex(&sway, turn);
      MATRIX_transform3(sway, base, &base);
      place.y -= std::sin(turn * 2 * 3.14159265f) * kSwayDrop;
    }
    if (Shake_IsRunning() && Shake_End() == end) place.y += Shake_Displacement(end);
    MATRIX_transform3(base, view.matrix, &out.matrix);
    out.translation = ToCamera(place);
    out.reflected = ToCamera({place.x, -place.y, place.z});
    g_itemKeys[kNetItems[end]] =
        g_netModel.piece ? static_cast<int32_t>(std::lround(out.translation.z)) : kHiddenKey;
  }
}

int NET_BallInNet(const ACTOR& actor) {
  if (StateSort_IsOn()) return -1;
  const int32_t x = actor.pos[0], y = actor.pos[1], z = actor.pos[2];
  // The court's x runs along it, y across, z up, with 8 fraction bits.
  if (z <= 16639 || z >= 26112 || y >= 2048 || y < -1792) return -1;
  if (x > 83711 && x < 88064) return 0;
  if (x >= -87808 && x < -83456) return 1;
  return -1;
}

void NET_Draw(int end, int pass) {
  if (end < 0 || end >= net::kEnds || !g_netModel.piece) return;
  if (!RENDER_IsFrontEnd()) {
    for (int b = 0; b < kBallActors; ++b) {
      const ACTOR* actor = ACTORTABLE[kBallActorSlot + b];
      if (!actor || actor->kind != kActorBall || !BallIsLoose(*actor) ||
          NET_BallInNet(*actor) != end)
        continue;
      static int32_t none[4] = {};
      DEFERENTRY entry{};
      entry.key = g_projectedBalls[b].point.z;
      entry.kind = kDeferBall;
      entry.flags = static_cast<uint8_t>(kItemFirstBall + b);
      entry.reflection = pass == 1;
      DEFER_Add(entry, 1, none, 4);
    }
  }
  const NetView& view = g_netModel.views[end];
  MATRIX3 matrix = view.matrix;
  if (pass == 1) {
    MATRIX3 mirrored = kIdentityMatrix;
    mirrored.row[1] = {0, -1, 0};
    MATRIX_transform3(mirrored, matrix, &matrix);
  }
  GEOM_setrotation(&matrix);
  GEOM_settranslation(pass == 1 ? &view.reflected : &view.translation);
  const net::NETANIM& anim = g_nets[end];
  const VECTOR3* frame = nullptr;
  if (anim.set > 0 && anim.frame < net::FrameCount(anim.set))
    frame = g_netModel.sets[anim.set].Frame(anim.frame);
  // With the fullest reflections, a card that has the cord's keyed copy draws the cord with it.
  std::vector<std::pair<MODELPART*, DTEX_Texture*>> own;
  if (DETAILSVARS.refboard == 2 && g_indicatorTextures.amsr && !GAMESETUP.courtflag)
    for (MODELPIECE* piece = g_netModel.piece; piece; piece = piece->next)
      for (MODELPART& part : piece->parts)
        if (!std::strncmp(part.tag, "amsh", 4)) {
          own.emplace_back(&part, part.texture);
          part.texture = g_indicatorTextures.amsr;
        }
  for (MODELPIECE* piece = g_netModel.piece; piece; piece = piece->next) {
    MODEL_DrawEntry({.piece = piece,
                     .frame = piece == g_netModel.piece ? frame : nullptr,
                     .reflection = pass == 1});
  }
  DEFER_Flush();
  for (const auto& [part, texture] : own) part->texture = texture;
  RENDER_LoadViewMatrix();
}

void RENDER_StartNetAnim(const ACTOR& object, int kind) {
  const int end = object.pos[0] < 0 ? 1 : 0;
  net::NETANIM& anim = g_nets[end];
  const int64_t vx = object.vel[0], vy = object.vel[1], vz = object.vel[2];
  const int speed = static_cast<int>(std::sqrt(static_cast<double>(vx * vx + vy * vy + vz * vz)));
  int set = 0, rim = end == 0 ? 256 : 768;
  switch (kind & 0x7F) {
    case net::kTouch: set = speed > 384 ? 7 : speed > 256 ? 6 : 5; break;
    case net::kThrough:
      if (object.pos[2] > 240 * 256) {
        set = 2;
        // The contact value: where along the ring the ball touched, from its place across it.
        const int p = static_cast<int>(object.pos[1] >> 8) + 256;
        rim = ((p * 10 - 2050) & ~1023) / 10 + 256;
      } else {
        set = 1;
      }
      break;
    case net::kSideDunk: set = 3; break;
    case net::kFrontDunk: set = 4; break;
    default: set = -1;
  }
  if (set < 0 && !(kind & net::kSway)) return;
  anim.object = &object;
  anim.speed = speed;
  const bool sway = (kind & net::kSway) != 0;
  if (set <= 0) {
    if (sway) anim.sway = 1, anim.swayadd = 0;
    return;
  }
  if (set == 3) {
    anim.sway = 0;
  } else if (set == 4 && anim.sway) {
    return;
  } else if (sway) {
    anim.sway = 1;
    anim.swayadd = 0;
  }
  anim.set = set;
  anim.frame = kFirstFrame[set];
  anim.subframe = 0;
  anim.rim = set == 2 ? rim : (end == 0 ? 256 : 768);
}

void RENDER_AnimateNets(int ticks) {
  for (net::NETANIM& anim : g_nets) {
    if (anim.set) {
      int position;
      if (anim.set == 2 && anim.frame == 0 && anim.object) {
        // The swish waits for the ball to come down through the ring.
        position = std::max(0, 19744 - anim.object->pos[2]);
      } else {
        position = anim.subframe + net::kSubFramesATick * ticks;
      }
      anim.frame += position / net::kSubFrames;
      anim.subframe = position % net::kSubFrames;
      const int frames = net::FrameCount(anim.set);
      if (anim.frame >= frames)
        anim = {0, 0, 0, anim.sway, anim.swayadd, anim.rim, anim.object, anim.speed};
    }
    if (anim.sway) {
      anim.sway += ticks + anim.swayadd;
      anim.swayadd = 0;
      if (anim.sway > net::kSwayEnd) anim.sway = 0;
    }
  }
}

// ---- Shadows ----

namespace {

constexpr float kPointReach = 28.2352933f;
constexpr float kSunReach = 32;
constexpr int kStrongest = 95;
constexpr int kShadowSources = 8;

struct Source {
  VECTOR3 vector;  // the sun's direction, or a light's place
  bool sun;
};

// The outdoor court's sun or its two lamps, then up to five of the lights that have a place.
int Sources(Source* out) {
  int count = 0;
  if (GAMESETUP.courtflag) {
    if (g_arena.sunon) out[count++] = {{g_arena.sun.x, -g_arena.sun.y, g_arena.sun.z}, true};
    for (int lamp = 0; lamp < 2; ++lamp)
      if (g_arena.lampon[lamp]) out[count++] = {g_arena.lamps[lamp], false};
  }
  int lights = 0;
  for (int light = 0; light < KovNumLights && count < kShadowSources && lights < 5; ++light) {
    const KOVLIGHT& one = KOVLIGHT_Table[light];
    if (!one.active) continue;
    if (one.type == KOVLIGHT_POINT || one.type == KOVLIGHT_SPOTLIGHT ||
        one.type == KOVLIGHT_POINTDIRECTIONAL || one.type == KOVLIGHT_OBJECTSPOTLIGHT) {
      out[count++] = {one.position, false};
      ++lights;
    }
  }
  return count;
}

// What a shadow's part is drawn with: nothing but its colour, except with the software driver,
// where the chain of a net and the bars of a basket lay their own pictures of shade.
enum class Shade { kNet, kBars, kPlain };
DTEX_Texture* ShadeOf(const MODELPART& part, Shade shade) {
  if (!g_bSoftDriver) return nullptr;
  if (shade == Shade::kBars) return g_indicatorTextures.tbrs;
  if (shade == Shade::kNet && !std::strncmp(part.tag, "achn", 4)) return g_indicatorTextures.achs;
  return nullptr;
}

// Lays a piece flat on the floor away from the source, in black of the shadow's strength.
void DrawFlattened(MODELPIECE* piece, Shade shade, const MATRIX3& placed, const VECTOR3& at,
                   const VECTOR3* frame, const Source& source, int* bias) {
  if (!piece) return;
  float sx, sz, r;
  if (source.sun) {
    const float up = std::max(0.05f, std::fabs(source.vector.y));
    sx = source.vector.x / up;
    sz = source.vector.z / up;
    r = std::hypot(sx, sz) * kSunReach;
  } else {
    // A lamp throws the piece away from it as it sees the piece's middle.
    const VECTOR3 middle = at + piece->centre * placed;
    const float up = std::max(1.0f, source.vector.y - middle.y);
    sx = (middle.x - source.vector.x) / up;
    sz = (middle.z - source.vector.z) / up;
    r = std::hypot(sx, sz) * kPointReach;
  }
  if (!g_bSoftDriver && r > kStrongest) return;
  const int alpha = std::max(0, 0x60 - static_cast<int>(r));
  // World = local * placed + at; flattened: x += y * sx, z += y * sz, y = 0.
  MATRIX3 shear = kIdentityMatrix;
  shear.row[1] = {sx, 0, sz};
  MATRIX3 world;
  MATRIX_transform3(placed, shear, &world);
  const VECTOR3 floor{at.x + at.y * sx, 0.5f, at.z + at.y * sz};
  MATRIX3 matrix;
  MATRIX_transform3(world, View_Current().matrix, &matrix);
  const VECTOR3 translation = ToCamera(floor);
  std::vector<uint32_t> kept(piece->vertices.size());
  std::vector<DTEX_Texture*> textures(piece->parts.size());
  for (size_t i = 0; i < piece->vertices.size(); ++i) {
    kept[i] = piece->vertices[i].colour;
    piece->vertices[i].colour = static_cast<uint32_t>(alpha) << 24;
  }
  for (size_t i = 0; i < piece->parts.size(); ++i) {
    textures[i] = piece->parts[i].texture;
    piece->parts[i].texture = ShadeOf(piece->parts[i], shade);
  }
  RENDER_SetState(kDepthBias, *bias);
  *bias += 2;
  GEOM_setrotation(&matrix);
  GEOM_settranslation(&translation);
  MODEL_DrawEntry({.piece = piece, .frame = frame, .cull = kCullByFlags});
  DEFER_Flush();
  for (size_t i = 0; i < piece->vertices.size(); ++i) piece->vertices[i].colour = kept[i];
  for (size_t i = 0; i < piece->parts.size(); ++i) piece->parts[i].texture = textures[i];
}

}  // namespace

void BASKET_DrawShadows(int end) {
  if (end < 0 || end >= net::kEnds) return;
  const bool outdoor = GAMESETUP.courtflag != 0;
  Source sources[kShadowSources];
  const int count = Sources(sources);
  const bool wanted = DETAILSVARS.shadows == 4 || (outdoor && DETAILSVARS.shadows >= 2 && count);
  if (!wanted) return;
  RENDER_SetState(kCull, kCullNone);
  RENDER_SetZ(1);
  RENDER_SetState(kAdditive, 0);
  const net::NETANIM& anim = g_nets[end];
  const VECTOR3* frame = anim.set > 0 && anim.frame < net::FrameCount(anim.set)
                             ? g_netModel.sets[anim.set].Frame(anim.frame)
                             : nullptr;
  MATRIX3 turned = kIdentityMatrix;
  if (end == 1) MATRIX_setrotatey(&turned, 0.5f);
  // Indoors one model serves both ends, turned round for the far one; the outdoor court has
  // pieces of its own at each end, drawn through the mirror as the baskets are.
  MATRIX3 mirrored = kIdentityMatrix;
  mirrored.row[0] = {-1, 0, 0};
  if (end == 1 && !outdoor) mirrored = turned;
  const int slots = BASKET_SlotsAnEnd();
  const int shown = outdoor && !DETAILSVARS.BB_stands ? 1 : slots;  // the board alone
  for (int s = 0; s < count; ++s) {
    int bias = 2;
    DrawFlattened(g_netModel.piece, Shade::kNet, turned, {0, kNetHeight, end == 0 ? kNetX : -kNetX},
                  frame, sources[s], &bias);
    for (int slot = 0; slot < shown; ++slot) {
      bias = 32 * (end * slots + slot + 1);
      const bool bars =
          outdoor ? slot != kOutdoorBoard : slot >= kBasketPole && slot <= kBasketFrame;
      DrawFlattened(g_basketSlots[end * slots + slot], bars ? Shade::kBars : Shade::kPlain,
                    mirrored, {0, 0, 0}, nullptr, sources[s], &bias);
    }
  }
  RENDER_SetState(kDepthBias, 0);
  RENDER_SetState(kCull, kCullNormal);
  RENDER_LoadViewMatrix();
}
