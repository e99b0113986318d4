#include "game/render/scene/state_sort.h"

#include <algorithm>
#include <array>
#include <vector>

#include "game/render/lights.h"
#include "game/render/model/model_draw.h"
#include "game/render/model/part_states.h"
#include "game/render/view.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "game/state/match_globals.h"
#include "game/state/replay.h"
#include "game/state/switches.h"
#include "vaun/core/diagnostics/error.h"
#include "vaun/geom/clip.h"
#include "vaun/geom/geom.h"
#include "vaun/texture/render_state.h"

using namespace braxel;
using namespace model;

namespace {

constexpr int kMostAddedBlocks = 16;
constexpr int kMostFloorBlocks = 8;
constexpr int MAXMESHES = 200;
constexpr int kMostMeshes = 16;
constexpr int kMostSubmeshes = 32;
constexpr int kFadeDepthBias2 = -150;

enum SortBlend : int { kSortOpaque, kSortBlended, kSortAdded };
enum DepthMode : int { kDepthPlain = 1, kDepthAdded = 2, kDepthFloor = 3 };

// The states a part asks for. Parts whose seven values are all equal share a mesh.
struct StateKey {
  int32_t packed;
  int32_t blend;
  int32_t cull;
  int32_t perspective;  // the part fades or asks for it
  int32_t antialias;
  int32_t depthmode;
  int32_t bias;

  bool operator==(const StateKey&) const = default;
};

struct Pair {
  MODELPIECE* piece;
  int part;
};

struct Mesh {
  StateKey key;
  std::vector<Pair> pairs;
};

struct Block {
  DTEX_Texture* texture;
  const DTEX_Texture* key;
  std::vector<Mesh> meshes;
};

struct Pool {
  std::vector<Block> blocks;
  int most;
  const char* guard;
};

struct Sort {
  std::array<Pool, 4> pools = {Pool{},
                               {{}, kMostFloorBlocks, "sNumFloorBlocks <= 8"},
                               {{}, MAXMESHES, "sNumBlocks <= MAXMESHES"},
                               {{}, kMostAddedBlocks, "sNumAdditiveBlocks <= 16"}};
  uint32_t stamp = 0;
  bool chosen = false;
  bool behindfrontend = false;
};
Sort g_sort;

bool IsFloorPiece(const MODELPIECE& piece) { return piece.Class() == '4' || piece.Class() == '7'; }

StateKey KeyOf(const MODELPIECE& piece, const MODELPART& part) {
  const uint32_t pieceflags = piece.flags, partflags = part.flags, all = pieceflags | partflags;
  int32_t blend = kSortOpaque;
  if (all & kLightPiece) {
    blend = kSortAdded;
  } else if (part.tag[0] == 'a' || part.tag[0] == 't') {
    blend = kSortBlended;
  } else if (part.tag[0] == 'l') {
    blend = kSortAdded;
  } else if ((pieceflags | partflags) & kDepthFade) {
    blend = kSortBlended;
  }
  StateKey key{};
  key.blend = blend;
  key.cull = all & kNoDepthTest ? kCullNone : kCullNormal;
  key.perspective = (all & (kPerspectiveHint | kDepthFade)) != 0;
  key.antialias = all & kAntialias;
  key.depthmode = blend == kSortAdded   ? kDepthAdded
                  : IsFloorPiece(piece) ? kDepthFloor
                                        : kDepthPlain;
  key.bias = all & kDepthFade ? kFadeDepthBias2 : 0;
  key.packed =
      key.bias |
      ((key.blend | (key.cull | (key.perspective | (key.antialias | key.depthmode << 1) << 2) << 2)
                        << 2)
       << 8);
  return key;
}

int PoolOf(const StateKey& key) {
  if (key.depthmode == kDepthAdded) return kPassAdded;
  return key.depthmode == kDepthFloor ? kPassFloor : kPassNormal;
}

void Add(MODELPIECE* piece, int partindex) {
  const MODELPART& part = piece->parts[partindex];
  const StateKey key = KeyOf(*piece, part);
  Pool& pool = g_sort.pools[PoolOf(key)];
  auto block = std::find_if(pool.blocks.begin(), pool.blocks.end(),
                            [&](const Block& b) { return b.key == part.texture; });
  if (block == pool.blocks.end()) {
    if (std::ssize(pool.blocks) >= pool.most) {
      ASSERT_fail("statesort", __LINE__, pool.guard);
      return;
    }
    block = pool.blocks.insert(pool.blocks.end(), {part.texture, part.texture, {}});
  }
  // The whole key, and not its packed word alone, whose depth bias would hide the other fields.
  auto mesh = std::find_if(block->meshes.begin(), block->meshes.end(),
                           [&](const Mesh& m) { return m.key == key; });
  if (mesh == block->meshes.end()) {
    if (std::ssize(block->meshes) >= kMostMeshes) {
      ASSERT_fail("statesort", __LINE__, "block->nummeshes <= 16");
      return;
    }
    mesh = block->meshes.insert(block->meshes.end(), {key, {}});
  }
  if (std::ssize(mesh->pairs) >= kMostSubmeshes) {
    ASSERT_fail("statesort", __LINE__, "block->meshes[j].numsubmeshes <= 32");
    return;
  }
  mesh->pairs.push_back({piece, partindex});
}

void ApplyStates(const StateKey& key) {
  if (key.blend == kSortAdded) {
    RENDER_SetAlphaMode();
  } else {
    RENDER_SetState(kAdditive, 0);
    RENDER_SetState(kBlend, kBlendAlpha);
  }
  RENDER_SetState(kCull, key.cull);
  RENDER_SetState(kPerspective, 1);
  RENDER_SetState(kDepthBuffer, 1);
  switch (key.depthmode) {
    case kDepthPlain:
      RENDER_SetState(kDepthWrite, 1);
      RENDER_SetState(kDepthTest, kDepthLessOrEqual);
      break;
    case kDepthAdded:
      RENDER_SetState(kDepthWrite, 0);
      RENDER_SetState(kDepthTest, kDepthLessOrEqual);
      break;
    case kDepthFloor:
      RENDER_SetState(kDepthTest, kDepthAlways);
      RENDER_SetState(kDepthWrite, 0);
      break;
    default: RENDER_SetState(kDepthWrite, 1); RENDER_SetState(kDepthTest, kDepthAlways);
  }
  RENDER_SetState(kDepthBias2, key.bias);
  const bool antialias = DETAILSVARS.antialias && g_switches.cardkind != kCardRiva128;
  RENDER_SetState(kEdgeAntialias, antialias ? key.antialias : 0);
}

// Transforms a piece once a frame; whether any of it is in view.
bool Prepare(MODELPIECE* piece) {
  if (piece->stamp != g_sort.stamp) {
    piece->stamp = g_sort.stamp;
    MODEL_ClassifyAndTransform(piece, piece->positions.data(), piece->VertexSet(0));
  }
  return piece->classification != geom::kOutside;
}

void DrawPair(const Block& block, const Mesh& mesh, const Pair& pair) {
  MODELPIECE* piece = pair.piece;
  MODELPART& part = piece->parts[pair.part];
  const uint32_t flags = piece->flags | part.flags;
  if (piece->flags & kGlowPiece) {
    if (GEOM_classifypoints(8, piece->box) == geom::kOutside) return;
    RENDER_BindTexture(nullptr);
    ApplyStates(mesh.key);
    return MODEL_DrawPrebuiltLights(piece->vertexcount, piece->glows.data());
  }
  if (flags & kHidden || piece->Class() == kNeverDrawn) return;
  if (piece->flags & kLightPiece && !DETAILSVARS.blending) return;
  if (!Prepare(piece)) return;
  RENDER_BindTexture(block.texture);
  ApplyStates(mesh.key);
  const uint32_t clip = piece->classification & 2 ? uint32_t{kNeedsClip} : 0;
  MODEL_SubmitPart(piece, &part, (flags & kSingleQuad) | clip, piece->VertexSet(0));
}

}  // namespace

void StateSort_Choose(bool on) {
  g_sort.chosen = on;
  RENDER_SetZQuery(StateSort_IsOn);
}

bool StateSort_IsOn() {
  if (!g_sort.chosen || MATCHGLOBALS.introstage != 0) return false;
  return !(g_sort.behindfrontend && REPLAYDATA.transport == 0);
}

void StateSort_SetBehindFrontEnd(bool behind) { g_sort.behindfrontend = behind; }

void StateSort_Build(MODELPIECE* model, const MODELPIECE* courtfloor) {
  StateSort_Clear();
  const bool outdoor = GAMESETUP.courtflag != 0;
  for (MODELPIECE* piece = model; piece; piece = piece->next) {
    if (outdoor && piece == courtfloor) continue;
    for (int part = 0; part < std::ssize(piece->parts); ++part) Add(piece, part);
  }
}

void StateSort_Clear() {
  for (Pool& pool : g_sort.pools) pool.blocks.clear();
}

void StateSort_DrawPass(int pass) {
  if (pass < kPassFloor || pass > kPassAdded) return;
  if (pass == kPassFloor) ++g_sort.stamp;
  RENDER_LoadViewMatrix();
  CLIP_setmode(clip::kColour);
  GEOM_setstride(sizeof(BRAXELVERTEX));
  for (const Block& block : g_sort.pools[pass].blocks)
    for (const Mesh& mesh : block.meshes)
      for (const Pair& pair : mesh.pairs) {
        // The boards are drawn mirrored in the floor first, which leaves them faint.
        MODEL_ShowUpright(pair.piece);
        const LightScale scale(pair.piece, !(pair.piece->flags & kGlowPiece));
        DrawPair(block, mesh, pair);
      }
  RENDER_LoadViewMatrix();
}

void StateSort_SetBlockTexture(const DTEX_Texture* key, DTEX_Texture* texture) {
  for (Block& block : g_sort.pools[kPassNormal].blocks)
    if (block.key == key) block.texture = texture;
}

int StateSort_BlockCount(int pass) { return static_cast<int>(g_sort.pools[pass].blocks.size()); }

int StateSort_MeshCount(int pass, int block) {
  return static_cast<int>(g_sort.pools[pass].blocks[block].meshes.size());
}
