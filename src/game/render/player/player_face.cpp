#include "game/render/player/player_face.h"

#include <algorithm>
#include <cmath>

#include "game/state/actor.h"
#include "game/state/replay.h"
#include "vaun/core/diagnostics/error.h"

using namespace plrmodel;
using namespace plrface;

namespace {

constexpr char kNoEyelid[] = "UpperEyelid was not properly inserted\n";
constexpr float kLidDrop = 2.1f;

bool IsEyelidPoint(int i) {
  return i == kUpperEyelid[0] || i == kUpperEyelid[1] || i == kEyelidReference[0] ||
         i == kEyelidReference[1];
}

// The keys of a list, dense by point, and whether each is present.
struct Dense {
  FACEKEY keys[kPoints];
  bool present[kPoints] = {};
};

Dense Spread(std::span<const FACEKEY> list) {
  Dense dense{};
  int previous = -1;
  for (const FACEKEY& key : list) {
    if (key.index <= previous || key.index >= kPoints) break;  // the end, or a broken list
    dense.keys[key.index] = key;
    dense.present[key.index] = true;
    previous = key.index;
  }
  return dense;
}

const FACEKEY* Find(const std::vector<FACEKEY>& keys, int index) {
  int previous = -1;
  for (const FACEKEY& key : keys) {
    if (key.index <= previous) break;
    if (key.index == index) return &key;
    previous = key.index;
  }
  return nullptr;
}

// A layer's keys: its frame alone, or blended with the next frame by its weight.
std::vector<FACEKEY> LayerKeys(const FACELAYER& layer, bool eyelids) {
  if (!g_faceClipTable.frame || !g_faceClipTable.framecount) return {{kEndOfKeys, {}}};
  const int frames = g_faceClipTable.framecount(layer.clip);
  if (frames <= 0) return PLRFACE_FrameKeys({}, eyelids);
  // A frame past the clip's end is held at its last.
  const int frame = std::clamp<int>(layer.frame, 0, frames - 1);
  const std::vector<FACEKEY> here =
      PLRFACE_FrameKeys(g_faceClipTable.frame(layer.clip, frame), eyelids);
  if (layer.weight == 0 || frame + 1 >= frames) return here;
  const std::vector<FACEKEY> after =
      PLRFACE_FrameKeys(g_faceClipTable.frame(layer.clip, frame + 1), eyelids);
  return PLRFACE_BlendKeys(here, after, layer.weight, eyelids);
}

}  // namespace

void PLRFACE_CopyHead(const HEADMODEL& head, PLAYERMODEL* model, const std::vector<int32_t>* neck) {
  for (int era = 0; era < kEras; ++era) {
    PLAYERPART& part = model->parts[era][kHeadPart];
    std::copy_n(head.positions.begin(), std::min(head.positions.size(), part.rigidpositions.size()),
                part.rigidpositions.begin());
    if (!neck) continue;
    std::copy_n(head.weighted.begin(),
                std::min(head.weighted.size(), part.weightedpositions.size()),
                part.weightedpositions.begin());
    PLAYERPART& seam = model->parts[era][kNeckPart];
    for (size_t j = 0; j < neck->size() && j < seam.weightedpositions.size(); ++j) {
      const int32_t link = (*neck)[j];
      if (link >= 0 && size_t(link) < head.joints.size())
        seam.weightedpositions[j] = head.joints[size_t(link)];
    }
  }
}

std::vector<FACEKEY> PLRFACE_FrameKeys(FaceFrame frame, bool eyelids) {
  std::vector<FACEKEY> keys;
  Dense dense{};
  for (const FACEPOINTENTRY& entry : frame) {
    if (entry.point >= kPoints) continue;
    dense.present[entry.point] = true;
    dense.keys[entry.point] = {
        entry.point,
        {entry.d[0] * kUnitsAByte, entry.d[1] * kUnitsAByte, entry.d[2] * kUnitsAByte}};
  }
  for (int i = 0; i < kPoints; ++i) {
    if (dense.present[i]) {
      keys.push_back(dense.keys[i]);
    } else if (eyelids && IsEyelidPoint(i)) {
      keys.push_back({i, {0, 0, 0}});
    }
  }
  keys.push_back({kEndOfKeys, {}});
  return keys;
}

std::vector<FACEKEY> PLRFACE_BlendKeys(std::span<const FACEKEY> a, std::span<const FACEKEY> b,
                                       int weight, bool eyelids) {
  const Dense first = Spread(a), second = Spread(b);
  const float t = static_cast<float>(weight) / 256;
  std::vector<FACEKEY> keys;
  for (int i = 0; i < kPoints; ++i) {
    FACEKEY key{i, {}};
    if (first.present[i] && second.present[i]) {
      for (int c = 0; c < 3; ++c)
        key.d[c] = first.keys[i].d[c] + (second.keys[i].d[c] - first.keys[i].d[c]) * t;
    } else if (first.present[i]) {
      for (int c = 0; c < 3; ++c) key.d[c] = first.keys[i].d[c] * (1 - t);
    } else if (second.present[i]) {
      for (int c = 0; c < 3; ++c) key.d[c] = second.keys[i].d[c] * t;
    } else if (!(eyelids && IsEyelidPoint(i))) {
      continue;
    }
    keys.push_back(key);
  }
  keys.push_back({kEndOfKeys, {}});
  return keys;
}

bool PLRFACE_Blink(std::vector<FACEKEY>* keys, int blink) {
  const float f = 1 - std::fabs(128.f - static_cast<float>(blink)) / 128;
  for (int eye = 0; eye < 2; ++eye) {
    FACEKEY* lid = const_cast<FACEKEY*>(Find(*keys, kUpperEyelid[eye]));
    if (!lid) return false;
    const FACEKEY* reference = Find(*keys, kEyelidReference[eye]);
    const float to[3] = {(reference ? reference->d[0] : 0) - kLidDrop,
                         reference ? reference->d[1] : 0, reference ? reference->d[2] : 0};
    for (int c = 0; c < 3; ++c) lid->d[c] += (to[c] - lid->d[c]) * f;
  }
  return true;
}

void PLRFACE_Build(const HEADMODEL& head, PLAYERMODEL* model, const ACTOR& actor,
                   const std::vector<int32_t>* neck) {
  PLRFACE_CopyHead(head, model, neck);
  const bool eyelids = actor.blink != 0;
  std::vector<FACEKEY> keys = LayerKeys(actor.face[0], eyelids);
  if (actor.face[1].clip >= 0 && actor.facemix != 0) {
    const std::vector<FACEKEY> second = LayerKeys(actor.face[1], eyelids);
    keys = PLRFACE_BlendKeys(keys, second, actor.facemix, eyelids);
  }
  const bool replaying = REPLAYDATA.transport != 0;
  if (actor.blink != 0 && (!replaying || REPLAYDATA.expression) &&
      !PLRFACE_Blink(&keys, actor.blink)) {
    ERROR_report("%s", kNoEyelid);
    return;
  }
  size_t next = 0;
  for (size_t i = 0; i < model->facepoints.size() && next < keys.size(); ++i) {
    if (keys[next].index != static_cast<int32_t>(i)) continue;
    const FACEPOINT& point = model->facepoints[i];
    const FACEKEY& key = keys[next++];
    for (int era = 0; era < kEras; ++era) {
      std::vector<VECTOR3>& positions = model->parts[era][kHeadPart].rigidpositions;
      for (int v = 0; v < point.weighted + point.rigid; ++v) {
        const float share = v < point.weighted ? point.weights[size_t(v)] / 100 : 1;
        VECTOR3& at = positions[size_t(point.vertices[size_t(v)])];
        at = at + VECTOR3{key.d[0], key.d[1], key.d[2]} * share;
      }
    }
  }
}
