#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "game/render/arena/ball.h"
#include "game/render/model/model_draw.h"
#include "game/render/model/part_states.h"
#include "vaun/geom/clip.h"
#include "vaun/geom/geom.h"
#include "vaun/texture/render_state.h"

namespace {

// The basket code keys its opaque parts in front of everything, so that they are drawn last.
constexpr float kBasketOpaqueKey = 10.0f;
constexpr float kBasketBias = 2.0f;

// A primitive of a batch while the batch is sorted.
struct Sorted {
  float key;
  std::array<int32_t, 4> indices;
};

// The lists keep their room from one frame to the next.
struct DeferList {
  std::vector<DEFERENTRY> entries;  // farthest first
  std::vector<DEFERENTRY> merged;   // room for the next merge
  std::vector<DEFERENTRY> fresh;    // the batch being added
  std::vector<Sorted> sorting;
  uint32_t serial = 0;
  bool flushing = false;
  bool basketpass = false;
};
DeferList g_defer;

float MeanDepth(const BRAXELVERTEX* vertices, const int32_t* indices, int size) {
  float sum = 0;
  for (int i = 0; i < size; ++i) sum += vertices[indices[i]].z;
  return sum / size;
}

float Key(const DEFERENTRY& entry, const int32_t* indices, int size) {
  const bool ball = entry.kind == kDeferBall || entry.kind == kDeferRackBall;
  if (ball) return entry.key;
  const float depth = MeanDepth(entry.vertices, indices, size);
  if (!g_defer.basketpass) return depth;
  if (entry.kind == kDeferOpaque || entry.flags & model::kDepthFade) return kBasketOpaqueKey;
  return entry.kind == kDeferAdded ? depth : depth + kBasketBias;
}

// A primitive's three or four indices, copied in place rather than by a call.
void CopyIndices(const int32_t* from, int32_t* to, int size) {
  to[0] = from[0];
  to[1] = from[1];
  to[2] = from[2];
  if (size == 4) to[3] = from[3];
}

// Sorts one batch far to near. Each entry keeps its slot, and the indices move between the slots,
// so the part's own list ends up in drawing order.
void DEFER_Sort(std::span<DEFERENTRY> batch, int size) {
  if (batch.size() < 2) return;
  std::vector<Sorted>& primitives = g_defer.sorting;
  primitives.resize(batch.size());
  for (size_t i = 0; i < batch.size(); ++i) {
    primitives[i].key = batch[i].key;
    CopyIndices(batch[i].slot, primitives[i].indices.data(), size);
  }
  std::stable_sort(primitives.begin(), primitives.end(),
                   [](const Sorted& a, const Sorted& b) { return a.key > b.key; });
  for (size_t i = 0; i < batch.size(); ++i) {
    batch[i].key = primitives[i].key;
    CopyIndices(primitives[i].indices.data(), batch[i].slot, size);
  }
}

// Whether the new entry goes before the old one. Mirrored and upright ones compare by size.
bool Before(const DEFERENTRY& fresh, const DEFERENTRY& old) {
  if (fresh.reflection != old.reflection) return std::fabs(fresh.key) > std::fabs(old.key);
  return fresh.key > old.key;
}

// The entries before the first that the new batch's first goes before keep their places, and only
// the rest is merged anew: the same choices, one by one, as a merge of the whole list.
void Merge(std::span<const DEFERENTRY> fresh) {
  std::vector<DEFERENTRY>& list = g_defer.entries;
  size_t kept = 0;
  while (kept < list.size() && !Before(fresh[0], list[kept])) ++kept;
  std::vector<DEFERENTRY>& rest = g_defer.merged;
  rest.assign(list.begin() + static_cast<ptrdiff_t>(kept), list.end());
  list.resize(kept + rest.size() + fresh.size());
  auto out = list.begin() + static_cast<ptrdiff_t>(kept);
  size_t a = 0, b = 0;
  while (a < rest.size() && b < fresh.size())
    *out++ = Before(fresh[b], rest[a]) ? fresh[b++] : rest[a++];
  out = std::copy(rest.begin() + static_cast<ptrdiff_t>(a), rest.end(), out);
  std::copy(fresh.begin() + static_cast<ptrdiff_t>(b), fresh.end(), out);
}

using ClipList = CLIPLISTFN*;

void DrawRun(const DEFERENTRY& first, int length) {
  const bool opaque_basket = g_defer.basketpass && first.kind == kDeferOpaque;
  if (first.flags & model::kNeedsClip) {
    ClipList clip = first.size == 4 ? (opaque_basket ? CLIP_drawquadlist : CLIP_drawquadbatch)
                                    : (opaque_basket ? CLIP_drawtribatch : CLIP_drawtrianglelist);
    clip(length, first.vertices, first.slot, first.clipflags);
  } else if (first.size == 4) {
    GEOM_drawquadmesh(length, first.vertices, first.slot);
  } else {
    GEOM_drawtrimesh(length, first.vertices, first.slot);
  }
}

PartBlend BlendOf(const DEFERENTRY& entry) {
  if (entry.kind == kDeferAdded || entry.flags & model::kLightPiece) return kPartAdded;
  return MODEL_BlendOfTag(entry.kind) == kPartBlended ? kPartBlended : kPartOpaque;
}

void DrawBatch(const DEFERENTRY& first, int length, DTEX_Texture** bound) {
  const PartBlend blend = BlendOf(first);
  {
    PartStates states(first.flags, blend, first.cull, PartStates::kAnyDriver);
    if (blend == kPartAdded) RENDER_SetZ(0);
    if (first.texture != *bound) RENDER_BindTexture(*bound = first.texture);
    DrawRun(first, length);
  }
  if (g_defer.basketpass) RENDER_SetZ(1);
  if (!g_bSoftDriver) RENDER_SetState(braxel::kPerspective, 0);
}

}  // namespace

void DEFER_Add(const DEFERENTRY& entry, int count, int32_t* indices, int size) {
  if (count <= 0) return;
  std::vector<DEFERENTRY>& fresh = g_defer.fresh;
  fresh.assign(size_t(count), entry);
  const uint32_t serial = g_defer.serial++;
  for (int k = 0; k < count; ++k) {
    DEFERENTRY& added = fresh[k];
    added.slot = indices + k * size;
    added.size = size;
    added.serial = serial;
    added.key = Key(entry, added.slot, size);
    if (entry.reflection) added.key = -added.key;
  }
  if (!(g_defer.basketpass && entry.kind == kDeferOpaque)) DEFER_Sort(fresh, size);
  Merge(fresh);
}

void DEFER_Flush() {
  if (g_defer.flushing || g_defer.entries.empty()) return;
  g_defer.flushing = true;
  CLIP_setmode(clip::kColour);
  if (g_defer.basketpass) RENDER_SetZ(1);
  const int z = RENDER_GetZ();
  // What is drawn from here may add more; it waits for the next flush.
  // The room of the last merge takes the list's place.
  std::vector<DEFERENTRY> list = std::exchange(g_defer.entries, std::move(g_defer.merged));
  g_defer.entries.clear();
  DTEX_Texture* bound = nullptr;
  RENDER_BindTexture(nullptr);
  for (size_t start = 0; start < list.size();) {
    size_t end = start + 1;
    while (end < list.size() && list[end].serial == list[start].serial) ++end;
    const DEFERENTRY& first = list[start];
    if (first.kind == kDeferBall) {
      RENDER_DrawBallItem(first.flags, first.reflection);
      bound = nullptr;
    } else if (first.kind == kDeferRackBall) {
      RENDER_DrawRackBall(first.flags >> 4, first.flags & 15);
      bound = nullptr;
    } else {
      DrawBatch(first, static_cast<int>(end - start), &bound);
    }
    start = end;
  }
  if (z >= 0) RENDER_SetZ(z);
  RENDER_SetState(braxel::kCull, braxel::kCullNormal);
  g_defer.merged = std::move(list);
  g_defer.flushing = false;
}

int DEFER_Count() { return static_cast<int>(g_defer.entries.size()); }

void DEFER_SetBasketPass(bool on) { g_defer.basketpass = on; }
