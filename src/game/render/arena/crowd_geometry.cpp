// The crowd pieces' quads: put in order for drawing, and scattered over the cells of the sheets.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

#include "game/render/arena/arena.h"
#include "game/render/arena/crowd.h"
#include "game/render/effects/crowd_random.h"
#include "game/render/model/model.h"
#include "game/render/scene/arena_models.h"
#include "game/state/details.h"

namespace {

constexpr int kCorners = 4;
constexpr int kMostTurns = 4;
constexpr float kColumns = 8;
constexpr float kRowShare = 0.25f;
constexpr float kEdge = 3.0f / 512;         // keeps a cell's neighbours out of its filtering
constexpr float kLowestTop = 125.0f / 512;  // of a floor cell's bottom edge
// A person's card is seen whole when the eye's line to it is at least this far from its plane (the
// cosine of the angle to its face), and not at all when it is within the first.
constexpr float kEdgeOnFacing = 0.25f;
constexpr float kFullFacing = 0.45f;

bool IsFloorPiece(const MODELPIECE& piece) {
  return std::string_view(
             piece.name + model::kClassChar + 1,
             strnlen(piece.name + model::kClassChar + 1, model::kNameBytes - model::kClassChar - 1))
      .starts_with("floor");
}

bool Tagged(const MODELPART& part, const char* tag) {
  return std::strncmp(part.tag, tag, model::kTagBytes) == 0;
}

BRAXELVERTEX& Corner(MODELPIECE& piece, const MODELPART& part, int at, int k) {
  return piece.vertices[part.quads[at + k]];
}

bool QuadInRange(const MODELPIECE& piece, const MODELPART& part, int at) {
  if (at < 0 || at + kCorners > std::ssize(part.quads)) return false;
  for (int k = 0; k < kCorners; ++k)
    if (part.quads[at + k] < 0 || part.quads[at + k] >= piece.VertexTotal()) return false;
  return true;
}

// Turns a quad's corners until its first two are the top of the picture. A quad that has no two
// neighbouring corners above its middle is left as it is after one full turn.
void OrderCorners(MODELPIECE& piece, MODELPART& part, int at) {
  float mean = 0;
  for (int k = 0; k < kCorners; ++k) mean += Corner(piece, part, at, k).v;
  mean /= kCorners;
  for (int turn = 0; turn < kMostTurns; ++turn) {
    if (!(mean < Corner(piece, part, at, 0).v || mean < Corner(piece, part, at, 1).v)) return;
    std::rotate(part.quads.begin() + at, part.quads.begin() + at + 1,
                part.quads.begin() + at + kCorners);
  }
}

float HeightKey(const MODELPIECE& piece, const MODELPART& part, int at) {
  float key = 0;
  for (int k = 0; k < kCorners; ++k) key += piece.vertices[part.quads[at + k]].y;
  return key;
}

float DepthKey(const MODELPIECE& piece, const MODELPART& part, int at) {
  float key = 0;
  for (int k = 0; k < kCorners; ++k)
    key += std::fabs(std::trunc(piece.vertices[part.quads[at + k]].z));
  return key;
}

// The one quicksort of the crowd, largest key first, on elements first..last; `swap` moves two.
void SortDown(int first, int last, const std::function<float(int)>& key,
              const std::function<void(int, int)>& swap) {
  while (first < last) {
    swap(first, (first + last) / 2);
    const float pivot = key(first);
    int front = first;
    for (int i = first + 1; i <= last; ++i)
      if (key(i) > pivot) swap(++front, i);
    swap(first, front);
    SortDown(first, front - 1, key, swap);
    first = front + 1;
  }
}

void SwapQuads(MODELPART& part, int a, int b) {
  if (a == b) return;
  std::swap_ranges(part.quads.begin() + a * kCorners, part.quads.begin() + (a + 1) * kCorners,
                   part.quads.begin() + b * kCorners);
  CRDANIM_SwapGroupRefs(&part, a * kCorners, b * kCorners);
}

}  // namespace

void CRDANIM_SwapGroupRefs(MODELPART* part, int a, int b) {
  for (MODELSUBENTRY& group : part->subentries)
    for (uint32_t& at : group.second) {
      if (at == static_cast<uint32_t>(a)) {
        at = static_cast<uint32_t>(b);
      } else if (at == static_cast<uint32_t>(b)) {
        at = static_cast<uint32_t>(a);
      }
    }
}

void CRDANIM_SortQuadsByHeight(MODELPART* part, MODELPIECE* piece, int first, int last) {
  SortDown(
      first, last, [&](int q) { return HeightKey(*piece, *part, q * kCorners); },
      [&](int a, int b) { SwapQuads(*part, a, b); });
}

void CRDANIM_SortQuadsByDepth(MODELPART* part, MODELPIECE* piece, int first, int last) {
  SortDown(
      first, last, [&](int q) { return DepthKey(*piece, *part, q * kCorners); },
      [&](int a, int b) { SwapQuads(*part, a, b); });
}

void CRDANIM_SortGroupByHeight(MODELSUBENTRY* group, MODELPART* part, MODELPIECE* piece, int first,
                               int last) {
  SortDown(
      first, last,
      [&](int i) {
        const int at = static_cast<int>(group->second[i]);
        return QuadInRange(*piece, *part, at) ? HeightKey(*piece, *part, at) : 0.0f;
      },
      [&](int a, int b) { std::swap(group->second[a], group->second[b]); });
}

void CRDANIM_PreparePiece(MODELPIECE* piece) {
  ARENA_ExpandPositions(piece);
  if (piece->parts.empty()) return;
  MODELPART& part = piece->parts[0];
  const int quads = part.QuadCount();
  for (int q = 0; q < quads; ++q)
    if (QuadInRange(*piece, part, q * kCorners)) OrderCorners(*piece, part, q * kCorners);
  if (IsFloorPiece(*piece)) {
    CRDANIM_SortQuadsByDepth(&part, piece, 0, quads - 1);
  } else {
    CRDANIM_SortQuadsByHeight(&part, piece, 0, quads - 1);
    for (MODELSUBENTRY& group : part.subentries)
      CRDANIM_SortGroupByHeight(&group, &part, piece, 0, static_cast<int>(group.second.size()) - 1);
  }
  piece->name[model::kSortKindChar] = 'n';
}

namespace {

// What the scatter remembers from quad to quad and piece to piece.
struct History {
  int column = 0, before = 0;
  int row = 0, rowbefore = 0;
  int sign = 15;
};

int DrawColumn() { return static_cast<int>(RAND_Range(8, 15)); }
int DrawRow() { return static_cast<int>(RAND_Range(4, 7)); }

void SetCell(MODELPIECE& piece, const MODELPART& part, int at, int column, int row) {
  BRAXELVERTEX* v[kCorners];
  for (int k = 0; k < kCorners; ++k) v[k] = &Corner(piece, part, at, k);
  const float width = v[1]->u - v[0]->u;
  const float left = static_cast<float>(column) / kColumns;
  v[0]->u = v[3]->u = left;
  v[1]->u = v[2]->u = left + width;
  const float top = static_cast<float>(row) * kRowShare;
  v[0]->v = v[1]->v = top + kEdge;
  v[2]->v = v[3]->v = top + kRowShare - kEdge;
}

// Moves a lone quad along its row a little, so that a row of people is not ruled straight.
void NudgeSeat(MODELPIECE& piece, const MODELPART& part, int at, History& history) {
  for (int k = 0; k < kCorners; ++k) {
    const int vertex = part.quads[at + k];
    if (vertex >= piece.vertexcount || piece.duplicates[vertex] != 0) return;
  }
  const float shift = static_cast<float>(static_cast<int>(RAND_Range(10, 15)) + history.sign - 5);
  const auto position = [&](int k) -> VECTOR3& { return piece.positions[part.quads[at + k]]; };
  VECTOR3 step{};
  if (position(0).x == position(1).x && position(2).x == position(3).x) {
    step.z = shift;
  } else if (position(0).z == position(1).z && position(2).z == position(3).z) {
    step.x = shift;
  }
  for (int k = 0; k < kCorners; ++k) {
    VECTOR3& p = position(k);
    p = p + step;
    BRAXELVERTEX& record = Corner(piece, part, at, k);
    record.x = p.x;
    record.z = p.z;
  }
  history.sign = -history.sign;
}

void ScatterSeats(MODELPIECE& piece, MODELPART& part, History& history, bool animated) {
  for (int at = 0; at + kCorners <= std::ssize(part.quads); at += kCorners) {
    if (!QuadInRange(piece, part, at)) continue;
    int column;
    do column = DrawColumn();
    while (column == history.column);
    history.column = column;
    int row = 0;
    if (animated) {
      do row = DrawRow();
      while (row == history.row);
      history.row = row;
    }
    SetCell(piece, part, at, column, row);
  }
  for (MODELSUBENTRY& group : part.subentries) {
    for (uint32_t entry : group.second) {
      const int at = static_cast<int>(entry);
      if (!QuadInRange(piece, part, at)) continue;
      NudgeSeat(piece, part, at, history);
      const int d = history.column, f = history.before;
      int column;
      do column = DrawColumn();
      while (column == d || column == f || (!animated && (column == d + 1 || column == d - 1)));
      int row = 0;
      if (animated) {
        do row = DrawRow();
        while (row == history.row || row == history.rowbefore);
        history.rowbefore = history.row;
        history.row = row;
      }
      history.before = d;
      history.column = column;
      SetCell(piece, part, at, column, row);
    }
  }
  part.subentries.clear();
}

float FloorV(float v, int row) {
  while (v >= kRowShare) v -= kRowShare;
  if (row != 0) v += static_cast<float>(row) * kRowShare;
  if (v >= 0 && v < kEdge) v = kEdge;
  if (v > kLowestTop && v <= kRowShare) v = kLowestTop;
  return v;
}

void ScatterFloor(MODELPIECE& piece, MODELPART& part, History& history, bool animated) {
  for (MODELSUBENTRY& group : part.subentries) {
    int column;
    do column = DrawColumn();
    while (column == history.column);
    const int row = animated ? DrawRow() : 0;
    const float shift =
        static_cast<float>((static_cast<int>(RAND_Range(10, 15)) + history.sign - 5) * 2);
    history.sign = -history.sign;
    for (uint32_t entry : group.second) {
      const int at = static_cast<int>(entry);
      if (!QuadInRange(piece, part, at)) continue;
      for (int k = 0; k < kCorners; ++k) {
        const int vertex = part.quads[at + k];
        if (vertex < piece.vertexcount) piece.positions[vertex].x += shift;
      }
      BRAXELVERTEX* v[kCorners];
      for (int k = 0; k < kCorners; ++k) v[k] = &Corner(piece, part, at, k);
      const float width = std::fabs(v[1]->u - v[0]->u);
      const float left = static_cast<float>(column) / kColumns;
      v[0]->u = v[3]->u = left;
      v[1]->u = v[2]->u = left + width;
      for (BRAXELVERTEX* corner : v) corner->v = FloorV(corner->v, row);
    }
    history.column = column;
  }
}

}  // namespace

void CRDANIM_FadeEdgeOn(const VECTOR3& eye) {
  for (MODELPIECE* piece = g_arena.stands; piece; piece = piece->next) {
    if (piece->Class() != '3') continue;
    // Each copy of a corner stands where its primary does.
    std::vector<int32_t> primaries(size_t(piece->VertexTotal()));
    for (int i = 0, copy = piece->vertexcount; i < piece->vertexcount; ++i) {
      primaries[size_t(i)] = i;
      const int32_t copies = i < std::ssize(piece->duplicates) ? piece->duplicates[size_t(i)] : 0;
      for (int32_t k = 0; k < copies && copy < piece->VertexTotal(); ++k)
        primaries[size_t(copy++)] = i;
    }
    for (MODELPART& part : piece->parts)
      for (int at = 0; QuadInRange(*piece, part, at); at += kCorners) {
        const auto corner = [&](int k) {
          return piece->positions[size_t(primaries[size_t(part.quads[at + k])])];
        };
        const VECTOR3 a = corner(0), b = corner(1), d = corner(3);
        const VECTOR3 across = b - a, down = d - a;
        const VECTOR3 normal = {across.y * down.z - across.z * down.y,
                                across.z * down.x - across.x * down.z,
                                across.x * down.y - across.y * down.x};
        const VECTOR3 ray = (a + corner(2)) * 0.5f - eye;
        const float lengths =
            std::sqrt((normal.x * normal.x + normal.y * normal.y + normal.z * normal.z) *
                      (ray.x * ray.x + ray.y * ray.y + ray.z * ray.z));
        if (lengths <= 0) continue;
        const float facing =
            std::fabs(normal.x * ray.x + normal.y * ray.y + normal.z * ray.z) / lengths;
        const float share =
            std::clamp((facing - kEdgeOnFacing) / (kFullFacing - kEdgeOnFacing), 0.0f, 1.0f);
        const uint32_t alpha = static_cast<uint32_t>(std::lround(share * 255)) << 24;
        for (int k = 0; k < kCorners; ++k) {
          uint32_t& colour = Corner(*piece, part, at, k).colour;
          colour = (colour & 0xFFFFFF) | alpha;
        }
      }
  }
}

void CRDANIM_ScatterCells() {
  const bool animated = DETAILSVARS.crowdanim == 1;
  History history;
  for (MODELPIECE* piece = g_arena.stands; piece; piece = piece->next) {
    if (piece->Class() != '3') continue;
    const bool floor_piece = IsFloorPiece(*piece);
    for (MODELPART& part : piece->parts) {
      if (Tagged(part, "tset") && !floor_piece) {
        ScatterSeats(*piece, part, history, animated);
      } else if (Tagged(part, "tfld") || floor_piece) {
        ScatterFloor(*piece, part, history, animated);
      }
    }
  }
}
