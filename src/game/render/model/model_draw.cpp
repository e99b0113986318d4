#include "game/render/model/model_draw.h"
#include "game/render/effects/flares.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "game/render/lights.h"
#include "game/render/model/part_states.h"
#include "game/render/scene/state_sort.h"
#include "game/render/view.h"
#include "game/state/details.h"
#include "vaun/geom/clip.h"
#include "vaun/geom/geom.h"
#include "vaun/texture/render_state.h"

using namespace model;

namespace {

// A piece this small is tested against the view by its vertices, a larger one by its box.
constexpr int kTestByBoxFrom = 20;

// The alpha of a piece mirrored in the floor.
constexpr uint32_t kReflectionAlpha = 0x40;

bool CanAdd() { return DETAILSVARS.additiveblending != 0; }

bool Crosses(const MODELPIECE& piece) { return piece.classification & 2; }

void SetAlpha(MODELPIECE* piece, uint32_t alpha) {
  for (int i = 0; i < piece->VertexTotal(); ++i) {
    uint32_t& colour = piece->vertices[i].colour;
    colour = (colour & 0xFFFFFF) | alpha << 24;
  }
}

// A mirrored draw leaves the first set faint until the next upright one. A piece that carries a
// reflected copy has the arena's fade in the copy's alpha, twice as strong: the software driver,
// which draws the first set, takes its image from there, fading with height as the card's does.
void FadeForReflection(MODELPIECE* piece, bool reflection) {
  if (reflection && !(piece->flags & kLightPiece) && !(piece->flags & kFaded)) {
    SetAlpha(piece, kReflectionAlpha);
    if (g_bSoftDriver && piece->vertexsets > 1 &&
        std::ssize(piece->vertices) >= 2 * piece->VertexTotal()) {
      const BRAXELVERTEX* copy = piece->VertexSet(1);
      for (int i = 0; i < piece->VertexTotal(); ++i)
        piece->vertices[i].colour = (piece->vertices[i].colour & 0xFFFFFF) | (copy[i].colour >> 25)
                                                                                 << 24;
    }
    piece->flags |= kFaded;
  } else if (!reflection) {
    MODEL_ShowUpright(piece);
  }
}

int Classify(const MODELPIECE& piece, const VECTOR3* positions) {
  if (piece.vertexcount < kTestByBoxFrom) return GEOM_classifypoints(piece.vertexcount, positions);
  return GEOM_classifypoints(8, piece.box);
}

CullMode CullOfPart(const MODELENTRY& entry, const MODELPART& part) {
  switch (entry.cull) {
    case kCullByFlags:
      if ((part.flags | entry.piece->flags) & kNoDepthTest) return 0;
      return entry.reflection ? -1 : 1;
    case kCullAlwaysNormal: return 1;
    default: return -1;
  }
}

}  // namespace

void MODEL_ShowUpright(MODELPIECE* piece) {
  if (!(piece->flags & kFaded)) return;
  SetAlpha(piece, 0xFF);
  piece->flags &= ~kFaded;
}

void MODEL_SubmitPart(MODELPIECE* piece, MODELPART* part, uint32_t flags,
                      const BRAXELVERTEX* vertices) {
  const BRAXELVERTEX* v = vertices;
  const uint8_t* codes = piece->clipflags.data();
  const bool clipped = flags & kNeedsClip;
  if (flags & kSingleQuad) {
    if (clipped) {
      CLIP_drawquad(&v[0], &v[1], &v[2], &v[3], codes[0], codes[1], codes[2], codes[3]);
    } else {
      GEOM_drawquad(&v[0], &v[1], &v[2], &v[3]);
    }
    return;
  }
  if (piece->Class() != kQuadsOnly && part->TriangleCount() > 0) {
    if (clipped) {
      CLIP_drawtrianglelist(part->TriangleCount(), v, part->triangles.data(), codes);
    } else {
      GEOM_drawtrimesh(part->TriangleCount(), v, part->triangles.data());
    }
  }
  if (part->QuadCount() == 0) return;
  if (clipped) {
    (piece->Class() == kQuadsOnly ? CLIP_drawquadbatch : CLIP_drawquadlist)(
        part->QuadCount(), v, part->quads.data(), codes);
  } else {
    GEOM_drawquadmesh(part->QuadCount(), v, part->quads.data());
  }
}

namespace {

void Defer(MODELPIECE* piece, MODELPART* part, uint32_t flags, CullMode cull, bool reflection,
           BRAXELVERTEX* vertices, PartBlend blend) {
  DEFERENTRY entry{};
  entry.vertices = vertices;
  entry.clipflags = piece->clipflags.data();
  entry.texture = part->texture;
  entry.cull = cull;
  entry.reflection = reflection;
  entry.kind = blend == kPartAdded ? 'l' : (blend == kPartBlended ? part->tag[0] : 'o');
  entry.flags = static_cast<uint8_t>(flags);
  DEFER_Add(entry, part->TriangleCount(), part->triangles.data(), 3);
  DEFER_Add(entry, part->QuadCount(), part->quads.data(), 4);
}

// A large piece of quads, as the stands are, is drawn by runs of this many vertices, and a run
// wholly beyond one side of the view is not transformed.
constexpr int kRunVertices = 32;

bool WithinRuns(const std::vector<int32_t>& indices, int corners) {
  for (size_t first = 0; first + size_t(corners) <= indices.size(); first += size_t(corners)) {
    for (int k = 1; k < corners; ++k)
      if (indices[first + size_t(k)] / kRunVertices != indices[first] / kRunVertices) return false;
  }
  return true;
}

// Whether a run's vertices can be left out: every primitive lies within one run, none shares a
// vertex with a copy, and nothing reads the vertices of primitives that are not drawn (the sorts
// of the deferred list and the fade by depth read every one).
bool CanDrawByRuns(const MODELPIECE& piece) {
  if (piece.Class() != kQuadsOnly || piece.IsSorted() || piece.duplicatecount != 0 ||
      piece.vertexcount < 4 * kRunVertices)
    return false;
  for (const MODELPART& part : piece.parts) {
    if ((piece.flags | part.flags) & (kDeferred | kDepthFade | kSingleQuad)) return false;
    if (!WithinRuns(part.quads, 4) || !WithinRuns(part.triangles, 3)) return false;
  }
  return true;
}

bool DrawnByRuns(MODELPIECE* piece) {
  if (!std::exchange(piece->runsmade, true) && CanDrawByRuns(*piece)) {
    piece->runboxes.resize(size_t(8 * ((piece->vertexcount + kRunVertices - 1) / kRunVertices)));
    GEOM_boundruns(piece->vertexcount, piece->positions.data(), kRunVertices,
                   piece->runboxes.data());
  }
  return !piece->runboxes.empty();
}

}  // namespace

bool MODEL_ClassifyAndTransform(MODELPIECE* piece, const VECTOR3* positions,
                                BRAXELVERTEX* vertices) {
  piece->classification = Classify(*piece, positions);
  if (piece->classification == geom::kOutside) return false;
  if (Crosses(*piece) && positions == piece->positions.data() && DrawnByRuns(piece)) {
    GEOM_setoutcodes(piece->clipflags.data());
    GEOM_setstride(sizeof(BRAXELVERTEX));
    GEOM_drawruns(piece->vertexcount, positions, vertices, kRunVertices, piece->runboxes.data());
    return true;
  }
  uint32_t flags = geom::kToScreen | (piece->duplicatecount > 0 ? uint32_t{geom::kReplicate} : 0);
  GEOM_setrepcounts(piece->duplicates.data());
  GEOM_setrepdest(vertices + piece->vertexcount);
  if (Crosses(*piece)) {
    flags |= geom::kOutcodes;
    GEOM_setoutcodes(piece->clipflags.data());
    GEOM_setrepoutcodes(piece->clipflags.data() + piece->vertexcount);
  }
  GEOM_setstride(sizeof(BRAXELVERTEX));
  GEOM_draw(flags, piece->vertexcount, positions, vertices);
  GEOM_setrepcounts(nullptr);
  GEOM_setrepdest(nullptr);
  GEOM_setrepoutcodes(nullptr);
  return true;
}

BRAXELVERTEX* MODEL_TransformPiece(const MODELENTRY& entry) {
  MODELPIECE* piece = entry.piece;
  const bool light = piece->flags & kLightPiece;
  if (piece->Class() == kNeverDrawn || piece->flags & kGlowPiece) return nullptr;
  if (!CanAdd() && (light || entry.reflection)) return nullptr;
  const VECTOR3* positions = entry.frame ? entry.frame : piece->positions.data();
  const bool second = !g_bSoftDriver && entry.reflection && !light && piece->vertexsets > 1;
  BRAXELVERTEX* vertices = piece->VertexSet(second ? 1 : 0);

  if (!MODEL_ClassifyAndTransform(piece, positions, vertices)) return nullptr;
  if (!second) FadeForReflection(piece, entry.reflection);
  return vertices;
}

bool MODEL_DrawEntry(const MODELENTRY& entry) {
  CLIP_setmode(clip::kColour);
  MODELPIECE* piece = entry.piece;
  if (!piece) return false;
  if (piece->flags & kHidden) return false;
  if (piece->flags & kGlowPiece) {
    if (GEOM_classifypoints(8, piece->box) == geom::kOutside) return false;
    MODEL_DrawPrebuiltLights(piece->vertexcount, piece->glows.data());
    return true;
  }
  BRAXELVERTEX* vertices = entry.transformed ? entry.transformed : MODEL_TransformPiece(entry);
  if (!vertices) return false;
  const bool sorted = StateSort_IsOn();
  const intptr_t cull = sorted ? RENDER_CachedState(braxel::kCull) : -1;
  {
    LightScale scale(piece, piece->normals.empty());
    for (MODELPART& part : piece->parts)
      MODEL_DrawPart(piece, &part, CullOfPart(entry, part), entry.reflection, vertices,
                     entry.fadenear, entry.fadefar);
    DEFER_Flush();
  }
  RENDER_SetState(braxel::kCull, sorted && cull >= 0 ? cull : intptr_t{braxel::kCullNormal});
  return true;
}

void MODEL_DrawChain(MODELPIECE* chain, bool reflection) {
  RENDER_LoadViewMatrix();
  for (MODELPIECE* piece = chain; piece; piece = piece->next)
    MODEL_DrawEntry({.piece = piece, .reflection = reflection});
}

void MODEL_DrawPart(MODELPIECE* piece, MODELPART* part, CullMode cull, bool reflection,
                    BRAXELVERTEX* vertices, float fadenear, float fadefar) {
  uint32_t flags = piece->flags | part->flags;
  PartBlend blend = flags & kLightPiece ? kPartAdded : MODEL_BlendOfTag(part->tag[0]);
  // The floor adds what it mirrors: its fade darkens the image's colours with height, which a
  // blended part would lay on the floor as dark shapes; added, the clear of its picture adds
  // nothing and the rest a faint light.
  if (reflection) blend = kPartAdded;
  if (blend == kPartAdded && !CanAdd()) return;
  if (vertices != piece->VertexSet(0)) flags |= kLightPiece;
  if (Crosses(*piece)) flags |= kNeedsClip;
  if (flags & kDepthFade && !MODEL_FadeByDepth(piece->VertexTotal(), vertices, fadenear, fadefar))
    return;
  const bool sorted = StateSort_IsOn();
  if ((piece->IsSorted() || flags & kDeferred) && !(sorted && !reflection))
    return Defer(piece, part, flags, cull, reflection, vertices, blend);

  DEFER_Flush();
  PartStates states(flags, blend, cull, PartStates::kSoftwareOnly);
  RENDER_BindTexture(part->texture);
  MODEL_SubmitPart(piece, part, flags, vertices);
}

bool MODEL_FadeByDepth(int count, BRAXELVERTEX* vertices, float near, float far) {
  const float scale = View_DetailScale();
  near *= scale;
  far *= scale;
  bool any = false;
  for (int i = 0; i < count; ++i) {
    const float z = vertices[i].z;
    uint32_t alpha = 255;
    if (z >= far) {
      alpha = 0;
    } else if (z > near) {
      alpha = static_cast<uint32_t>(std::nearbyint((far - z) / (far - near) * 255));
    }
    any |= z < far;
    vertices[i].colour = alpha << 24 | 0xFFFFFF;
  }
  return any;
}

void MODEL_DrawPrebuiltLights(int count, const GLOWRECORD* records) {
  DEFER_Flush();
  if (g_bSoftDriver || !CanAdd() || !DETAILSVARS.crowddetail || !DETAILSVARS.rooflights) return;
  RENDER_BindTexture(nullptr);
  RENDER_SetState(braxel::kCull, braxel::kCullNone);
  RENDER_SetAlphaMode();
  for (int i = 0; i < count; ++i) RENDER_DrawLightGlow(records[i].point);
  RENDER_SetState(braxel::kAdditive, 0);
  RENDER_SetState(braxel::kCull, braxel::kCullNormal);
}

void MODEL_GreyVertexColours(MODELPIECE* piece) {
  for (BRAXELVERTEX& vertex : piece->vertices) {
    const uint32_t c = vertex.colour;
    const uint32_t grey = ((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) / 3;
    vertex.colour = (c & 0xFF000000) | grey << 16 | grey << 8 | grey;
  }
}

void MODEL_FlatFaceColours(MODELPIECE* piece) {
  auto flatten = [piece](std::span<const int32_t> face) {
    uint32_t sums[3] = {};
    for (int32_t index : face)
      for (int channel = 0; channel < 3; ++channel)
        sums[channel] += piece->vertices[index].colour >> (8 * channel) & 0xFF;
    uint32_t colour = 0xFF000000;
    for (int channel = 0; channel < 3; ++channel)
      colour |= sums[channel] / face.size() << (8 * channel);
    for (int32_t index : face) piece->vertices[index].colour = colour;
  };
  for (const MODELPART& part : piece->parts) {
    for (size_t i = 0; i < part.quads.size(); i += 4) flatten({&part.quads[i], 4});
    for (size_t i = 0; i < part.triangles.size(); i += 3) flatten({&part.triangles[i], 3});
  }
}
