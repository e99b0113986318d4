// The upper half of the rasteriser: turns triangles, lines and points into spans and planes.
#pragma once

#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "braxd/driver.h"
#include "braxd/spans.h"

namespace braxd {

struct RenderState {
  const Texture* texture = nullptr;
  braxel::Cull cull = braxel::kCullNone;
  braxel::Blend blend = braxel::kBlendAlpha;
  bool additive = false;
  bool filter = false;
  bool dither = false;
  float mip_bias = 0;

  bool depth_buffer = false;
  bool depth_write = true;
  braxel::DepthTest depth_test = braxel::kDepthLessOrEqual;
  float depth_bias = 0;

  braxel::Resolution resolution = braxel::kFullResolution;
};

// Edges; right and bottom are exclusive.
struct ClipRect {
  int left, top, right, bottom;
  bool operator==(const ClipRect&) const = default;
};
constexpr ClipRect kUnclipped = {0, 0, INT32_MAX, INT32_MAX};

// No vertex, however wild, makes it touch a pixel outside the clip rectangle and the target.
class Rasteriser {
 public:
  enum class Instructions { kBest, kPortable };
  explicit Rasteriser(Instructions instructions = Instructions::kBest);

  // A target without pixels takes no drawing. Targets of one size share the depth buffer.
  void SetTarget(const BRAXELLOCK& target);

  void Clear(uint32_t colour);
  void Triangle(const BRAXELVERTEX& a, const BRAXELVERTEX& b, const BRAXELVERTEX& c) {
    triangle_(*this, a, b, c, nullptr);
  }
  // The triangles of a mesh: corners 3i, 3i + 1 and 3i + 2 in turn, or those that the indices
  // there name. Each is drawn as Triangle draws it, in one call for them all.
  void Triangles(int count, const BRAXELVERTEX* vertices, const int* indices) {
    triangles_(*this, count, vertices, indices);
  }
  // The corners in turn, which make the triangles (a, b, c) and (a, c, d). A quad that is convex
  // and flat, as most are, is drawn as one: its rows are the same, each in one span where the
  // halves split it in two, and the planes of three of its corners hold at the fourth.
  void Quad(const BRAXELVERTEX& a, const BRAXELVERTEX& b, const BRAXELVERTEX& c,
            const BRAXELVERTEX& d) {
    quad_(*this, a, b, c, d);
  }
  void Line(const BRAXELVERTEX& from, const BRAXELVERTEX& to);
  void Point(const BRAXELVERTEX& point);

  RenderState state;
  ClipRect clip = kUnclipped;

 private:
  struct Gradients;

  // A corner's snapped x and y, which a call passes in one register.
  using Corner = double __attribute__((vector_size(16)));

  // Triangle, built twice from one source: for the processor's baseline and for AVX2, whose
  // three-operand instructions do the same arithmetic to the same bits with fewer copies between
  // registers, and which rounds up in one instruction. The instructions asked for choose. Only a
  // triangle which faces the eye and has an area goes on to Draw, which is kept apart so that the
  // others return before it sets anything up.
  // Within `bounds` where they are given, as a mesh finds them once for all its triangles, and
  // otherwise within Bounds(), which Draw finds for itself.
  template <bool kRounds>
  void TriangleWith(const BRAXELVERTEX& a, const BRAXELVERTEX& b, const BRAXELVERTEX& c,
                    const ClipRect* bounds = nullptr);
  // Out of line, so that a mesh keeps nothing but its place in registers between triangles.
  using TriangleBuild = void (*)(Rasteriser& rasteriser, const BRAXELVERTEX& a,
                                 const BRAXELVERTEX& b, const BRAXELVERTEX& c,
                                 const ClipRect* bounds);
  [[gnu::noinline]] static void TriangleBaseline(Rasteriser& rasteriser, const BRAXELVERTEX& a,
                                                 const BRAXELVERTEX& b, const BRAXELVERTEX& c,
                                                 const ClipRect* bounds);
  [[gnu::noinline]] static void TriangleAvx2(Rasteriser& rasteriser, const BRAXELVERTEX& a,
                                             const BRAXELVERTEX& b, const BRAXELVERTEX& c,
                                             const ClipRect* bounds);
  // A plain pointer, which a call takes in fewer instructions than a pointer to a member.
  TriangleBuild triangle_ = &TriangleBaseline;
  template <bool kRounds>
  void TrianglesWith(int count, const BRAXELVERTEX* vertices, const int* indices);
  // The loop of the build for AVX2: `corner(i)` gives the mesh's corner i.
  template <typename CornerOf>
  void FourAtOnce(int count, const ClipRect& bounds, CornerOf corner);
  using TrianglesBuild = void (*)(Rasteriser& rasteriser, int count, const BRAXELVERTEX* vertices,
                                  const int* indices);
  static void TrianglesBaseline(Rasteriser& rasteriser, int count, const BRAXELVERTEX* vertices,
                                const int* indices);
  static void TrianglesAvx2(Rasteriser& rasteriser, int count, const BRAXELVERTEX* vertices,
                            const int* indices);
  TrianglesBuild triangles_ = &TrianglesBaseline;
  template <bool kRounds>
  void QuadWith(const BRAXELVERTEX& a, const BRAXELVERTEX& b, const BRAXELVERTEX& c,
                const BRAXELVERTEX& d);
  using QuadBuild = void (*)(Rasteriser& rasteriser, const BRAXELVERTEX& a, const BRAXELVERTEX& b,
                             const BRAXELVERTEX& c, const BRAXELVERTEX& d);
  static void QuadBaseline(Rasteriser& rasteriser, const BRAXELVERTEX& a, const BRAXELVERTEX& b,
                           const BRAXELVERTEX& c, const BRAXELVERTEX& d);
  static void QuadAvx2(Rasteriser& rasteriser, const BRAXELVERTEX& a, const BRAXELVERTEX& b,
                       const BRAXELVERTEX& c, const BRAXELVERTEX& d);
  QuadBuild quad_ = &QuadBaseline;
  template <bool kRounds>
  void DrawWith(const BRAXELVERTEX* const (&corners)[3], const ClipRect* bounds, Corner p0,
                Corner p1, Corner p2, double area);
  [[gnu::noinline]] void Draw(const BRAXELVERTEX& a, const BRAXELVERTEX& b, const BRAXELVERTEX& c,
                              const ClipRect* bounds, Corner p0, Corner p1, Corner p2, double area);
  [[gnu::noinline]] void DrawAvx2(const BRAXELVERTEX& a, const BRAXELVERTEX& b,
                                  const BRAXELVERTEX& c, const ClipRect* bounds, Corner p0,
                                  Corner p1, Corner p2, double area);
  Surface DrawnRows() const;
  ClipRect Bounds() {
    // The rectangles compared as bytes, which takes a few instructions, where comparing their
    // edges one by one takes a branch for each.
    if (bounds_ && std::memcmp(&bounds_->clip, &clip, sizeof clip) == 0 &&
        bounds_->resolution == state.resolution)
      return bounds_->bounds;
    return NewBounds();
  }
  ClipRect NewBounds();
  // The planes through three corners, and what a fourth, which lies on them, shares with them: its
  // colour, perspective and repeats of the texture. A triangle's fourth is one of its three.
  // `kAvx2` says that the build is for AVX2, as kRounds does.
  template <bool kAvx2>
  Shading Shade(const BRAXELVERTEX* const (&corners)[3], const BRAXELVERTEX& fourth,
                const Gradients& gradients) const;
  // Completes the shading with what the states say of depth and blending, and draws the spans.
  // Each caller takes its own copy, in its own instructions, and a small triangle saves a call.
  void Fill(Shading& shading, std::span<const Span> spans);
  void ClearDepth();

  // For each sampling and combining, as the processor and the instructions asked for allow.
  std::array<std::array<SpanFiller, 3>, 3> fillers_;
  // And those that pack a few short spans into fewer groups of eight, where more than one span
  // and at most this many are drawn.
  std::array<std::array<SpanFiller, 3>, 3> packed_fillers_;
  static constexpr size_t kMostPackedSpans = 16;
  Surface target_;
  std::vector<float> depth_;
  // A cleared depth is filled in when something first tests or writes it, as many frames draw
  // without it.
  std::optional<ClipRect> depth_to_clear_;
  std::vector<Span> spans_;
  // What Bounds() last gave, for the clip rectangle and the resolution of then, on this target:
  // working it out again would take a tenth of a small triangle's set-up.
  struct KeptBounds {
    ClipRect clip;
    braxel::Resolution resolution;
    ClipRect bounds;
  };
  std::optional<KeptBounds> bounds_;
  // exp2 costs as much as the rest of a textured triangle's set-up, and the bias seldom changes.
  mutable struct { float bias = 0, scale = 1; } mip_scale_;
};

}  // namespace braxd
