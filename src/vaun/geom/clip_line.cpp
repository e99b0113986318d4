// Cuts lines against the near plane and the sides. Only the position of an end moves.
#include <initializer_list>

#include "vaun/geom/clip.h"
#include "vaun/geom/geom.h"
#include "vaun/geom/outcode.h"

using namespace clip;

namespace {

struct End {
  BRAXELVERTEX vertex;
  uint8_t code;
};

// For an end that has been moved, lying on an edge counts as beyond it.
uint8_t Touching(float value, float low, float high, uint8_t below, uint8_t above) {
  if (value <= low) return below;
  return value >= high ? above : 0;
}

uint8_t RowCode(float y) {
  return Touching(y, g_clipVolume.top, g_clipVolume.bottom, kTop, kBottom);
}

uint8_t ColumnCode(float x) {
  return Touching(x, g_clipVolume.left, g_clipVolume.right, kLeft, kRight);
}

// Slides an end along the line until one of its fields has the given value.
void SlideTo(float BRAXELVERTEX::*field, float limit, BRAXELVERTEX& end,
             const BRAXELVERTEX& other) {
  const float span = end.*field - other.*field;
  const float t = span == 0 ? 0 : (end.*field - limit) / span;
  end.x += (other.x - end.x) * t;
  end.y += (other.y - end.y) * t;
  end.*field = limit;
}

void CutAtNearPlane(End& end, const End& other) {
  if (!(end.code & kNear)) return;
  SlideTo(&BRAXELVERTEX::rhw, g_clipVolume.near_rhw, end.vertex, other.vertex);
  end.vertex.z = 0;
  end.code = RowCode(end.vertex.y) | ColumnCode(end.vertex.x);
}

void CutAtSides(End& end, const End& other) {
  if (!(end.code & (kLeft | kRight))) return;
  const float edge = end.code & kLeft ? g_clipVolume.left : g_clipVolume.right;
  SlideTo(&BRAXELVERTEX::x, edge, end.vertex, other.vertex);
  end.code = (end.code & kFar) | RowCode(end.vertex.y);
}

void CutAtTopAndBottom(End& end, const End& other) {
  if (!(end.code & (kTop | kBottom))) return;
  const float edge = end.code & kTop ? g_clipVolume.top : g_clipVolume.bottom;
  SlideTo(&BRAXELVERTEX::y, edge, end.vertex, other.vertex);
}

}  // namespace

void CLIP_drawline(const BRAXELVERTEX* a, const BRAXELVERTEX* b, uint8_t codea, uint8_t codeb) {
  if (codea & codeb) return;
  if (!(codea | codeb)) return GEOM_drawline(a, b);

  End first = {{a->x, a->y, a->z, a->rhw, a->colour, a->specular}, codea};
  End second = {{b->x, b->y, b->z, b->rhw, b->colour, b->specular}, codeb};
  for (auto cut : {CutAtNearPlane, CutAtSides, CutAtTopAndBottom}) {
    cut(first, second);
    if (first.code & second.code) return;
    cut(second, first);
    if (first.code & second.code) return;
  }
  GEOM_drawline(&first.vertex, &second.vertex);
}

void CLIP_drawlinelist(int count, const BRAXELVERTEX* vertices, const int* indices,
                       const uint8_t* codes) {
  for (int i = 0; i < count; ++i) {
    const int a = indices[2 * i];
    const int b = indices[2 * i + 1];
    CLIP_drawline(&vertices[a], &vertices[b], codes[a], codes[b]);
  }
}
