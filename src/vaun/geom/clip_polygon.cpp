// Cuts polygons against the view, one plane after another.
//
// It works on screen vertices, where x, y, rhw and the texture coordinates times rhw are all
// linear. That holds for a vertex behind the eye too: its edge meets the near plane on the line
// through the two screen positions, only not between them.
#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>

#include "vaun/core/diagnostics/error.h"
#include "vaun/core/diagnostics/print.h"
#include "vaun/geom/clip.h"
#include "vaun/geom/clip_settings.h"
#include "vaun/geom/geom.h"
#include "vaun/geom/outcode.h"

using namespace clip;

namespace {

// Enough for a twisted quad that every plane cuts at every edge.
constexpr int kWorkVertices = 100;

// In double precision, so that two triangles that walk an edge from opposite ends agree on the cut.
float Between(float a, float b, double t) { return static_cast<float>(a + (double{b} - a) * t); }

double Crossing(float a, float b, float limit) { return (double{a} - limit) / (double{a} - b); }

// A NaN becomes 0.
double WithinEdge(double t) { return t > 0 ? std::min(t, 1.0) : 0; }

uint32_t ChannelBetween(uint32_t a, uint32_t b, int shift, double t) {
  const int from = a >> shift & 0xFF;
  const int to = b >> shift & 0xFF;
  return static_cast<uint32_t>(from - static_cast<int>((from - to) * t)) << shift;
}

uint32_t ColourBetween(uint32_t a, uint32_t b, double t, int mode) {
  const auto channel = [&](int shift) { return ChannelBetween(a, b, shift, t); };
  switch (mode) {
    case kGrey: return 0xFF000000 | channel(0) * 0x010101;
    case kColour: return channel(24) | channel(16) | channel(8) | channel(0);
    case kAlpha: return channel(24) | (a & 0xFFFFFF);
    case kGreyAlpha: return channel(24) | channel(0) * 0x010101;
    default: return a;
  }
}

void CheckCodes(const BRAXELVERTEX* const* vertices, const uint8_t* codes, int count) {
  for (int i = 0; i < count; ++i) {
    const BRAXELVERTEX& vertex = *vertices[i];
    const uint8_t code = g_clipVolume.Outcode({vertex.x, vertex.y, vertex.z, vertex.rhw});
    if (code == codes[i] || (code & codes[i] & kNear)) continue;
    PRINT_channel(kChannelGraphics, "vertex xyzw , %f , %f , %f , %f \n", vertex.x, vertex.y,
                  vertex.z, vertex.rhw);
    ERROR_report(
        " Vertex %d: debug and supplied flags do not match!\n debug flags: %d != supplied flags: "
        "%d\nSupplied flags are incorrect or corrupt.\n",
        i, code, codes[i]);
  }
}

template <typename Vertex>
class Polygon {
 public:
  Polygon(const BRAXELVERTEX* const* vertices, const uint8_t* codes, int count, int mode)
      : mode_(mode), flags_(mode == kNearOnly ? 0 : g_clipSettings.flags) {
    for (int i = 0; i < count; ++i) {
      Vertex vertex = *static_cast<const Vertex*>(vertices[i]);
      if (!affine()) ScaleTexture(vertex, vertex.rhw);
      corners_[corner_count_++] = Keep(vertex, codes[i]);
    }
  }

  // False when nothing is left.
  bool Cut(uint8_t planes) {
    if (mode_ == kNearOnly) return CutAt(kNear) && !AllBeyond();
    // The side codes of a vertex behind the eye are not those of the vertex that replaces it.
    return CutAtAny(planes, kNear, kFar) && CutAtAny(AnyBeyond(), kBottom, kTop) &&
           CutAtAny(AnyBeyond(), kLeft, kRight);
  }

  void Draw() {
    for (int i = 0; i < corner_count_; ++i) {
      Vertex& vertex = work_[corners_[i]];
      const float depth = 1 / vertex.rhw;
      if (!affine()) ScaleTexture(vertex, depth);
      if (flags_ & kDepthFromRhw) vertex.z = (depth - g_clipVolume.znear) * g_clipVolume.zscale;
    }
    std::array<int, 3 * kWorkVertices> fan;
    const int triangles = corner_count_ - 2;
    for (int i = 0; i < triangles; ++i) {
      fan[3 * i] = corners_[0];
      fan[3 * i + 1] = corners_[i + 1];
      fan[3 * i + 2] = corners_[i + 2];
    }
    GEOM_drawtrimesh(triangles, work_.data(), fan.data());
  }

 private:
  static constexpr bool kSecondUv = std::is_same_v<Vertex, BRAXELVERTEX2>;

  bool affine() const { return flags_ & kAffine; }

  static void ScaleTexture(Vertex& vertex, float factor) {
    vertex.u *= factor;
    vertex.v *= factor;
    if constexpr (kSecondUv) {
      vertex.u2 *= factor;
      vertex.v2 *= factor;
    }
  }

  static void SetTextureBetween(Vertex& made, const Vertex& a, const Vertex& b, double t) {
    made.u = Between(a.u, b.u, t);
    made.v = Between(a.v, b.v, t);
    if constexpr (kSecondUv) {
      made.u2 = Between(a.u2, b.u2, t);
      made.v2 = Between(a.v2, b.v2, t);
    }
  }

  uint8_t Keep(const Vertex& vertex, uint8_t code) {
    work_[used_] = vertex;
    codes_[used_] = code;
    return used_++;
  }

  uint8_t AnyBeyond() const {
    uint8_t any = 0;
    for (int i = 0; i < corner_count_; ++i) any |= codes_[corners_[i]];
    return any;
  }

  uint8_t AllBeyond() const {
    uint8_t all = 0xFF;
    for (int i = 0; i < corner_count_; ++i) all &= codes_[corners_[i]];
    return all;
  }

  bool CutAtAny(uint8_t planes, Outcode first, Outcode second) {
    return (!(planes & first) || CutAt(first)) && (!(planes & second) || CutAt(second));
  }

  bool CutAt(Outcode plane) {
    const auto before = corners_;
    const int count = std::exchange(corner_count_, 0);
    uint8_t from = before[count - 1];
    for (int i = 0; i < count; ++i) {
      const uint8_t to = before[i];
      if (!(codes_[from] & plane)) corners_[corner_count_++] = from;
      if ((codes_[from] ^ codes_[to]) & plane) {
        const Vertex made = VertexOn(plane, work_[from], work_[to]);
        corners_[corner_count_++] = Keep(made, CLIP_outcodexy(&made));
      }
      from = to;
    }
    return corner_count_ >= 3;
  }

  Vertex VertexOn(Outcode plane, const Vertex& a, const Vertex& b) const {
    const ClipVolume& volume = g_clipVolume;
    switch (plane) {
      case kNear: return VertexOnNearPlane(a, b);
      case kFar: {
        Vertex made = VertexAt(&Vertex::rhw, volume.far_rhw, a, b);
        made.z = 1;
        return made;
      }
      case kTop: return VertexAt(&Vertex::y, volume.top, a, b);
      case kBottom: return VertexAt(&Vertex::y, volume.bottom, a, b);
      case kLeft: return VertexAt(&Vertex::x, volume.left, a, b);
      default: return VertexAt(&Vertex::x, volume.right, a, b);
    }
  }

  Vertex VertexAt(float BRAXELVERTEX::*field, float limit, const Vertex& a, const Vertex& b) const {
    const double t = WithinEdge(Crossing(a.*field, b.*field, limit));
    Vertex made = VertexBetween(a, b, t, t);
    made.*field = limit;
    return made;
  }

  Vertex VertexOnNearPlane(const Vertex& a, const Vertex& b) const {
    const float limit = g_clipVolume.near_rhw;
    const double t = Crossing(a.rhw, b.rhw, limit);
    // With an end behind the eye t lies outside the edge, and would carry colours out of range.
    // They take the cut's place along the edge in eye space.
    const bool behind = a.rhw < 0 || b.rhw < 0;
    Vertex made = VertexBetween(a, b, t, WithinEdge(behind ? t * b.rhw / limit : t));
    if (affine()) SetTextureBetween(made, a, b, WithinEdge(t));
    made.z = 0;
    made.rhw = limit;
    return made;
  }

  Vertex VertexBetween(const Vertex& a, const Vertex& b, double t, double colour_t) const {
    Vertex made{};
    made.x = Between(a.x, b.x, t);
    made.y = Between(a.y, b.y, t);
    made.z = Between(a.z, b.z, t);
    made.rhw = Between(a.rhw, b.rhw, t);
    made.colour = ColourBetween(a.colour, b.colour, colour_t, mode_);
    SetTextureBetween(made, a, b, t);
    return made;
  }

  const int mode_;
  const uint32_t flags_;
  std::array<Vertex, kWorkVertices> work_;
  std::array<uint8_t, kWorkVertices> codes_;
  // Slots of work_, in order round the polygon; only the first corner_count_ are read.
  std::array<uint8_t, kWorkVertices> corners_;
  int used_ = 0;
  int corner_count_ = 0;
};

template <typename Vertex>
bool CutAndDraw(const BRAXELVERTEX* const* vertices, const uint8_t* codes, uint8_t planes,
                int count) {
  Polygon<Vertex> polygon(vertices, codes, count, g_clipSettings.mode);
  if (!polygon.Cut(planes)) return false;
  polygon.Draw();
  return true;
}

bool IsTriangleOrQuad(int count) { return count == 3 || count == 4; }

}  // namespace

int CLIP_polygon(const BRAXELVERTEX* const* vertices, const uint8_t* codes, uint8_t orcodes,
                 int count) {
  const int mode = g_clipSettings.mode;
  if (mode != kFlat && (mode < kGrey || mode > kGreyAlpha)) {
    PRINT_channel(kChannelAlert, "[VAUNGRAPH] unsupported clip mode selected\n");
    return -1;
  }
  if (!IsTriangleOrQuad(count)) return -1;
  if (mode != kNearOnly) CheckCodes(vertices, codes, count);
  const auto draw = g_clipSettings.second_uv ? CutAndDraw<BRAXELVERTEX2> : CutAndDraw<BRAXELVERTEX>;
  return draw(vertices, codes, orcodes, count) ? 0 : -1;
}

int CLIP_testpolygon(const BRAXELVERTEX* const* vertices, const uint8_t* codes, uint8_t orcodes,
                     int count) {
  if (!IsTriangleOrQuad(count)) return geom::kOutside;
  CheckCodes(vertices, codes, count);
  Polygon<BRAXELVERTEX> polygon(vertices, codes, count, kFlat);
  return polygon.Cut(orcodes) ? geom::kCrossing : geom::kOutside;
}
