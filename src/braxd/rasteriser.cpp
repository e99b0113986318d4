#include "braxd/rasteriser.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <limits>
#include <type_traits>
#include <utility>

namespace braxd {
namespace {

constexpr float kFarthest = std::numeric_limits<float>::max();

// Sets `count` words of 32 bits from `to` on to `bits`, through the library's wide fill, which
// stores many more bytes an instruction than the compiler's loop.
void FillWords(void* to, size_t count, uint32_t bits) {
  static_assert(sizeof(wchar_t) == sizeof bits);
  std::wmemset(static_cast<wchar_t*>(to), static_cast<wchar_t>(bits), count);
}

// Sets `count` pixels from `to` on to `pixel`, two to a word but at an end that is not aligned.
void FillPixels(std::byte* to, size_t count, uint16_t pixel) {
  if (count > 0 && reinterpret_cast<uintptr_t>(to) % sizeof(uint32_t) != 0) {
    std::memcpy(to, &pixel, sizeof pixel);
    to += sizeof pixel;
    --count;
  }
  FillWords(to, count / 2, uint32_t{pixel} << 16 | pixel);
  if (count % 2) std::memcpy(to + (count - 1) * sizeof pixel, &pixel, sizeof pixel);
}

// Calls `fill(start, bytes)` for each of `rows` runs of `bytes`, `pitch` apart; runs that follow
// one another without a gap, as a whole page's rows do, are one call.
template <typename Fill>
void ForEachRun(std::byte* first, size_t pitch, size_t bytes, int rows, Fill fill) {
  if (pitch == bytes) return fill(first, bytes * rows);
  for (int row = 0; row < rows; ++row) fill(first + row * pitch, bytes);
}

// A position on the screen, moved by half a pixel so that pixels are sampled at whole numbers, and
// snapped to 256ths so that the products below are exact.
struct Position {
  double x, y;

  // Both at once, which the compiler keeps in one register.
  using Pair = double __attribute__((vector_size(16)));
  using Ints = int32_t __attribute__((vector_size(8)));
  static Pair Snap(Pair value) {
    constexpr double kRounder = 0x1.8p44;  // a sum of this size has 8 bits of fraction left
    return (value - 0.5 + kRounder) - kRounder;
  }
  explicit Position(Pair snapped) : x(snapped[0]), y(snapped[1]) {}
  explicit Position(const BRAXELVERTEX& vertex) : Position(Snap(Pair{vertex.x, vertex.y})) {}
  Pair pair() const { return Pair{x, y}; }
};

// The first whole number at or after `x`, which lies within the range of an int. `kRounds` says
// that the processor rounds up in one instruction, as those with AVX2 do; the others find it from
// the whole part, in fewer instructions than their library's rounding would take.
template <bool kRounds>
int Ceiling(double x) {
  if constexpr (kRounds) {
    return static_cast<int>(std::ceil(x));
  } else {
    const int whole = static_cast<int>(x);
    return whole + (whole < x);
  }
}

// The first pixel at or after `edge`, kept within low..high. Taking it at both ends of a range is
// the top-left rule: a centre that lies on an edge belongs to what begins there.
template <bool kRounds = false>
int FirstPixel(double edge, int low, int high) {
  return Ceiling<kRounds>(std::min<double>(high, std::max<double>(low, edge)));
}

// Corners nearer the origin than this, on both axes, give crossings whose first pixels are exact.
constexpr double kNear = 0x1p15;

// An edge crosses row y at upper.x + (y - upper.y) dx / dy. The product moves on by dx a row, which
// is exact wherever the product itself is: within 2^16 pixels of the origin both have at most 50
// bits, as 256ths, and so give the same pixels. Two triangles that share an edge step it from the
// same two ends, in the same order, from the same row, so they agree on every pixel: no cracks,
// and nothing drawn twice.
//
// Within kNear of the origin the first pixel is exact, too. A crossing is a whole number of
// 1 / (65536 dy) pixels: one that is not a whole pixel lies at least 2^-32 from the nearest, and
// the division and the sum come within 2^-35 of it; one that is, they give exactly. So the first
// pixel of a row lies between the first pixels of the edge's two corners.
class Edge {
 public:
  Edge(Position upper, Position lower, int y)
      : x_(upper.x), dx_(lower.x - upper.x), dy_(lower.y - upper.y), along_((y - upper.y) * dx_) {}

  // The first pixel at or after the edge on the row, kept within the bounds across.
  template <bool kRounds>
  int FirstPixel(const ClipRect& bounds) const {
    return braxd::FirstPixel<kRounds>(x_ + along_ / dy_, bounds.left, bounds.right);
  }
  void NextRow() { along_ += dx_; }

 private:
  double x_, dx_, dy_;
  double along_;  // (y - upper.y) dx
};

// Writes the spans of rows first..end of a triangle whose corners run from top to bottom, and
// answers their end. Where its crossings are not all exact, rounding may put the edges of a row
// either way round.
template <bool kRounds>
[[gnu::always_inline]] inline Span* ScanRows(Position top, Position middle, Position bottom,
                                             ClipRect bounds, int first, int middle_row, int end,
                                             Span* spans) {
  Edge long_edge(top, bottom, first);
  const auto scan = [&](Position upper, Position lower, int from, int to) {
    if (from == to) return;
    Edge edge(upper, lower, from);
    for (int y = from; y < to; ++y, long_edge.NextRow(), edge.NextRow()) {
      const int one = long_edge.FirstPixel<kRounds>(bounds);
      const int other = edge.FirstPixel<kRounds>(bounds);
      *spans = {y, std::min(one, other), std::max(one, other)};
      spans += one != other;
    }
  };
  scan(top, middle, first, middle_row);
  scan(middle, bottom, middle_row, end);
  return spans;
}

// The first whole numbers at or after both lanes, each as Ceiling gives it.
template <bool kRounds>
[[gnu::always_inline]] inline Position::Ints Ceilings(Position::Pair x) {
  if constexpr (kRounds) {
    // Both lanes rounded towards plus infinity, as std::ceil rounds one, and taken to ints. The
    // compiler would round a vector in one instruction only if it could ignore floating-point
    // traps, and converts a pair by way of four lanes with a copy between, so the instructions
    // are written out; only the build for AVX2 comes here.
    using Ints4 = int32_t __attribute__((vector_size(16)));
    Ints4 up;
    asm("vroundpd $0x0A, %1, %0\n\tvcvttpd2dq %0, %0" : "=x"(up) : "x"(x));
    return Position::Ints{up[0], up[1]};
  } else {
    const Position::Ints whole = __builtin_convertvector(x, Position::Ints);
    return whole - __builtin_convertvector(__builtin_convertvector(whole, Position::Pair) < x,
                                           Position::Ints);
  }
}

// The same for four lanes, in the build for AVX2.
using Quad = double __attribute__((vector_size(32)));
using Ints4 = int32_t __attribute__((vector_size(16)));
[[gnu::always_inline]] inline Ints4 Ceilings4(Quad x) {
  Ints4 up;
  asm("vroundpd $0x0A, %1, %1\n\tvcvttpd2dq %1, %0" : "=x"(up), "+x"(x));
  return up;
}

// ScanRows for a triangle within kNear and within the bounds across, as most are: both edges of a
// row are worked out at once, one to a lane, each with the sums that Edge makes alone. The first
// pixels are exact and so keep the order of their crossings: the left lane is the edge on the
// left all the way down, the long one where the middle corner lies to the right of it.
//
// A row's crossing takes a product by the edge's reciprocal, where Edge divides: a division costs
// a small triangle more than the rest of its row. Here the crossing lies within 2^15 pixels of
// its edge's upper end, so the reciprocal, the product and the sum bring it within 2^-36 of the
// quotient's; moved down by 2^-34, a crossing on a whole pixel stays above the pixel before it,
// and one that is not, at least 2^-32 from each whole pixel as above, stays between the same two.
// So each row has the same first pixels as it has from the division.
template <bool kRounds>
[[gnu::always_inline]] inline Span* ScanRowsNear(Position top, Position middle, Position bottom,
                                                 int first, int middle_row, int end, Span* spans) {
  using Pair = Position::Pair;
  constexpr double kBelow = 0x1p-34;  // an exact step below every corner, all within 2^15
  if constexpr (kRounds) {
    // All rows in one loop, without a choice of sides: lanes 0 and 1 hold the edges of the rows
    // above the middle corner, lanes 2 and 3 those below it, each pair left and right. The long
    // edge takes a lane of each pair, and every edge's sum is that of its first row here moved on
    // by whole rows, which is exact as above, and so the same as from its own first row. A short
    // edge with no row of its own (a flat top or bottom) may give its pair anything, as no row
    // takes that pair.
    //
    // The lanes are first laid out as for a long edge on the right, each edge from its upper
    // corner to its lower, and each pair is swapped where the long edge lies on the left: one
    // shuffle of each quantity, where choosing the long edge's lanes took a blend of two.
    using Mask = int64_t __attribute__((vector_size(32)));
    const Quad upper = __builtin_shufflevector(top.pair(), middle.pair(), 0, 1, 2, 3);
    const Quad lower = __builtin_shufflevector(middle.pair(), bottom.pair(), 0, 1, 2, 3);
    const Quad upper_x = __builtin_shufflevector(upper, upper, 0, 0, 2, 0);
    const Quad upper_y = __builtin_shufflevector(upper, upper, 1, 1, 3, 1);
    const Quad dx = __builtin_shufflevector(lower, lower, 0, 2, 2, 2) - upper_x;
    const Quad dy = __builtin_shufflevector(lower, lower, 1, 3, 3, 3) - upper_y;
    // (middle.x - top.x) (bottom.y - top.y) against (middle.y - top.y) (bottom.x - top.x).
    const Quad crossed = dx * __builtin_shufflevector(dy, dy, 1, 0, 3, 2);
    const bool long_on_left = crossed[0] > crossed[1];
    // Bit 1 of each lane's control picks the other lane of its pair.
    const Mask control = Mask{0, 2, 0, 2} ^ (Mask{} + 2 * int64_t{long_on_left});
    const auto sides = [control](Quad lanes) __attribute__((always_inline)) {
      Quad sided;
      asm("vpermilpd %2, %1, %0" : "=x"(sided) : "x"(lanes), "x"(control));
      return sided;
    };
    const Quad x = sides(upper_x - kBelow);
    const Quad step = sides(dx);
    const Quad per_dy = sides(1 / dy);
    const double row = first;
    Quad along = (Quad{row, row, row, row} - sides(upper_y)) * step;
    for (int y = first; y < end; ++y, along += step) {
      const Ints4 pixels = Ceilings4(x + along * per_dy);
      uint64_t pairs[2];
      std::memcpy(pairs, &pixels, sizeof pairs);
      // The rows' pair chosen by a conditional move written out: the compiler would split the
      // loop in two at the middle row, with an exit of each to guess.
      uint64_t pair = pairs[1];
      asm("cmpl %[middle], %[y]\n\tcmovl %[above], %[pair]"
          : [pair] "+r"(pair)
          : [y] "r"(y), [middle] "r"(middle_row), [above] "r"(pairs[0])
          : "cc");
      spans->y = y;
      std::memcpy(&spans->left, &pair, sizeof pair);
      spans += int32_t(pair) < int32_t(pair >> 32);
    }
    return spans;
  }
  const bool long_on_left =
      (middle.x - top.x) * (bottom.y - top.y) > (middle.y - top.y) * (bottom.x - top.x);
  const auto lanes = [long_on_left](double on_long, double on_short) {
    return long_on_left ? Pair{on_long, on_short} : Pair{on_short, on_long};
  };
  const double long_dx = bottom.x - top.x;
  double long_along = (first - top.y) * long_dx;
  const auto scan = [&](Position upper, Position lower, int from, int to) {
    if (from == to) return;
    const double dx = lower.x - upper.x;
    const Pair x = lanes(top.x, upper.x) - kBelow, step = lanes(long_dx, dx);
    const Pair per_dy = 1 / lanes(bottom.y - top.y, lower.y - upper.y);
    Pair along = lanes(long_along, (from - upper.y) * dx);
    for (int y = from; y < to; ++y, along += step) {
      const Position::Ints pixels = Ceilings<kRounds>(x + along * per_dy);
      spans->y = y;
      std::memcpy(&spans->left, &pixels, sizeof pixels);
      spans += pixels[0] < pixels[1];
    }
    long_along = long_on_left ? along[0] : along[1];
  };
  scan(top, middle, first, middle_row);
  scan(middle, bottom, middle_row, end);
  return spans;
}

// The spans of a convex quad within kNear and within the bounds across, whose corners run in turn,
// clockwise on the screen when `clockwise`. The rows between two corners take an edge of each
// side, the left one in the left lane, and each edge's crossings are worked out as ScanRowsNear
// works them out, to the same first pixels: the quad covers what its two halves cover together,
// each row in one span where they split it at their shared edge.
template <bool kRounds>
[[gnu::always_inline]] inline Span* ScanQuadNear(const Position (&corners)[4], bool clockwise,
                                                 ClipRect bounds, Span* spans) {
  using Pair = Position::Pair;
  constexpr double kBelow = 0x1p-34;
  int top = 0, bottom = 0;
  for (int i = 1; i < 4; ++i) {
    if (corners[i].y < corners[top].y) top = i;
    if (corners[i].y > corners[bottom].y) bottom = i;
  }
  int rows[4];
  for (int i = 0; i < 4; ++i)
    rows[i] = FirstPixel<kRounds>(corners[i].y, bounds.top, bounds.bottom);
  // Each side runs from the top corner to the bottom one: clockwise, the right side follows the
  // corners' order and the left one goes against it.
  const int right_step = clockwise ? 1 : 3, left_step = 4 - right_step;
  int left = top, right = top;
  for (int y = rows[top]; y < rows[bottom];) {
    while (rows[(left + left_step) % 4] <= y) left = (left + left_step) % 4;
    while (rows[(right + right_step) % 4] <= y) right = (right + right_step) % 4;
    const Position& left_upper = corners[left];
    const Position& left_lower = corners[(left + left_step) % 4];
    const Position& right_upper = corners[right];
    const Position& right_lower = corners[(right + right_step) % 4];
    const int to = std::min(rows[(left + left_step) % 4], rows[(right + right_step) % 4]);
    const Pair x = Pair{left_upper.x, right_upper.x} - kBelow;
    const Pair step = Pair{left_lower.x - left_upper.x, right_lower.x - right_upper.x};
    const Pair per_dy = 1 / Pair{left_lower.y - left_upper.y, right_lower.y - right_upper.y};
    Pair along = (Pair{double(y), double(y)} - Pair{left_upper.y, right_upper.y}) * step;
    for (; y < to; ++y, along += step) {
      const Position::Ints pixels = Ceilings<kRounds>(x + along * per_dy);
      spans->y = y;
      std::memcpy(&spans->left, &pixels, sizeof pixels);
      spans += pixels[0] < pixels[1];
    }
  }
  return spans;
}

// Writes the spans of a triangle and answers their end.
template <bool kRounds>
[[gnu::always_inline]] inline Span* ScanTriangle(Position top, Position middle, Position bottom,
                                                 ClipRect bounds, Span* spans) {
  if constexpr (kRounds) {
    // The build for AVX2 puts each pair in order by a blend, without a branch: which way a small
    // triangle's corners lie is as likely one way as the other, and a branch that guesses it
    // wrong costs more than the blends. Without AVX a blend takes three instructions.
    using Pair = Position::Pair;
    using Mask = int64_t __attribute__((vector_size(16)));
    Pair upper = top.pair(), centre = middle.pair(), lower = bottom.pair();
    const auto order = [](Pair& first, Pair& second) {
      const Mask swap = __builtin_shufflevector(second, second, 1, 1) <
                        __builtin_shufflevector(first, first, 1, 1);
      const Pair earlier = swap ? second : first;
      second = swap ? first : second;
      first = earlier;
    };
    order(upper, centre);
    order(centre, lower);
    order(upper, centre);
    top = Position(upper), middle = Position(centre), bottom = Position(lower);

    // The first row, the row after the last and the middle corner's row in one rounding, each as
    // FirstPixel gives it; and whether the triangle lies within the bounds across and within
    // kNear, as below, in one comparison of the least x and y and one of the greatest. The corners
    // are snapped to 256ths, so one lies short of kNear where it lies a 256th short or more.
    Ints4 edges;  // left, top, right and bottom
    std::memcpy(&edges, &bounds, sizeof edges);
    Quad limits;
    asm("vcvtdq2pd %1, %0" : "=x"(limits) : "x"(edges));
    const Quad ys = {top.y, bottom.y, middle.y, middle.y};
    const Quad lowest = __builtin_shufflevector(limits, limits, 1, 1, 1, 1);
    const Quad highest = __builtin_shufflevector(limits, limits, 3, 3, 3, 3);
    const Quad from_lowest = lowest < ys ? ys : lowest;
    const Ints4 rows = Ceilings4(from_lowest < highest ? from_lowest : highest);
    if (rows[0] == rows[1]) return spans;
    const auto lesser = [](Pair one, Pair other) { return one < other ? one : other; };
    const auto greater = [](Pair one, Pair other) { return other < one ? one : other; };
    constexpr double kNearest = kNear - 0x1p-8;
    const Pair least_kept = {limits[0], -kNearest};
    const Pair most_kept = {std::min(limits[2], kNearest), kNearest};
    using Mask2 = int64_t __attribute__((vector_size(16)));
    const Mask2 inside = (lesser(lesser(upper, centre), lower) >= least_kept) &
                         (greater(greater(upper, centre), lower) <= most_kept);
    return inside[0] & inside[1]
               ? ScanRowsNear<kRounds>(top, middle, bottom, rows[0], rows[2], rows[1], spans)
               : ScanRows<kRounds>(top, middle, bottom, bounds, rows[0], rows[2], rows[1], spans);
  } else {
    if (middle.y < top.y) std::swap(top, middle);
    if (bottom.y < middle.y) std::swap(middle, bottom);
    if (middle.y < top.y) std::swap(top, middle);
    const int first = FirstPixel<kRounds>(top.y, bounds.top, bounds.bottom);
    const int end = FirstPixel<kRounds>(bottom.y, bounds.top, bounds.bottom);
    if (first == end) return spans;
    // Most triangles lie within the bounds across, and then so do the ends of their rows.
    const double left = std::min({top.x, middle.x, bottom.x});
    const double right = std::max({top.x, middle.x, bottom.x});
    const bool within = bounds.left <= left && right <= bounds.right && right < kNear &&
                        -kNear < top.y && bottom.y < kNear;
    const int middle_row = FirstPixel<kRounds>(middle.y, bounds.top, bounds.bottom);
    return within ? ScanRowsNear<kRounds>(top, middle, bottom, first, middle_row, end, spans)
                  : ScanRows<kRounds>(top, middle, bottom, bounds, first, middle_row, end, spans);
  }
}

bool IsCulled(braxel::Cull cull, double clockwise_area) {
  return (cull == braxel::kCullNormal && clockwise_area > 0) ||
         (cull == braxel::kCullReversed && clockwise_area < 0);
}

uint16_t ToPixel(uint32_t argb, bool is555) {
  const uint32_t blue = argb >> 3 & 0x1F;
  if (is555) return (argb >> 9 & 0x7C00) | (argb >> 6 & 0x03E0) | blue;
  return (argb >> 8 & 0xF800) | (argb >> 5 & 0x07E0) | blue;
}

}  // namespace

// How far each pixel lies from corner 0 towards corner 1 and towards corner 2. Every plane of a
// primitive is a sum of these two.
struct Rasteriser::Gradients {
  using Pair = Position::Pair;
  using Quad = double __attribute__((vector_size(32)));
  using Floats2 = float __attribute__((vector_size(8)));
  using Floats4 = float __attribute__((vector_size(16)));
  struct Towards {
    double per_x, per_y;
  };

  // The planes of two or four quantities at once, one to a lane, each worked out as it would be
  // alone.
  template <typename Lanes, size_t kLanes>
  [[gnu::always_inline]] void Through(Lanes at0, Lanes at1, Lanes at2,
                                      Plane* const (&planes)[kLanes]) const {
    const Lanes per_x = (at1 - at0) * one.per_x + (at2 - at0) * two.per_x;
    const Lanes per_y = (at1 - at0) * one.per_y + (at2 - at0) * two.per_y;
    const Lanes at_origin = at0 + per_x * (origin.left - corner.x) + per_y * (origin.y - corner.y);
    using Floats = std::conditional_t<kLanes == 2, Floats2, Floats4>;
    const Floats at = __builtin_convertvector(at_origin, Floats);
    const Floats across = __builtin_convertvector(per_x, Floats);
    const Floats down = __builtin_convertvector(per_y, Floats);
    if constexpr (kLanes == 4) {
      // As in the shading, whose planes are named in the order in which they stand.
      const auto address = [](const Plane* plane) { return reinterpret_cast<uintptr_t>(plane); };
      bool side_by_side = true;
      for (size_t lane = 1; lane < kLanes; ++lane)
        side_by_side &= address(planes[lane]) == address(planes[0]) + lane * sizeof(Plane);
      if (side_by_side) return StoreSideBySide(at, across, down, planes[0]);
    }
    for (size_t lane = 0; lane < kLanes; ++lane)
      *planes[lane] = {at[lane], across[lane], down[lane]};
  }

  // Four planes that follow one another, from their values one to a lane, as three vectors of
  // four: the compiler's own shuffling of the lanes into place takes twice the instructions. In
  // the comments, plane 0's values are a0, c0 and d0 (at the origin, across, down).
  [[gnu::always_inline]] static void StoreSideBySide(Floats4 at, Floats4 across, Floats4 down,
                                                     Plane* planes) {
    const Floats4 low = __builtin_shufflevector(at, across, 0, 4, 1, 5);       // a0 c0 a1 c1
    const Floats4 high = __builtin_shufflevector(at, across, 2, 6, 3, 7);      // a2 c2 a3 c3
    const Floats4 first = __builtin_shufflevector(low, down, 0, 1, 4, 2);      // a0 c0 d0 a1
    const Floats4 middle = __builtin_shufflevector(low, down, 3, 5, 3, 5);     // c1 d1
    const Floats4 second = __builtin_shufflevector(middle, high, 0, 1, 4, 5);  // c1 d1 a2 c2
    const Floats4 third = __builtin_shufflevector(high, down, 6, 2, 3, 7);     // d2 a3 c3 d3
    static_assert(3 * sizeof(Floats4) == 4 * sizeof(Plane));
    std::byte* const to = reinterpret_cast<std::byte*>(planes);
    std::memcpy(to, &first, sizeof first);
    std::memcpy(to + sizeof first, &second, sizeof second);
    std::memcpy(to + 2 * sizeof first, &third, sizeof third);
  }
  double InverseArea() const { return std::abs(one.per_x * two.per_y - one.per_y * two.per_x); }

  Position corner;
  Span origin;  // planes start at a pixel that is drawn, where single precision is enough
  Towards one, two;
};

Rasteriser::Rasteriser(Instructions instructions) {
#if defined(__x86_64__) && !defined(__clang__)
  if (instructions == Instructions::kBest && __builtin_cpu_supports("avx2")) {
    triangle_ = &Rasteriser::TriangleAvx2;
    triangles_ = &Rasteriser::TrianglesAvx2;
    quad_ = &Rasteriser::QuadAvx2;
  }
#endif
  for (const Sampling sampling : {Sampling::kNone, Sampling::kPoint, Sampling::kBilinear}) {
    for (const Combining combining : {Combining::kReplace, Combining::kAlpha, Combining::kAdd}) {
      const bool best = instructions == Instructions::kBest;
      const SpanFiller fill = best ? Avx2SpanFiller(sampling, combining) : nullptr;
      const SpanFiller packed = best ? Avx2PackedFiller(sampling, combining) : nullptr;
      fillers_[static_cast<int>(sampling)][static_cast<int>(combining)] =
          fill ? fill : PortableSpanFiller(sampling, combining);
      packed_fillers_[static_cast<int>(sampling)][static_cast<int>(combining)] =
          packed ? packed : PortablePackedFiller(sampling, combining);
    }
  }
}

void Rasteriser::SetTarget(const BRAXELLOCK& target) {
  // A target of the same width lays the shared depth out alike, so a clear may go on waiting.
  if (!target.pixels || target.width != target_.width) ClearDepth();
  target_ = {};
  bounds_.reset();
  if (!target.pixels || target.width <= 0 || target.height <= 0) return;
  const size_t depths = static_cast<size_t>(target.width) * target.height + kLanes;
  if (depth_.size() < depths) depth_.resize(depths, kFarthest);
  spans_.resize(std::max<size_t>(spans_.size(), std::max(target.width, target.height) + 1));
  target_ = {static_cast<std::byte*>(target.pixels), target.pitch, target.width, target.height,
             target.format == TEXTURE_RGB_555,       depth_.data()};
}

Surface Rasteriser::DrawnRows() const {
  Surface rows = target_;
  if (state.resolution != braxel::kFullResolution) {
    rows.pitch *= 2;
    rows.height /= 2;
  }
  return rows;
}

ClipRect Rasteriser::NewBounds() {
  const Surface rows = DrawnRows();
  const int left = std::clamp(clip.left, 0, rows.width);
  const int top = std::clamp(clip.top, 0, rows.height);
  const ClipRect bounds = {left, top, std::clamp(clip.right, left, rows.width),
                           std::clamp(clip.bottom, top, rows.height)};
  bounds_ = {clip, state.resolution, bounds};
  return bounds;
}

void Rasteriser::Clear(uint32_t colour) {
  const ClipRect bounds = Bounds();
  const int width = bounds.right - bounds.left;
  if (width == 0) return;

  const uint16_t pixel = ToPixel(colour, target_.is555);
  const int scale = state.resolution == braxel::kFullResolution ? 1 : 2;
  ForEachRun(
      target_.pixels + bounds.top * scale * target_.pitch + bounds.left * sizeof pixel,
      target_.pitch, width * sizeof pixel, (bounds.bottom - bounds.top) * scale,
      [pixel](std::byte* run, size_t bytes) { FillPixels(run, bytes / sizeof pixel, pixel); });

  if (!state.depth_buffer) return;
  if (depth_to_clear_ != bounds) ClearDepth();
  depth_to_clear_ = bounds;
}

void Rasteriser::ClearDepth() {
  const std::optional<ClipRect> bounds = std::exchange(depth_to_clear_, std::nullopt);
  if (!bounds || !target_.depth || bounds->top == bounds->bottom) return;
  const size_t width = bounds->right - bounds->left;
  float* const first = target_.depth + bounds->top * target_.width + bounds->left;
  ForEachRun(reinterpret_cast<std::byte*>(first), target_.width * sizeof *first,
             width * sizeof *first, bounds->bottom - bounds->top, [](std::byte* run, size_t bytes) {
               FillWords(run, bytes / sizeof(float), std::bit_cast<uint32_t>(kFarthest));
             });
}

template <bool kRounds>
[[gnu::always_inline]] inline void Rasteriser::TriangleWith(const BRAXELVERTEX& a,
                                                            const BRAXELVERTEX& b,
                                                            const BRAXELVERTEX& c,
                                                            const ClipRect* bounds) {
  const Position p0(a), p1(b), p2(c);
  const double area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
  if (!std::isnormal(area) || IsCulled(state.cull, area)) return;
  if constexpr (kRounds) {
    DrawAvx2(a, b, c, bounds, p0.pair(), p1.pair(), p2.pair(), area);
  } else {
    Draw(a, b, c, bounds, p0.pair(), p1.pair(), p2.pair(), area);
  }
}

// The loop is built once with indices and once without, so that no triangle asks again which it
// has.
template <bool kRounds>
[[gnu::always_inline]] inline void Rasteriser::TrianglesWith(int count,
                                                             const BRAXELVERTEX* vertices,
                                                             const int* indices) {
  if (count <= 0) return;
  const ClipRect bounds = Bounds();
  const auto each = [&](auto corner) __attribute__((always_inline)) {
    if constexpr (kRounds) {
      FourAtOnce(count, bounds, corner);
    } else {
      for (int first = 0; first < 3 * count; first += 3)
        TriangleBaseline(*this, corner(first), corner(first + 1), corner(first + 2), &bounds);
    }
  };
  if (indices) {
    each([=](int i) -> const BRAXELVERTEX& { return vertices[indices[i]]; });
  } else {
    each([=](int i) -> const BRAXELVERTEX& { return vertices[i]; });
  }
}

// The triangles of a mesh four at a time, one to a lane, in the build for AVX2. Each lane snaps
// its corners and works out the area in the operations that TriangleWith takes for one triangle,
// and the first and last rows and columns that the scan could reach. Only a triangle that faces
// the eye, has an area and reaches a row and a column within the bounds goes on to DrawAvx2, with
// the same corners and area and in the mesh's order; about a third of a far player's triangles that
// face the eye cover no pixel centre, and many of those are found so. The last few of a mesh take
// TriangleAvx2 one by one.
template <typename CornerOf>
[[gnu::always_inline]] inline void Rasteriser::FourAtOnce(int count, const ClipRect& bounds,
                                                          CornerOf corner) {
  using Pair = Position::Pair;
  using Quad = Gradients::Quad;
  using Floats4 = Gradients::Floats4;
  using Mask = int64_t __attribute__((vector_size(32)));
  const auto lesser = [](Quad one, Quad other) __attribute__((always_inline)) {
    return one < other ? one : other;
  };
  const auto greater = [](Quad one, Quad other) __attribute__((always_inline)) {
    return other < one ? one : other;
  };
  // An area above zero is culled with the normal culling, one below it with the reversed.
  const double culled_sign = state.cull == braxel::kCullNormal     ? 1
                             : state.cull == braxel::kCullReversed ? -1
                                                                   : 0;
  const double top = bounds.top, bottom = bounds.bottom, left = bounds.left, right = bounds.right;
  // A chunk's lanes are all worked out before any of its triangles is drawn, so that nothing of
  // the lanes is kept across a call. Each lane's corners and area are kept at its place in the
  // chunk.
  constexpr int kFours = 8;
  double corners[3][2 * 4 * kFours], areas[4 * kFours];
  int first = 0;
  while (first + 4 <= count) {
    const int chunk = std::min(kFours, (count - first) / 4);
    uint32_t drawn = 0;
    for (int four = 0; four < chunk; ++four) {
      const int base = first + 4 * four;
      // Each corner's x and y for lanes 0 and 1 in one vector, and for lanes 2 and 3 in the other.
      Quad c[2][3];
#pragma GCC unroll 3
      for (int which = 0; which < 3; ++which) {
#pragma GCC unroll 2
        for (int half = 0; half < 2; ++half) {
          using Words = uint64_t __attribute__((vector_size(16)));
          const auto xy = [&](int lane) __attribute__((always_inline)) {
            uint64_t bits;
            std::memcpy(&bits, &corner(3 * (base + lane) + which).x, sizeof bits);
            return bits;
          };
          const Floats4 both = std::bit_cast<Floats4>(Words{xy(2 * half), xy(2 * half + 1)});
          // The compiler converts the four in two halves, and then joins them.
          Quad wide;
          asm("vcvtps2pd %1, %0" : "=x"(wide) : "x"(both));
          constexpr double kRounder = 0x1.8p44;  // as Position::Snap
          c[half][which] = (wide - 0.5 + kRounder) - kRounder;
          std::memcpy(&corners[which][8 * four + 4 * half], &c[half][which], sizeof(Quad));
        }
      }
      Quad products[2], lows[2], highs[2];
#pragma GCC unroll 2
      for (int half = 0; half < 2; ++half) {
        const Quad one = c[half][1] - c[half][0], two = c[half][2] - c[half][0];
        products[half] = one * __builtin_shufflevector(two, two, 1, 0, 3, 2);
        lows[half] = lesser(lesser(c[half][0], c[half][1]), c[half][2]);
        highs[half] = greater(greater(c[half][0], c[half][1]), c[half][2]);
      }
      // Below, the lanes stand in the order 0, 2, 1, 3.
      const Quad area = __builtin_shufflevector(products[0], products[1], 0, 4, 2, 6) -
                        __builtin_shufflevector(products[0], products[1], 1, 5, 3, 7);
      const Quad in_order = __builtin_shufflevector(area, area, 0, 2, 1, 3);
      std::memcpy(&areas[4 * four], &in_order, sizeof in_order);
      // As FirstPixel gives them, each lane kept within low..high.
      const auto first_pixels = [&](Quad edge, double low, double high)
          __attribute__((always_inline)) {
        const Quad within = lesser(greater(edge, Quad{} + low), Quad{} + high);
        Quad up;
        asm("vroundpd $0x0A, %1, %0" : "=x"(up) : "x"(within));
        return up;
      };
      // The first row and the row after the last.
      const Quad first_row =
          first_pixels(__builtin_shufflevector(lows[0], lows[1], 1, 5, 3, 7), top, bottom);
      const Quad end_row =
          first_pixels(__builtin_shufflevector(highs[0], highs[1], 1, 5, 3, 7), top, bottom);
      // Within kNear, where the first pixels are exact, a row's pixels lie between the first
      // columns at or after the corners' least and greatest x, as the bounds keep them.
      const Quad first_column =
          first_pixels(__builtin_shufflevector(lows[0], lows[1], 0, 4, 2, 6), left, right);
      const Quad end_column =
          first_pixels(__builtin_shufflevector(highs[0], highs[1], 0, 4, 2, 6), left, right);
      const Quad reach[2] = {greater(-lows[0], highs[0]), greater(-lows[1], highs[1])};
      const Mask near = greater(__builtin_shufflevector(reach[0], reach[1], 0, 4, 2, 6),
                                __builtin_shufflevector(reach[0], reach[1], 1, 5, 3, 7)) < kNear;
      const Quad size = std::bit_cast<Quad>(std::bit_cast<Mask>(area) & INT64_MAX);
      const Mask kept = (size >= std::numeric_limits<double>::min()) &
                        (size <= std::numeric_limits<double>::max()) & !(area * culled_sign > 0) &
                        (first_row != end_row) & ((first_column != end_column) | !near);
      int bits;
      asm("vmovmskpd %1, %0" : "=r"(bits) : "x"(__builtin_shufflevector(kept, kept, 0, 2, 1, 3)));
      drawn |= uint32_t(bits) << 4 * four;
    }
    for (; drawn; drawn &= drawn - 1) {
      const int at = std::countr_zero(drawn), first_corner = 3 * (first + at);
      Pair p[3];
      for (int which = 0; which < 3; ++which)
        std::memcpy(&p[which], &corners[which][2 * at], sizeof p[which]);
      DrawAvx2(corner(first_corner), corner(first_corner + 1), corner(first_corner + 2), &bounds,
               p[0], p[1], p[2], areas[at]);
    }
    first += 4 * chunk;
  }
  for (; first < count; ++first)
    TriangleAvx2(*this, corner(3 * first), corner(3 * first + 1), corner(3 * first + 2), &bounds);
}

// Each build of Draw takes all of this, and all that it calls but the span filler, in its own
// instructions.
template <bool kRounds>
[[gnu::always_inline]] inline void Rasteriser::DrawWith(const BRAXELVERTEX* const (&corners)[3],
                                                        const ClipRect* bounds, Corner first,
                                                        Corner second, Corner third, double area) {
  const Position p0(first), p1(second), p2(third);
  const std::span spans(
      spans_.data(), ScanTriangle<kRounds>(p0, p1, p2, bounds ? *bounds : Bounds(), spans_.data()));
  if (spans.empty()) return;
  // p1 and p2 from p0, as the area was worked out from them.
  const double x1 = p1.x - p0.x, y1 = p1.y - p0.y, x2 = p2.x - p0.x, y2 = p2.y - p0.y;
  const double scale = 1 / area;
  const Gradients gradients{p0, spans[0], {y2 * scale, -x2 * scale}, {-y1 * scale, x1 * scale}};
  Shading shading = Shade<kRounds>(corners, *corners[2], gradients);
  Fill(shading, spans);
}

// A quad is drawn as one where it is convex, lies within kNear and the bounds across, and where
// its fourth corner lies on the planes of the other three as nearly as snapping moves a corner:
// then its pixels are those of its halves, but for the rounding of their planes. The three are
// those of the largest corner's triangle, whose planes are the surest.
template <bool kRounds>
[[gnu::always_inline]] inline void Rasteriser::QuadWith(const BRAXELVERTEX& a,
                                                        const BRAXELVERTEX& b,
                                                        const BRAXELVERTEX& c,
                                                        const BRAXELVERTEX& d) {
  const auto halves = [&] {
    TriangleWith<kRounds>(a, b, c);
    TriangleWith<kRounds>(a, c, d);
  };
  const BRAXELVERTEX* const vertices[4] = {&a, &b, &c, &d};
  const Position p[4] = {Position(a), Position(b), Position(c), Position(d)};
  // Twice the area of the triangle of a corner and its neighbours, signed as TriangleWith signs
  // its area: the turn at that corner.
  double turns[4];
  int apex = 0;
  for (int i = 0; i < 4; ++i) {
    const Position &before = p[(i + 3) % 4], &at = p[i], &after = p[(i + 1) % 4];
    turns[i] = (at.x - before.x) * (after.y - before.y) - (after.x - before.x) * (at.y - before.y);
    if (!std::isnormal(turns[i]) || (turns[i] > 0) != (turns[0] > 0)) return halves();
    if (std::abs(turns[i]) > std::abs(turns[apex])) apex = i;
  }
  // Both halves face the way that every turn does.
  if (IsCulled(state.cull, turns[1])) return;
  const ClipRect bounds = Bounds();
  double left = p[0].x, right = p[0].x, top = p[0].y, bottom = p[0].y;
  for (const Position& corner : p) {
    left = std::min(left, corner.x), right = std::max(right, corner.x);
    top = std::min(top, corner.y), bottom = std::max(bottom, corner.y);
  }
  if (!(bounds.left <= left && right <= bounds.right && right < kNear && -kNear < top &&
        bottom < kNear))
    return halves();

  // The corners of the planes, in the quad's turn, and the fourth.
  const int corner[4] = {(apex + 3) % 4, apex, (apex + 1) % 4, (apex + 2) % 4};
  const Position& origin = p[corner[0]];
  const double x1 = p[corner[1]].x - origin.x, y1 = p[corner[1]].y - origin.y;
  const double x2 = p[corner[2]].x - origin.x, y2 = p[corner[2]].y - origin.y;
  const double x3 = p[corner[3]].x - origin.x, y3 = p[corner[3]].y - origin.y;
  const double scale = 1 / turns[apex];
  const Gradients::Towards one = {y2 * scale, -x2 * scale}, two = {-y1 * scale, x1 * scale};
  const double to_one = one.per_x * x3 + one.per_y * y3, to_two = two.per_x * x3 + two.per_y * y3;
  // Whether the fourth's value lies on the plane of the three's, within what moving the fourth
  // by a 128th of a pixel changes, and `slack` more.
  const auto on_plane = [&](auto value, double slack) {
    const double v0 = value(*vertices[corner[0]]), d1 = value(*vertices[corner[1]]) - v0,
                 d2 = value(*vertices[corner[2]]) - v0, v3 = value(*vertices[corner[3]]);
    const double steepness =
        std::abs(d1 * one.per_x + d2 * two.per_x) + std::abs(d1 * one.per_y + d2 * two.per_y);
    return std::abs(v0 + d1 * to_one + d2 * to_two - v3) <=
           steepness / 128 + slack * (std::abs(v0) + std::abs(v3));
  };
  constexpr double kRounding = 0x1p-20;  // of a value, for the floats of the vertices

  if (!(a.rhw > 0 && b.rhw > 0 && c.rhw > 0 && d.rhw > 0)) return halves();
  const bool perspective = a.rhw != b.rhw || a.rhw != c.rhw || a.rhw != d.rhw;
  const auto w = [perspective](const BRAXELVERTEX& v) -> double { return perspective ? v.rhw : 1; };
  if (perspective && !on_plane(w, kRounding)) return halves();
  if (state.depth_buffer &&
      !on_plane([&](const BRAXELVERTEX& v) { return (double{v.z} + state.depth_bias) * w(v); },
                kRounding))
    return halves();
  if (state.texture) {
    const double repeats_u = std::floor(std::min({a.u, b.u, c.u, d.u}));
    const double repeats_v = std::floor(std::min({a.v, b.v, c.v, d.v}));
    if (!on_plane([&](const BRAXELVERTEX& v) { return (v.u - repeats_u) * w(v); }, kRounding) ||
        !on_plane([&](const BRAXELVERTEX& v) { return (v.v - repeats_v) * w(v); }, kRounding))
      return halves();
  }
  if (a.colour != b.colour || a.colour != c.colour || a.colour != d.colour) {
    // Whole levels, which lie on the plane only as nearly as the fourth's position does.
    for (const int shift : {24, 16, 8, 0}) {
      const auto channel = [shift](const BRAXELVERTEX& v) {
        return double(v.colour >> shift & 0xFF);
      };
      if (!on_plane(channel, 0)) return halves();
    }
  }
  const std::span spans(spans_.data(),
                        ScanQuadNear<kRounds>(p, turns[0] > 0, bounds, spans_.data()));
  if (spans.empty()) return;
  const Gradients gradients{origin, spans[0], one, two};
  Shading shading = Shade<kRounds>({vertices[corner[0]], vertices[corner[1]], vertices[corner[2]]},
                                   *vertices[corner[3]], gradients);
  Fill(shading, spans);
}

void Rasteriser::QuadBaseline(Rasteriser& rasteriser, const BRAXELVERTEX& a, const BRAXELVERTEX& b,
                              const BRAXELVERTEX& c, const BRAXELVERTEX& d) {
  rasteriser.QuadWith<false>(a, b, c, d);
}

void Rasteriser::TriangleBaseline(Rasteriser& rasteriser, const BRAXELVERTEX& a,
                                  const BRAXELVERTEX& b, const BRAXELVERTEX& c,
                                  const ClipRect* bounds) {
  rasteriser.TriangleWith<false>(a, b, c, bounds);
}

void Rasteriser::TrianglesBaseline(Rasteriser& rasteriser, int count, const BRAXELVERTEX* vertices,
                                   const int* indices) {
  rasteriser.TrianglesWith<false>(count, vertices, indices);
}

void Rasteriser::Draw(const BRAXELVERTEX& a, const BRAXELVERTEX& b, const BRAXELVERTEX& c,
                      const ClipRect* bounds, Corner p0, Corner p1, Corner p2, double area) {
  DrawWith<false>({&a, &b, &c}, bounds, p0, p1, p2, area);
}

// Clang, which builds only the fuzz targets, takes the baseline.
#if defined(__x86_64__) && !defined(__clang__)
[[gnu::target("avx2")]] void Rasteriser::TriangleAvx2(Rasteriser& rasteriser, const BRAXELVERTEX& a,
                                                      const BRAXELVERTEX& b, const BRAXELVERTEX& c,
                                                      const ClipRect* bounds) {
  rasteriser.TriangleWith<true>(a, b, c, bounds);
}

[[gnu::target("avx2")]] void Rasteriser::TrianglesAvx2(Rasteriser& rasteriser, int count,
                                                       const BRAXELVERTEX* vertices,
                                                       const int* indices) {
  rasteriser.TrianglesWith<true>(count, vertices, indices);
}

[[gnu::target("avx2")]] void Rasteriser::QuadAvx2(Rasteriser& rasteriser, const BRAXELVERTEX& a,
                                                  const BRAXELVERTEX& b, const BRAXELVERTEX& c,
                                                  const BRAXELVERTEX& d) {
  rasteriser.QuadWith<true>(a, b, c, d);
}

[[gnu::target("avx2")]] void Rasteriser::DrawAvx2(const BRAXELVERTEX& a, const BRAXELVERTEX& b,
                                                  const BRAXELVERTEX& c, const ClipRect* bounds,
                                                  Corner p0, Corner p1, Corner p2, double area) {
  DrawWith<true>({&a, &b, &c}, bounds, p0, p1, p2, area);
}
#endif

// One pixel for each step along the longer axis. The ends name pixels, not points within them.
void Rasteriser::Line(const BRAXELVERTEX& from, const BRAXELVERTEX& to) {
  const double x0 = std::floor(from.x), y0 = std::floor(from.y);
  const double dx = std::floor(to.x) - x0, dy = std::floor(to.y) - y0;
  if (!std::isnormal(dx * dx + dy * dy)) return;

  const ClipRect bounds = Bounds();
  const bool steep = std::abs(dy) > std::abs(dx);
  const double start = steep ? y0 : x0, length = steep ? dy : dx;
  const int low = steep ? bounds.top : bounds.left, high = steep ? bounds.bottom : bounds.right;
  const int first = FirstPixel(length > 0 ? start : start + length + 1, low, high);
  const int end = FirstPixel(length > 0 ? start + length : start + 1, low, high);

  size_t count = 0;
  for (int step = first; step < end; ++step) {
    const double along = (step - start) / length;
    const double x = steep ? std::floor(x0 + dx * along + 0.5) : step;
    const double y = steep ? step : std::floor(y0 + dy * along + 0.5);
    if (x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom)
      spans_[count++] = {static_cast<int>(y), static_cast<int>(x), static_cast<int>(x) + 1};
  }
  if (count == 0) return;

  Gradients gradients{Position(from), spans_[0]};
  gradients.corner.x = x0;
  gradients.corner.y = y0;
  (steep ? gradients.one.per_y : gradients.one.per_x) = 1 / length;
  Shading shading = Shade<false>({&from, &to, &from}, from, gradients);
  Fill(shading, {spans_.data(), count});
}

void Rasteriser::Point(const BRAXELVERTEX& point) {
  BRAXELVERTEX beside = point;
  beside.x = std::floor(point.x) + 1;
  Line(point, beside);
}

template <bool kAvx2>
[[gnu::always_inline]] inline Shading Rasteriser::Shade(const BRAXELVERTEX* const (&corners)[3],
                                                        const BRAXELVERTEX& fourth,
                                                        const Gradients& gradients) const {
  const auto& [a, b, c] = corners;
  const BRAXELVERTEX* const d = &fourth;
  // Each part is set once, used or not, as zeroing the whole record first would cost a small
  // triangle more than the rest of this.
  Shading shading;
  shading.origin_x = gradients.origin.left;
  shading.origin_y = gradients.origin.y;

  shading.colour = a->colour;
  shading.opaque = (a->colour & b->colour & c->colour & d->colour) >> 24 == 0xFF;
  shading.gouraud =
      state.dither || a->colour != b->colour || a->colour != c->colour || a->colour != d->colour;
  if (shading.gouraud) {
    using Quad = Gradients::Quad;
    using Words = int32_t __attribute__((vector_size(16)));
    const auto channels = [](const BRAXELVERTEX* v) {
      const Words argb = (Words{} + int32_t(v->colour)) >> Words{24, 16, 8, 0} & 0xFF;
      Quad levels;
      if constexpr (kAvx2) {
        // The compiler converts the four in two halves, and then joins them.
        asm("vcvtdq2pd %1, %0" : "=x"(levels) : "x"(argb));
      } else {
        levels = __builtin_convertvector(argb, Quad);
      }
      return levels + 0.5;
    };
    gradients.Through(channels(a), channels(b), channels(c),
                      {&shading.alpha, &shading.red, &shading.green, &shading.blue});
  } else {
    shading.alpha = shading.red = shading.green = shading.blue = {};
  }

  // Flat drawing needs no division, and so has no rounding to spoil an exact copy.
  shading.perspective = (a->rhw != b->rhw || a->rhw != c->rhw || a->rhw != d->rhw) && a->rhw > 0 &&
                        b->rhw > 0 && c->rhw > 0 && d->rhw > 0;
  const auto w = [&](const BRAXELVERTEX* v) -> double { return shading.perspective ? v->rhw : 1; };
  const auto depth = [&](const BRAXELVERTEX* v) {
    return state.depth_buffer ? double{v->z} + state.depth_bias : 0;
  };
  // 1 and z, and with a texture u and v, are times w with perspective. Their planes are w, z, u
  // and v.
  if (!state.texture) {
    const auto at = [&](const BRAXELVERTEX* v) { return Gradients::Pair{1, depth(v)} * w(v); };
    gradients.Through(at(a), at(b), at(c), {&shading.w, &shading.z});
    shading.u = shading.v = {};
    shading.texels_per_pixel = 0;
    shading.level = 0;
    if (!state.depth_buffer) shading.z = {};
    return shading;
  }
  shading.levels = state.texture->levels();

  // Whole repeats are taken off, so that the fixed-point coordinates are small and never negative.
  // u and v are worked out together, one to a lane, as each would be alone.
  const MipLevel& top = shading.levels.front();
  const double repeats_u = std::floor(std::min({a->u, b->u, c->u, d->u}));
  const double repeats_v = std::floor(std::min({a->v, b->v, c->v, d->v}));
  const int side_u = top.width << kTexelFractionBits, side_v = top.height << kTexelFractionBits;
  const Gradients::Pair repeats = {repeats_u, repeats_v}, sides = {double(side_u), double(side_v)};
  // Each road takes its own copy, so that no value is kept across the choice.
  const auto through = [&](auto depth) __attribute__((always_inline)) {
    const auto at = [&](const BRAXELVERTEX* v) {
      Gradients::Floats2 uv;
      std::memcpy(&uv, &v->u, sizeof uv);
      const Gradients::Pair texels =
          (__builtin_convertvector(uv, Gradients::Pair) - repeats) * sides;
      const Gradients::Pair one_and_depth = {1, depth(v)};
      return __builtin_shufflevector(one_and_depth, texels, 0, 1, 2, 3) * w(v);
    };
    gradients.Through(at(a), at(b), at(c), {&shading.w, &shading.z, &shading.u, &shading.v});
  };
  if (state.depth_buffer) {
    through([&](const BRAXELVERTEX* v) { return double{v->z} + state.depth_bias; });
  } else {
    through([](const BRAXELVERTEX*) { return 0.0; });
    shading.z = {};
  }

  shading.texels_per_pixel = 0;
  shading.level = 0;
  if (shading.levels.size() > 1) {
    if (mip_scale_.bias != state.mip_bias)
      mip_scale_ = {state.mip_bias, std::exp2(2 * state.mip_bias)};
    const double texels = std::abs((b->u - a->u) * (c->v - a->v) - (c->u - a->u) * (b->v - a->v)) *
                          top.width * top.height;
    shading.texels_per_pixel = static_cast<float>(texels * gradients.InverseArea() * w(a) * w(b) *
                                                  w(c) * mip_scale_.scale);
    // Flat, every pixel lies at depth 1. In perspective, every pixel's eye depth lies between
    // those of the corners, and the level only grows with the depth: where the levels just beyond
    // both ends agree, well past the rounding of a pixel's depth, every pixel is on that level.
    const size_t count = shading.levels.size();
    if (!shading.perspective) {
      shading.level = MipLevelOf(shading.texels_per_pixel, count);
    } else {
      // Both ends at once, one to a lane, in one division.
      constexpr double kMargin = 0x1p-10;
      using Pair = Gradients::Pair;
      const Pair rhw = {std::max({a->rhw, b->rhw, c->rhw, d->rhw}),
                        std::min({a->rhw, b->rhw, c->rhw, d->rhw})};
      const Pair eye_depth = 1 / (rhw * Pair{1 + kMargin, 1 - kMargin});
      const Gradients::Floats2 areas = __builtin_convertvector(
          double{shading.texels_per_pixel} * eye_depth * eye_depth * eye_depth, Gradients::Floats2);
      // The level of each end, one to a lane, as MipLevelOf gives it but without a branch: where
      // a small triangle's farthest end goes below the second level is hard to guess.
      using Words2 = uint32_t __attribute__((vector_size(8)));
      const Words2 exponents = std::bit_cast<Words2>(areas) >> 23 & 0xFF;
      const Words2 lowest = Words2{} + 126, last = Words2{} + uint32_t(count - 1);
      const Words2 levels = ((exponents > lowest ? exponents : lowest) - lowest) / 2;
      const Words2 kept = levels < last ? levels : last;
      shading.level = kept[0] == kept[1] ? kept[0] : kLevelOfEachPixel;
    }
  }
  return shading;
}

[[gnu::always_inline]] inline void Rasteriser::Fill(Shading& shading, std::span<const Span> spans) {
  shading.test_depth = state.depth_buffer && state.depth_test != braxel::kDepthAlways;
  shading.write_depth = state.depth_buffer && state.depth_write;
  shading.pass_nearer_only = state.depth_test == braxel::kDepthLess;
  if ((shading.test_depth || shading.write_depth) && depth_to_clear_) ClearDepth();

  const Sampling sampling = !state.texture ? Sampling::kNone
                            : state.filter ? Sampling::kBilinear
                                           : Sampling::kPoint;
  // Blending an opaque colour with no texture gives the colour itself, at less cost.
  const bool blends = state.blend == braxel::kBlendAlpha && (state.texture || !shading.opaque);
  const Combining combining = state.additive ? Combining::kAdd
                              : blends       ? Combining::kAlpha
                                             : Combining::kReplace;
  if (combining != Combining::kReplace)
    shading.least_alpha = 1;
  else if (state.blend == braxel::kBlendKeyed || (state.texture && state.texture->indexed()))
    shading.least_alpha = state.filter ? 128 : 1;  // a filtered outline runs halfway between texels
  else
    shading.least_alpha = 0;

  const Surface rows = DrawnRows();
  // One span takes as many groups of eight packed as along its row.
  const bool packs = spans.size() > 1 && spans.size() <= kMostPackedSpans;
  (packs ? packed_fillers_ : fillers_)[static_cast<int>(sampling)][static_cast<int>(combining)](
      rows, shading, spans);

  if (state.resolution != braxel::kDoubledRows) return;
  for (const Span span : spans) {
    std::byte* const drawn = rows.pixels + span.y * rows.pitch + span.left * sizeof(uint16_t);
    std::memcpy(drawn + target_.pitch, drawn, (span.right - span.left) * sizeof(uint16_t));
  }
}

}  // namespace braxd
