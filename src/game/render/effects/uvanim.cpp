#include "game/render/effects/uvanim.h"

#include <cstring>
#include <vector>

#include "game/render/effects/crowd_random.h"
#include "game/render/model/model.h"
#include "game/state/details.h"
#include "game/state/game_setup.h"
#include "vaun/core/diagnostics/error.h"

namespace {

constexpr int kCornersAQuad = 4;

struct Unit {
  int frame;
  int direction;
  float accumulator;
  std::vector<int> quads;  // offsets into the first part's quad list
  int written = -1;        // the frame whose coordinates the quads hold, -1 for none yet
};

struct TexturePoint {
  float u, v;
};

struct Animated {
  MODELPIECE* piece;
  float stepu, stepv;
  int frames;
  float speed;
  std::vector<Unit> units;
  std::vector<TexturePoint> backup;  // every vertex of the first set, when kept
};

struct UvState {
  UVANIMPARAMS params{};
  bool filtered = false;
  UVANIMFILTER filter{};
  std::string name, firstpart;
  std::vector<Animated> models;
};
UvState g_uv;

bool Running() { return DETAILSVARS.crowddetail == 2 && !GAMESETUP.courtflag; }

bool Passes(const MODELPIECE& piece) {
  if (!g_uv.filtered) return true;
  const UVANIMFILTER& filter = g_uv.filter;
  if (filter.kind && piece.Class() != filter.kind) return false;
  if ((piece.flags & filter.pieceflags) != filter.pieceflags) return false;
  if (!g_uv.name.empty()) {
    const int offset = filter.offset;
    if (offset < 0 || offset >= model::kNameBytes) return false;
    const size_t room = static_cast<size_t>(model::kNameBytes - offset);
    if (g_uv.name.size() > room ||
        std::strncmp(piece.name + offset, g_uv.name.c_str(), g_uv.name.size()) != 0)
      return false;
  }
  if (piece.parts.empty()) return filter.partflags == 0 && g_uv.firstpart.empty();
  const MODELPART& first = piece.parts[0];
  if ((first.flags & filter.partflags) != filter.partflags) return false;
  return g_uv.firstpart.empty() ||
         std::strncmp(first.tag, g_uv.firstpart.c_str(), model::kTagBytes) == 0;
}

int Random(int below) { return below > 0 ? static_cast<int>(RAND_Mixed() % below) : 0; }

Unit NewUnit() {
  const UVANIMPARAMS& params = g_uv.params;
  Unit unit;
  unit.frame = Random(params.frames);
  unit.direction = params.randomdirection && (RAND_Mixed() & 1) ? -1 : 1;
  unit.accumulator = static_cast<float>(Random(params.startdelay)) * 0.1f;
  return unit;
}

void Register(MODELPIECE* piece) {
  if (piece->parts.empty()) return;
  ASSERT(std::ssize(g_uv.models) < MAX_UVANIM_MODELS);
  // A full table takes no more: the pieces beyond it stay still.
  if (std::ssize(g_uv.models) >= MAX_UVANIM_MODELS) return;
  const MODELPART& part = piece->parts[0];
  Animated& animated = g_uv.models.emplace_back();
  animated.piece = piece;
  animated.stepu = g_uv.params.stepu;
  animated.stepv = g_uv.params.stepv;
  animated.frames = g_uv.params.frames;
  animated.speed = static_cast<float>(g_uv.params.speed) * 0.1f - 0.2f;
  const int quads = part.QuadCount();
  const bool grouped = !part.subentries.empty();
  if (grouped) {
    for (const MODELSUBENTRY& group : part.subentries) {
      Unit& unit = animated.units.emplace_back(NewUnit());
      for (uint32_t at : group.second)
        if (at % kCornersAQuad == 0 && at / kCornersAQuad < static_cast<uint32_t>(quads))
          unit.quads.push_back(static_cast<int>(at));
    }
  } else {
    for (int quad = 0; quad < quads; ++quad)
      animated.units.emplace_back(NewUnit()).quads.push_back(quad * kCornersAQuad);
  }
  if (g_uv.params.backup || grouped) {
    for (int i = 0; i < piece->VertexTotal(); ++i)
      animated.backup.push_back({piece->vertices[i].u, piece->vertices[i].v});
  }
}

void SetPoint(MODELPIECE* piece, int vertex, float u, float v) {
  if (vertex < 0 || vertex >= piece->VertexTotal()) return;
  for (int set = 0; set < piece->vertexsets; ++set) {
    BRAXELVERTEX& out = piece->VertexSet(set)[vertex];
    out.u = u;
    out.v = v;
  }
}

void ApplyQuad(Animated& animated, const int* corners, int frame) {
  const float u = animated.stepu * static_cast<float>(frame);
  const float v = animated.stepv * static_cast<float>(frame);
  for (int k = 0; k < kCornersAQuad; ++k) {
    const int vertex = corners[k];
    if (!animated.backup.empty()) {
      if (vertex < 0 || vertex >= std::ssize(animated.backup)) continue;
      SetPoint(animated.piece, vertex, animated.backup[vertex].u + u,
               animated.backup[vertex].v + v);
    } else {
      const bool second_edge = k >= 2;
      SetPoint(animated.piece, vertex, u + (second_edge ? animated.stepu : 0),
               v + (second_edge ? animated.stepv : 0));
    }
  }
}

}  // namespace

void UVANIM_SetParams(const UVANIMPARAMS& params) { g_uv.params = params; }

void UVANIM_SetFilter(const UVANIMFILTER* filter) {
  g_uv.filtered = filter != nullptr;
  g_uv.filter = filter ? *filter : UVANIMFILTER{};
  g_uv.name = filter && filter->name ? std::string(filter->name).substr(0, model::kNameBytes) : "";
  g_uv.firstpart =
      filter && filter->firstpart ? std::string(filter->firstpart).substr(0, model::kTagBytes) : "";
}

void UVANIM_RegisterChain(MODELPIECE* chain) {
  if (GAMESETUP.courtflag) return;
  for (MODELPIECE* piece = chain; piece; piece = piece->next)
    if (Passes(*piece)) Register(piece);
}

// The frames run forwards to the last and back to the first.
void UVANIM_Update() {
  if (!Running()) return;
  for (Animated& animated : g_uv.models) {
    const float threshold = static_cast<float>(static_cast<int>(animated.speed * 7 + 7));
    const int last = animated.frames - 1;
    for (Unit& unit : animated.units) {
      unit.accumulator += 1;
      while (unit.accumulator > threshold && threshold > 0) {
        unit.frame += unit.direction;
        unit.accumulator -= threshold;
        if (last < 1) {
          unit.frame = 0;
        } else if (unit.frame > last) {
          unit.frame = last - 1;
          unit.direction = -1;
        } else if (unit.frame < 0) {
          unit.frame = 1;
          unit.direction = 1;
        }
      }
    }
  }
}

// Nothing else writes these coordinates: a unit whose frame has not moved since it was last
// written keeps them as they are.
void UVANIM_Apply() {
  if (!Running()) return;
  for (Animated& animated : g_uv.models) {
    const std::vector<int32_t>& quads = animated.piece->parts[0].quads;
    for (Unit& unit : animated.units) {
      if (unit.frame == unit.written) continue;
      unit.written = unit.frame;
      for (int at : unit.quads)
        if (at + kCornersAQuad <= std::ssize(quads)) ApplyQuad(animated, &quads[at], unit.frame);
    }
  }
}

void UVANIM_Free() {
  g_uv.models.clear();
  g_uv.filtered = false;
}

int UVANIM_Count() { return static_cast<int>(g_uv.models.size()); }

int UVANIM_Frame(int model, int unit) {
  if (model < 0 || model >= UVANIM_Count()) return -1;
  const std::vector<Unit>& units = g_uv.models[model].units;
  return unit >= 0 && unit < std::ssize(units) ? units[unit].frame : -1;
}
