// Sorts triangles and quads by their outcodes into those to drop, to draw and to cut.
#include "vaun/geom/clip.h"

#include <array>
#include <cstddef>

#include "vaun/geom/clip_settings.h"
#include "vaun/geom/geom.h"

namespace {

template <int kCorners>
struct Primitive {
  std::array<const BRAXELVERTEX*, kCorners> vertices;
  std::array<uint8_t, kCorners> codes;
  std::array<int, kCorners> indices;  // when it comes from a mesh

  bool outside() const {
    uint8_t all = 0xFF;
    for (uint8_t code : codes) all &= code;
    return all != 0;
  }

  uint8_t cutting_planes() const {
    uint8_t any = 0;
    for (uint8_t code : codes) any |= code;
    return any & g_clipSettings.mask;
  }

  Primitive<3> Corners(int a, int b, int c) const {
    return {{vertices[a], vertices[b], vertices[c]},
            {codes[a], codes[b], codes[c]},
            {indices[a], indices[b], indices[c]}};
  }
};
using Triangle = Primitive<3>;
using Quad = Primitive<4>;

struct Mesh {
  const BRAXELVERTEX* vertices;
  const int* indices;
  const uint8_t* codes;
  size_t stride = g_clipSettings.second_uv ? sizeof(BRAXELVERTEX2) : sizeof(BRAXELVERTEX);

  template <int kCorners>
  Primitive<kCorners> At(int first_index) const {
    Primitive<kCorners> primitive;
#pragma GCC unroll 4
    for (int corner = 0; corner < kCorners; ++corner) {
      const int index = indices[first_index + corner];
      const std::byte* vertex = reinterpret_cast<const std::byte*>(vertices) + index * stride;
      primitive.vertices[corner] = reinterpret_cast<const BRAXELVERTEX*>(vertex);
      primitive.codes[corner] = codes[index];
      primitive.indices[corner] = index;
    }
    return primitive;
  }

  // Visits the primitives that are not wholly beyond one plane. The codes alone tell, and most
  // primitives of a large model lie off the screen, so those are left before the rest is read.
  template <int kCorners>
  void ForEach(int count, auto visit) const {
    for (int i = 0; i < count; ++i) {
      const int* const corners = indices + i * kCorners;
      uint8_t all = 0xFF;
#pragma GCC unroll 4
      for (int corner = 0; corner < kCorners; ++corner) all &= codes[corners[corner]];
      if (!all) visit(At<kCorners>(i * kCorners));
    }
  }
};

void ForEachHalf(const Quad& quad, auto visit) {
  for (const Triangle& half : {quad.Corners(0, 1, 2), quad.Corners(0, 2, 3)}) {
    if (!half.outside()) visit(half);
  }
}

void DrawTriangle(const Triangle& triangle) {
  const auto [a, b, c] = triangle.vertices;
  if (const uint8_t planes = triangle.cutting_planes()) {
    CLIP_polygon(triangle.vertices.data(), triangle.codes.data(), planes, 3);
  } else {
    GEOM_drawtri(a, b, c);
  }
}

void DrawWholeOrHalves(const Quad& quad, auto draw_half) {
  const auto [a, b, c, d] = quad.vertices;
  if (quad.cutting_planes()) {
    ForEachHalf(quad, draw_half);
  } else {
    GEOM_drawquad(a, b, c, d);
  }
}

void DrawQuad(const Quad& quad) { DrawWholeOrHalves(quad, DrawTriangle); }

// Gathers the triangles that need no cutting into meshes.
class Batch {
 public:
  // A triangle that is cut is drawn at once, ahead of at most `overtake` that are waiting.
  Batch(const BRAXELVERTEX* vertices, int overtake) : vertices_(vertices), overtake_(overtake) {}

  void Add(const Triangle& triangle) {
    if (triangle.cutting_planes()) {
      if (waiting_ > overtake_) Flush();
      DrawTriangle(triangle);
      return;
    }
    for (int corner = 0; corner < 3; ++corner) {
      indices_[3 * waiting_ + corner] = triangle.indices[corner];
    }
    if (++waiting_ == kCapacity) Flush();
  }

  void Flush() {
    if (waiting_ > 0) GEOM_drawtrimesh(waiting_, vertices_, indices_.data());
    waiting_ = 0;
  }

 private:
  static constexpr int kCapacity = 666;

  const BRAXELVERTEX* const vertices_;
  const int overtake_;
  int waiting_ = 0;
  std::array<int, 3 * kCapacity> indices_;
};

constexpr int kTriangleBatchOvertake = 200;
constexpr int kQuadBatchOvertake = 4;

}  // namespace

void GEOM_setvertexformat(int format) {
  if (format == 0 || format == 1) g_clipSettings.second_uv = format == 1;
}

int CLIP_setmode(int mode) {
  g_clipSettings.mode = mode;
  g_clipSettings.mask = mode == clip::kNearOnly ? clip::kNear : 0xFF;
  return g_clipSettings.mask;
}

void CLIP_setflags(uint32_t flags) { g_clipSettings.flags = flags; }

void CLIP_drawtriangleverts(const BRAXELVERTEX* a, const BRAXELVERTEX* b, const BRAXELVERTEX* c) {
  const Triangle triangle = {{a, b, c}, {CLIP_outcode(a), CLIP_outcode(b), CLIP_outcode(c)}};
  if (!triangle.outside()) DrawTriangle(triangle);
}

void CLIP_drawtrianglecodes(const BRAXELVERTEX* a, const BRAXELVERTEX* b, const BRAXELVERTEX* c,
                            uint8_t codea, uint8_t codeb, uint8_t codec) {
  DrawTriangle({{a, b, c}, {codea, codeb, codec}});
}

void CLIP_drawquadptrs(const BRAXELVERTEX* a, const BRAXELVERTEX* b, const BRAXELVERTEX* c,
                       const BRAXELVERTEX* d) {
  const Quad quad = {{a, b, c, d},
                     {CLIP_outcode(a), CLIP_outcode(b), CLIP_outcode(c), CLIP_outcode(d)}};
  if (!quad.outside()) DrawQuad(quad);
}

void CLIP_drawquad(const BRAXELVERTEX* a, const BRAXELVERTEX* b, const BRAXELVERTEX* c,
                   const BRAXELVERTEX* d, uint8_t codea, uint8_t codeb, uint8_t codec,
                   uint8_t coded) {
  DrawQuad({{a, b, c, d}, {codea, codeb, codec, coded}});
}

void CLIP_drawtrianglelist(int count, const BRAXELVERTEX* vertices, const int* indices,
                           const uint8_t* codes) {
  Mesh{vertices, indices, codes}.ForEach<3>(count, DrawTriangle);
}

void CLIP_drawquadlist(int count, const BRAXELVERTEX* vertices, const int* indices,
                       const uint8_t* codes) {
  Mesh{vertices, indices, codes}.ForEach<4>(count, DrawQuad);
}

void CLIP_drawtrianglestrip(int count, const BRAXELVERTEX* vertices, const int* indices,
                            const uint8_t* codes) {
  const Mesh mesh = {vertices, indices, codes};
  for (int i = 0; i < count; ++i) {
    const Triangle triangle = mesh.At<3>(i);
    DrawTriangle(i % 2 == 0 ? triangle : triangle.Corners(2, 1, 0));
  }
}

void CLIP_drawtribatch(int count, const BRAXELVERTEX* vertices, const int* indices,
                       const uint8_t* codes) {
  Batch batch(vertices, kTriangleBatchOvertake);
  Mesh{vertices, indices, codes}.ForEach<3>(count, [&](const Triangle& next) { batch.Add(next); });
  batch.Flush();
}

void CLIP_drawquadbatch(int count, const BRAXELVERTEX* vertices, const int* indices,
                        const uint8_t* codes) {
  Batch batch(vertices, kQuadBatchOvertake);
  Mesh{vertices, indices, codes}.ForEach<4>(count, [&](const Quad& quad) {
    DrawWholeOrHalves(quad, [&](const Triangle& half) { batch.Add(half); });
  });
  batch.Flush();
}

int CLIP_testquadlist(int count, const BRAXELVERTEX* vertices, const int* indices,
                      const uint8_t* codes) {
  int visibility = geom::kOutside;
  const auto test = [&](const Triangle& half) {
    const uint8_t planes = half.cutting_planes();
    visibility |= planes ? CLIP_testpolygon(half.vertices.data(), half.codes.data(), planes, 3)
                         : geom::kInside;
  };
  Mesh{vertices, indices, codes, sizeof(BRAXELVERTEX)}.ForEach<4>(
      count, [&](const Quad& quad) { ForEachHalf(quad, test); });
  return visibility;
}
