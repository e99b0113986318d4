#include "game/render/model/part_states.h"

#include <algorithm>
#include <vector>

#include "game/render/lights.h"

#include "game/render/scene/state_sort.h"
#include "game/state/details.h"
#include "game/state/switches.h"
#include "vaun/geom/clip.h"
#include "vaun/texture/render_state.h"

using namespace braxel;
using namespace model;

namespace {

// The vertex colours of the piece that a light scale brightens.
std::vector<uint32_t> g_lightBackup;

// The depth bias that keeps a fading part in front of what lies under it, in the state sort.
constexpr int kFadeDepthBias = -16;

// That card takes edge antialiasing as it is given, and is never told to stop.
bool CardKeepsAntialias() { return g_switches.cardkind == kCardRiva128; }

}  // namespace

PartBlend MODEL_BlendOfTag(char letter) {
  switch (letter) {
    case 'l': return kPartAdded;
    case 'a':
    case 't': return kPartBlended;
    default: return kPartOpaque;
  }
}

int MODEL_CullState(CullMode cull) {
  if (cull < 0) return kCullReversed;
  return cull == 0 ? kCullNone : kCullNormal;
}

PartStates::PartStates(uint32_t flags, PartBlend blend, CullMode cull, Scope scope)
    : flags_(flags),
      perspective_(flags & kSoftPerspective && (scope == kAnyDriver || g_bSoftDriver)),
      sorted_(StateSort_IsOn()) {
  if (sorted_) added_ = RENDER_CachedState(kAdditive);
  RENDER_SetState(kCull, MODEL_CullState(cull));
  if (blend == kPartAdded) {
    RENDER_SetAlphaMode();
  } else {
    RENDER_SetState(kAdditive, 0);
    RENDER_SetState(kBlend, blend == kPartBlended ? kBlendAlpha : kBlendOpaque);
  }
  if (flags & kAntialias && DETAILSVARS.antialias && !CardKeepsAntialias())
    RENDER_SetState(kEdgeAntialias, 1);
  if (flags & kDepthFade) {
    RENDER_SetState(kPerspective, 1);
    RENDER_SetState(kBlend, kBlendAlpha);
    if (sorted_) {
      RENDER_SetState(kDepthBias, kFadeDepthBias);
    } else {
      z_ = RENDER_GetZ();
      RENDER_SetZ(0);
    }
  }
  if (flags & kPerspective) RENDER_SetState(kPerspective, 1);
  if (perspective_) {
    CLIP_setflags(clip::kDepthFromRhw);
    RENDER_SetState(kSoftPerspective, 1);
  }
  if (g_bSoftDriver && flags & kSoftShade) RENDER_SetState(kShade, 1);
}

PartStates::~PartStates() {
  if (g_bSoftDriver) RENDER_SetState(kShade, 0);
  if (perspective_) {
    CLIP_setflags(clip::kDepthFromRhw | clip::kAffine);
    RENDER_SetState(kSoftPerspective, 0);
  }
  if (flags_ & (kDepthFade | kPerspectiveHint)) RENDER_SetState(kPerspective, 0);
  if (flags_ & kDepthFade) {
    if (sorted_) RENDER_SetState(kDepthBias, 0);
    if (z_ >= 0) RENDER_SetZ(z_);
  }
  if (sorted_ && added_ == 1) {
    RENDER_SetAlphaMode();
  } else {
    RENDER_SetState(kAdditive, sorted_ && added_ >= 0 ? added_ : 0);
  }
  if (!CardKeepsAntialias()) RENDER_SetState(kEdgeAntialias, 0);
}

LightScale::LightScale(MODELPIECE* piece, bool applies) {
  if (!applies || KovLightScale == 1.0f || !piece->normals.empty() || g_bSoftDriver) return;
  piece_ = piece;
  const size_t count = piece->vertices.size();
  if (g_lightBackup.size() < count) g_lightBackup.resize(count);
  for (size_t i = 0; i < count; ++i) {
    uint32_t& colour = piece->vertices[i].colour;
    g_lightBackup[i] = colour;
    uint32_t scaled = colour & 0xFF000000;
    for (int shift : {0, 8, 16}) {
      const float channel = static_cast<float>(colour >> shift & 0xFF) * KovLightScale;
      scaled |= static_cast<uint32_t>(std::min(255.0f, channel)) << shift;
    }
    colour = scaled;
  }
}

LightScale::~LightScale() {
  if (!piece_) return;
  for (size_t i = 0; i < piece_->vertices.size(); ++i)
    piece_->vertices[i].colour = g_lightBackup[i];
}

void MODEL_FreeLightBackup() { g_lightBackup = {}; }
